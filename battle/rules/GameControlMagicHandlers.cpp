// The handlers of the damaging and healing spells, Stone Vise, Disintegration, Death Spell and
// Wish.
#include <array>

#include "app/MainWindow.h"
#include "battle/rules/Animations.h"
#include "battle/rules/CellEffects.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexGeometry.h"
#include "battle/rules/MagicCasting.h"
#include "battle/rules/MagicCodes.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"

namespace {

using magic::Delay;
using Routine = void (*)(GameControl& control, UnitRecord& caster, UnitRecord& target, int power, int distance);
using ObstacleDamage = void (GameControl::*)(int x, int y, int power);

// A kOne spell ends after the first pass, so it never reaches the obstacle and replay steps, and a
// table row that needs either must use one of the other two values.
enum class Passes {
    kOne,          // each cell animated and its unit struck at once, no wait
    kTwo,          // every cell animated, wait, every unit struck, wait
    kStrikeEarly,  // two passes, but each unit is struck right after its own animation
};

// One row of the spell table. The table fills the fields by position and leaves trailing ones at
// their defaults, so inserting or reordering a field shifts the meaning of the rows.
struct DamageSpell {
    int code = 0;
    Passes passes = Passes::kTwo;
    Delay delay = Delay::kFiveK;
    // Called without a null check, so each row a handler can select must set it.
    Routine routine = nullptr;
    // Null when the spell does nothing to obstacles; otherwise called for each cell in the second
    // pass, occupied or not.
    ObstacleDamage obstacle = nullptr;
    bool pump = false;              // the sound stream is pumped at every cell
    bool otherSideOnly = false;     // the caster's own side is neither animated nor struck
    bool replayEmptyCells = false;  // an empty cell is animated again in the second pass
};

// Adapts a GameControl method without a distance parameter to the Routine signature, so that one
// function pointer type serves the whole table.
template <void (GameControl::*Apply)(UnitRecord&, UnitRecord&, int)>
void Strike(GameControl& control, UnitRecord& caster, UnitRecord& target, int power, int) {
    (control.*Apply)(caster, target, power);
}
// The one routine that passes the distance from the first cell on to its rule; the others drop it.
void Fire(GameControl& control, UnitRecord& caster, UnitRecord& target, int power, int distance) {
    control.ApplyFire(caster, target, power, distance);
}
// Index is fixed at compile time because a Routine has no parameter for it: 0 for Cure Light, 1
// for Cure Serious, 2 for Cure Critical.
template <int Index>
void Cure(GameControl& control, UnitRecord& caster, UnitRecord& target, int power, int) {
    control.ApplyCure(caster, target, power, Index);
}
// Index 0 is Holy Light, 1 Holy Court, 2 Holy Castle and 3 Holy Spirit.
template <int Index>
void Holy(GameControl& control, UnitRecord& caster, UnitRecord& target, int power, int) {
    control.ApplyHoly(caster, target, power, Index);
}
// Index 0 to 2 are the light, serious and critical heals; First Aid uses 3.
template <int Index>
void Heal(GameControl& control, UnitRecord& caster, UnitRecord& target, int power, int) {
    control.ApplyHeal(caster, target, power, Index);
}

// Linear search by code. A code without a row yields the blank last row, whose null routine would
// be called on the first occupied cell, so a new handler needs its row here.
const DamageSpell& DamageSpellOf(int code) {
    using G = GameControl;
    // 21 spells and the blank row. A new spell raises the size and goes before the blank row,
    // because the fallback below takes whatever stands last.
    static const std::array<DamageSpell, 22> table = {
        DamageSpell{magic::kWizardArrow, Passes::kTwo, Delay::kTwoK, &Strike<&G::ApplyWizardArrow>},
        DamageSpell{magic::kLightningDance, Passes::kStrikeEarly, Delay::kOneK, &Strike<&G::ApplyLightning>,
                    &G::DamageObstacleByLightningDance, true},
        DamageSpell{magic::kFireExplosion, Passes::kTwo, Delay::kFiveD, &Fire, &G::DamageObstacleByFireExplosion, true},
        DamageSpell{magic::kFireRage, Passes::kTwo, Delay::kFiveD, &Strike<&G::ApplyFireRage>,
                    &G::DamageObstacleByFireRage, true},
        DamageSpell{magic::kThunderbolt, Passes::kTwo, Delay::kTwoD, &Strike<&G::ApplyThunderbolt>,
                    &G::DamageObstacleByThunderbolt, false, true},
        DamageSpell{magic::kEarthQuake, Passes::kTwo, Delay::kFiveD, &Strike<&G::ApplyEarthQuake>,
                    &G::DamageObstacleByEarthQuake, true, false, true},
        DamageSpell{magic::kShootingStar, Passes::kTwo, Delay::kTwoK, &Strike<&G::ApplyShootingStar>,
                    &G::DamageObstacleByShootingStar},
        DamageSpell{magic::kCureLight, Passes::kTwo, Delay::kFiveK, &Cure<0>},
        DamageSpell{magic::kHolyLight, Passes::kTwo, Delay::kFiveD, &Holy<0>, nullptr, true},
        DamageSpell{magic::kHealLightWounds, Passes::kTwo, Delay::kFiveK, &Heal<0>},
        DamageSpell{magic::kFirstAid, Passes::kOne, Delay::kFiveK, &Heal<3>},
        DamageSpell{magic::kDemonScream, Passes::kTwo, Delay::kFiveK, &Strike<&G::ApplyDemonScream>, nullptr, true},
        DamageSpell{magic::kStriking, Passes::kTwo, Delay::kFiveFromCaster, &Strike<&G::ApplyStriking>, nullptr, true},
        DamageSpell{magic::kCureSerious, Passes::kOne, Delay::kTwoK, &Cure<1>},
        DamageSpell{magic::kHolyCourt, Passes::kOne, Delay::kTwoD, &Holy<1>, nullptr, true},
        DamageSpell{magic::kHellFire, Passes::kTwo, Delay::kFiveFromCaster, &Strike<&G::ApplyHellFire>, nullptr, true},
        DamageSpell{magic::kHealSeriousWounds, Passes::kOne, Delay::kTwoK, &Heal<1>},
        DamageSpell{magic::kCureCritical, Passes::kOne, Delay::kTwoK, &Cure<2>},
        DamageSpell{magic::kHolyCastle, Passes::kOne, Delay::kFiveD, &Holy<2>, nullptr, true},
        DamageSpell{magic::kHealCriticalWounds, Passes::kOne, Delay::kFiveK, &Heal<2>},
        DamageSpell{magic::kHolySpirit, Passes::kTwo, Delay::kFiveD, &Holy<3>, nullptr, true},
        DamageSpell{},  // no spell: never asked for
    };
    for (const DamageSpell& s : table) {
        if (s.code == code) return s;
    }
    return table.back();
}

// A missing record reads as cell (0, 0). With an empty list this only affects the origin, as the
// loops over the cells then do not run.
plat::POINT CellAt(const CCellList& cells, int k) {
    const CellRecord* r = cells.GetAt(k);
    return r != nullptr ? r->Point() : plat::POINT{0, 0};
}

// A unit on the cell that the spell leaves alone: for Thunderbolt, one of the caster's side.
UnitRecord* TargetOnCell(const CUnitData& units, const DamageSpell& spell, const UnitRecord& caster, plat::POINT cell) {
    // Null stands for two cases, an empty cell and a spared unit; a caller that must tell them
    // apart also asks UnitOnCell.
    UnitRecord* unit = magic::UnitOnCell(units, cell.x, cell.y);
    if (unit != nullptr && spell.otherSideOnly && magic::SideOf(units, *unit) == magic::SideOf(units, caster)) {
        return nullptr;
    }
    return unit;
}

// Runs any table spell: the first pass animates, the second strikes, replays empty cells and
// damages obstacles, as the row's fields direct.
int CastDamageSpell(GameControl& control, int code, UnitRecord& caster, const MagicRecord& record,
                    const WeaponSlot* slot, const CCellList& cells) {
    const DamageSpell& spell = DamageSpellOf(code);
    const CUnitData& units = control.Units();
    // The first cell of the list is the centre from which distances are measured and which the
    // delays may use.
    const plat::POINT origin = CellAt(cells, 0);
    const plat::POINT casterCell{caster.cellX, caster.cellY};
    const int n = cells.GetSize();
    magic::Animator animator(record.animation);
    auto delayAt = [&](int k, plat::POINT cell) { return magic::DelayOf(spell.delay, k, cell, origin, casterCell); };
    // The power is taken again at every cell.
    auto strike = [&](plat::POINT cell, UnitRecord& target) {
        spell.routine(control, caster, target, control.MagicPower(code, caster, slot), hex::Distance(origin, cell));
    };

    for (int k = 0; k < n; ++k) {
        if (spell.pump) magic::PumpSound();
        const plat::POINT cell = CellAt(cells, k);
        UnitRecord* unit = magic::UnitOnCell(units, cell.x, cell.y);
        UnitRecord* target = TargetOnCell(units, spell, caster, cell);
        // Without otherSideOnly the two lookups agree, so this skips nothing for the other spells.
        if (unit != nullptr && target == nullptr) continue;  // one of the caster's own side
        animator.Play(cell, unit, delayAt(k, cell));
        // Both kOne and kStrikeEarly strike here; the second pass leaves out the strike for
        // kStrikeEarly, so no unit is hit twice by its cell.
        if (spell.passes != Passes::kTwo && target != nullptr) strike(cell, *target);
    }
    if (spell.passes == Passes::kOne) return 1;
    // The strikes of a kTwo spell start only after the animations of all cells have ended.
    WaitAllAnimations();
    for (int k = 0; k < n; ++k) {
        const plat::POINT cell = CellAt(cells, k);
        // The occupant is looked up afresh, since strikes made so far may have changed who stands
        // on the cell.
        UnitRecord* target = TargetOnCell(units, spell, caster, cell);
        if (spell.passes == Passes::kTwo && target != nullptr) strike(cell, *target);
        // Tests the cell after the strike and asks UnitOnCell rather than target, so a cell with a
        // spared unit does not count as empty.
        if (spell.replayEmptyCells && magic::UnitOnCell(units, cell.x, cell.y) == nullptr) {
            PlayAnimation(cell, nullptr, record.animation, delayAt(k, cell), 0);
        }
        // No cell is skipped in this pass, so Thunderbolt reaches obstacles even on cells where it
        // spares a unit. The power is taken separately from the strike's.
        if (spell.obstacle != nullptr) {
            (control.*spell.obstacle)(cell.x, cell.y, control.MagicPower(code, caster, slot));
        }
    }
    WaitAllAnimations();
    return 1;
}

}  // namespace

