// Weapon attacks: one hit roll of one weapon against one unit, with the defender's reaction,
// mirage images, damage past the armour, experience and the wear of the weapon. Combat options
// resolve their attacks through the same roll (AttackRoll below).
#include <algorithm>
#include <cstdint>

#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "battle/rules/Animations.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HitTable.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/WeaponReady.h"

namespace {

constexpr int kAnimationStrike = 201;
constexpr int kAnimationShot = 202;
// Every defender has at least this much cover.
constexpr int kBaseCover = 5;

// "今の攻撃によって、使用した武装が損壊しました。": the weapon was lost.
constexpr char kTextWeaponLost[] =
    "\x8d\xa1\x82\xcc\x8d\x55\x8c\x82\x82\xc9\x82\xe6\x82\xc1\x82\xc4\x81\x41\x8e\x67\x97\x70\x82\xb5\x82\xbd\x95\x90"
    "\x91\x95\x82\xaa\x91\xb9\x89\xf3\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42@$c";
// "今の攻撃によって、使用した武装が破損しました。": the weapon lost durability.
constexpr char kTextWeaponWorn[] =
    "\x8d\xa1\x82\xcc\x8d\x55\x8c\x82\x82\xc9\x82\xe6\x82\xc1\x82\xc4\x81\x41\x8e\x67\x97\x70\x82\xb5\x82\xbd\x95\x90"
    "\x91\x95\x82\xaa\x94\x6a\x91\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42@$c";

const WeaponSlot kNoWeapon{};

const WeaponSlot& SlotOf(const UnitRecord& unit, int slot) {
    if (slot < 0 || slot >= UnitRecord::kWeaponSlots) return kNoWeapon;
    return unit.weapons[static_cast<std::size_t>(slot)];
}

// 1 + (random mod d) for a die of d sides, nothing for a die of size 0.
int RollDie(int sides) {
    if (sides <= 0) return 0;
    return static_cast<int>(MainWindow::Random() % static_cast<std::uint32_t>(sides)) + 1;
}

void RebuildUnitMarkers() {
    if (TheBattleServices().rebuildUnitMarkers) TheBattleServices().rebuildUnitMarkers();
}

// What a combat option changes in the attack roll; a plain weapon attack uses the defaults.
struct AttackTerms {
    int hitModifier = 0;
    int damageAdd = 0;
    int damageFactor = 1;
    int wear = 0;
    int capture = 0;
    // A plain attack makes the attacker give itself away after the defender's reaction; an
    // option did it before.
    bool attackerGivesAway = true;
};

// The attack roll shared by weapon attacks and combat options; 1 for a capture that hit.
int AttackRoll(GameControl& control, UnitRecord& attacker, int slot, UnitRecord& defender, const AttackTerms& terms) {
    const CUnitData& units = control.Units();
    const WeaponSlot weaponSlot = SlotOf(attacker, slot);
    const bool ranged = IsRangedWeapon(units.WeaponOf(weaponSlot.weapon));

    // The values of both sides as the attack begins.
    const DefenceState state = units.DisplayState(defender);
    int hitBonus = 0;
    int damageBonus = 0;
    units.StateBonus(attacker, weaponSlot, hitBonus, damageBonus);
    const int attack = units.WeaponPower(attacker, weaponSlot) + hitBonus + terms.hitModifier;
    const DamageDice dice = units.WeaponDamageDice(attacker, weaponSlot);
    const int bonus = units.WeaponDamageBonus(attacker, weaponSlot) + damageBonus + terms.damageAdd;
    const HandValues hands = units.HandUse(defender);
    const int agility = units.ValueAgiStr(defender);
    const int agilityTenth = units.ValueAgiStrTenth(defender);

    if (attacker.turnFlag == 0 && control.ChooseReaction(attacker, defender) == 1) WaitAllAnimations();
    if (terms.attackerGivesAway) units.ResetAfterAction(attacker, 0);

    // The reaction option armed now (or before) is used up by this attack.
    int slotEvade = 0;
    int slotArmour = 0;
    units.EffectSlotValues(defender, slotEvade, slotArmour, 1);
    const int evasion = state.evade + (ranged ? state.rangedEvade : 0);
    const CellState* cell = TheTacticalMap().StateAt(defender.cellX, defender.cellY);
    const int hide =
        defender.concealed != 0 ? (units.PairStatAgiSen(defender) + units.TypeOf(defender).concealment) / 10 : 0;
    const int cover = (cell != nullptr ? cell->coverBonus & 0xFF : 0) + kBaseCover + hide;
    const int defence = hands.rightA + hands.leftA + cover + evasion + slotEvade + agility;
    const int hit = attack - defence;
    // Two statements: the first die is drawn first.
    int damage = RollDie(dice.first);
    damage += RollDie(dice.second) + bonus;
    const int armour = std::max(state.armour + hands.rightB + hands.leftB + hide + slotArmour + agilityTenth, 0);
    const int roll = static_cast<int>(MainWindow::Random() % 100u) + 1;

    const HitOutcome outcome = RollOutcome(hit, roll);
    if (outcome == HitOutcome::Miss || outcome == HitOutcome::Fumble) {
        if (terms.capture != 0) return 0;
        if (outcome == HitOutcome::Fumble && terms.wear != 0) {
            control.CheckWeaponWear(attacker, slot);
        } else {
            units.GainExpAgi3(defender);
        }
        RebuildUnitMarkers();
        return 0;
    }

    if (ranged) {
        units.GainExpSen3(attacker);
    } else {
        units.GainExpStr3(attacker);
    }
    if (terms.capture != 0) {
        RebuildUnitMarkers();
        return 1;
    }
    if (outcome == HitOutcome::Critical) damage *= 2;
    if (defender.mirageImages > 0) {
        // A mirage image takes the whole hit.
        if (--defender.mirageImages == 0) {
            defender.mirageTurns = 0;
            defender.miragePower = 0;
        }
    } else if (state.special == kSpecialIllusion) {
        control.DestroyUnit(defender, 1);
    } else {
        const int dealt = (damage - armour) * terms.damageFactor;
        if (dealt > 0 && state.special != kSpecialNoDamage) {
            control.ApplyDamage(defender, dealt, 1, 0);
            units.GainExpStrSpi3(attacker);
        } else if (terms.wear != 0) {
            control.CheckWeaponWear(attacker, slot);
        }
    }
    RebuildUnitMarkers();
    return 0;
}

}  // namespace

