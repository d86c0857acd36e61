#include "party/tables/GrowthItemTable.h"

#include "party/tables/TableRow.h"

namespace {

// One line per growth item; the line's first value is the id.
constexpr GrowthItemRecord kGrowthItems[] = {
#include "party/tables/GrowthItemRows.inc"
};

constexpr GrowthItemRows MakeGrowthItemTable() { return TableById<GrowthItemRows>(kGrowthItems); }

}  // namespace

constinit GrowthItemRows GrowthItemTable = MakeGrowthItemTable();

GrowthItemRows BuiltInGrowthItemTable() { return MakeGrowthItemTable(); }

const GrowthItemRecord& GrowthItemRow(std::size_t id) { return RowOf(GrowthItemTable, id); }
