/*
 * Answers whether one weapon slot can be used now, by refusing at the first condition that fails:
 * slot number, silence, supplies and wear, weapon kind, damage, and last the hands. The weapon's
 * row comes from the shared unit data and the cell's silence from the tactical map, so both must
 * be loaded before a call. Nothing is changed.
 */
#include "battle/rules/WeaponReady.h"

#include "battle/rules/BattleQueries.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"

namespace {

// The cell effect that silences every unit standing in it.
constexpr int kEffectSilence = 81;
constexpr std::uint8_t kTwoHanded = 3;
constexpr std::uint8_t kRightHand = 1;
constexpr std::uint8_t kLeftHand = 2;
constexpr std::uint8_t kBothHands = 3;
// Slots 0-7 are the ones a unit holds in its hands.
constexpr int kHandSlots = 8;

bool Silenced(const UnitRecord& unit) {
    if (unit.silenceTurns != 0) return true;
    const CellState* state = TheTacticalMap().StateAt(unit.cellX, unit.cellY);
    // Only the low byte of the effect is compared, so higher bits do not hide a silencing cell. A
    // position without a cell state does not silence.
    return state != nullptr && (state->effectType & 0xFF) == kEffectSilence;
}

}  // namespace

bool IsRangedWeapon(const WeaponRecord& weapon) {
    return weapon.kind == kWeaponBow || weapon.kind == kWeaponCrossbow || weapon.kind == kWeaponThrown;
}

int IsWeaponReady(const UnitRecord& unit, int slot) {
    if (slot < 0 || slot >= UnitRecord::kWeaponSlots) return 0;
    const WeaponSlot& s = unit.weapons[static_cast<std::size_t>(slot)];
    const WeaponRecord& w = BattleUnits().WeaponOf(s.weapon);
    if (w.voice == 1 && Silenced(unit)) return 0;
    // Ammunition is checked for close weapons as well, not just for those that shoot.
    if (s.ammunition == 0 || s.durability == 0) return 0;
    switch (w.kind) {
        case kWeaponShield:
        case kWeaponArrow:
        case kWeaponBolt: return 0;
        case kWeaponMelee:
        case kWeaponBow:
        case kWeaponCrossbow:
            if (s.hand == 0) return 0;
            break;
        default: break;
    }
    if (w.damageDice == 0 && w.damageBonus == 0) return 0;
    bool otherHeld = false;
    bool rightTaken = false;
    bool leftTaken = false;
    for (int i = 0; i < kHandSlots; ++i) {
        const WeaponSlot& other = unit.weapons[static_cast<std::size_t>(i)];
        // An empty slot holds nothing: a sortie gives the first two slots their hands even when
        // they carry no weapon.
        if (other.hand == 0 || other.weapon == 0) continue;
        const std::uint8_t hand = other.hand;
        if (i != slot) otherHeld = true;
        if (hand == kRightHand || hand == kBothHands) rightTaken = true;
        if (hand == kLeftHand || hand == kBothHands) leftTaken = true;
    }
    // A two-handed weapon in slot 0 fails as soon as slot 1 holds something in a hand.
    if (s.hand != 0) return w.handUse == kTwoHanded && otherHeld ? 0 : 1;
    // Only a weapon not in hand gets here. One two-handed weapon held elsewhere sets both flags
    // and so blocks it.
    return rightTaken && leftTaken ? 0 : 1;
}