void GameControl::AttackCell(UnitRecord& attacker, int slot, plat::POINT cell, int wear) {
    const int animation =
        IsRangedWeapon(Units().WeaponOf(SlotOf(attacker, slot).weapon)) ? kAnimationShot : kAnimationStrike;
    const std::uint16_t n = TheTacticalMap().UnitAt(cell.x, cell.y);
    if (n == 0 || n >= kBattleUnitRows) {
        PlayAnimation(cell, nullptr, animation, 1, 1);
        return;
    }
    UnitRecord& defender = (*Units().Tables().units)[n];
    PlayAnimation(cell, &defender, animation, 1, 1);
    WaitAllAnimations();
    ResolveAttack(attacker, slot, defender, wear);
}

void GameControl::ResolveAttack(UnitRecord& attacker, int slot, UnitRecord& defender, int wear) {
    AttackTerms terms;
    terms.wear = wear;
    AttackRoll(*this, attacker, slot, defender, terms);
}

int GameControl::ResolveOptionAttack(UnitRecord& attacker, int slot, UnitRecord& defender, int hitModifier,
                                     int damageAdd, int damageFactor, int wear, int capture) {
    AttackTerms terms;
    terms.hitModifier = hitModifier;
    terms.damageAdd = damageAdd;
    terms.damageFactor = damageFactor;
    terms.wear = wear;
    terms.capture = capture;
    terms.attackerGivesAway = false;
    return AttackRoll(*this, attacker, slot, defender, terms);
}

void GameControl::CheckWeaponWear(UnitRecord& attacker, int slot) {
    if (slot < 0 || slot >= UnitRecord::kWeaponSlots) return;
    WeaponSlot& weapon = attacker.weapons[static_cast<std::size_t>(slot)];
    const int roll = static_cast<int>(MainWindow::Random() % 100u) + 1;
    if (roll <= Units().WeaponOf(weapon.weapon).reliability) return;
    // A slot already worn to nothing has no durability left to lose.
    if (weapon.durability == 0) return;
    const int lost = CUnitData::TickSlot(weapon);
    if (Units().IsEnemySide(attacker) == 0) ShowNotice(lost != 0 ? kTextWeaponLost : kTextWeaponWorn);
}
