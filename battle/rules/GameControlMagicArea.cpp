// The spells that lay a lasting effect on cells, Frozen Over and Despell Magic.
#include <array>
#include <optional>

#include "app/MainWindow.h"
#include "battle/rules/Animations.h"
#include "battle/rules/CellEffects.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/MagicCasting.h"
#include "battle/rules/MagicCodes.h"
#include "battle/rules/MagicTexts.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"

namespace {

using Primitive = void (GameControl::*)(UnitRecord& caster, UnitRecord& target, int power);
using ObstacleDamage = void (GameControl::*)(int x, int y, int power);

// How one code lays its effect; "none" leaves a field as the clearing (or the cell) had it.
struct Laying {
    // The key LayingOf matches on.
    int code = 0;
    // When set, LayEffect starts the animations of all cells and waits for them before it changes
    // a cell; otherwise each cell is laid and animated in turn.
    bool twoPass = false;
    magic::Delay delay = magic::Delay::kFiveD;
    // Written to the cell's coverBonus when present; with no value LayOnCell does not touch that
    // field.
    std::optional<int> cover;
    std::optional<int> strength;  // 0, or a rolled wall (kRolledWall)
    bool cost = false;            // effectCost from the caster
    // Called after the cell's own fields are written, and only when a unit stands there once the
    // old effect has been cleared.
    Primitive onUnit = nullptr;
    // Called for each cell that is laid, with or without a unit on it.
    ObstacleDamage onObstacle = nullptr;
    // Asks LayOnCell to paralyse the unit on the cell, subject to the protections it tests there.
    bool paralysis = false;
};

// A marker, not a strength. The fixed strengths in the table are 0, so -1 cannot be mistaken for
// one of them.
constexpr int kRolledWall = -1;

// Linear search by code. The table is static, so the returned pointer stays valid after the call.
// An unknown code gives nullptr, and LayEffect dereferences the result at once, so a code needs a
// row here before a handler may use it.
const Laying* LayingOf(int code) {
    using G = GameControl;
    using magic::Delay;
    // Rows that stop after the obstacle function leave paralysis at its default, false. The array
    // size must follow the number of rows: too large a size would compile and add empty rows with
    // code 0.
    static const std::array<Laying, 12> table = {
        Laying{magic::kStrangeHaze, false, Delay::kFiveD, 8, 0, false, nullptr, nullptr, false},
        Laying{magic::kPoisonMist, true, Delay::kFiveD, 12, 0, true, &G::ApplyPoison, &G::DamageObstacleByPoisonMist},
        Laying{magic::kColdStorm, true, Delay::kFiveD, std::nullopt, 0, true, &G::ApplyColdStorm,
               &G::DamageObstacleByColdStorm},
        Laying{magic::kDelayedBlastIntensiveExplosion, false, Delay::kFiveD, std::nullopt, 0, false, nullptr, nullptr,
               false},
        Laying{magic::kExpedition, false, Delay::kFiveD, std::nullopt, 0, false, nullptr, nullptr, false},
        Laying{magic::kWallOfFlame, true, Delay::kTwoK, std::nullopt, kRolledWall, true, &G::ApplyWallOfFlame,
               &G::DamageObstacleByWallOfFlame},
        Laying{magic::kWallOfColdStorm, true, Delay::kTwoK, std::nullopt, std::nullopt, true, &G::ApplyWallOfColdStorm,
               &G::DamageObstacleByWallOfColdStorm},
        Laying{magic::kParalyzeCloud, false, Delay::kFiveD, 32, std::nullopt, true, nullptr, nullptr, true},
        Laying{magic::kDestruction, false, Delay::kFiveD, std::nullopt, std::nullopt, false, nullptr, nullptr, false},
        Laying{magic::kAbsoluteZero, true, Delay::kFiveD, std::nullopt, 0, true, &G::ApplyAbsoluteZero,
               &G::DamageObstacleByAbsoluteZero},
        Laying{magic::kSanctuary, false, Delay::kFiveD, std::nullopt, std::nullopt, false, nullptr, nullptr, false},
        Laying{magic::kRegionalSilence, false, Delay::kFiveD, std::nullopt, std::nullopt, false, nullptr, nullptr,
               false},
    };
    for (const Laying& l : table) {
        if (l.code == code) return &l;
    }
    return nullptr;
}

// Takes entry 36 of a terrain row, not the terrain kind itself. The accepted values have gaps: 6
// and 8 are not water here.
bool IsWaterKind(int kind) { return kind == 5 || kind == 7 || kind == 9 || kind == 10 || kind == 11 || kind == 12; }

// A missing record gives the cell 0,0. With an empty list that is the origin the callers compute,
// but their loops then run no cell that would use it.
plat::POINT CellAt(const CCellList& cells, int k) {
    const CellRecord* r = cells.GetAt(k);
    return r != nullptr ? r->Point() : plat::POINT{0, 0};
}

plat::POINT CellOf(const UnitRecord& unit) { return {unit.cellX, unit.cellY}; }

}  // namespace

