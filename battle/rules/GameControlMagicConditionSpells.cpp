// The one-pass handlers of the spells that lay a condition on units, and Disaster.
#include <algorithm>

#include "app/MainWindow.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/MagicCasting.h"
#include "battle/rules/MagicCodes.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"

namespace {

using magic::Delay;
using magic::PassesGate;

// The Sanctuary's power on the unit's cell, 0 without one.
int SanctuaryPower(const UnitRecord& unit) {
    // The null test comes first because the cell may have no state to read. The effect is compared
    // by the low byte of effectType, so whatever sits in the upper bits does not hide a Sanctuary.
    const CellState* state = TheTacticalMap().StateAt(unit.cellX, unit.cellY);
    return state != nullptr && (state->effectType & 0xFF) == magic::kSanctuary ? state->effectPower : 0;
}

// The handlers below call this after the resistance roll and the gate are passed, so a spell that
// is resisted or turned away earns the caster nothing here.
void CreditCaster(const CUnitData& units, const UnitRecord& caster) {
    units.GainExpPie3(caster);
    units.GainExpSpi3(caster);
}

// Rolls and pays in one step: true means the unit resisted and has already gained its credit, so
// the caller just leaves. Since the call has this side effect, its place in a condition matters: a
// handler that puts it before the gate lets even a unit the gate refuses roll and gain.
bool ResistedSpi6(GameControl& control, UnitRecord& unit) {
    if (!control.ResistRoll(unit, 1)) return false;
    control.Units().GainExpSpi6(unit);
    return true;
}

// Same contract as ResistedSpi6, with the other credit for the unit that resists.
bool ResistedSpi9(GameControl& control, UnitRecord& unit) {
    if (!control.ResistRoll(unit, 1)) return false;
    control.Units().GainExpSpi9(unit);
    return true;
}

// The turn fields are eight bits wide, so the value looked up for this code and power has to lie
// within 0 to 255 to survive the cast.
std::uint8_t Turns(const CUnitData& units, int code, int power) {
    return static_cast<std::uint8_t>(units.MagicValue(code, power));
}

}  // namespace

// Resistance, credits and the sleep itself are left to InflictSleep; here the targets are just
// filtered. Power plays no part, so the weapon slot stays unnamed. The strength limit works on
// whole tens: a value of 69 gives 6 and may fall asleep, 70 gives 7 and may not.
int GameControl::CastFragrantSleep(UnitRecord& caster, const MagicRecord& record, const WeaponSlot*,
                                   const CCellList& cells) {
    const CUnitData& units = Units();
    magic::ForEachTargetCell(*this, caster, record, cells, Delay::kFiveD, [&](UnitRecord& unit) {
        // Any ward with turns left keeps sleep off; strong units do not fall asleep.
        if (PassesGate(units, unit, record) && unit.holyShieldTurns == 0 && units.ValueStrSpi(unit) / 10 < 7) {
            // Flag 1 gives a resisting unit the Spi9 credit; Disaster passes 0 and so gives Spi6.
            InflictSleep(caster, unit, 1);
        }
    });
    return 1;
}

// Power is worked out once, before the cells are walked, so every target gets the same turns and
// the same stored strength.
int GameControl::CastWizardMagic(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                                 const CCellList& cells) {
    const CUnitData& units = Units();
    const int power = MagicPower(magic::kWizardMagic, caster, slot);
    magic::ForEachTargetCell(*this, caster, record, cells, Delay::kTwoK, [&](UnitRecord& unit) {
        if (!PassesGate(units, unit, record) || std::max(units.PairStatStrAgi(caster) / 10, 1) >= 7) return;
        // The gate has been passed by now, so a unit it refuses neither rolls nor gains a credit.
        // Slow, Silence and Hold Monster roll first instead.
        if (ResistedSpi9(*this, unit)) return;
        CreditCaster(units, caster);
        unit.webTurns = Turns(units, magic::kWizardMagic, power);
        unit.webPower = magic::Tenth(power);
        units.StatusFlags(unit);
    });
    return 1;
}

// Speed is one three-way state (normal, hasted, slowed), so Slow and haste cancel rather than
// stack.
int GameControl::CastSlow(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                          const CCellList& cells) {
    const CUnitData& units = Units();
    const int power = MagicPower(magic::kSlow, caster, slot);
    magic::ForEachTargetCell(*this, caster, record, cells, Delay::kTwoK, [&](UnitRecord& unit) {
        if (ResistedSpi9(*this, unit) || !PassesGate(units, unit, record)) return;
        CreditCaster(units, caster);
        // A hasted unit just drops back to normal speed, and its turns and power go with the
        // haste. It takes a second cast to slow it.
        if (unit.speed == magic::kHasted) {
            unit.speed = 0;
            unit.speedTurns = 0;
            unit.speedPower = 0;
        } else {
            unit.speed = magic::kSlowed;
            unit.speedTurns = Turns(units, magic::kSlow, power);
            unit.speedPower = magic::Tenth(power);
        }
        // The maxima are computed after speed has changed, since they are asked of the unit as it
        // now stands. The current ap and pp are left as they were.
        unit.maxAp = static_cast<std::uint8_t>(units.MaxAP(unit));
        unit.maxPp = static_cast<std::uint8_t>(units.MaxPP(unit));
    });
    return 1;
}