// The handlers differ only in the code that selects the table row; everything else is in
// CastDamageSpell.
#define VRX_DAMAGE_HANDLER(Name, code)                                                           \
    int GameControl::Name(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, \
                          const CCellList& cells) {                                              \
        return CastDamageSpell(*this, code, caster, record, slot, cells);                        \
    }
VRX_DAMAGE_HANDLER(CastWizardArrow, magic::kWizardArrow)
VRX_DAMAGE_HANDLER(CastLightningDance, magic::kLightningDance)
VRX_DAMAGE_HANDLER(CastFireExplosion, magic::kFireExplosion)
VRX_DAMAGE_HANDLER(CastFireRage, magic::kFireRage)
VRX_DAMAGE_HANDLER(CastThunderbolt, magic::kThunderbolt)
VRX_DAMAGE_HANDLER(CastEarthQuake, magic::kEarthQuake)
VRX_DAMAGE_HANDLER(CastShootingStar, magic::kShootingStar)
VRX_DAMAGE_HANDLER(CastCureLight, magic::kCureLight)
VRX_DAMAGE_HANDLER(CastHolyLight, magic::kHolyLight)
VRX_DAMAGE_HANDLER(CastHealLightWounds, magic::kHealLightWounds)
VRX_DAMAGE_HANDLER(CastFirstAid, magic::kFirstAid)
VRX_DAMAGE_HANDLER(CastDemonScream, magic::kDemonScream)
VRX_DAMAGE_HANDLER(CastStriking, magic::kStriking)
VRX_DAMAGE_HANDLER(CastCureSerious, magic::kCureSerious)
VRX_DAMAGE_HANDLER(CastHolyCourt, magic::kHolyCourt)
VRX_DAMAGE_HANDLER(CastHellFire, magic::kHellFire)
VRX_DAMAGE_HANDLER(CastHealSeriousWounds, magic::kHealSeriousWounds)
VRX_DAMAGE_HANDLER(CastCureCritical, magic::kCureCritical)
VRX_DAMAGE_HANDLER(CastHolyCastle, magic::kHolyCastle)
VRX_DAMAGE_HANDLER(CastHealCriticalWounds, magic::kHealCriticalWounds)
VRX_DAMAGE_HANDLER(CastHolySpirit, magic::kHolySpirit)
#undef VRX_DAMAGE_HANDLER