namespace {

// Removes the cell's effect for a new one: its mark, its fields, the find state of the unit
// standing there; with the ice rule, a unit that stood on Frozen Over and cannot stay sinks.
void ClearForNewEffect(GameControl& control, int x, int y, bool iceRule) {
    TacticalMap& map = TheTacticalMap();
    CellState* state = map.StateAt(x, y);
    // A cell without an effect returns here with its other fields as they are, so callers must
    // write whatever fields their own effect relies on.
    if (state == nullptr || state->effectType == 0) return;
    // Read before the clearing, because the ice test further down needs to know what the cell held
    // until now.
    const int old = state->effectType & 0xFF;
    magic::SetFixedMark(x, y, 0);
    ClearCellEffect(map.IndexOf(x, y));
    const CUnitData& units = control.Units();
    UnitRecord* unit = magic::UnitOnCell(units, x, y);
    if (unit == nullptr) return;
    control.RefreshFindState(*unit);
    // Only ice that has just been removed can drop a unit. CastFrozenOver passes false for
    // iceRule, since it puts new ice down in the same step.
    if (!iceRule || old != magic::kFrozenOver) return;
    if (magic::CanStandWithoutIce(units, *unit, x, y)) {
        if (units.KnightOf(*unit).enemy == 0) units.StatusFlags(*unit);
    } else {
        // The unit may be gone after this, which is why LayOnCell looks up the cell's unit only
        // after the clearing.
        control.DestroyUnit(*unit, 1);
    }
}

// Adds the caster's parts bonus, the base of its type and the cost of the spell, and keeps the low
// eight bits: a sum of 260 would be stored as 4.
std::uint8_t EffectCost(const CUnitData& units, const UnitRecord& caster, const MagicRecord& record) {
    return static_cast<std::uint8_t>(units.PartsBonusLow(caster) + units.TypeOf(caster).effectBase + record.apCost);
}

// Steps 1-4 of laying the effect on one cell.
void LayOnCell(GameControl& control, const Laying& laying, UnitRecord& caster, const MagicRecord& record, int power,
               plat::POINT cell) {
    TacticalMap& map = TheTacticalMap();
    CellState* state = map.StateAt(cell.x, cell.y);
    // A cell whose stored power is above the spell's keeps its old effect, and nothing on it is
    // touched, the unit included. At equal power the new effect replaces the old one.
    if (state == nullptr || power < state->effectPower) return;
    // Must come before the fields are written, or it would wipe the new effect. The ice rule is
    // on, because the new effect takes the place of any ice under the unit.
    ClearForNewEffect(control, cell.x, cell.y, true);
    const CUnitData& units = control.Units();
    magic::SetFixedMark(cell.x, cell.y, laying.code);
    state->effectType = static_cast<std::int16_t>(laying.code);
    // Only the low byte is kept, so the stored count lies between 0 and 255.
    state->effectTurns = static_cast<std::int16_t>(units.MagicValue(laying.code, power) & 0xFF);
    state->effectOwner = static_cast<std::int16_t>(magic::IsPlayerUnit(units, caster) ? kSidePlayer : kSideEnemy);
    state->effectPower = magic::CellPower(power);
    if (laying.strength) {
        // The dice grow with the power: at power 50 the call is RollDice(6, 6, 11). The mask
        // applies to the roll alone and keeps it within 0 to 255. Each cell makes its own roll, so
        // cells of one wall can differ in strength.
        const int strength = *laying.strength == kRolledWall
                                 ? MainWindow::RollDice(6, power / 10 + 1, power / 5 + 1) & 0xFF
                                 : *laying.strength;
        state->effectStrength = static_cast<std::int16_t>(strength);
    }
    // Depends on the caster as well as the spell, so two casters can lay the same effect at
    // different costs.
    if (laying.cost) state->effectCost = EffectCost(units, caster, record);
    // The haze has no cost flag in the table, so without this line a cost already in the cell's
    // field could remain under it.
    if (laying.code == magic::kStrangeHaze) state->effectCost = 0;
    if (laying.cover) state->coverBonus = static_cast<std::int16_t>(*laying.cover);

    // Looked up only now, since clearing old ice above may have destroyed the unit.
    if (UnitRecord* unit = magic::UnitOnCell(units, cell.x, cell.y)) {
        if (laying.onUnit != nullptr) (control.*laying.onUnit)(caster, *unit, power);
        // Immunity, refused magic, Distortion or a silver ward each keep the unit from being
        // paralysed. The cell's effect stays laid in all four cases.
        if (laying.paralysis && !magic::IsImmune(units, *unit, record) && unit->refusingMagic == 0 &&
            unit->distortionTurns == 0 && unit->holyShieldKind != magic::kSilverWard) {
            control.InflictParalysis(caster, *unit);
        }
    }
    if (laying.onObstacle != nullptr) (control.*laying.onObstacle)(cell.x, cell.y, power);
}

// Shared body of the laying handlers. The power is worked out once, so all cells of a cast get the
// same one. The result is 1 even when each cell kept its stronger effect.
int LayEffect(GameControl& control, int code, UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
              const CCellList& cells) {
    const Laying& laying = *LayingOf(code);
    const CUnitData& units = control.Units();
    const int power = control.MagicPower(code, caster, slot);
    const plat::POINT origin = CellAt(cells, 0);
    magic::Animator animator(record.animation);
    // Finds the unit at the moment the animation is started. In the one-pass case this comes after
    // the laying, so a unit destroyed by lost ice is not taken from an earlier lookup.
    auto animate = [&](int k, plat::POINT cell) {
        const int delay = magic::DelayOf(laying.delay, k, cell, origin, CellOf(caster));
        UnitRecord* unit = magic::UnitOnCell(units, cell.x, cell.y);
        // Expedition is the one code here whose animation is started through the call with sound.
        if (code == magic::kExpedition) {
            animator.PlayWithSound(cell, unit, delay);
        } else {
            animator.Play(cell, unit, delay);
        }
    };
    const int n = cells.GetSize();
    // One pass: a cell already carries its new effect when its animation is started.
    if (!laying.twoPass) {
        for (int k = 0; k < n; ++k) {
            magic::PumpSound();
            LayOnCell(control, laying, caster, record, power, CellAt(cells, k));
            animate(k, CellAt(cells, k));
        }
        return 1;
    }
    // Two passes: the first only starts animations and changes nothing on the map.
    for (int k = 0; k < n; ++k) {
        magic::PumpSound();
        animate(k, CellAt(cells, k));
    }
    // Without this wait the damage to units and obstacles would be dealt while the spell's
    // animations were still running.
    WaitAllAnimations();
    for (int k = 0; k < n; ++k) {
        magic::PumpSound();
        LayOnCell(control, laying, caster, record, power, CellAt(cells, k));
    }
    // Holds the return until animations started during the laying pass have ended too.
    WaitAllAnimations();
    return 1;
}

}  // namespace