int GameControl::CastConfusion(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                               const CCellList& cells) {
    const CUnitData& units = Units();
    const int power = MagicPower(magic::kConfusion, caster, slot);
    magic::ForEachTargetCell(*this, caster, record, cells, Delay::kTwoK, [&](UnitRecord& unit) {
        // The ward's kind is tested here, not its turns as for sleep: the silver ward keeps
        // confusion off, while another kind does not. InflictConfusion does the roll and the
        // credits.
        if (PassesGate(units, unit, record) && unit.holyShieldKind != magic::kSilverWard) {
            InflictConfusion(caster, unit, power);
        }
    });
    return 1;
}

// Takes no power: InflictStone looks its duration up with a power of 0, so a stronger caster does
// not petrify for longer.
int GameControl::CastStoneCourt(UnitRecord& caster, const MagicRecord& record, const WeaponSlot*,
                                const CCellList& cells) {
    const CUnitData& units = Units();
    magic::ForEachTargetCell(*this, caster, record, cells, Delay::kFiveD, [&](UnitRecord& unit) {
        if (PassesGate(units, unit, record) && unit.holyShieldKind != magic::kSilverWard) InflictStone(caster, unit);
    });
    return 1;
}

// Differs from its neighbours in having no resistance roll and no credits. It also tests immunity
// and refusal of magic directly instead of calling PassesGate. A repeated cast overwrites the
// remaining turns; it does not add to them.
int GameControl::CastDistortion(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                                const CCellList& cells) {
    const CUnitData& units = Units();
    const int power = MagicPower(magic::kDistortion, caster, slot);
    magic::ForEachTargetCell(*this, caster, record, cells, Delay::kFiveK, [&](UnitRecord& unit) {
        // A distorted unit may be distorted again.
        if (magic::IsImmune(units, unit, record) || unit.refusingMagic != 0) return;
        unit.distortionTurns = Turns(units, magic::kDistortion, power);
        units.StatusFlags(unit);
    });
    return 1;
}

// The roll comes before the gate, and both come before the caster's credit. The turns follow from
// the full power, while a tenth of it is stored as the strength of the silence.
int GameControl::CastSilence(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                             const CCellList& cells) {
    const CUnitData& units = Units();
    const int power = MagicPower(magic::kSilence, caster, slot);
    magic::ForEachTargetCell(*this, caster, record, cells, Delay::kFiveK, [&](UnitRecord& unit) {
        if (ResistedSpi6(*this, unit) || !PassesGate(units, unit, record)) return;
        CreditCaster(units, caster);
        unit.silenceTurns = Turns(units, magic::kSilence, power);
        unit.silencePower = magic::Tenth(power);
    });
    return 1;
}

int GameControl::CastHoldMonster(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                                 const CCellList& cells) {
    const CUnitData& units = Units();
    const int power = MagicPower(magic::kHoldMonster, caster, slot);
    magic::ForEachTargetCell(*this, caster, record, cells, Delay::kFiveK, [&](UnitRecord& unit) {
        if (ResistedSpi6(*this, unit) || !PassesGate(units, unit, record)) return;
        // Whole tens again: 69 gives 6 and can be held, 70 gives 7 and cannot. The test stands
        // before CreditCaster, so a unit too strong to hold earns the caster nothing.
        if (units.ValueStrSpi(unit) / 10 > 6) return;
        CreditCaster(units, caster);
        unit.boundTurns = Turns(units, magic::kHoldMonster, power);
        unit.boundPower = magic::Tenth(power);
        units.StatusFlags(unit);
    });
    return 1;
}

// Lays the curse directly instead of through InflictCurse, which Disaster uses; that one also
// reveals the target. The curse is a plain flag with no turn count.
int GameControl::CastCurse(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                           const CCellList& cells) {
    const CUnitData& units = Units();
    const int power = MagicPower(magic::kCurse, caster, slot);
    magic::ForEachTargetCell(*this, caster, record, cells, Delay::kFiveK, [&](UnitRecord& unit) {
        // A stronger Sanctuary keeps the curse off without a roll.
        if (SanctuaryPower(unit) > power) return;
        if (ResistedSpi6(*this, unit) || !PassesGate(units, unit, record)) return;
        CreditCaster(units, caster);
        unit.cursed = 1;
        units.StatusFlags(unit);
    });
    return 1;
}

