// Conditions laid on one target after its resistance roll.
#include "battle/rules/GameControl.h"
#include "battle/rules/MagicCasting.h"
#include "battle/rules/MagicCodes.h"
#include "battle/rules/UnitData.h"

namespace {

// Which of two credits a target gains for resisting; the choice belongs to the condition, not to
// the target.
enum class Credit { kSpi9, kSpi6 };

// Step 1: the resistance roll; a resisting target gains its credit and the markers are due.
bool Resisted(GameControl& control, UnitRecord& target, Credit credit) {
    // On success the caller returns at once and never reaches its own MarkUnitMarkersDirty, which
    // is why this function marks them on that path.
    if (!control.ResistRoll(target, 1)) return false;
    if (credit == Credit::kSpi9) {
        control.Units().GainExpSpi9(target);
    } else {
        control.Units().GainExpSpi6(target);
    }
    magic::MarkUnitMarkersDirty();
    return true;
}

// Step 2, reached when the roll has failed, so a resisted condition pays the target and not the
// caster.
void CreditCaster(const CUnitData& units, const UnitRecord& caster) {
    units.GainExpPie3(caster);
    units.GainExpSpi3(caster);
}

// Step 3: the condition gives the target away (fully seen); then the markers are due.
void Revealed(const CUnitData& units, UnitRecord& target) {
    // findState is written after the reset, so 2 is the value that stands whatever the reset does
    // to it.
    units.ResetAfterAction(target, 1);
    target.findState = 2;
}

// Paralysis, confusion and curse refresh the flags this way; stone and control do so for either
// side.
void StatusFlagsOfPlayerUnit(const CUnitData& units, UnitRecord& target) {
    if (magic::IsPlayerUnit(units, target)) units.StatusFlags(target);
}

}  // namespace

// Flag 1 means the sleep spell itself and gives a resister Spi9; another value gives Spi6.
void GameControl::InflictSleep(UnitRecord& caster, UnitRecord& target, int flag) {
    if (Resisted(*this, target, flag == 1 ? Credit::kSpi9 : Credit::kSpi6)) return;
    const CUnitData& units = Units();
    CreditCaster(units, caster);
    target.asleep = 1;
    // The unit keeps a tenth of its current points, rounded down: 47 becomes 4, and 9 becomes 0.
    // The maxima are then recomputed with asleep already set.
    target.ap = static_cast<std::uint8_t>(target.ap / 10);
    target.pp = static_cast<std::uint8_t>(target.pp / 10);
    target.maxAp = static_cast<std::uint8_t>(units.MaxAP(target));
    target.maxPp = static_cast<std::uint8_t>(units.MaxPP(target));
    Revealed(units, target);
    target.concealed = 0;
    magic::MarkUnitMarkersDirty();
}

// The poison takes hold even when its first damage does not. At power 60 against a value of 10 the
// damage is 6 + 8 - 10 = 4; against 14 or more it is zero or less, and the target is neither hurt
// nor revealed.
void GameControl::InflictPoison(UnitRecord& caster, UnitRecord& target, int power) {
    if (Resisted(*this, target, Credit::kSpi9)) return;
    const CUnitData& units = Units();
    CreditCaster(units, caster);
    target.poisoned = 1;
    target.poisonPower = magic::Tenth(power);
    const int damage = power / 10 + 8 - units.ValueStrSpi(target);
    if (damage > 0) {
        ApplyDamage(target, damage, 0, 0);
        // A target killed by the damage is not revealed.
        if (target.hp != 0) {
            Revealed(units, target);
            target.concealed = 0;
        }
    }
    magic::MarkUnitMarkersDirty();
}

// A flag without turns or power, so nothing about the caster's strength is kept.
void GameControl::InflictParalysis(UnitRecord& caster, UnitRecord& target) {
    if (Resisted(*this, target, Credit::kSpi9)) return;
    const CUnitData& units = Units();
    CreditCaster(units, caster);
    target.paralysed = 1;
    StatusFlagsOfPlayerUnit(units, target);
    Revealed(units, target);
    magic::MarkUnitMarkersDirty();
}

void GameControl::InflictConfusion(UnitRecord& caster, UnitRecord& target, int power) {
    if (Resisted(*this, target, Credit::kSpi9)) return;
    const CUnitData& units = Units();
    CreditCaster(units, caster);
    // Power sets the length of the confusion and is not stored on the target.
    target.confusedTurns = static_cast<std::uint8_t>(units.MagicValue(magic::kConfusion, power));
    // The upkeep puts the behaviour back when the confusion ends.
    target.savedBehaviour = target.behaviour;
    // Must follow the save above; zeroing first would lose the behaviour to be restored.
    target.behaviour = 0;
    target.alerted = 0;
    StatusFlagsOfPlayerUnit(units, target);
    Revealed(units, target);
    magic::MarkUnitMarkersDirty();
}

void GameControl::InflictStone(UnitRecord& caster, UnitRecord& target) {
    if (Resisted(*this, target, Credit::kSpi9)) return;
    const CUnitData& units = Units();
    CreditCaster(units, caster);
    // Looked up with power 0, so the duration is the same for every caster.
    target.petrifiedTurns = static_cast<std::uint8_t>(units.MagicValue(magic::kStoneCourt, 0));
    units.StatusFlags(target);
    Revealed(units, target);
    magic::MarkUnitMarkersDirty();
}

// Curse and control credit a resister with Spi6, where poison, paralysis, confusion and stone give
// Spi9.
void GameControl::InflictCurse(UnitRecord& caster, UnitRecord& target) {
    if (Resisted(*this, target, Credit::kSpi6)) return;
    const CUnitData& units = Units();
    CreditCaster(units, caster);
    target.cursed = 1;
    StatusFlagsOfPlayerUnit(units, target);
    Revealed(units, target);
    magic::MarkUnitMarkersDirty();
}

// The caller supplies the turns, which are cut to eight bits; the two spells that call this pass
// the duration of a spell record.
void GameControl::InflictControl(UnitRecord& caster, UnitRecord& target, int power, int turns) {
    if (Resisted(*this, target, Credit::kSpi6)) return;
    const CUnitData& units = Units();
    CreditCaster(units, caster);
    target.controlTurns = static_cast<std::uint8_t>(turns);
    target.controlPower = magic::Tenth(power);
    units.StatusFlags(target);
    Revealed(units, target);
    magic::MarkUnitMarkersDirty();
}