// Each handler only ties a member function to its code. A new one needs a row in the table of
// LayingOf as well as a line here.
#define VRX_LAYING_HANDLER(Name, code)                                                           \
    int GameControl::Name(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, \
                          const CCellList& cells) {                                              \
        return LayEffect(*this, code, caster, record, slot, cells);                              \
    }
VRX_LAYING_HANDLER(CastStrangeHaze, magic::kStrangeHaze)
VRX_LAYING_HANDLER(CastPoisonMist, magic::kPoisonMist)
VRX_LAYING_HANDLER(CastColdStorm, magic::kColdStorm)
VRX_LAYING_HANDLER(CastDelayedBlastIntensiveExplosion, magic::kDelayedBlastIntensiveExplosion)
VRX_LAYING_HANDLER(CastExpedition, magic::kExpedition)
VRX_LAYING_HANDLER(CastWallOfFlame, magic::kWallOfFlame)
VRX_LAYING_HANDLER(CastWallOfColdStorm, magic::kWallOfColdStorm)
VRX_LAYING_HANDLER(CastParalyzeCloud, magic::kParalyzeCloud)
VRX_LAYING_HANDLER(CastDestruction, magic::kDestruction)
VRX_LAYING_HANDLER(CastAbsoluteZero, magic::kAbsoluteZero)
VRX_LAYING_HANDLER(CastSanctuary, magic::kSanctuary)
VRX_LAYING_HANDLER(CastRegionalSilence, magic::kRegionalSilence)
#undef VRX_LAYING_HANDLER

