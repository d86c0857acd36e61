/*
 * Turns unit records into table rows and answers questions about their place in the battle.
 * UnitNumber is the base: the map tests and MainUnitOf depend on it, so a record held outside the
 * unit table counts as off the map and outside a triple. The lookups of machine, characters and
 * equipment go by ids instead and work on such a copy too. The last functions change the record or
 * slot passed in, and TickSlot needs no manager.
 */
#include "battle/rules/UnitData.h"

#include <functional>

#include "battle/rules/BattleServices.h"
#include "party/tables/TableRow.h"

namespace {

constexpr int kLastTripleRow = 72;
constexpr int kFirstMapCell = 1;
constexpr int kLastMapCell = 48;

bool OnMapCell(const UnitRecord& unit) {
    return unit.cellX >= kFirstMapCell && unit.cellX <= kLastMapCell && unit.cellY >= kFirstMapCell &&
           unit.cellY <= kLastMapCell;
}

}  // namespace

int CUnitData::UnitNumber(const UnitRecord& unit) const {
    const BattleUnitRows& rows = *m_tables.units;
    // std::less orders any two pointers, also ones into different objects.
    const std::less<const UnitRecord*> before;
    // Both ends must be checked before the subtraction below, which is defined only for pointers
    // into the same array.
    if (before(&unit, rows.data()) || !before(&unit, rows.data() + rows.size())) {
        return -1;
    }
    return static_cast<int>(&unit - rows.data());
}

const MachineRecord& CUnitData::TypeOf(const UnitRecord& unit) const {
    return RowOf(*m_tables.machines, unit.machineType);
}

int CUnitData::IsEnemySide(const UnitRecord& unit) const { return TypeOf(unit).side != 0 ? 1 : 0; }

const WeaponRecord& CUnitData::WeaponOf(std::size_t weaponId) const { return RowOf(*m_tables.weapons, weaponId); }

const ItemRecord& CUnitData::ItemOf(std::size_t itemId) const { return RowOf(*m_tables.items, itemId); }

const CombatOptionRecord& CUnitData::OptionOf(std::size_t optionId) const { return RowOf(*m_tables.options, optionId); }

const MagicRecord& CUnitData::MagicOf(std::size_t magicId) const { return RowOf(*m_tables.magic, magicId); }

const CharacterRecord& CUnitData::KnightOf(const UnitRecord& unit) const {
    return RowOf(*m_tables.characters, unit.knight);
}

const CharacterRecord& CUnitData::PartnerOfUnit(const UnitRecord& unit) const {
    return RowOf(*m_tables.characters, KnightOf(unit).partner);
}

int CUnitData::IsOnMapActive(const UnitRecord& unit) const {
    return UnitNumber(unit) >= 0 && unit.inBattle != 0 && unit.hp != 0 && unit.destroyed == 0 && OnMapCell(unit) ? 1
                                                                                                                 : 0;
}

int CUnitData::IsOnMap(const UnitRecord& unit) const { return unit.appeared != 0 ? IsOnMapActive(unit) : 0; }

const UnitRecord* CUnitData::MainUnitOf(const UnitRecord& unit, int memberOffset) const {
    const int number = UnitNumber(unit);
    // Rows 1-72 form triples of main, second and third member, so (number - 1) % 3 is the place
    // within one. Row 6 gives 5 % 3 = 2, the third member, and its main unit is row 6 - 2 = 4. Row
    // 0 and the -1 of a foreign record are refused before the remainder is taken.
    if (number < 1 || number > kLastTripleRow || (number - 1) % 3 != memberOffset) {
        return nullptr;
    }
    return &(*m_tables.units)[number - memberOffset];
}

int CUnitData::IsCarriedA(const UnitRecord& unit, int kind) const {
    const UnitRecord* main = MainUnitOf(unit, 2);
    if (main == nullptr) {
        return 0;
    }
    return (kind == 0 ? main->thirdMemberKind != 0 : main->thirdMemberKind == kind) ? 1 : 0;
}

int CUnitData::IsCarriedB(const UnitRecord& unit, int kind) const {
    const UnitRecord* main = MainUnitOf(unit, 1);
    if (main == nullptr) {
        return 0;
    }
    return (kind == 0 ? main->secondMemberKind != 0 : main->secondMemberKind == kind) ? 1 : 0;
}

void CUnitData::ClearActionFlags(UnitRecord& unit, int all) const {
    unit.controlTurns = 0;
    unit.controlPower = 0;
    if (all != 0) {
        unit.distortionTurns = 0;
        unit.statue = 0;
    }
}

void CUnitData::ResetAfterAction(UnitRecord& unit, int quiet) const {
    unit.concealed = 0;
    // Comes after the concealment is dropped, so a Wizard Eye loses that but keeps its
    // invisibility and find state, and no marker rebuild follows.
    if (IsCarriedA(unit, 2)) {
        return;
    }
    unit.invisibleTurns = 0;
    unit.invisiblePower = 0;
    unit.findState = 2;
    if (quiet == 0 && TheBattleServices().rebuildUnitMarkers) {
        TheBattleServices().rebuildUnitMarkers();
    }
}

int CUnitData::TickSlot(WeaponSlot& slot) {
    if (slot.durability == 0) {
        return 0;
    }
    // The whole slot is reset, so attachment, ammunition, hand and enchantment go with the weapon.
    if (slot.durability == 1) {
        slot = WeaponSlot{};
        return 1;
    }
    --slot.durability;
    return 0;
}
