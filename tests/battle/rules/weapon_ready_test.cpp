// Whether a weapon slot can fire: silence, ammunition, durability, kinds, hands.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/rules/WeaponReady.h"
#include "tests/support/battle/AttackFixture.h"

namespace {

using testsupport::AttackFixture;

// Checks IsWeaponReady against a table of situations. Each row names a slot, a change to a
// standard unit and the answer expected. The loop at the end builds a new fixture for each row,
// fills in the weapon rows, arms the unit with a sword in either hand, applies the row's change
// and only then asks. A row therefore states just its difference from that two-sword unit, and a
// row with an empty change tests the unit as it stands.
constexpr std::uint8_t kSword = 10;
constexpr std::uint8_t kGreatSword = 11;
constexpr std::uint8_t kBow = 12;
constexpr std::uint8_t kShield = 13;
constexpr std::uint8_t kArrows = 14;
constexpr std::uint8_t kBolts = 15;
constexpr std::uint8_t kJavelin = 16;
constexpr std::uint8_t kChantedStaff = 17;
constexpr std::uint8_t kBlunt = 18;  // neither die nor bonus
constexpr std::uint8_t kCrossbow = 19;
// The row number is 20; the 7 is the weapon's kind, given where the row is filled in below.
constexpr std::uint8_t kKind7 = 20;

TEST(WeaponReadyTest, EachRuleDecides) {
    struct Case {
        const char* name;
        int slot;
        // Runs after the default arming, so it can overwrite or empty slots 0 and 1.
        std::function<void(AttackFixture&, UnitRecord&)> setUp;
        int ready;
    };
    const Case cases[] = {
        {"a sword in hand", 0, [](AttackFixture&, UnitRecord&) {}, 1},
        {"a stowed sword", 1, [](AttackFixture&, UnitRecord& u) { u.weapons[1].hand = 0; }, 0},
        {"no ammunition", 0, [](AttackFixture&, UnitRecord& u) { u.weapons[0].ammunition = 0; }, 0},
        {"no durability", 0, [](AttackFixture&, UnitRecord& u) { u.weapons[0].durability = 0; }, 0},
        {"an empty slot", 7, [](AttackFixture&, UnitRecord&) {}, 0},
        {"slot -1", -1, [](AttackFixture&, UnitRecord&) {}, 0},
        {"slot 10", 10, [](AttackFixture&, UnitRecord&) {}, 0},
        {"a shield", 2, [](AttackFixture& f, UnitRecord& u) { f.Arm(u, 2, kShield, 2); }, 0},
        {"arrows", 2, [](AttackFixture& f, UnitRecord& u) { f.Arm(u, 2, kArrows, 0); }, 0},
        {"bolts in hand", 2, [](AttackFixture& f, UnitRecord& u) { f.Arm(u, 2, kBolts, 2); }, 0},
        {"a bow in hand", 2, [](AttackFixture& f, UnitRecord& u) { f.Arm(u, 2, kBow, 2); }, 1},
        {"a stowed bow", 2, [](AttackFixture& f, UnitRecord& u) { f.Arm(u, 2, kBow, 0); }, 0},
        {"a stowed crossbow", 2, [](AttackFixture& f, UnitRecord& u) { f.Arm(u, 2, kCrossbow, 0); }, 0},
        {"a weapon without die or bonus", 2, [](AttackFixture& f, UnitRecord& u) { f.Arm(u, 2, kBlunt, 2); }, 0},
        // Two hands: nothing else may be held.
        {"two-handed with the other hand free", 0,
         [](AttackFixture& f, UnitRecord& u) {
             // Hand 3 marks a weapon held in both hands. The default sword in slot 1 still has
             // hand 2, so it must be cleared or the answer would be 0.
             f.Arm(u, 0, kGreatSword, 3);
             u.weapons[1] = {};
         },
         1},
        {"two-handed beside a held weapon", 0, [](AttackFixture& f, UnitRecord& u) { f.Arm(u, 0, kGreatSword, 3); }, 0},
        {"two-handed beside a held weapon in slot 7", 0,
         [](AttackFixture& f, UnitRecord& u) {
             f.Arm(u, 0, kGreatSword, 3);
             u.weapons[1] = {};
             // Slot 7 still counts as a hand slot, so a shield held there blocks the two-handed
             // weapon; the next case moves the same shield to slot 8 and expects 1.
             f.Arm(u, 7, kShield, 2);
         },
         0},
        {"two-handed beside a weapon in slot 8 (not a hand slot)", 0,
         [](AttackFixture& f, UnitRecord& u) {
             f.Arm(u, 0, kGreatSword, 3);
             u.weapons[1] = {};
             f.Arm(u, 8, kShield, 2);
         },
         1},
        // An empty slot holds nothing, whatever its hand byte says (a sortie gives the first two
        // slots hands 1 and 2 whether or not they carry a weapon).
        {"two-handed beside an empty slot with a hand byte", 0,
         [](AttackFixture& f, UnitRecord& u) {
             f.Arm(u, 0, kGreatSword, 3);
             u.weapons[1] = {};
             // Must follow the clearing, which would otherwise reset the hand byte as well.
             u.weapons[1].hand = 2;
         },
         1},
        {"a javelin beside two empty slots with hand bytes", 2,
         [](AttackFixture& f, UnitRecord& u) {
             u.weapons[0] = {};
             // Hand bytes 1 and 2 together would look like both hands taken; the expected 1 shows
             // that slots without a weapon are passed over.
             u.weapons[0].hand = 1;
             u.weapons[1] = {};
             u.weapons[1].hand = 2;
             f.Arm(u, 2, kJavelin, 0);
         },
         1},
        // Thrown weapons are fired from the pack while a hand is free.
        {"a javelin with a free hand", 2,
         [](AttackFixture& f, UnitRecord& u) {
             // Hand 0 leaves the javelin stowed. The sword in slot 0 keeps hand 1, so emptying
             // slot 1 frees exactly one hand.
             f.Arm(u, 2, kJavelin, 0);
             u.weapons[1] = {};
         },
         1},
        {"a javelin with both hands taken", 2, [](AttackFixture& f, UnitRecord& u) { f.Arm(u, 2, kJavelin, 0); }, 0},
        {"a javelin beside a two-handed weapon", 2,
         [](AttackFixture& f, UnitRecord& u) {
             // One weapon is enough to refuse the javelin here: hand 3 takes both hands even
             // though slot 1 is empty.
             f.Arm(u, 0, kGreatSword, 3);
             u.weapons[1] = {};
             f.Arm(u, 2, kJavelin, 0);
         },
         0},
        {"kind 7 with a free hand", 2,
         [](AttackFixture& f, UnitRecord& u) {
             f.Arm(u, 2, kKind7, 0);
             // Empties slot 0 instead of slot 1, so the free hand is the other one than in the
             // javelin case.
             u.weapons[0] = {};
         },
         1},
        // A weapon that needs a voice.
        {"a chanted staff", 2,
         [](AttackFixture& f, UnitRecord& u) {
             f.Arm(u, 2, kChantedStaff, 0);
             // The staff is of the thrown kind and stowed, so it needs a free hand too. With one
             // free in all three staff cases, silence alone explains the two zeros.
             u.weapons[1] = {};
         },
         1},
        {"a chanted staff under silence", 2,
         [](AttackFixture& f, UnitRecord& u) {
             f.Arm(u, 2, kChantedStaff, 0);
             u.weapons[1] = {};
             u.silenceTurns = 2;
         },
         0},
        {"a chanted staff on a silence cell", 2,
         [](AttackFixture& f, UnitRecord& u) {
             f.Arm(u, 2, kChantedStaff, 0);
             u.weapons[1] = {};
             // The effect is laid on the unit's own cell, while its silenceTurns is left alone, so
             // the cell by itself must silence the staff.
             f.State(u.cellX, u.cellY).effectType = 81;
         },
         0},
        {"a sword under silence", 0, [](AttackFixture&, UnitRecord& u) { u.silenceTurns = 2; }, 1},
        {"a sword on a silence cell", 0,
         [](AttackFixture& f, UnitRecord& u) { f.State(u.cellX, u.cellY).effectType = 81; }, 1},
    };
    for (const Case& c : cases) {
        AttackFixture f;
        f.Weapon(kSword, kWeaponMelee, 10, 6, 1);
        f.Weapon(kGreatSword, kWeaponMelee, 10, 8, 2).handUse = 3;
        f.Weapon(kBow, kWeaponBow, 10, 6, 0);
        f.Weapon(kCrossbow, kWeaponCrossbow, 10, 6, 0);
        // The shield has a bonus, and the arrows and bolts a die, so their zeros come from their
        // kind and not from a lack of damage.
        f.Weapon(kShield, kWeaponShield, 0, 0, 1);
        f.Weapon(kArrows, kWeaponArrow, 0, 4, 0);
        f.Weapon(kBolts, kWeaponBolt, 0, 4, 0);
        f.Weapon(kJavelin, kWeaponThrown, 5, 6, 0);
        f.Weapon(kKind7, 7, 5, 6, 0);
        // No die but a bonus of 3: either one is enough, as the bow shows with a die and no bonus.
        // Only kBlunt has neither.
        f.Weapon(kChantedStaff, kWeaponThrown, 5, 0, 3).voice = 1;
        f.Weapon(kBlunt, kWeaponMelee, 5, 0, 0);
        UnitRecord& u = f.Place(1, testsupport::kTestPlayerMachine, 4, 4);
        f.Arm(u, 0, kSword, 1);
        // With hands 1 and 2 both taken, the cases for a javelin with no free hand and a
        // two-handed weapon beside a held one need no further arming.
        f.Arm(u, 1, kSword, 2);
        c.setUp(f, u);
        EXPECT_EQ(IsWeaponReady(u, c.slot), c.ready) << c.name;
    }
}

}  // namespace