int GameControl::CastReproducePlants(UnitRecord&, const MagicRecord&, const WeaponSlot*, const CCellList&) { return 1; }

// Works on water cells only and has its own loop, because besides laying the ice it freezes or
// destroys the units there. The result is 1 even if no cell was water.
int GameControl::CastFrozenOver(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                                const CCellList& cells) {
    const CUnitData& units = Units();
    TacticalMap& map = TheTacticalMap();
    const int power = MagicPower(magic::kFrozenOver, caster, slot);
    const plat::POINT origin = CellAt(cells, 0);
    magic::Animator animator(record.animation);
    bool anyWater = false;
    for (int k = 0; k < cells.GetSize(); ++k) {
        magic::PumpSound();
        const plat::POINT cell = CellAt(cells, k);
        CellState* state = map.StateAt(cell.x, cell.y);
        // Cells that are off the map or not water are passed over entirely: no ice, no change to a
        // unit, no animation.
        if (state == nullptr || !IsWaterKind(map.TerrainRowOf(map.TerrainKind(cell.x, cell.y))[36])) continue;
        // Set before the power is compared, so the notice at the end speaks only of a lack of
        // water and not of a stronger effect that held.
        anyWater = true;
        // The comparison guards the cell's effect alone. A unit on the cell is dealt with below
        // even when the old effect stays.
        if (power >= state->effectPower) {
            // The ice rule is off: with it on, recasting over old ice would sink a unit that the
            // new ice is about to carry.
            ClearForNewEffect(*this, cell.x, cell.y, false);
            magic::SetFixedMark(cell.x, cell.y, magic::kFrozenOver);
            state->effectType = magic::kFrozenOver;
            state->effectTurns = static_cast<std::int16_t>(units.MagicValue(magic::kFrozenOver, power) & 0xFF);
            state->effectOwner =
                static_cast<std::int16_t>(magic::IsPlayerUnit(units, caster) ? kSidePlayer : kSideEnemy);
            state->effectPower = magic::CellPower(power);
        }
        UnitRecord* unit = magic::UnitOnCell(units, cell.x, cell.y);
        const int moveClass = unit != nullptr ? units.TypeOf(*unit).moveClass : 0;
        // Units of move classes 3 and 4 are left alone, though the water beneath them still
        // freezes.
        if (unit != nullptr && moveClass != 3 && moveClass != 4) {
            // The mirage ends before the gate and the resistance roll, so the unit loses it even
            // if it then escapes the freezing.
            unit->mirageTurns = 0;
            unit->miragePower = 0;
            unit->mirageImages = 0;
            // An illusion is destroyed outright, with no gate and no roll.
            if (units.IsCarriedA(*unit, magic::kThirdIllusion) != 0) {
                DestroyUnit(*unit, 0);
            } else if (magic::PassesGate(units, *unit, record) && !ResistRoll(*unit, 1) &&
                       unit->holyShieldKind != magic::kSilverWard) {
                // Reached only when the gate let the spell through, the resistance roll failed and
                // no silver ward is up.
                unit->frozen = 1;
                units.StatusFlags(*unit);
            }
        }
        animator.Play(cell, unit, magic::DelayOf(magic::Delay::kFiveD, k, cell, origin, CellOf(caster)));
    }
    if (!anyWater) magic::ShowRuleNotice(magic::kTextNothingHappened);
    return 1;
}

