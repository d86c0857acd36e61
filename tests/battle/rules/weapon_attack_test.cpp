// Weapon attacks on scripted draws: the hit bands, damage past the armour, criticals, mirage
// images, Illusions, wear, experience, and the animations of an attack on a cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "battle/rules/GameControl.h"
#include "battle/rules/HitTable.h"
#include "tests/support/battle/AttackFixture.h"
#include "tests/support/battle/ScriptedRandom.h"

namespace {

using testsupport::AttackFixture;
using testsupport::DrawsBetween;
using testsupport::DrawsFrom;
using testsupport::Played;
using testsupport::SeedWhere;
using testsupport::Waited;

constexpr std::uint8_t kAttackerMachine = 5;
constexpr std::uint8_t kDefenderMachine = 6;
constexpr std::uint8_t kEnemyMachine = 7;
constexpr std::uint8_t kSword = 10;
constexpr std::uint8_t kBow = 11;
constexpr std::uint8_t kAttackerKnight = 20;
constexpr std::uint8_t kDefenderKnight = 21;

enum { kStr = 0, kAgi = 1, kSpi = 4, kSen = 5 };

// A sword of die 7 and bonus 3 in the hand of a player unit whose machine adds a close-combat
// die of 5 and a bonus of 2 (damage 1d7 + 1d5 + 5; dice of sizes 6 and 4 would roll alike from
// any draw and hide the order of the two); a defender of the player's side with a
// close-combat armour of `armour` and an evasion of `evasion` on open ground (cover 5). Both
// ride with knights of level 0, so the hit value is the sword's hit - 5 - evasion.
struct Duel {
    AttackFixture f;
    UnitRecord& attacker;
    UnitRecord& defender;

    explicit Duel(int swordHit, int evasion = 0, int armour = 4)
        : attacker(Setup(f, swordHit, evasion, armour).Place(1, kAttackerMachine, 4, 4)),
          defender(f.Place(4, kDefenderMachine, 5, 4)) {
        attacker.knight = kAttackerKnight;
        defender.knight = kDefenderKnight;
        f.Arm(attacker, 0, kSword, 1);
    }

