// Combat options: what one costs, whether a unit may use it now, and each way of carrying one
// out, on scripted draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "battle/rules/CombatOptionCost.h"
#include "battle/rules/GameControl.h"
#include "tests/support/battle/AttackFixture.h"

namespace {

using testsupport::AnimationEvent;
using testsupport::AttackFixture;
using testsupport::DrawsBetween;
using testsupport::Played;
using testsupport::SeedWhere;

constexpr std::uint8_t kPlayerMachine = testsupport::kTestPlayerMachine;
constexpr std::uint8_t kEnemyMachine = testsupport::kTestEnemyMachine;
constexpr std::uint8_t kSword = 10;
constexpr std::uint8_t kBow = 11;
constexpr std::uint8_t kCrossbow = 12;
constexpr std::uint8_t kCodedBow = 13;
constexpr std::uint8_t kChantedSword = 14;
constexpr std::uint8_t kKnight = 20;

// Fills the weapon rows used by the tests below. All share hit 45, a die of 7 and a bonus of 3, so
// that cases differ only in type, cost and voice. The rows must exist before a unit is armed with
// them.
void Weapons(AttackFixture& f) {
    f.Weapon(kSword, kWeaponMelee, 45, 7, 3).cost = 3;
    f.Weapon(kBow, kWeaponBow, 45, 7, 3).cost = 3;
    f.Weapon(kCrossbow, kWeaponCrossbow, 45, 7, 3).cost = 3;
    WeaponRecord& coded = f.Weapon(kCodedBow, kWeaponBow, 45, 7, 3);
    coded.cost = 21;  // 8 AP per hex
    coded.minRange = 3;
    f.Weapon(kChantedSword, kWeaponMelee, 45, 7, 3).voice = 1;
}

TEST(CombatOptionCostTest, ModesValuesAndTheCellsEffects) {
    struct Case {
        const char* name;
        std::uint8_t weapon;  // 0: no slot
        int weaponCost;
        int mode;
        int value;
        int effect;
        int distance;
        int cost;
    };
    // Mode 0 adds the value to the weapon's cost, mode 1 multiplies, mode 2 replaces it. Effect 26
    // on 3 + 2 gives 6 + 2 = 8, doubled to 16. Effect 27 halves and rounds down, but not below 1
    // unless the cost was 0: 7 gives 3, 3 gives 1. A value of 15 skips the last step, so mode 0
    // under effect 26 stops at 6 + 15 = 21. The coded bow at distance 3 costs 24, plus 1.
    const Case cases[] = {
        {"added", kSword, 3, 0, 2, 0, 1, 5},
        {"multiplied", kSword, 3, 1, 3, 0, 1, 9},
        {"fixed", kSword, 3, 2, 7, 0, 1, 7},
        {"fixed 15 is all the PP", kSword, 3, 2, 15, 0, 1, 40},
        {"another mode is the weapon's cost", kSword, 3, 3, 7, 0, 1, 3},
        {"no slot", 0, 3, 0, 4, 0, 1, 4},
        {"a cost code of the distance", kCodedBow, 21, 0, 1, 0, 3, 25},
        {"a byte: 20 x 13 = 260", kSword, 20, 1, 13, 0, 1, 4},
        // Effect 26 doubles the weapon's cost and then the option's cost.
        {"effect 26", kSword, 3, 0, 2, 26, 1, 16},
        {"effect 27", kSword, 3, 2, 7, 27, 1, 3},
        {"effect 27 keeps a cost of 1", kSword, 3, 2, 1, 27, 1, 1},
        {"effect 27 on a cost of 3", kSword, 3, 2, 3, 27, 1, 1},
        {"effect 27 leaves a free option free", kSword, 3, 2, 0, 27, 1, 0},
        {"all the PP ignore effect 26", kSword, 3, 2, 15, 26, 1, 40},
        {"all the PP ignore effect 27", kSword, 3, 2, 15, 27, 1, 40},
        {"value 15 in mode 0 is final too", kSword, 3, 0, 15, 26, 1, 21},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, as the lines below change table rows and the cell's state.
        AttackFixture f;
        Weapons(f);
        // Has to follow Weapons, which would otherwise set the sword's cost back to 3.
        WeaponTable[kSword].cost = static_cast<std::uint8_t>(c.weaponCost);
        f.Option(4, kOptionMelee, kOptionOwnPhase, static_cast<std::uint8_t>(c.value),
                 static_cast<std::uint8_t>(c.mode));
        UnitRecord& u = f.Place(1, kPlayerMachine, 4, 4);
        u.pp = 40;
        // The effect is read from the cell the unit stands on, so it goes on 4,4, where the unit
        // was placed.
        f.State(4, 4).effectType = static_cast<std::int16_t>(c.effect);
        if (c.weapon != 0) f.Arm(u, 0, c.weapon);
        // Slot -1 means no weapon, which then adds nothing to the cost: mode 0 with value 4 gives
        // 4.
        EXPECT_EQ(GetCombatOptionCost(u, c.weapon != 0 ? 0 : -1, 4, c.distance), c.cost) << c.name;
    }
}

TEST(CanUseCombatOptionTest, TurnTimingAffordPoolsAndWeapons) {
    // One departure from a baseline in which the option is just usable. The player's own turn is
    // phase 4 here, the enemy's 7 and 1; in the other side's phase a unit may use reaction options
    // only. A mustAfford of 0 does not lift the AP test of the own turn.
    struct Case {
        const char* name;
        int phase;
        bool enemy;  // the unit
        std::function<void(AttackFixture&, UnitRecord&, CombatOptionRecord&)> change;
        int slot;
        int mustAfford;
        int result;
    };
    // The option: close combat, own turn, cost 6 (mode 2), 3 points of the pool per use.
    const Case cases[] = {
        {"own turn with the AP", 4, false, nullptr, 0, 1, 1},
        {"own turn, enemy in phase 7", 7, true, nullptr, 0, 1, 1},
        {"own turn, enemy in phase 1", 1, true, nullptr, 0, 1, 1},
        {"own turn short of AP", 4, false, [](AttackFixture&, UnitRecord& u, CombatOptionRecord&) { u.ap = 5; }, 0, 1,
         0},
        {"own turn short of AP, not asked to afford", 4, false,
         [](AttackFixture&, UnitRecord& u, CombatOptionRecord&) { u.ap = 5; }, 0, 0, 0},
        {"a reaction option in the own turn", 4, false,
         [](AttackFixture&, UnitRecord&, CombatOptionRecord& o) { o.timing = kOptionReaction; }, 0, 1, 0},
        {"an own-turn option as a reaction", 7, false, nullptr, 0, 1, 0},
        {"a reaction with the PP", 7, false,
         [](AttackFixture&, UnitRecord&, CombatOptionRecord& o) { o.timing = kOptionReaction; }, 0, 1, 1},
        {"a reaction, maxPp below 5 x the cost", 7, false,
         [](AttackFixture&, UnitRecord& u, CombatOptionRecord& o) {
             o.timing = kOptionReaction;
             // The option costs 6, so a reaction needs a maxPp of 5 x 6 = 30; 29 is the first
             // value to fail.
             u.maxPp = 29;
         },
         0, 1, 0},
        {"a reaction short of PP", 4, true,
         [](AttackFixture&, UnitRecord& u, CombatOptionRecord& o) {
             o.timing = kOptionReaction;
             // maxPp is still 30 here, so it is the current PP, one short of the cost of 6, that
             // refuses the reaction.
             u.pp = 5;
         },
         0, 1, 0},
        {"a reaction of all the PP needs no maxPp", 7, false,
         [](AttackFixture&, UnitRecord& u, CombatOptionRecord& o) {
             o.timing = kOptionReaction;
             // Cost 15 in mode 2 stands for all the PP the unit has, and the rule of five times
             // the cost is then not applied.
             o.cost = 15;
             u.maxPp = 1;
         },
         0, 1, 1},
        {"the pool short of its points", 4, false,
         [](AttackFixture&, UnitRecord& u, CombatOptionRecord&) { u.optionPoints[0] = 2; }, 0, 1, 0},
        {"another pool does not count", 4, false,
         [](AttackFixture&, UnitRecord& u, CombatOptionRecord&) {
             // Close combat draws on pool 0, ranged options on pool 1 and defence on pool 2.
             // Emptying the other two must not matter.
             u.optionPoints[0] = 3;
             u.optionPoints[1] = 0;
             u.optionPoints[2] = 0;
         },
         0, 1, 1},
        {"close combat without a weapon", 4, false, nullptr, -1, 1, 1},
        {"close combat with a bow", 4, false,
         [](AttackFixture& f, UnitRecord& u, CombatOptionRecord&) { f.Arm(u, 0, kBow); }, 0, 1, 0},
        {"close combat with a chanted sword", 4, false,
         [](AttackFixture& f, UnitRecord& u, CombatOptionRecord&) { f.Arm(u, 0, kChantedSword); }, 0, 1, 0},
        {"a weapon that cannot fire", 4, false,
         [](AttackFixture&, UnitRecord& u, CombatOptionRecord&) { u.weapons[0].hand = 0; }, 0, 1, 0},
        {"two rounds with one left", 4, false,
         [](AttackFixture&, UnitRecord& u, CombatOptionRecord& o) {
             // Extra rounds come on top of the first, so 1 asks for two rounds and a single one
             // left is too few.
             o.extraRounds = 1;
             u.weapons[0].ammunition = 1;
         },
         0, 1, 0},
        {"two rounds with two left", 4, false,
         [](AttackFixture&, UnitRecord& u, CombatOptionRecord& o) {
             o.extraRounds = 1;
             u.weapons[0].ammunition = 2;
         },
         0, 1, 1},
        {"ranged without a weapon", 4, false,
         [](AttackFixture&, UnitRecord&, CombatOptionRecord& o) { o.category = kOptionRanged; }, -1, 1, 0},
        {"ranged, any weapon", 4, false,
         [](AttackFixture& f, UnitRecord& u, CombatOptionRecord& o) {
             o.category = kOptionRanged;
             f.Arm(u, 0, kCrossbow);
         },
         0, 1, 1},
        {"ranged, bows only, with a bow", 4, false,
         [](AttackFixture& f, UnitRecord& u, CombatOptionRecord& o) {
             o.category = kOptionRanged;
             // Kind 0, the default of the case before, takes both bows and crossbows, 1 takes bows
             // and 2 crossbows. Kind 3 matches neither.
             o.weaponKind = 1;
             f.Arm(u, 0, kBow);
         },
         0, 1, 1},
        {"ranged, bows only, with a crossbow", 4, false,
         [](AttackFixture& f, UnitRecord& u, CombatOptionRecord& o) {
             o.category = kOptionRanged;
             o.weaponKind = 1;
             f.Arm(u, 0, kCrossbow);
         },
         0, 1, 0},
        {"ranged, crossbows only, with a crossbow", 4, false,
         [](AttackFixture& f, UnitRecord& u, CombatOptionRecord& o) {
             o.category = kOptionRanged;
             o.weaponKind = 2;
             f.Arm(u, 0, kCrossbow);
         },
         0, 1, 1},
        {"ranged, another weapon kind asked", 4, false,
         [](AttackFixture& f, UnitRecord& u, CombatOptionRecord& o) {
             o.category = kOptionRanged;
             o.weaponKind = 3;
             f.Arm(u, 0, kBow);
         },
         0, 1, 0},
        {"ranged, short of its pool", 4, false,
         [](AttackFixture& f, UnitRecord& u, CombatOptionRecord& o) {
             o.category = kOptionRanged;
             f.Arm(u, 0, kBow);
             u.optionPoints[1] = 2;
         },
         0, 1, 0},
        {"a reaction option short of its pool", 7, false,
         [](AttackFixture&, UnitRecord& u, CombatOptionRecord& o) {
             o.category = kOptionDefence;
             o.timing = kOptionReaction;
             u.optionPoints[2] = 2;
         },
         -1, 1, 0},
        {"a reaction option of another category", 7, false,
         [](AttackFixture&, UnitRecord& u, CombatOptionRecord& o) {
             // A category without a pool of its own is not held back by points, even when all
             // three pools are empty.
             o.category = 5;
             o.timing = kOptionReaction;
             u.optionPoints = {0, 0, 0};
         },
         -1, 1, 1},
    };
    for (const Case& c : cases) {
        AttackFixture f;
        Weapons(f);
        // The returned reference is the row that the check will read, so a case's change to it
        // takes effect without another call.
        CombatOptionRecord& option = f.Option(4, kOptionMelee, kOptionOwnPhase, 6);
        option.valueFactor = 3;
        UnitRecord& u = f.Place(c.enemy ? 90 : 1, c.enemy ? kEnemyMachine : kPlayerMachine, 4, 4);
        f.Arm(u, 0, kSword);
        // AP, PP and maxPp sit exactly at what a cost of 6 needs, and the pools exactly at the 3
        // points of valueFactor. Taking one away from a value the case depends on is enough to
        // turn the answer.
        u.ap = 6;
        u.pp = 6;
        u.maxPp = 30;
        u.optionPoints = {3, 3, 3};
        // Runs after the baseline is in place, so that it can override any of it, including the
        // weapon in slot 0.
        if (c.change) c.change(f, u, option);
        f.Control().phase = static_cast<std::uint8_t>(c.phase);
        EXPECT_EQ(f.Control().CanUseCombatOption(u, c.slot, 4, c.mustAfford), c.result) << c.name;
    }
}

// An attacker with a sword (hit 45: hit value 40 against the defenders' cover of 5) and
// defenders of no armour in a row, so that damage never stops at the armour.
struct Volley {
    // Must be declared before attacker: members are initialised in this order, and attacker is
    // bound to a unit that f places.
    AttackFixture f;
    UnitRecord& attacker;