namespace {

// One opposed roll of a state's strength against the spell's power; true when it is removed.
template <class Clear>
void DespellState(GameControl& control, bool present, int strength, int power, Clear clear) {
    // A state the unit does not have costs no roll. Each call rolls by itself, so one cast can
    // remove some states and leave others.
    if (present && control.OpposedRoll(strength, power)) clear();
}

void DespellUnit(GameControl& control, UnitRecord& u, int power, bool cellCleared, plat::POINT cell) {
    const CUnitData& units = control.Units();
    // Stands in as the strength where the unit has no stored power to roll against: summoned
    // units, Statue and detection.
    const int v = units.ValueSpiPie(u, 1);
    // For these units the magic is the unit itself. One roll decides whether it is destroyed, and
    // the function returns either way without looking at its other states.
    if (units.IsCarriedA(u, magic::kThirdIllusion) != 0 || units.IsCarriedA(u, magic::kThirdWizardEye) != 0 ||
        units.IsCarriedB(u, 0) != 0) {
        if (control.OpposedRoll(v, power)) control.DestroyUnit(u, 0);
        return;
    }
    // Refused magic or Distortion shields the states inside this block, but not the release from a
    // cleared cell further down.
    if (u.refusingMagic == 0 && u.distortionTurns == 0) {
        DespellState(control, u.blessed != 0 || u.blessBonus != 0, u.blessBonus, power, [&] {
            u.blessed = 0;
            u.blessBonus = 0;
        });
        // The fields are not zeroed here as for the other states; ResetAfterAction is left to end
        // the invisibility.
        DespellState(control, u.invisibleTurns != 0, u.invisiblePower, power, [&] { units.ResetAfterAction(u, 0); });
        // Each slot rolls against its own enchantment, so one weapon can lose it while another
        // keeps it.
        for (int s = 0; s < 8; ++s) {
            WeaponSlot& slot = u.weapons[static_cast<std::size_t>(s)];
            DespellState(control, slot.enchantTurns != 0, slot.enchantPower, power, [&] {
                slot.enchantTurns = 0;
                slot.enchantPower = 0;
            });
        }
        DespellState(control, u.poisoned != 0, u.poisonPower, power, [&] {
            u.poisoned = 0;
            u.poisonPower = 0;
        });
        DespellState(control, u.boundTurns != 0, u.boundPower, power, [&] {
            u.boundTurns = 0;
            u.boundPower = 0;
        });
        DespellState(control, u.controlTurns != 0, u.controlPower, power, [&] {
            u.controlTurns = 0;
            u.controlPower = 0;
        });
        DespellState(control, u.shieldKind != 0 || u.shieldTurns != 0, u.shieldPower, power, [&] {
            u.shieldKind = 0;
            u.shieldTurns = 0;
            u.shieldPower = 0;
        });
        DespellState(control, u.holyShieldKind != 0 || u.holyShieldTurns != 0, u.holyShieldPower, power, [&] {
            u.holyShieldKind = 0;
            u.holyShieldTurns = 0;
            u.holyShieldPower = 0;
        });
        DespellState(control, u.webTurns != 0, u.webPower, power, [&] {
            u.webTurns = 0;
            u.webPower = 0;
        });
        DespellState(control, u.mirageTurns != 0 || u.mirageImages != 0, u.miragePower, power, [&] {
            u.mirageTurns = 0;
            u.miragePower = 0;
            u.mirageImages = 0;
        });
        DespellState(control, u.resistTurns != 0, u.resistPower, power, [&] {
            u.resistTurns = 0;
            u.resistPower = 0;
        });
        DespellState(control, u.windTurns != 0, u.windPower, power, [&] {
            u.windTurns = 0;
            u.windPower = 0;
        });
        // Haste and slow share these fields, so Despell Magic can take away a hindrance as well as
        // a help.
        DespellState(control, u.speed != 0, u.speedPower, power, [&] {
            u.speed = 0;
            u.speedTurns = 0;
            u.speedPower = 0;
        });
        DespellState(control, u.statue != 0, v, power, [&] { u.statue = 0; });
        DespellState(control, u.silenceTurns != 0, u.silencePower, power, [&] {
            u.silenceTurns = 0;
            u.silencePower = 0;
        });
        DespellState(control, u.regenerating != 0, u.regenerationPower, power, [&] {
            u.regenerating = 0;
            u.regenerationPower = 0;
        });
        DespellState(control, u.detectKind != 0 || u.detectTurns != 0, v, power, [&] {
            u.detectKind = 0;
            u.detectTurns = 0;
        });
        DespellState(control, u.dangerCallTurns != 0, u.dangerCallPower, power, [&] {
            u.dangerCallTurns = 0;
            u.dangerCallPower = 0;
        });
    }
    // Paralysis and ice go without a roll of their own, but only if this cast removed the effect
    // of the cell.
    if (cellCleared) {
        u.paralysed = 0;
        if (u.frozen != 0) {
            u.frozen = 0;
            // The cell was cleared before this function was called, so the ice no longer carries
            // the unit.
            if (!magic::CanStandWithoutIce(units, u, cell.x, cell.y)) control.DestroyUnit(u, 0);
        }
    }
    // Done last, so that both calls work from the states left after all the rolls.
    control.RefreshFindState(u);
    units.StatusFlags(u);
}

}  // namespace