    static AttackFixture& Setup(AttackFixture& f, int swordHit, int evasion, int armour) {
        f.Weapon(kSword, kWeaponMelee, static_cast<std::uint8_t>(swordHit), 7, 3);
        f.Weapon(kBow, kWeaponBow, 0, 6, 10).maxRange = 2;
        MachineRecord& a = f.Machine(kAttackerMachine, 0, 0);
        a.meleeDice = 5;
        a.meleeBonus = 2;
        MachineRecord& d = f.Machine(kDefenderMachine, 0, 0);
        d.evasion = static_cast<std::uint8_t>(evasion);
        d.armour = static_cast<std::uint8_t>(armour);
        f.Machine(kEnemyMachine, 1, 0);
        f.Knight(kAttackerKnight);
        f.Knight(kDefenderKnight);
        return f;
    }
};

// The damage of the sword from two draws, the first die first.
int SwordDamage(std::uint32_t first, std::uint32_t second) {
    return static_cast<int>(first % 7 + 1) + static_cast<int>(second % 5 + 1) + 5;
}

std::array<std::uint16_t, 6> Exp(int str, int agi, int spi, int sen) {
    std::array<std::uint16_t, 6> e{};
    e[kStr] = static_cast<std::uint16_t>(str);
    e[kAgi] = static_cast<std::uint16_t>(agi);
    e[kSpi] = static_cast<std::uint16_t>(spi);
    e[kSen] = static_cast<std::uint16_t>(sen);
    return e;
}

TEST(ResolveAttackTest, TheBandsOfTheRollDecideTheHitAndACriticalDoublesBeforeTheArmour) {
    using testsupport::ScriptedRandom;
    // The scripted draws: the sword's die (draw mod 7 + 1), the machine's die (mod 5 + 1), the
    // roll, and the wear roll where there is one. Damage = the dice + 5; reliability 60.
    struct Case {
        int hitValue;
        int armour;
        std::uint32_t die1;
        std::uint32_t die2;
        int roll;
        int wear;
        int wearRoll;  // 0: none drawn
        int hp;
        int durability;
        std::array<std::uint16_t, 6> attackerExp;
        std::array<std::uint16_t, 6> defenderExp;
    };
    const auto hurt = Exp(6, 0, 3, 0);  // a hit (3 Str) that hurt (3 Str, 3 Spi)
    const auto hitOnly = Exp(3, 0, 0, 0);
    const auto none = Exp(0, 0, 0, 0);
    const auto missed = Exp(0, 3, 0, 0);  // a miss teaches the defender
    const Case cases[] = {
        {100, 4, 6, 4, 5, 0, 0, 100 - (34 - 4), 10, hurt, none},  // critical: (7 + 5 + 5) x 2
        {100, 4, 6, 4, 6, 0, 0, 100 - (17 - 4), 10, hurt, none},
        {100, 4, 0, 0, 95, 0, 0, 100 - (7 - 4), 10, hurt, none},
        {100, 4, 0, 0, 96, 0, 0, 100, 10, none, missed},  // a fumble without wear is a miss
        {100, 4, 0, 0, 100, 1, 61, 100, 9, none, none},   // with wear: it wears, nobody learns
        {100, 4, 0, 0, 96, 1, 60, 100, 10, none, none},   // the weapon held
        {130, 4, 2, 1, 7, 0, 0, 100 - (20 - 4), 10, hurt, none},
        {130, 4, 2, 1, 8, 0, 0, 100 - (10 - 4), 10, hurt, none},
        {130, 4, 2, 1, 98, 0, 0, 100 - (10 - 4), 10, hurt, none},
        {130, 4, 2, 1, 99, 0, 0, 100, 10, none, missed},
        {50, 4, 3, 3, 50, 1, 0, 100 - (13 - 4), 10, hurt, none},
        {50, 4, 3, 3, 51, 1, 0, 100, 10, none, missed},  // a plain miss never wears
        {-20, 4, 6, 4, 1, 0, 0, 100 - (34 - 4), 10, hurt, none},
        {-20, 4, 6, 4, 2, 0, 0, 100, 10, none, missed},
        {-20, 4, 6, 4, 90, 0, 0, 100, 10, none, missed},
        {-20, 4, 6, 4, 91, 1, 99, 100, 9, none, none},
        // The armour stops a plain hit, which wears the weapon; a critical gets through.
        {50, 20, 6, 4, 30, 1, 100, 100, 9, hitOnly, none},
        {50, 20, 6, 4, 30, 0, 0, 100, 10, hitOnly, none},
        {50, 20, 6, 4, 5, 1, 0, 100 - (34 - 20), 10, hurt, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hit " << c.hitValue << " armour " << c.armour << " roll " << c.roll
                                        << " wear " << c.wear);
        // A hit value below -5 comes from the defender's evasion.
        const int swordHit = std::max(c.hitValue + 5, 0);
        Duel d(swordHit, swordHit - 5 - c.hitValue, c.armour);
        WeaponTable[kSword].reliability = 60;
        ScriptedRandom script({c.die1, c.die2, ScriptedRandom::Percent(c.roll)});
        if (c.wearRoll != 0) script.Then({ScriptedRandom::Percent(c.wearRoll)});
        d.f.Control().ResolveAttack(d.attacker, 0, d.defender, c.wear);
        EXPECT_TRUE(script.AllUsed()) << script.Used() << " draws used, " << script.Overdrawn() << " past the script";
        EXPECT_EQ(d.defender.hp, c.hp);
        EXPECT_EQ(d.attacker.weapons[0].durability, c.durability);
        EXPECT_EQ(d.f.Pending(kAttackerKnight), c.attackerExp);
        EXPECT_EQ(d.f.Pending(kDefenderKnight), c.defenderExp);
    }
}

// The whole rule against a model of it on many scripted draws: the first die, the second die, the
// hit roll, then the wear roll of a fumble or of a hit the armour stops.
TEST(ResolveAttackTest, DrawsDieDieRollWearInThatOrder) {
    constexpr int kHitValue = 40;
    constexpr int kArmour = 11;
    constexpr int kReliability = 60;
    int wornByFumble = 0;
    int wornByArmour = 0;
    int wounded = 0;
    for (int i = 0; i < 400; ++i) {
        const std::uint16_t seed = testsupport::SpreadSeed(i);
        Duel d(kHitValue + 5, 0, kArmour);
        WeaponTable[kSword].reliability = kReliability;
        const std::vector<std::uint32_t> draws = DrawsFrom(seed, 4);
        int damage = SwordDamage(draws[0], draws[1]);
        const HitOutcome outcome = RollOutcome(kHitValue, static_cast<int>(draws[2] % 100) + 1);
        if (outcome == HitOutcome::Critical) damage *= 2;
        const bool hits = outcome == HitOutcome::Hit || outcome == HitOutcome::Critical;
        const bool wearRoll = outcome == HitOutcome::Fumble || (hits && damage <= kArmour);
        const bool worn = wearRoll && static_cast<int>(draws[3] % 100) + 1 > kReliability;

        g_randomState = seed;
        d.f.Control().ResolveAttack(d.attacker, 0, d.defender, 1);
        ASSERT_EQ(DrawsBetween(seed, g_randomState), wearRoll ? 4 : 3) << "seed " << seed;
        ASSERT_EQ(d.defender.hp, hits && damage > kArmour ? 100 - (damage - kArmour) : 100) << "seed " << seed;
        ASSERT_EQ(d.attacker.weapons[0].durability, worn ? 9 : 10) << "seed " << seed;
        // A fumble with wear teaches the defender nothing.
        ASSERT_EQ(d.f.Pending(kDefenderKnight)[kAgi], outcome == HitOutcome::Miss ? 3 : 0) << "seed " << seed;
        wornByFumble += worn && outcome == HitOutcome::Fumble;
        wornByArmour += worn && hits;
        wounded += hits && damage > kArmour;
    }
    // The seeds went through every path.
    EXPECT_GT(wornByFumble, 0);
    EXPECT_GT(wornByArmour, 0);
    EXPECT_GT(wounded, 0);
}

// A seed whose hit roll (the third draw) lands a plain hit at hit value 50.
std::uint16_t HitSeed() {
    return SeedWhere(3, [](const std::vector<std::uint32_t>& v) {
        const int roll = static_cast<int>(v[2] % 100) + 1;
        return roll > 5 && roll <= 50;
    });
}

TEST(ResolveAttackTest, MirageImagesIllusionsAndTheUnhurtable) {
    const std::uint16_t seed = HitSeed();
    ASSERT_NE(seed, 0);
    {
        // Each image takes a whole hit; the attacker still learns from it; the last one ends the
        // mirage.
        Duel d(55);
        d.defender.mirageTurns = 3;
        d.defender.miragePower = 4;
        d.defender.mirageImages = 2;
        for (int images = 1; images >= 0; --images) {
            g_randomState = seed;
            d.f.Control().ResolveAttack(d.attacker, 0, d.defender, 1);
            EXPECT_EQ(d.defender.hp, 100);
            EXPECT_EQ(d.defender.mirageImages, images);
        }
        EXPECT_EQ(d.defender.mirageTurns, 0);
        EXPECT_EQ(d.defender.miragePower, 0);
        EXPECT_EQ(d.f.Pending(kAttackerKnight), Exp(6, 0, 0, 0)) << "two hits, no damage";
        EXPECT_EQ(d.attacker.weapons[0].durability, 10) << "an image is no reason to wear";
    }
    {
        // An Illusion (the third member of a triple holding one) vanishes at any hit.
        Duel d(55);
        d.f.Place(7, kDefenderMachine, 8, 8).thirdMemberKind = 1;
        UnitRecord& illusion = d.f.Place(9, kDefenderMachine, 5, 5);
        g_randomState = seed;
        d.f.Control().ResolveAttack(d.attacker, 0, illusion, 1);
        EXPECT_EQ(illusion.destroyed, 1);
        EXPECT_EQ(d.f.Map().UnitAt(5, 5), 0);
        EXPECT_EQ(d.f.Unit(7).thirdMemberKind, 0);
    }
    {
        // A statue takes no damage; the blow wears the weapon instead.
        Duel d(55);
        WeaponTable[kSword].reliability = 0;
        d.defender.statue = 1;
        g_randomState = seed;
        d.f.Control().ResolveAttack(d.attacker, 0, d.defender, 1);
        EXPECT_EQ(d.defender.hp, 100);
        EXPECT_EQ(d.attacker.weapons[0].durability, 9);
        EXPECT_EQ(d.f.Pending(kAttackerKnight), Exp(3, 0, 0, 0));
        EXPECT_EQ(DrawsBetween(seed, g_randomState), 4);
    }
}

TEST(ResolveAttackTest, CoverConcealmentHandsAndWindChangeTheHit) {
    // Hit value 50 on open ground; each change below moves it, seen at rolls on either side.
    struct Case {
        const char* name;
        int moreDefence;  // what the change adds to the defence
        int moreArmour;   // and to the armour
        void (*change)(Duel&);
    };
    const Case cases[] = {
        {"cover 12 (low byte)", 12, 0, [](Duel& d) { d.f.State(5, 4).coverBonus = 0x100C; }},
        {"concealed in a machine of concealment 30", 3, 3,
         [](Duel& d) {
             d.defender.concealed = 1;
             MachineTable[kDefenderMachine].concealment = 30;
         }},
        {"a parrying shield in the left hand", 7, 2,
         [](Duel& d) {
             WeaponRecord& shield = d.f.Weapon(12, kWeaponShield);
             shield.handValueA = 7;
             shield.handValueB = 2;
             d.f.Arm(d.defender, 1, 12, 2);
         }},
        {"Wind Protection against a sword", 0, 0, [](Duel& d) { d.defender.windTurns = 2; }},
        {"a shield charm", 5, 3,
         [](Duel& d) {
             d.defender.shieldKind = 1;
             d.defender.shieldTurns = 2;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int roll : {50 - c.moreDefence, 51 - c.moreDefence}) {
            Duel d(55);
            c.change(d);
            const std::uint16_t seed = SeedWhere(
                3, [&](const std::vector<std::uint32_t>& v) { return static_cast<int>(v[2] % 100) + 1 == roll; });
            const std::vector<std::uint32_t> draws = DrawsFrom(seed, 3);
            g_randomState = seed;
            d.f.Control().ResolveAttack(d.attacker, 0, d.defender, 0);
            const bool hit = roll <= 50 - c.moreDefence;
            EXPECT_EQ(d.defender.hp, hit ? 100 - (SwordDamage(draws[0], draws[1]) - 4 - c.moreArmour) : 100)
                << "roll " << roll;
        }
    }
    {
        // A ranged weapon meets the wind's 25 more evasion and teaches Sen. The bow has one die
        // (the machine adds none), so the roll is the second draw.
        Duel d(0);
        d.f.Arm(d.attacker, 1, kBow, 2);
        d.attacker.weapons[0] = {};
        WeaponTable[kBow].hit = 54;  // 54 + 2 - 2 / 2 - 5: hit value 50
        const std::uint16_t seed =
            SeedWhere(2, [](const std::vector<std::uint32_t>& v) { return v[1] % 100 + 1 == 40; });
        g_randomState = seed;
        d.f.Control().ResolveAttack(d.attacker, 1, d.defender, 0);
        EXPECT_LT(d.defender.hp, 100) << "hit value 50 hits at 40";
        EXPECT_EQ(d.f.Pending(kAttackerKnight)[kSen], 3);
        d.defender.hp = 100;
        d.defender.windTurns = 2;
        g_randomState = seed;
        d.f.Control().ResolveAttack(d.attacker, 1, d.defender, 0);
        EXPECT_EQ(d.defender.hp, 100) << "hit value 25 misses at 40";
    }
}

TEST(ResolveAttackTest, TheAttackerGivesItselfAway) {
    Duel d(55);
    d.attacker.concealed = 1;
    d.attacker.invisibleTurns = 4;
    d.attacker.invisiblePower = 2;
    d.attacker.findState = 0;
    int rebuilt = 0;
    d.f.Services().rebuildUnitMarkers = [&] { ++rebuilt; };
    g_randomState = 1;
    d.f.Control().ResolveAttack(d.attacker, 0, d.defender, 0);
    EXPECT_EQ(d.attacker.concealed, 0);
    EXPECT_EQ(d.attacker.invisibleTurns, 0);
    EXPECT_EQ(d.attacker.findState, 2);
    EXPECT_GE(rebuilt, 1);
}

TEST(CheckWeaponWearTest, TheRollAgainstReliabilityWearsAndLosesTheWeapon) {
    struct Case {
        int durability;
        int roll;
        int durabilityAfter;
        bool lost;
    };
    // Reliability 70: rolls up to 70 keep the weapon as it is.
    const Case cases[] = {
        {5, 70, 5, false}, {5, 71, 4, false},  {1, 71, 0, true},
        {1, 100, 0, true}, {0, 100, 0, false},  // nothing left to wear: it stays 0 and is no weapon lost
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "durability " << c.durability << " roll " << c.roll);
        Duel d(55);
        WeaponTable[kSword].reliability = 70;
        d.attacker.weapons[0].durability = static_cast<std::uint8_t>(c.durability);
        testsupport::ScriptedRandom script({testsupport::ScriptedRandom::Percent(c.roll)});
        d.f.Control().CheckWeaponWear(d.attacker, 0);
        EXPECT_TRUE(script.AllUsed());
        EXPECT_EQ(d.attacker.weapons[0].durability, c.durabilityAfter);
        EXPECT_EQ(d.attacker.weapons[0].weapon, c.lost ? 0 : kSword);
    }
}

TEST(AttackCellTest, AnimatesAndResolvesOnlyOnAnOccupiedCell) {
    Duel d(55);
    d.f.Arm(d.attacker, 1, kBow, 2);
    const std::uint16_t seed = HitSeed();
    g_randomState = seed;
    d.f.Control().AttackCell(d.attacker, 0, {6, 6}, 1);
    EXPECT_EQ(g_randomState, seed) << "an empty cell draws nothing";
    d.f.Control().AttackCell(d.attacker, 1, {6, 7}, 1);
    d.f.Control().AttackCell(d.attacker, 0, {5, 4}, 1);
    EXPECT_EQ(d.f.animations, (std::vector<testsupport::AnimationEvent>{
                                  Played(6, 6, 0, 201, 1, 1),
                                  Played(6, 7, 0, 202, 1, 1),
                                  Played(5, 4, 4, 201, 1, 1),
                                  Waited(),
                              }));
    EXPECT_LT(d.defender.hp, 100);
}

}  // namespace
