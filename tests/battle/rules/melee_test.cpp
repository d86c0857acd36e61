// Close combat: the strikes and their rolls, who strikes first, fights to the end; damage and
// destruction with the triples' cascade, the loss marks and the scenario's hook.
#include <gtest/gtest.h>

#include <vector>

#include "app/MainWindow.h"
#include "app/Random.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/UnitData.h"
#include "tests/support/battle/BattleFixture.h"

namespace {

using testsupport::BattleFixture;
using testsupport::DrawsBetween;
using testsupport::kTestEnemyMachine;
using testsupport::kTestPlayerMachine;
using testsupport::SeedWhere;

constexpr std::uint8_t kStriker = 10;  // enemy side: no pair values, so only the machine counts
constexpr std::uint8_t kTarget = 11;

// The striker's machine: hit value `hit` against the target machine's (evasion 0, cover 5),
// die 1 (0 counts as 1) and bonus 9: a hit takes 10 HP, a critical 20.
void StrikerAndTarget(BattleFixture& f, int hit, int baseAp = 10) {
    MachineRecord& s = f.Machine(kStriker, 1, 0);
    s.meleeHit = static_cast<std::uint8_t>(std::max(hit + 5, 0));
    s.meleeBonus = 9;
    s.baseAp = static_cast<std::uint8_t>(baseAp);
    MachineRecord& t = f.Machine(kTarget, 0, 0);
    t.evasion = static_cast<std::uint8_t>(std::max(-(hit + 5), 0));
}

// One strike (base AP below 30) for each hit value and close-combat roll (0-99), the roll being
// the second draw of the strike: the table of the close-combat outcomes.
TEST(ResolveMeleeTest, TheHitTable) {
    struct Case {
        int hit;
        int roll;
        int hpAfter;  // 100 - 10 for a hit, - 20 for a critical
    };
    const Case cases[] = {
        {50, 5, 80},
        {50, 6, 90},
        {50, 50, 90},
        {50, 51, 100},
        {50, 95, 100},
        {100, 5, 80},
        {100, 95, 90},
        {100, 96, 100},
        {130, 7, 80},
        {130, 8, 90},
        {130, 98, 90},
        {130, 99, 100},  // k = 6: critical to 7, miss from
                         // 99
        {1, 1, 80},
        {1, 5, 80},
        {1, 6, 100},
        {0, 4, 80},
        {0, 5, 100},
        {0, 0, 80},  // a hit value of 0
                     // lands only as a
                     // critical, on 0-4
        {-20, 1, 80},
        {-20, 2, 100},
        {-20, 0, 80},  // k = 4: max(4 - 4, 1) = 1
        {-40, 1, 80},
        {-40, 2, 100},
    };
    for (const Case& c : cases) {
        BattleFixture f;
        StrikerAndTarget(f, c.hit);
        UnitRecord& striker = f.Place(90, kStriker, 4, 4);
        UnitRecord& target = f.Place(1, kTarget, 5, 4);
        const std::uint16_t seed =
            SeedWhere(2, [&](const std::vector<std::uint32_t>& d) { return static_cast<int>(d[1] % 100) == c.roll; });
        ASSERT_NE(seed, 0);
        g_randomState = seed;
        MeleeResult r;
        EXPECT_EQ(f.Control().ResolveMelee(striker, target, r), 0);
        EXPECT_EQ(r, (MeleeResult{c.hpAfter != 100 ? 1 : 0, 9, 100, c.hpAfter}))
            << "hit " << c.hit << " roll " << c.roll;
        EXPECT_EQ(target.hp, c.hpAfter);
        EXPECT_EQ(DrawsBetween(seed, g_randomState), 2) << "a damage draw, then the hit roll";
    }
}

// The damage draw comes first: Random mod die + 1 + bonus, against the target's armour.
TEST(ResolveMeleeTest, DamageDrawArmourAndDisplayedValue) {
    BattleFixture f;
    StrikerAndTarget(f, 50);
    MachineTable[kStriker].meleeDice = 6;
    MachineTable[kStriker].meleeBonus = 2;
    MachineTable[kTarget].armour = 4;
    UnitRecord& striker = f.Place(90, kStriker, 4, 4);
    UnitRecord& target = f.Place(1, kTarget, 5, 4);
    std::uint32_t die = 0;
    const std::uint16_t seed = SeedWhere(2, [&](const std::vector<std::uint32_t>& d) {
        die = d[0] % 6;
        return die >= 2 && d[1] % 100 > 5 && d[1] % 100 <= 50;  // a plain hit that passes armour 4
    });
    ASSERT_NE(seed, 0);
    g_randomState = seed;
    MeleeResult r;
    f.Control().ResolveMelee(striker, target, r);
    const int damage = static_cast<int>(die) + 1 + 2 - 4;
    EXPECT_EQ(r, (MeleeResult{1, 6 / 2 + 2, 100, 100 - damage}));
    // A blow the armour stops entirely still counts as landed.
    MachineTable[kTarget].armour = 20;
    g_randomState = seed;
    f.Control().ResolveMelee(striker, target, r);
    EXPECT_EQ(r, (MeleeResult{1, 5, 100 - damage, 100 - damage}));
}

// strikes = (MaxAP + PairStatStrAgi) / 30 + 1; each strike draws twice. An enemy striker (row
// 90) has no pair values and its machine's base AP as MaxAP; a player striker adds its pair.
TEST(ResolveMeleeTest, NumberOfStrikes) {
    struct Case {
        int row;
        int baseAp;
        int strAgi;  // the pair's Str + Agi stat, from the characters below
        int strikes;
    };
    const Case cases[] = {
        {90, 29, 0, 1}, {90, 30, 0, 2},  {90, 60, 0, 3},
        {90, 89, 0, 3}, {75, 12, 40, 3},  // MaxAP 12 + 8 from the pair's Agi, + 40: 60 / 30 + 1
    };
    for (const Case& c : cases) {
        BattleFixture f;
        StrikerAndTarget(f, -200);  // every strike misses but on rolls 0 and 1
        MachineTable[kTarget].armour = 200;
        MachineTable[kStriker].baseAp = static_cast<std::uint8_t>(c.baseAp);
        MachineTable[kStriker].side = c.row >= 80 ? 1 : 0;
        // Knight 30 and partner 31 (rows past 22: compatibility 51, affinities 7 x 7 = 49,
        // factor 100): Str 15 (+3 steps) and Agi 4 each: StrAgi = 2 x (18 + 2) = 40, AgiSpi =
        // 2 x (4 + 0) = 8.
        CharacterTable[30] = {};
        CharacterTable[31] = {};
        CharacterTable[30].levels = {15, 4, 0, 0, 0, 0};
        CharacterTable[31].levels = {15, 4, 0, 0, 0, 0};
        CharacterTable[30].affinity = 7;
        CharacterTable[31].affinity = 7;
        CharacterTable[30].partner = 31;
        CharacterTable[31].kind = 2;
        UnitRecord& striker = f.Place(c.row, kStriker, 4, 4);
        if (c.row < 80) striker.knight = 30;
        UnitRecord& target = f.Place(2, kTarget, 5, 4);
        ASSERT_EQ(f.Control().Units().PairStatStrAgi(striker), c.strAgi);
        g_randomState = 1;
        MeleeResult r;
        f.Control().ResolveMelee(striker, target, r);
        EXPECT_EQ(DrawsBetween(1, g_randomState), 2 * c.strikes) << "row " << c.row << " base AP " << c.baseAp;
    }
}

TEST(ResolveMeleeTest, StoppedStrikersMirageImagesAndIllusions) {
    {
        BattleFixture f;
        StrikerAndTarget(f, 50, 60);
        UnitRecord& striker = f.Place(90, kStriker, 4, 4);
        UnitRecord& target = f.Place(1, kTarget, 5, 4);
        for (auto stop : std::vector<std::function<void(UnitRecord&)>>{
                 [](UnitRecord& u) { u.paralysed = 1; }, [](UnitRecord& u) { u.boundTurns = 1; },
                 [](UnitRecord& u) { u.webTurns = 1; }, [](UnitRecord& u) { u.petrifiedTurns = 1; },
                 [](UnitRecord& u) { u.frozen = 1; }, [](UnitRecord& u) { u.cursed = 1; }}) {
            UnitRecord kept = striker;
            stop(striker);
            g_randomState = 1;
            MeleeResult r;
            EXPECT_EQ(f.Control().ResolveMelee(striker, target, r), 0);
            EXPECT_EQ(r, (MeleeResult{0, 0, 100, 100}));
            EXPECT_EQ(g_randomState, 1) << "no draw";
            striker = kept;
        }
    }
    {
        // Three strikes that all hit: two mirage images take the first two, the third wounds.
        BattleFixture f;
        StrikerAndTarget(f, 50, 60);
        UnitRecord& striker = f.Place(90, kStriker, 4, 4);
        UnitRecord& target = f.Place(1, kTarget, 5, 4);
        target.mirageTurns = 3;
        target.miragePower = 2;
        target.mirageImages = 2;
        const std::uint16_t seed = SeedWhere(6, [](const std::vector<std::uint32_t>& d) {
            return d[1] % 100 > 5 && d[1] % 100 <= 50 && d[3] % 100 > 5 && d[3] % 100 <= 50 && d[5] % 100 > 5 &&
                   d[5] % 100 <= 50;
        });
        ASSERT_NE(seed, 0);
        g_randomState = seed;
        MeleeResult r;
        f.Control().ResolveMelee(striker, target, r);
        EXPECT_EQ(r, (MeleeResult{3, 9, 100, 90}));
        EXPECT_EQ(target.mirageImages, 0);
        EXPECT_EQ(target.mirageTurns, 0);
        EXPECT_EQ(target.miragePower, 0);
    }
    {
        // An Illusion (the third member of a triple whose main unit holds one) vanishes at the
        // first hit; the strikes go on.
        BattleFixture f;
        StrikerAndTarget(f, 50, 60);
        UnitRecord& striker = f.Place(90, kStriker, 4, 4);
        f.Place(1, kTarget, 6, 6).thirdMemberKind = 1;
        UnitRecord& illusion = f.Place(3, kTarget, 5, 4);
        // The first strike hits, the two after it miss.
        const std::uint16_t seed = SeedWhere(6, [](const std::vector<std::uint32_t>& d) {
            return d[1] % 100 > 5 && d[1] % 100 <= 50 && d[3] % 100 > 50 && d[5] % 100 > 50;
        });
        g_randomState = seed;
        MeleeResult r;
        EXPECT_EQ(f.Control().ResolveMelee(striker, illusion, r), 0);
        EXPECT_EQ(illusion.destroyed, 1);
        EXPECT_EQ(DrawsBetween(seed, g_randomState), 6);
        EXPECT_EQ(f.Map().UnitAt(5, 4), 0);
        EXPECT_EQ(f.Unit(1).thirdMemberKind, 0);
    }
}

// Who strikes first, and what the exchange display is given.
struct Exchange {
    UnitRecord* first;
    UnitRecord* second;
    MeleeResult a;
    MeleeResult b;
};

TEST(StartMeleeTest, AnUnseenDefenderStrikesFirstAndTheFallenDoNotAnswer) {
    BattleFixture f;
    StrikerAndTarget(f, 50);
    MachineTable[kStriker].meleeBonus = 99;  // one hit kills
    f.Machine(kTarget, 0, 0).meleeHit = 60;
    std::vector<Exchange> shown;
    f.Services().showMeleeExchange = [&](UnitRecord& a, UnitRecord& b, const MeleeResult& ra, const MeleeResult& rb) {
        shown.push_back({&a, &b, ra, rb});
    };
    UnitRecord& attacker = f.Place(1, kTarget, 4, 4);
    UnitRecord& defender = f.Place(90, kStriker, 5, 4);
    defender.findState = 0;
    const std::uint16_t seed =
        SeedWhere(2, [](const std::vector<std::uint32_t>& d) { return d[1] % 100 > 5 && d[1] % 100 <= 50; });
    g_randomState = seed;
    EXPECT_EQ(f.Control().StartMelee(attacker, defender, 0), 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, &defender);
    EXPECT_EQ(shown[0].a, (MeleeResult{1, 99, 100, 0}));
    EXPECT_EQ(shown[0].b, (MeleeResult{0, 0, 100, 100})) << "the attacker never struck";
    EXPECT_EQ(DrawsBetween(seed, g_randomState), 2);
    EXPECT_EQ(attacker.destroyed, 1);
    EXPECT_EQ(f.Map().UnitAt(4, 4), 0);
    EXPECT_EQ(defender.findState, 2) << "the defender is seen after the fight";
    EXPECT_EQ(f.IndexFault(), "");
}

TEST(StartMeleeTest, AKnownDefenderIsStruckFirstAndLosesItsControlAndStatue) {
    BattleFixture f;
    StrikerAndTarget(f, -200);
    std::vector<Exchange> shown;
    f.Services().showMeleeExchange = [&](UnitRecord& a, UnitRecord& b, const MeleeResult& ra, const MeleeResult& rb) {
        shown.push_back({&a, &b, ra, rb});
    };
    UnitRecord& attacker = f.Place(90, kStriker, 4, 4);  // an enemy attacker is never asked
    UnitRecord& defender = f.Place(1, kTestPlayerMachine, 5, 4);
    attacker.concealed = 1;
    defender.controlTurns = 3;
    defender.distortionTurns = 2;
    defender.statue = 1;
    defender.concealed = 1;
    g_randomState = 1;
    EXPECT_EQ(f.Control().StartMelee(attacker, defender, 0), 1);
    ASSERT_EQ(shown.size(), 1u) << "one exchange without fighting to the end";
    EXPECT_EQ(shown[0].first, &attacker);
    EXPECT_EQ(shown[0].second, &defender);
    EXPECT_EQ(defender.controlTurns, 0);
    EXPECT_EQ(defender.distortionTurns, 0);
    EXPECT_EQ(defender.statue, 0);
    EXPECT_EQ(defender.concealed, 0);
    EXPECT_EQ(attacker.concealed, 0);
}

// Without a message window the question gets no yes: the player's attack on a known enemy is
// declined, nothing is drawn and nothing changes.
TEST(StartMeleeTest, ThePlayerDeclines) {
    BattleFixture f;
    StrikerAndTarget(f, 50);
    UnitRecord& attacker = f.Place(1, kTestPlayerMachine, 4, 4);
    UnitRecord& defender = f.Place(90, kStriker, 5, 4);
    const UnitRecord before = defender;
    g_randomState = 1;
    EXPECT_EQ(f.Control().StartMelee(attacker, defender, 0), 0);
    EXPECT_EQ(g_randomState, 1);
    EXPECT_EQ(defender, before);
}

TEST(StartMeleeTest, WhoFallsAtOnce) {
    struct Case {
        const char* what;
        std::uint8_t attackerClass, defenderClass;
        bool attackerIllusion, defenderIllusion;
        int fightToEnd;
        bool attackerFalls, defenderFalls;
    };
    const Case cases[] = {
        {"class 8 attacker in a fight to the end", 8, 0, false, false, 1, true, false},
        {"class 8 defender", 0, 8, false, false, 1, false, true},
        {"both of class 8", 8, 8, false, false, 1, true, true},
        {"class 8 in a single exchange fights", 8, 0, false, false, 0, false, false},
        {"an Illusion attacker", 0, 0, true, false, 0, true, false},
        {"an Illusion defender", 0, 0, false, true, 0, false, true},
    };
    for (const Case& c : cases) {
        BattleFixture f;
        StrikerAndTarget(f, -200);
        MachineTable[kTarget].armour = 200;
        f.Machine(20, 0, 0).machineClass = c.attackerClass;
        f.Machine(21, 1, 0).machineClass = c.defenderClass;
        // Rows 3 and 6 are third members: Illusions when their main units (1 and 4) say so.
        f.Place(1, 20, 8, 8).thirdMemberKind = c.attackerIllusion ? 1 : 0;
        UnitRecord& attacker = f.Place(3, 20, 4, 4);
        f.Place(4, 20, 9, 9).thirdMemberKind = c.defenderIllusion ? 1 : 0;
        UnitRecord& target = f.Place(c.defenderIllusion ? 6 : 90, 21, 5, 4);
        target.findState = 0;  // no question
        g_randomState = 1;
        EXPECT_EQ(f.Control().StartMelee(attacker, target, c.fightToEnd), 1) << c.what;
        EXPECT_EQ(attacker.destroyed != 0, c.attackerFalls) << c.what;
        EXPECT_EQ(target.destroyed != 0, c.defenderFalls) << c.what;
        const bool fought = !c.attackerFalls && !c.defenderFalls;
        EXPECT_EQ(g_randomState != 1, fought) << c.what;
    }
}

// A fight to the end goes on until one side falls.
TEST(StartMeleeTest, AFightToTheEndEndsWithOneSideDown) {
    BattleFixture f;
    StrikerAndTarget(f, 50);  // the striker takes 10 a hit
    MachineTable[kTarget].meleeHit = 0;
    MachineTable[kStriker].armour = 2;  // the target's largest blow (2) does not pass
    int exchanges = 0;
    f.Services().showMeleeExchange = [&](UnitRecord&, UnitRecord&, const MeleeResult&, const MeleeResult&) {
        ++exchanges;
    };
    UnitRecord& attacker = f.Place(90, kStriker, 4, 4);
    UnitRecord& defender = f.Place(1, kTarget, 5, 4);
    g_randomState = 1;
    EXPECT_EQ(f.Control().StartMelee(attacker, defender, 1), 1);
    EXPECT_EQ(defender.destroyed, 1);
    EXPECT_EQ(attacker.destroyed, 0);
    EXPECT_GE(exchanges, 10) << "100 HP at 10 (20) a hit, about half the rolls hit";
    EXPECT_EQ(f.IndexFault(), "");
}

// A cursed attacker against a webbed defender: neither strikes a blow, so no exchange takes HP
// off either side. Repeated while both stand, the fight would never end; it ends after the first
// exchange that changed nothing, both units alive where they stood.
TEST(StartMeleeTest, AFightToTheEndWhereNeitherSideCanStrikeEnds) {
    BattleFixture f;
    StrikerAndTarget(f, 50);
    int exchanges = 0;
    f.Services().showMeleeExchange = [&](UnitRecord&, UnitRecord&, const MeleeResult&, const MeleeResult&) {
        ++exchanges;
    };
    UnitRecord& attacker = f.Place(90, kStriker, 4, 4);
    UnitRecord& defender = f.Place(1, kTarget, 5, 4);
    attacker.cursed = 1;
    defender.webTurns = 3;
    EXPECT_EQ(f.Control().StartMelee(attacker, defender, 1), 1);
    EXPECT_EQ(exchanges, 1);
    EXPECT_EQ(attacker.hp, 100);
    EXPECT_EQ(defender.hp, 100);
    EXPECT_EQ(f.Map().UnitAt(4, 4), 90);
    EXPECT_EQ(f.Map().UnitAt(5, 4), 1);
}

// Armour above any damage either side can roll: every exchange lands blows but takes no HP.
TEST(StartMeleeTest, AFightToTheEndBetweenArmourThatNothingPassesEnds) {
    BattleFixture f;
    StrikerAndTarget(f, 50);
    MachineTable[kTarget].meleeHit = 60;
    MachineTable[kTarget].armour = 100;
    MachineTable[kStriker].armour = 100;
    UnitRecord& attacker = f.Place(90, kStriker, 4, 4);
    UnitRecord& defender = f.Place(1, kTarget, 5, 4);
    g_randomState = 1;
    EXPECT_EQ(f.Control().StartMelee(attacker, defender, 1), 1);
    EXPECT_EQ(attacker.hp, 100);
    EXPECT_EQ(defender.hp, 100);
}

TEST(ApplyDamageTest, HitPointsAndGivingItselfAway) {
    struct Case {
        int hp;
        int damage;
        int result;
        int hpAfter;
    };
    for (const Case& c :
         {Case{50, 10, 0, 40}, Case{50, 49, 0, 1}, Case{50, 50, 1, 0}, Case{50, 80, 1, 0}, Case{50, -5, 0, 50}}) {
        BattleFixture f;
        int rebuilt = 0;
        f.Services().rebuildUnitMarkers = [&] { ++rebuilt; };
        UnitRecord& u = f.Place(90, kTestEnemyMachine, 4, 4);
        u.hp = static_cast<std::uint16_t>(c.hp);
        u.concealed = 1;
        u.invisibleTurns = 4;
        u.findState = 0;
        EXPECT_EQ(f.Control().ApplyDamage(u, c.damage, 1, 0), c.result) << c.damage;
        EXPECT_EQ(u.hp, c.hpAfter);
        EXPECT_EQ(u.concealed, 0);
        EXPECT_EQ(u.invisibleTurns, 0);
        EXPECT_EQ(u.findState, 2);
        EXPECT_GE(rebuilt, 1);
        EXPECT_EQ(u.destroyed, c.result);
        EXPECT_EQ(f.Map().UnitAt(4, 4), c.result ? 0 : 90);
    }
    // Without cascade the unit is only flagged: it stays in the index for a later destruction.
    BattleFixture f;
    int rebuilt = 0;
    f.Services().rebuildUnitMarkers = [&] { ++rebuilt; };
    UnitRecord& u = f.Place(90, kTestEnemyMachine, 4, 4);
    EXPECT_EQ(f.Control().ApplyDamage(u, 500, 0, 1), 1);
    EXPECT_EQ(u.destroyed, 1);
    EXPECT_EQ(f.Map().UnitAt(4, 4), 90);
    EXPECT_EQ(u.cellX, 4);
    EXPECT_EQ(rebuilt, 0) << "noRedraw";
}

// Destroying the units of a triple: a main unit takes its members along, a member releases its
// main unit; the loss marks fall on the knights of the player's own machines; the hook runs once
// per unit.
TEST(DestroyUnitTest, TriplesLossMarksAndTheHook) {
    BattleFixture f;
    std::vector<int> hooked;
    f.Services().unitDestroyedHook = [&](const UnitRecord* copy) {
        hooked.push_back(copy->hp);  // the copy is taken before the destruction changed it
    };
    CharacterTable[40] = {};
    CharacterTable[41] = {};
    CharacterTable[40].partner = 41;
    f.Machine(30, 0, 0).machineClass = 2;
    f.Machine(31, 0, 0).machineClass = 3;
    UnitRecord& main = f.Place(4, 30, 4, 4);
    main.knight = 40;
    main.secondMemberKind = 3;
    main.secondMemberActive = 1;
    main.thirdMemberKind = 2;
    main.thirdMemberTurns = 5;
    f.Place(5, 30, 5, 4).hp = 70;
    f.Place(6, 30, 6, 4).hp = 60;
    EXPECT_EQ(f.Control().DestroyUnit(main, 1), 0);
    EXPECT_EQ(hooked, (std::vector<int>{100, 70, 60}));
    for (int n : {4, 5, 6}) {
        EXPECT_EQ(f.Unit(n).destroyed, 1) << n;
        EXPECT_EQ(f.Unit(n).hp, 0) << n;
        EXPECT_EQ(f.Unit(n).cellX, 0) << n;
    }
    EXPECT_EQ(f.Map().UnitAt(4, 4) + f.Map().UnitAt(5, 4) + f.Map().UnitAt(6, 4), 0);
    EXPECT_EQ(CharacterTable[40].destroyed, 1);
    EXPECT_EQ(CharacterTable[40].destroyedToo, 1);
    EXPECT_EQ(CharacterTable[41].destroyed, 1);
    EXPECT_EQ(CharacterTable[41].destroyedToo, 1);
    f.Control().DestroyUnit(main, 1);
    EXPECT_EQ(hooked.size(), 3u) << "a unit destroyed twice is reported once";

    // Members release their main unit: the second clears its kind and life, the third (72 too)
    // its kind and turns.
    UnitRecord& main70 = f.Place(70, 31, 8, 8);
    main70.secondMemberKind = 4;
    main70.secondMemberActive = 1;
    main70.thirdMemberKind = 1;
    main70.thirdMemberTurns = 3;
    f.Control().DestroyUnit(f.Place(72, 31, 9, 8), 1);
    EXPECT_EQ(main70.thirdMemberKind, 0);
    EXPECT_EQ(main70.thirdMemberTurns, 0);
    EXPECT_EQ(main70.secondMemberKind, 4);
    f.Control().DestroyUnit(f.Place(71, 31, 9, 9), 1);
    EXPECT_EQ(main70.secondMemberKind, 0);
    EXPECT_EQ(main70.secondMemberActive, 0);
}

TEST(DestroyUnitTest, WhoseKnightsAreMarkedLost) {
    struct Case {
        const char* what;
        int row;
        std::uint8_t machineClass;
        int side;
        int turnFlag;
        bool marked;
    };
    const Case cases[] = {
        {"a main unit of a knight's machine", 1, 2, 0, 0, true},
        {"a single unit", 75, 0, 0, 0, true},
        {"a second member", 2, 0, 0, 0, false},
        {"a third member", 3, 0, 0, 0, false},
        {"a machine of class 3", 1, 3, 0, 0, false},
        {"an enemy-side machine", 75, 0, 1, 0, false},
        {"a player machine in an enemy row", 100, 0, 0, 0, true},
        {"with the turn flag set", 1, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        BattleFixture f;
        const CharacterRecord row0 = CharacterTable[0];
        CharacterTable[40] = {};
        CharacterTable[41] = {};
        CharacterTable[40].partner = 41;
        f.Machine(30, c.side, 0).machineClass = c.machineClass;
        UnitRecord& u = f.Place(c.row, 30, 4, 4);
        u.knight = 40;
        u.turnFlag = c.turnFlag;
        f.Control().DestroyUnit(u, 0);
        EXPECT_EQ(CharacterTable[40].destroyed == 1 && CharacterTable[41].destroyedToo == 1, c.marked) << c.what;
        EXPECT_EQ(u.turnFlag, 0) << c.what;
        EXPECT_EQ(CharacterTable[0], row0) << "row 0 is never written";
    }
}

}  // namespace