    Volley() : attacker(Setup(f).Place(1, kPlayerMachine, 2, 4)) {
        attacker.knight = kKnight;
        f.Arm(attacker, 0, kSword).ammunition = 10;
    }
    // Static because it runs inside the initialiser list, before the Volley is complete. It fills
    // the weapon and knight rows first and hands the fixture back, so that Place can be chained to
    // it.
    static AttackFixture& Setup(AttackFixture& f) {
        Weapons(f);
        f.Knight(kKnight);
        return f;
    }
    UnitRecord& Target(int n, int x) { return f.Place(n, kEnemyMachine, x, 4); }
};

TEST(ExecuteCombatOptionTest, EachTypeGoesToItsExecutor) {
    // Two empty target cells and ten rounds: an attack option spends its rounds once, an area
    // option one per target, a reaction option is armed and spends nothing, a capture nothing.
    for (int type = 0; type <= 29; ++type) {
        Volley v;
        CombatOptionRecord& option = v.f.Option(static_cast<std::uint8_t>(type), kOptionMelee, kOptionOwnPhase);
        option.extraRounds = 2;
        // The unit must carry the option in a slot, or the reaction types would find nothing to
        // arm.
        v.attacker.options[0].option = static_cast<std::uint8_t>(type);
        v.attacker.concealed = 1;
        v.attacker.statue = 1;
        CCellList cells;
        cells.Add(6, 6);
        cells.Add(7, 7);
        v.f.Control().ExecuteCombatOption(type, v.attacker, 0, cells);
        const bool area = type == 7 || type == 8 || type == 9 || type == 10 || type == 17 || type == 18 || type == 27;
        const bool arm = (type >= 19 && type <= 24) || type == 26;
        const bool inRange = type >= 1 && type <= 28;
        // With two extra rounds an attack option spends 1 + 2 = 3 and leaves 7. An area option
        // ignores the extra rounds and spends one for each of the two cells, leaving 8.
        const int ammunition = !inRange || arm || type == 25 ? 10 : area ? 8 : 7;
        SCOPED_TRACE(testing::Message() << "type " << type);
        EXPECT_EQ(v.attacker.weapons[0].ammunition, ammunition);
        EXPECT_EQ(v.attacker.options[0].armed, arm ? 1 : 0);
        EXPECT_EQ(v.attacker.concealed, 0) << "the unit gives itself away in every case";
        EXPECT_EQ(v.attacker.statue, inRange ? 0 : 1);
        // One animation for each target cell, empty or not. A capture plays them too, although it
        // spends no rounds.
        EXPECT_EQ(v.f.animations.size(), !inRange || arm ? 0u : 2u);
    }
}

TEST(ExecuteCombatOptionTest, AnAttackOptionFiresItsRoundsAtOnce) {
    // Type 4 aims better (+8: hit value 48) and fires two rounds: the damage past the armour
    // counts twice, and the rounds come off the ammunition.
    const std::uint16_t seed = SeedWhere(2, [](const std::vector<std::uint32_t>& d) {
        // The first draw is the damage die and the second the hit roll, mapped to 1-100. The seed
        // is picked so that the roll falls in 6-48, a hit at value 48.
        const int roll = static_cast<int>(d[1] % 100) + 1;
        return roll > 5 && roll <= 48;
    });
    // A single round left still deals the damage of two and ends at 0 instead of wrapping around
    // the byte. The unlimited value is left as it is.
    for (const int rounds : {10, 1, int{kUnlimitedRounds}}) {
        Volley v;
        v.f.Option(4, kOptionMelee, kOptionOwnPhase).extraRounds = 1;
        v.attacker.weapons[0].ammunition = static_cast<std::uint8_t>(rounds);
        // Armour 3 cancels the bonus of 3, so the damage is the die alone: a first draw of 9 gives
        // 9 % 7 + 1 = 3, and two rounds take the target from 100 to 94.
        MachineTable[kEnemyMachine].armour = 3;
        UnitRecord& target = v.Target(90, 4);
        CCellList cells;
        cells.Add(4, 4);
        cells.Add(6, 4);
        // Replays the draws the rules are about to make, so the expected damage comes from the
        // same seed. The global state is then set to that seed right before the call.
        const std::vector<std::uint32_t> draws = testsupport::DrawsFrom(seed, 2);
        g_randomState = seed;
        v.f.Control().ExecuteCombatOption(4, v.attacker, 0, cells);
        // The sword's die and bonus 3 (the machine adds no die) against armour 3.
        const int damage = static_cast<int>(draws[0] % 7) + 1 + 3 - 3;
        EXPECT_EQ(target.hp, 100 - 2 * damage) << "rounds " << rounds;
        EXPECT_EQ(v.attacker.weapons[0].ammunition, rounds == kUnlimitedRounds ? rounds : rounds == 1 ? 0 : 8);
        EXPECT_EQ(v.f.animations,
                  (std::vector<AnimationEvent>{Played(4, 4, 90, 104, 0, 1), Played(6, 4, 0, 104, 10, 0)}));
        EXPECT_EQ(DrawsBetween(seed, g_randomState), 2) << "one die (the machine adds none) and the roll";
    }
}

TEST(ExecuteCombatOptionTest, EachFurtherTargetOfAnAreaOptionIsHarderToHit) {
    // Penalty 10 per target: hit values 40, 30 and 20. Rolls of 21-30 for the second and third
    // targets hit the second and miss the third; a constant penalty would hit both.
    const std::uint16_t seed = SeedWhere(6, [](const std::vector<std::uint32_t>& d) {
        // Each target takes two draws, die then roll, even when it is missed, so the rolls sit at
        // 1, 3 and 5. The empty fourth cell takes none, which makes six in all.
        const int r0 = static_cast<int>(d[1] % 100) + 1;
        const int r1 = static_cast<int>(d[3] % 100) + 1;
        const int r2 = static_cast<int>(d[5] % 100) + 1;
        return r0 > 5 && r0 <= 40 && r1 > 20 && r1 <= 30 && r2 > 20 && r2 <= 30;
    });
    ASSERT_NE(seed, 0);
    Volley v;
    v.f.Option(7, kOptionMelee, kOptionOwnPhase).hitPenalty = 10;
    UnitRecord& a = v.Target(90, 3);
    UnitRecord& b = v.Target(91, 4);
    UnitRecord& c = v.Target(92, 5);
    CCellList cells;
    cells.Add(3, 4);
    cells.Add(4, 4);
    cells.Add(5, 4);
    cells.Add(6, 4);
    g_randomState = seed;
    v.f.Control().ExecuteCombatOption(7, v.attacker, 0, cells);
    EXPECT_LT(a.hp, 100);
    EXPECT_LT(b.hp, 100);
    EXPECT_EQ(c.hp, 100) << "twice the penalty on the third target";
    EXPECT_EQ(DrawsBetween(seed, g_randomState), 6);
    EXPECT_EQ(v.attacker.weapons[0].ammunition, 6) << "a round per target cell";
    // The fifth value grows by 5 with each cell of the list. The last cell holds no unit and is
    // still played, with unit 0.
    EXPECT_EQ(v.f.animations, (std::vector<AnimationEvent>{Played(3, 4, 90, 107, 0, 1), Played(4, 4, 91, 107, 5, 0),
                                                           Played(5, 4, 92, 107, 10, 0), Played(6, 4, 0, 107, 15, 0)}));
    // Four cells would cost four rounds with only one left. The repeat may hit the targets again,
    // so only the ammunition is compared after it.
    v.attacker.weapons[0].ammunition = 1;
    g_randomState = seed;
    v.f.Control().ExecuteCombatOption(7, v.attacker, 0, cells);
    EXPECT_EQ(v.attacker.weapons[0].ammunition, 0) << "never below 0";
}

TEST(ExecuteCombatOptionTest, AReactionOptionIsArmedInItsFirstUnarmedSlot) {
    Volley v;
    // Slot 0 holds another reaction option and must stay unarmed. The first call for 19 arms slot
    // 2; the second finds that one armed and moves on to slot 4.
    v.attacker.options[0].option = 22;
    v.attacker.options[2].option = 19;
    v.attacker.options[4].option = 19;
    CCellList cells;
    cells.Add(2, 4);
    for (int expectArmed : {2, 4}) {
        v.f.Control().ExecuteCombatOption(19, v.attacker, 0, cells);
        EXPECT_EQ(v.attacker.options[static_cast<std::size_t>(expectArmed)].armed, 1);
    }
    EXPECT_EQ(v.attacker.options[0].armed, 0);
    v.f.Control().ExecuteCombatOption(19, v.attacker, 0, cells);  // none left: nothing changes
    EXPECT_EQ(v.attacker.options[0].armed, 0);
}

TEST(ExecuteCombatOptionTest, ACaptureHoldsTheTargetAndDestroysTheOneHeldBefore) {
    // Against a hit value of 40, a roll of 6-40 captures and one of 41-95 misses. Both seeds fix
    // only the second draw, the roll.
    const auto hitSeed = SeedWhere(2, [](const std::vector<std::uint32_t>& d) {
        const int roll = static_cast<int>(d[1] % 100) + 1;
        return roll > 5 && roll <= 40;
    });
    const auto missSeed = SeedWhere(2, [](const std::vector<std::uint32_t>& d) {
        const int roll = static_cast<int>(d[1] % 100) + 1;
        return roll > 40 && roll < 96;
    });
    // One Volley serves all three steps, and their order matters: the miss must leave the hands
    // empty, and the second capture needs unit 90 held already.
    Volley v;
    v.f.Option(25, kOptionMelee, kOptionOwnPhase);
    UnitRecord& first = v.Target(90, 3);
    UnitRecord& second = v.Target(91, 4);
    CCellList one;
    one.Add(3, 4);
    g_randomState = missSeed;
    v.f.Control().ExecuteCombatOption(25, v.attacker, 0, one);
    EXPECT_EQ(v.attacker.heldUnit, 0);
    EXPECT_EQ(v.f.Pending(kKnight), (std::array<std::uint16_t, 6>{})) << "a missed capture teaches nothing";
    EXPECT_EQ(DrawsBetween(missSeed, g_randomState), 2) << "no wear roll";

    g_randomState = hitSeed;
    v.f.Control().ExecuteCombatOption(25, v.attacker, 0, one);
    EXPECT_EQ(v.attacker.heldUnit, 90);
    EXPECT_EQ(first.hp, 100) << "a capture does no damage";
    // A held unit is taken off the map on both sides, in its own record and in the cell it stood
    // on, but it is not destroyed yet.
    EXPECT_EQ(first.cellX, 0);
    EXPECT_EQ(first.cellY, 0);
    EXPECT_EQ(v.f.Map().UnitAt(3, 4), 0);
    EXPECT_EQ(v.f.Pending(kKnight)[0], 3) << "the hit's experience";

    CCellList two;
    two.Add(4, 4);
    // Set back to the same seed, so that the second capture gets the same successful roll.
    g_randomState = hitSeed;
    v.f.Control().ExecuteCombatOption(25, v.attacker, 0, two);
    EXPECT_EQ(v.attacker.heldUnit, 91);
    EXPECT_EQ(first.destroyed, 1) << "the one held before does not survive";
    EXPECT_EQ(second.destroyed, 0);
    EXPECT_EQ(v.attacker.weapons[0].ammunition, 10) << "a capture spends no rounds";
    EXPECT_EQ(v.f.IndexFault(), "");
}

// A capture whose target cells include the capturing unit's own cell does not take the unit
// itself: it stays on its cell and holds nothing.
TEST(ExecuteCombatOptionTest, ACaptureNeverTakesTheCapturer) {
    Volley v;
    v.f.Option(25, kOptionMelee, kOptionOwnPhase);
    CCellList own;
    // The cell on which Volley places the attacker.
    own.Add(2, 4);
    g_randomState = 1;
    v.f.Control().ExecuteCombatOption(25, v.attacker, 0, own);
    EXPECT_EQ(v.attacker.heldUnit, 0);
    EXPECT_EQ(v.f.Map().UnitAt(2, 4), 1);
    EXPECT_EQ(v.attacker.cellX, 2);
    // A draw would have moved the random state, so an unchanged 1 shows that the unit was passed
    // over before any roll.
    EXPECT_EQ(g_randomState, 1) << "no roll against itself";
    EXPECT_EQ(v.f.IndexFault(), "");
}

TEST(ResolveOptionAttackTest, AtAHitValueBelowZeroAFumbleWearsAndAMissTeaches) {
    // Hit value -20 (the option's modifier): rolls 91-100 fumble, 2-90 miss.
    for (const int roll : {50, 95}) {
        Volley v;
        WeaponTable[kSword].reliability = 0;
        // The target is a player unit with its own knight, 21, so that what a miss teaches the
        // defender shows in that knight's pending experience.
        UnitRecord& target = v.f.Place(4, kPlayerMachine, 3, 4);
        target.knight = 21;
        v.f.Knight(21);
        const std::uint16_t seed =
            SeedWhere(2, [&](const std::vector<std::uint32_t>& d) { return static_cast<int>(d[1] % 100) + 1 == roll; });
        g_randomState = seed;
        // The sword's 40 less 60 gives -20. Both rolls return 0, so only the side effects tell
        // them apart: 95 takes the durability from 10 to 9 and teaches nothing, while 50 leaves
        // the weapon alone and gives the defender 3.
        EXPECT_EQ(v.f.Control().ResolveOptionAttack(v.attacker, 0, target, -60, 0, 1, 1, 0), 0);
        EXPECT_EQ(v.attacker.weapons[0].durability, roll == 95 ? 9 : 10) << roll;
        EXPECT_EQ(v.f.Pending(21)[1], roll == 95 ? 0 : 3) << roll;
    }
}

}  // namespace