int GameControl::CastDespellMagic(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                                  const CCellList& cells) {
    const CUnitData& units = Units();
    TacticalMap& map = TheTacticalMap();
    const int power = MagicPower(magic::kDespellMagic, caster, slot);
    const plat::POINT origin = CellAt(cells, 0);
    magic::Animator animator(record.animation);
    for (int k = 0; k < cells.GetSize(); ++k) {
        magic::PumpSound();
        const plat::POINT cell = CellAt(cells, k);
        // Experience is given for each cell of the list, whether or not anything stands or lies
        // there.
        units.GainExpPie3(caster);
        units.GainExpSpi3(caster);
        bool cleared = false;
        CellState* state = map.StateAt(cell.x, cell.y);
        // The roll against the cell comes before the unit is treated, because its outcome decides
        // whether paralysis and ice are lifted from the unit.
        if (state != nullptr && state->effectType != 0 && OpposedRoll(state->effectPower, power)) {
            ClearCellEffect(map.IndexOf(cell.x, cell.y));
            magic::SetFixedMark(cell.x, cell.y, 0);
            cleared = true;
        }
        UnitRecord* unit = magic::UnitOnCell(units, cell.x, cell.y);
        if (unit != nullptr) DespellUnit(*this, *unit, power, cleared, cell);
        animator.Play(cell, unit, magic::DelayOf(magic::Delay::kFiveD, k, cell, origin, CellOf(caster)));
    }
    return 1;
}
