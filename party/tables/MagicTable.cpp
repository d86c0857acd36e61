#include "party/tables/MagicTable.h"

#include "party/tables/TableRow.h"

namespace {

// Every row 0-127 in order. A spell whose effect column is 0 has no effect of its own; a target
// kind of 0 cannot be cast by the player. Magic is never held in stock (every cap is 0): it comes
// with a machine's default set-up.
constexpr MagicRecord kMagic[] = {
#include "party/tables/MagicRows.inc"
};
constexpr MagicRows MakeMagicTable() { return TableInOrder<MagicRows>(kMagic); }

}  // namespace

constinit MagicRows MagicTable = MakeMagicTable();

MagicRows BuiltInMagicTable() { return MakeMagicTable(); }

const MagicRecord& MagicRow(std::size_t id) { return RowOf(MagicTable, id); }
