// The spells that put a unit on the map: summons, the Wizard Eye, the Illusion and the two
// moving spells.
#include <array>

#include "battle/rules/Animations.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/MagicCasting.h"
#include "battle/rules/MagicCodes.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"

namespace {

// Summon templates: the player's side copies rows 248-253, any other side rows 242-247, in the
// order earth, wind, water, fire, demonic knight, wizard eye.
constexpr int kPlayerTemplates = 248;
constexpr int kEnemyTemplates = 242;
constexpr int kWizardEyeTemplate = 5;

enum Summon : int { kEarth = 0, kWind, kWater, kFire, kDemonicKnight };
// The caster's secondMemberKind for each summon.
constexpr std::array<std::uint8_t, 5> kSecondMemberKind = {5, 6, 4, 3, 7};

plat::POINT FirstCell(const CCellList& cells) {
    const CellRecord* r = cells.GetAt(0);
    return r != nullptr ? r->Point() : plat::POINT{0, 0};
}

const UnitRecord& TemplateRow(const CUnitData& units, const UnitRecord& caster, int which) {
    const int first = magic::SideOf(units, caster) == 0 ? kPlayerTemplates : kEnemyTemplates;
    return *magic::UnitRow(units, first + which);
}

// The row caster + offset, cleared for a new member: a unit standing there is destroyed first,
// and the cell index keeps no number of it. Null when the row may not be written (past the table,
// a summon template, or a caster that is no row of the table): the cast then has no effect.
UnitRecord* FreeMemberRow(GameControl& control, const UnitRecord& caster, int offset) {
    const CUnitData& units = control.Units();
    const int number = units.UnitNumber(caster);
    if (number < 1 || !magic::IsWritableMemberRow(number + offset)) return nullptr;
    UnitRecord& row = *magic::UnitRow(units, number + offset);
    if (units.IsOnMap(row) != 0) control.DestroyUnit(row, 1);
    TacticalMap& map = TheTacticalMap();
    if (map.UnitAt(row.cellX, row.cellY) == number + offset) map.SetUnitAt(row.cellX, row.cellY, 0);
    return &row;
}

// Puts a new member on its cell (or into close combat with the unit there, to the end); a member
// that cannot stand is destroyed. 1 when it stands and its cell's effect left it untouched.
int PlaceMember(GameControl& control, UnitRecord& member, plat::POINT cell, bool applyCellEffect) {
    if (control.PlaceUnitNear(member, 0, 1, 1) == 0) {
        control.DestroyUnit(member, 1);
        return 0;
    }
    if (applyCellEffect && control.ApplyCellEffect(member, cell.x, cell.y, nullptr) != 0) return 0;
    return 1;
}

int CastSummon(GameControl& control, int which, UnitRecord& caster, const MagicRecord& record, const CCellList& cells) {
    const CUnitData& units = control.Units();
    const plat::POINT cell = FirstCell(cells);
    UnitRecord* summoned = FreeMemberRow(control, caster, 1);
    if (summoned == nullptr) return 1;
    *summoned = TemplateRow(units, caster, which);
    summoned->inBattle = 1;
    summoned->cellX = cell.x;
    summoned->cellY = cell.y;
    PlayAnimation(cell, summoned, record.animation, 0, 1);
    WaitAllAnimations();
    caster.secondMemberKind = kSecondMemberKind[static_cast<std::size_t>(which)];
    caster.secondMemberActive = 1;
    units.GainExpPie3(caster);
    magic::RestoreFullStrength(units, *summoned);
    if (PlaceMember(control, *summoned, cell, true) != 0) {
        control.UpdateSight(*summoned, 1, 0);
        units.StatusFlags(*summoned);
        units.GainExpSpi3(caster);
    }
    return 1;
}

}  // namespace

int GameControl::CastSummonEarthElemental(UnitRecord& caster, const MagicRecord& record, const WeaponSlot*,
                                          const CCellList& cells) {
    return CastSummon(*this, kEarth, caster, record, cells);
}

int GameControl::CastSummonWindElemental(UnitRecord& caster, const MagicRecord& record, const WeaponSlot*,
                                         const CCellList& cells) {
    return CastSummon(*this, kWind, caster, record, cells);
}

int GameControl::CastSummonWaterElemental(UnitRecord& caster, const MagicRecord& record, const WeaponSlot*,
                                          const CCellList& cells) {
    return CastSummon(*this, kWater, caster, record, cells);
}

int GameControl::CastSummonFireElemental(UnitRecord& caster, const MagicRecord& record, const WeaponSlot*,
                                         const CCellList& cells) {
    return CastSummon(*this, kFire, caster, record, cells);
}

