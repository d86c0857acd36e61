#include "party/tables/WeaponTable.h"

#include "party/tables/TableRow.h"

namespace {

// One line per weapon id that holds something; the line's first value is the id. The rows
// named by digits are placeholders of the data that no one can own (cap 0).
constexpr WeaponRecord kWeapons[] = {
#include "party/tables/WeaponRows.inc"
};

constexpr WeaponRows MakeWeaponTable() { return TableById<WeaponRows>(kWeapons); }

}  // namespace

constinit WeaponRows WeaponTable = MakeWeaponTable();

WeaponRows BuiltInWeaponTable() { return MakeWeaponTable(); }

const WeaponRecord& WeaponRow(std::size_t id) { return RowOf(WeaponTable, id); }
