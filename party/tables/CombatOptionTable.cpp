#include "party/tables/CombatOptionTable.h"

#include "party/tables/TableRow.h"

namespace {

// Every row 0-31 in order. Only the named options carry values; the other types 1-28 keep only
// their animation.
constexpr CombatOptionRecord kOptions[] = {
#include "party/tables/CombatOptionRows.inc"
};
constexpr CombatOptionRows MakeCombatOptionTable() { return TableInOrder<CombatOptionRows>(kOptions); }

}  // namespace

constinit CombatOptionRows CombatOptionTable = MakeCombatOptionTable();

CombatOptionRows BuiltInCombatOptionTable() { return MakeCombatOptionTable(); }

const CombatOptionRecord& CombatOptionRow(std::size_t id) { return RowOf(CombatOptionTable, id); }