int GameControl::CastSummonDemonicKnight(UnitRecord& caster, const MagicRecord& record, const WeaponSlot*,
                                         const CCellList& cells) {
    return CastSummon(*this, kDemonicKnight, caster, record, cells);
}

int GameControl::CastWizardEye(UnitRecord& caster, const MagicRecord& record, const WeaponSlot*,
                               const CCellList& cells) {
    const CUnitData& units = Units();
    const plat::POINT cell = FirstCell(cells);
    UnitRecord* eye = FreeMemberRow(*this, caster, 2);
    if (eye == nullptr) return 1;
    *eye = TemplateRow(units, caster, kWizardEyeTemplate);
    eye->cellX = cell.x;
    eye->cellY = cell.y;
    if (magic::IsPlayerUnit(units, caster)) units.StatusFlags(*eye);
    eye->inBattle = 1;
    PlayAnimation(cell, eye, record.animation, 0, 1);
    WaitAllAnimations();
    caster.thirdMemberKind = magic::kThirdWizardEye;
    caster.thirdMemberTurns = static_cast<std::uint8_t>(units.MagicValue(magic::kWizardEye, 0));
    units.GainExpPie3(caster);
    magic::RestoreFullStrength(units, *eye);
    if (PlaceMember(*this, *eye, cell, true) != 0) {
        eye->invisiblePower = 15;
        eye->invisibleTurns = caster.thirdMemberTurns;
        eye->detectKind = 1;
        eye->detectTurns = caster.thirdMemberTurns;
        UpdateSight(*eye, 1, 0);
        units.GainExpSpi3(caster);
    }
    return 1;
}

int GameControl::CastIllusion(UnitRecord& caster, const MagicRecord& record, const WeaponSlot*,
                              const CCellList& cells) {
    const CUnitData& units = Units();
    const plat::POINT cell = FirstCell(cells);
    UnitRecord* illusion = FreeMemberRow(*this, caster, 2);
    if (illusion == nullptr) return 1;
    *illusion = caster;
    illusion->cellX = cell.x;
    illusion->cellY = cell.y;
    illusion->blockMask = 63;
    illusion->maxPp = 0;
    illusion->pp = 0;
    illusion->maxAp = 0;
    illusion->ap = 0;
    illusion->carriedUnit = 0;
    illusion->heldUnit = 0;
    for (int s = 0; s < 8; ++s) {
        WeaponSlot& slot = illusion->weapons[static_cast<std::size_t>(s)];
        slot.enchantTurns = 0;
        slot.enchantPower = 0;
        slot.spellCharges = 0;
    }
    PlayAnimation(cell, illusion, record.animation, 0, 1);
    caster.thirdMemberKind = magic::kThirdIllusion;
    caster.thirdMemberTurns = static_cast<std::uint8_t>(units.MagicValue(magic::kIllusion, 0));
    units.GainExpPie3(caster);
    magic::RestoreFullStrength(units, *illusion);  // its ap and pp stay 0
    if (PlaceMember(*this, *illusion, cell, false) != 0) {
        UpdateSight(*illusion, 1, 0);
        units.GainExpSpi3(caster);
    }
    return 1;
}

namespace {

int MoveByGate(GameControl& control, const MagicRecord& record, const CCellList& cells) {
    const CUnitData& units = control.Units();
    const plat::POINT origin = FirstCell(cells);
    const CellRecord* second = cells.GetAt(1);
    const plat::POINT destination = second != nullptr ? second->Point() : origin;
    UnitRecord* unit = magic::UnitOnCell(units, origin.x, origin.y);
    if (unit == nullptr) return 1;  // the gate needs a unit to move
    TheTacticalMap().SetUnitAt(origin.x, origin.y, 0);
    unit->cellX = destination.x;
    unit->cellY = destination.y;
    PlayAnimation(origin, unit, record.animation, 0, 1);
    PlayAnimation(destination, unit, record.animation, 10, 1);
    magic::RestoreFullStrength(units, *unit);
    if (PlaceMember(control, *unit, destination, true) != 0) control.UpdateSight(*unit, 1, 0);
    return 1;
}

}  // namespace

int GameControl::CastDimensionGate(UnitRecord&, const MagicRecord& record, const WeaponSlot*, const CCellList& cells) {
    return MoveByGate(*this, record, cells);
}

int GameControl::CastCallHead(UnitRecord&, const MagicRecord& record, const WeaponSlot*, const CCellList& cells) {
    return MoveByGate(*this, record, cells);
}