// The duration is taken from the spell's record, not derived from power. Power goes along to be
// stored as the strength of the control.
int GameControl::CastMonsterControl(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                                    const CCellList& cells) {
    const CUnitData& units = Units();
    const int power = MagicPower(magic::kMonsterControl, caster, slot);
    magic::ForEachTargetCell(*this, caster, record, cells, Delay::kFiveD, [&](UnitRecord& unit) {
        if (PassesGate(units, unit, record) && unit.holyShieldKind != magic::kSilverWard) {
            InflictControl(caster, unit, power, record.duration);
        }
    });
    return 1;
}

// Sets a flag without turns or power; in the code here Wish is what clears it.
int GameControl::CastDivinePunishment(UnitRecord& caster, const MagicRecord& record, const WeaponSlot*,
                                      const CCellList& cells) {
    const CUnitData& units = Units();
    magic::ForEachTargetCell(*this, caster, record, cells, Delay::kFiveD, [&](UnitRecord& unit) {
        if (ResistedSpi6(*this, unit) || !PassesGate(units, unit, record)) return;
        CreditCaster(units, caster);
        unit.punished = 1;  // its later casts fail
    });
    return 1;
}

// Runs a chain of separate effects on each target. A step that is resisted or met by immunity does
// not stop the next, and the steps roll resistance anew, so one unit may shrug off some effects
// and suffer others.
int GameControl::CastDisaster(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                              const CCellList& cells) {
    const CUnitData& units = Units();
    // Takes a spell code rather than a record, because the record passed to the handler is
    // Disaster's own and serves just for the gate at the top.
    auto immune = [&](const UnitRecord& unit, int code) {
        return magic::IsImmune(units, unit, units.MagicOf(static_cast<std::size_t>(code)));
    };
    magic::ForEachTargetCell(
        *this, caster, record, cells, Delay::kFiveD,
        [&](UnitRecord& unit) {
            if (!PassesGate(units, unit, record) || unit.holyShieldKind == magic::kSilverWard) return;
            // Power comes from MagicPowerB and is computed inside the walk, unlike the other
            // handlers. A Sanctuary of equal power already stops Disaster, whereas Curse is
            // stopped by a stronger one: at 40 against 40 Disaster fails and Curse goes on to its
            // roll.
            const int power = units.MagicPowerB(caster, slot);
            if (SanctuaryPower(unit) >= power) return;
            // Each step tests the immunity of its own spell's record.
            if (!ResistedSpi6(*this, unit) && !immune(unit, magic::kDisintegration)) unit.supply = 0;
            // These tests come before InflictSleep so that a unit already asleep, warded or too
            // strong makes no roll and gives no credit.
            if (!immune(unit, magic::kFragrantSleep) && unit.holyShieldTurns == 0 && unit.asleep == 0 &&
                units.ValueStrSpi(unit) / 10 < 7) {
                InflictSleep(caster, unit, 0);
            }
            // Poison is kept off by a ward of whatever kind with turns left; the silver ward has
            // already ended the whole chain above.
            if (!immune(unit, magic::kPoisonMist) && unit.holyShieldTurns == 0) InflictPoison(caster, unit, power);
            if (!immune(unit, magic::kParalyzeCloud)) InflictParalysis(caster, unit);
            if (!immune(unit, magic::kConfusion)) InflictConfusion(caster, unit, power);
            if (!immune(unit, magic::kStoneCourt)) InflictStone(caster, unit);
            // The same limit as in CastHoldMonster, written as at most 6 instead of not above 6.
            if (!ResistedSpi6(*this, unit) && !immune(unit, magic::kHoldMonster) && units.ValueStrSpi(unit) / 10 <= 6) {
                unit.boundTurns = Turns(units, magic::kHoldMonster, power);
                unit.boundPower = magic::Tenth(power);
                units.StatusFlags(unit);
                CreditCaster(units, caster);
            }
            // The arguments are sides, addition and count. At power 70 this is RollDice(10, 7,
            // 12). The dice are thrown before the resistance roll and the immunity test, so they
            // are drawn even when the blow then fails.
            const int roll = MainWindow::RollDice(10, power / 10, power / 7 + 2);
            const int value = units.ValueStrSpi(unit);
            if (!ResistedSpi6(*this, unit) && !immune(unit, magic::kHoldMonster) && roll >= value) {
                // Integer division leaves a tenth: 57 becomes 5, while 9 or less becomes 0 and
                // destroys the unit. The Spi3 credit is kept for that kill.
                unit.hp = static_cast<std::uint16_t>(unit.hp / 10);
                units.GainExpPie3(caster);
                if (unit.hp == 0) {
                    units.GainExpSpi3(caster);
                    DestroyUnit(unit, 0);
                }
            }
            if (!immune(unit, magic::kCurse)) InflictCurse(caster, unit);
            // Control is tried just on machine classes 5 to 7, and its turns come from Monster
            // Control's record, not from Disaster's.
            const int machineClass = units.TypeOf(unit).machineClass;
            if (!immune(unit, magic::kMonsterControl) && machineClass >= 5 && machineClass <= 7) {
                InflictControl(caster, unit, power, units.MagicOf(magic::kMonsterControl).duration);
            }
        },
        true);
    return 1;
}
