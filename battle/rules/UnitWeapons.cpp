// Weapon, combat-option and magic values of a unit.
#include <algorithm>

#include "battle/rules/UnitData.h"
#include "battle/rules/WeaponReady.h"

namespace {

constexpr int kOptionTypes = 28;

}  // namespace

bool CUnitData::IsRanged(const WeaponRecord& w) const { return IsRangedWeapon(w); }

// ---- weapons

int CUnitData::WeaponPower(const UnitRecord& unit, const WeaponSlot& slot) const {
    const WeaponRecord& w = WeaponOf(slot.weapon);
    if (!IsRanged(w)) {
        return ValueStrAgi(unit) + w.hit;
    }
    const WeaponRecord& a = WeaponOf(slot.attachment);
    return ValueSenStr(unit) + w.hit + a.hit - w.maxRange / 2 + 2;
}

// The first number comes from the weapon and its attachment, the second from the machine. A
// crossbow takes nothing from the machine, here or in WeaponDamageBonus.
DamageDice CUnitData::WeaponDamageDice(const UnitRecord& unit, const WeaponSlot& slot) const {
    const WeaponRecord& w = WeaponOf(slot.weapon);
    if (!IsRanged(w)) {
        return {w.damageDice, TypeBaseA(unit)};
    }
    const WeaponRecord& a = WeaponOf(slot.attachment);
    return {w.damageDice + a.damageDice, w.kind == kWeaponCrossbow ? 0 : RangedDice(unit)};
}

int CUnitData::WeaponDamageBonus(const UnitRecord& unit, const WeaponSlot& slot) const {
    const WeaponRecord& w = WeaponOf(slot.weapon);
    if (!IsRanged(w)) {
        return w.damageBonus + ValueStrAgiTenth(unit);
    }
    const WeaponRecord& a = WeaponOf(slot.attachment);
    return w.damageBonus + a.damageBonus + (w.kind == kWeaponCrossbow ? 0 : RangedBonus(unit));
}

// Joins the weapon's own values with the state bonuses of StateBonus. AiChooseWeaponTarget scores
// its shots with these two results.
void CUnitData::WeaponValues(const UnitRecord& unit, const WeaponSlot& slot, int& hit, int& averageDamage) const {
    int hitBonus = 0;
    int damageBonus = 0;
    StateBonus(unit, slot, hitBonus, damageBonus);
    const DamageDice dice = WeaponDamageDice(unit, slot);
    hit = WeaponPower(unit, slot) + hitBonus;
    // Each dice number is halved by itself, so 5 and 5 add 2 + 2 = 4 rather than 5.
    averageDamage = WeaponDamageBonus(unit, slot) + dice.second / 2 + dice.first / 2 + damageBonus;
}

// ---- combat options

void CUnitData::CombatOptionValues(const UnitRecord& unit, const WeaponSlot* slot, int optionId, int count,
                                   int& hitModifier, int& damage) const {
    hitModifier = 0;
    damage = 0;
    // Both results are already 0 here, so a call without a slot still leaves defined values.
    if (slot == nullptr) {
        return;
    }
    const WeaponRecord& w = WeaponOf(slot->weapon);
    const CombatOptionRecord& option = OptionOf(optionId);
    int hitBonus = 0;
    int sb = 0;
    StateBonus(unit, *slot, hitBonus, sb);
    const DamageDice dice = WeaponDamageDice(unit, *slot);
    // The ranged shots aim with the smaller of the weapon's and the unit's hit values; a crossbow
    // with its own.
    const int rangedAim = w.kind == kWeaponCrossbow ? -w.hit : -std::min<int>(w.hit, ValueSenStr(unit));
    switch (optionId) {
        // The weapon's hit is taken off, and its damage bonus plus 1 counts only if the weapon
        // does damage at all. The dice are left out of this option.
        case 1:
            hitModifier = -w.hit;
            damage =
                ValueStrAgiTenth(unit) + 1 + (w.damageDice != 0 || w.damageBonus != 0 ? w.damageBonus + 1 : 0) + sb;
            break;
        // Uses the full dice numbers, not their halves; option 2 takes the sum once and option 3
        // twice. A weight of 18 gives a hit modifier of -7, and one above 25 turns it into a
        // bonus.
        case 2:
        case 3:
            hitModifier = w.weight - 25;
            damage = (optionId - 1) * (WeaponDamageBonus(unit, *slot) + dice.first + dice.second + sb);
            break;
        // The options are three steps of one bonus: a pair stat of 35 gives 3 + 8 = 11, so 11, 22
        // and 33. Options 11 to 13 repeat this with the Sen and Str pair.
        case 4:
        case 5:
        case 6: hitModifier = (PairStatStrAgi(unit) / 10 + 8) * (optionId - 3); break;
        case 7:
        case 8:
        case 9:
        case 10:
        case 17:
        case 18:
        // The penalty grows with count, and damage stays 0 for this group.
        case 27: hitModifier = count != 0 ? -(count * option.hitPenalty) : 0; break;
        case 11:
        case 12:
        case 13: hitModifier = (PairStatSenStr(unit) / 10 + 8) * (optionId - 10); break;
        case 14:
            hitModifier = rangedAim;
            damage = RangedBonus(unit) + RangedDice(unit) / 2 + 1;
            break;
        case 15:
        // The two dice numbers are summed before halving, unlike in WeaponValues, so 5 and 5 give
        // 5 here. Option 16 doubles the whole sum, including the added 1.
        case 16:
            hitModifier = rangedAim;
            damage = (WeaponDamageBonus(unit, *slot) + (dice.first + dice.second) / 2 + sb + 1) * (optionId - 14);
            break;
        default: break;
    }
}