int GameControl::CastStoneVise(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                               const CCellList& cells) {
    const CUnitData& units = Units();
    TacticalMap& map = TheTacticalMap();
    const int n = cells.GetSize();
    magic::Animator animator(record.animation);
    for (int k = 0; k < n; ++k) {
        magic::PumpSound();
        const plat::POINT cell = CellAt(cells, k);
        // Occupied cells are left out here; their unit gets the same delay through ApplyStoneVise
        // below, so the third cell (k = 2) has 4 either way.
        if (magic::UnitOnCell(units, cell.x, cell.y) == nullptr) animator.Play(cell, nullptr, 2 * k);
    }
    WaitAllAnimations();
    for (int k = 0; k < n; ++k) {
        const int power = MagicPower(magic::kStoneVise, caster, slot);
        const plat::POINT cell = CellAt(cells, k);
        CellState* state = map.StateAt(cell.x, cell.y);
        // Equal power replaces the old effect: against a stored 40 a cast of 40 goes on, while a
        // stored 41 skips the cell and also spares the unit on it.
        if (state == nullptr || state->effectPower > power) continue;  // a stronger effect stays
        UnitRecord* unit = magic::UnitOnCell(units, cell.x, cell.y);
        // The old effect goes before the cell is used, even when a unit takes the spell and no new
        // effect follows. The unit's find state is refreshed because its cell has changed.
        if (state->effectType != 0) {
            magic::SetFixedMark(cell.x, cell.y, 0);
            ClearCellEffect(map.IndexOf(cell.x, cell.y));
            if (unit != nullptr) RefreshFindState(*unit);
        }
        // A unit takes the spell itself, and its cell is left without a lasting effect.
        if (unit != nullptr) {
            ApplyStoneVise(caster, *unit, power, 2 * k, 0);
            continue;
        }
        magic::SetFixedMark(cell.x, cell.y, magic::kStoneVise);
        state->effectType = magic::kStoneVise;
        // Only the low byte of the duration is kept: a value of 300 would give 44 turns.
        state->effectTurns = static_cast<std::int16_t>(units.MagicValue(magic::kStoneVise, power) & 0xFF);
        state->effectOwner = static_cast<std::int16_t>(magic::IsPlayerUnit(units, caster) ? kSidePlayer : kSideEnemy);
        state->effectStrength = 0;
        // Later casts compare their power with this converted value, not with the raw one.
        state->effectPower = magic::CellPower(power);
        // The sum is cut to eight bits, so 260 would be stored as 4.
        state->effectCost =
            static_cast<std::uint8_t>(units.TypeOf(caster).effectBase + units.PartsBonusLow(caster) + record.apCost);
    }
    WaitAllAnimations();
    return 1;
}

