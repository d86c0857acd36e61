#include "party/tables/ItemTable.h"

#include "party/tables/TableRow.h"

namespace {

// One line per item that carries bonuses; the line's first value is the id.
constexpr ItemRecord kItems[] = {
#include "party/tables/ItemRows.inc"
};

constexpr ItemRows MakeItemTable() { return TableById<ItemRows>(kItems); }

}  // namespace

constinit ItemRows ItemTable = MakeItemTable();

ItemRows BuiltInItemTable() { return MakeItemTable(); }

const ItemRecord& ItemRow(std::size_t id) { return RowOf(ItemTable, id); }