// Only the first armed option in slot order has an effect, so a second armed one waits until the
// first is disarmed. With consume 0 the bonuses can be asked for without using the option up.
void CUnitData::EffectSlotValues(UnitRecord& unit, int& evadeBonus, int& armourBonus, int consume) const {
    evadeBonus = 0;
    armourBonus = 0;
    auto armed =
        std::find_if(unit.options.begin(), unit.options.end(), [](const OptionSlot& s) { return s.armed != 0; });
    if (armed == unit.options.end()) {
        return;
    }
    // The armour options divide before multiplying and lose the remainder: 37 gives 3 * 2 = 6. The
    // evade options multiply first, so 37 * 7 / 10 gives 25.
    const int p = PairStatAgiStr(unit);
    switch (armed->option) {
        case 19: armourBonus = p / 10 * 2; break;
        case 20: armourBonus = p / 10 * 3; break;
        case 21: armourBonus = p / 10 * 4; break;
        case 22: evadeBonus = p / 2; break;
        case 23: evadeBonus = p * 7 / 10; break;
        case 24: evadeBonus = p * 9 / 10; break;
        case 26: armourBonus = p / 10 * 2; return;  // stays armed
        default: return;
    }
    // Reached only by options 19 to 24; 26 and unlisted options return earlier and stay armed.
    if (consume != 0) {
        armed->armed = 0;
    }
}

int CUnitData::OptionValue(const UnitRecord& unit, int optionId) const {
    const CombatOptionRecord& option = OptionOf(optionId);
    const MachineRecord& m = TypeOf(unit);
    int base = 0;
    switch (option.category) {
        case kOptionMelee: base = m.meleeOptionBase + ItemSum(unit, 1); break;
        case kOptionRanged: base = m.rangedOptionBase + ItemSum(unit, 2); break;
        // Every category other than melee and ranged is counted as defence.
        default: base = m.defenceOptionBase + ItemSum(unit, 3); break;
    }
    // A base below 1 counts as 1, then only its low 8 bits count: 256 gives 0.
    const int counted = std::max(base, 1) & 0xFF;
    // The product is cut to 16 bits, so it wraps round instead of stopping at the highest value.
    return (counted * option.valueFactor) & 0xFFFF;
}

// ---- magic

int CUnitData::MagicPowerA(const UnitRecord& unit, const WeaponSlot* equipmentSlot) const {
    return equipmentSlot != nullptr ? WeaponOf(equipmentSlot->weapon).spellPower * 10 : ValueWisSpi(unit);
}

int CUnitData::MagicPowerB(const UnitRecord& unit, const WeaponSlot* equipmentSlot) const {
    return equipmentSlot != nullptr ? WeaponOf(equipmentSlot->weapon).spellPower * 10 : ValuePieSpi(unit);
}

// The listed codes take a fixed duration from the magic's row, whatever the power. Codes 15 to 17
// grow with power instead: 45 gives 7 for code 15 and 6 for the other two.
int CUnitData::MagicValue(int code, int power) const {
    switch (code) {
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 12:
        case 13:
        case 20:
        case 21:
        case 23:
        case 24:
        case 26:
        case 27:
        case 28:
        case 29:
        case 30:
        case 31:
        case 32:
        case 33:
        case 34:
        case 36:
        case 37:
        case 40:
        case 53:
        case 57:
        case 63:
        case 65:
        case 73:
        case 79:
        case 81:
        case 87:
        case 93:
        case 98: return MagicOf(static_cast<std::size_t>(code)).duration;
        case 15: return power / 10 + 3;
        case 16:
        case 17: return power / 10 + 2;
        default: return 0;
    }
}

// Turns the record's reach code into a reach in cells or a count. Each code changes at most one of
// them, and the other keeps its start value, reach 0 or count 1.
void CUnitData::ActionReach(const UnitRecord& unit, const MagicRecord& record, const WeaponSlot* equipmentSlot,
                            int& reach, int& count) const {
    reach = 0;
    count = 1;
    const int code = record.reachCode;
    int v = ValueWisSpi(unit);
    if (equipmentSlot != nullptr) {
        // The factor 15 for code 16 cancels the division by 15 below, so a spell power of 4 gives
        // a count of exactly 4.
        v = WeaponOf(equipmentSlot->weapon).spellPower * (code == 16 ? 15 : 10);
    }
    // This value stays the unit's own even when equipment is used; only v is replaced above.
    const int p = ValuePieSpi(unit);
    // Keeps a weak caster from getting nothing: with v at 25, code 17 works out as 2 - 3 = -1 and
    // becomes 1. Codes 16 and 26 do without it and can give a count of 0.
    auto atLeastOne = [](int n) { return std::max(n, 1); };
    switch (code) {
        case 16: count = v / 15; break;
        case 17: reach = atLeastOne(v / 10 - 3); break;
        case 19: reach = atLeastOne(v / 10 - 2); break;
        case 21: reach = atLeastOne(v / 10 - 1); break;
        case 18: count = v / 10 + 3; break;
        case 20: count = v / 10 + 2; break;
        case 22: count = v / 10 + 4; break;
        case 23: count = atLeastOne(p / 10 - 2); break;
        case 24: count = atLeastOne(p / 10 - 3); break;
        case 25: count = atLeastOne(p / 10 - 1); break;
        case 26: count = p / 10; break;
        case 27: count = atLeastOne(v / 10 - 3); break;
        case 28: count = atLeastOne(v / 10 - 2); break;
        case 29: count = atLeastOne(v / 10 - 1); break;
        case 30: reach = v / 10 + 8; break;
        default:
            // Codes up to 15 are the reach itself. A code above 30 leaves reach 0 and count 1.
            if (code <= 15) {
                reach = code;
            }
            break;
    }
}

int CUnitData::MagicCost(const UnitRecord&, const MagicRecord& record) const { return record.supplyCost; }