// Takes no HP: a unit that fails to resist and passes the gate loses all its supply. The method
// returns without waiting for the animations.
int GameControl::CastDisintegration(UnitRecord& caster, const MagicRecord& record, const WeaponSlot*,
                                    const CCellList& cells) {
    const CUnitData& units = Units();
    magic::Animator animator(record.animation);
    for (int k = 0; k < cells.GetSize(); ++k) {
        const plat::POINT cell = CellAt(cells, k);
        UnitRecord* unit = magic::UnitOnCell(units, cell.x, cell.y);
        animator.Play(cell, unit, 5 * k);
        if (unit == nullptr) continue;
        // Resistance is tried first and rewards the target. A unit that neither resists nor passes
        // the gate changes nothing and earns nobody experience.
        if (ResistRoll(*unit, 1)) {
            units.GainExpSpi9(*unit);
        } else if (magic::PassesGate(units, *unit, record)) {
            units.GainExpPie3(caster);
            units.GainExpSpi3(caster);
            unit->supply = 0;
        }
    }
    return 1;
}

int GameControl::CastDeathSpell(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                                const CCellList& cells) {
    const CUnitData& units = Units();
    magic::Animator animator(record.animation);
    for (int k = 0; k < cells.GetSize(); ++k) {
        const plat::POINT cell = CellAt(cells, k);
        UnitRecord* unit = magic::UnitOnCell(units, cell.x, cell.y);
        animator.Play(cell, unit, 5 * k);
        if (unit == nullptr) continue;
        const int power = MagicPower(magic::kDeathSpell, caster, slot);
        // Integer division sets the dice: power 65 passes 10, 6 and 11. The roll is made before
        // the resist check, even for a unit that then resists.
        const int roll = MainWindow::RollDice(10, power / 10, power / 7 + 2);
        const int value = units.ValueStrSpi(*unit);
        if (ResistRoll(*unit, 1)) {
            units.GainExpSpi9(*unit);
        } else if (magic::PassesGate(units, *unit, record) && roll >= value) {
            units.GainExpPie3(caster);
            units.GainExpSpi3(caster);
            // Leaves a tenth, rounded down: 95 HP become 9, and anything below 10 becomes 0 and
            // destroys the unit.
            unit->hp = static_cast<std::uint16_t>(unit->hp / 10);
            if (unit->hp == 0) DestroyUnit(*unit, 0);
        }
    }
    return 1;
}

// The first cell only places the animation; the wish itself acts on the caster, once the animation
// has ended.
int GameControl::CastWish(UnitRecord& caster, const MagicRecord& record, const WeaponSlot*, const CCellList& cells) {
    PlayAnimation(CellAt(cells, 0), &caster, record.animation, 0, 1);
    WaitAllAnimations();
    ApplyWish(caster);
    return 1;
}
