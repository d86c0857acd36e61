// The enemy AI's decisions on small battles with scripted draws: the behaviour rows, the
// waypoint candidate's modes and patrol, the destination table by behaviour code, the walk along
// a path, and the weapon target with its scores and draws.
#include "battle/turns/AiDecisions.h"

#include <gtest/gtest.h>

#include "battle/rules/GameControl.h"
#include "battle/rules/MoveCostMap.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/AiServices.h"
#include "party/tables/SquadTable.h"
#include "tests/support/battle/AttackFixture.h"
#include "tests/support/battle/ScriptedRandom.h"

namespace {

using testsupport::AttackFixture;
using testsupport::kTestEnemyMachine;
using testsupport::kTestPlayerMachine;
using testsupport::ScriptedRandom;

// The AI's battle: the fixture's controller is the one the decisions use.
class AiBattle : public AttackFixture {
public:
    explicit AiBattle(int w = 16, int h = 16) : AttackFixture(w, h) { SetAiControl(&Control()); }
    ~AiBattle() { SetAiControl(nullptr); }
    AiBattle(const AiBattle&) = delete;
    AiBattle& operator=(const AiBattle&) = delete;

    std::unique_ptr<MoveCostMap> Whole(const UnitRecord& u) { return Control().ComputeAllMoveCosts(u, 0); }
};

bool Same(plat::POINT a, plat::POINT b) { return a == b; }

// A behaviour byte selects a row (byte 79 while alerted); a unit that cannot think and a byte
// past the table get none.
TEST(AiDecisionsTest, BehaviourRows) {
    AiBattle f;
    UnitRecord& u = f.Place(80, kTestEnemyMachine, 4, 4);
    u.behaviour = 0;
    ASSERT_NE(GetAiBehaviourRow(u), nullptr);
    EXPECT_EQ(GetAiBehaviourRow(u)->actions, (std::array<std::uint8_t, 10>{1, 8, 6, 5, 3, 4, 7, 8, 9, 0}));
    u.alertBehaviour = 12;
    u.alerted = 1;
    ASSERT_NE(GetAiBehaviourRow(u), nullptr);
    EXPECT_EQ(GetAiBehaviourRow(u)->actions, (std::array<std::uint8_t, 10>{5, 6, 9, 8, 2, 4, 2, 3, 8, 9}));
    EXPECT_EQ(AiBehaviourByte(u), 12);
    for (const std::uint8_t past : {13, 40, 255}) {
        u.alertBehaviour = past;
        EXPECT_EQ(GetAiBehaviourRow(u), nullptr) << int{past};
    }
    u.alertBehaviour = 5;
    struct Hold {
        const char* what;
        std::uint8_t UnitRecord::*field;
    };
    const Hold holds[] = {{"control", &UnitRecord::controlTurns}, {"confusion", &UnitRecord::confusedTurns},
                          {"stone", &UnitRecord::petrifiedTurns}, {"frost", &UnitRecord::frozen},
                          {"paralysis", &UnitRecord::paralysed},  {"binding", &UnitRecord::boundTurns}};
    for (const Hold& h : holds) {
        u.*h.field = 1;
        EXPECT_EQ(AiUnitCanThink(u), 0) << h.what;
        EXPECT_EQ(GetAiBehaviourRow(u), nullptr) << h.what;
        u.*h.field = 0;
    }
    EXPECT_EQ(AiUnitCanThink(u), 1);
}

// The waypoint candidate by its mode draw (Random mod 5), and the patrol's cycle, with the draws
// each path makes.
TEST(AiDecisionsTest, WaypointCandidateModesAndPatrol) {
    const std::array<plat::POINT, 4> points = {{{3, 5}, {10, 5}, {5, 9}, {12, 12}}};
    struct Case {
        const char* what;
        int code;
        plat::POINT waypoint;
        plat::POINT standing;
        std::vector<std::uint32_t> draws;
        plat::POINT answer;
    };
    const Case cases[] = {
        {"mode 0: the nearest point", 1, {0, 0}, {5, 5}, {0}, {3, 5}},
        {"mode 1: the farthest point", 1, {0, 0}, {5, 5}, {1}, {12, 12}},
        {"mode 2 with a waypoint: the next point", 1, {10, 5}, {5, 5}, {7}, {5, 9}},
        {"mode 2 without one: a drawn point", 1, {0, 0}, {5, 5}, {2, 3}, {12, 12}},
        {"mode 3 with a waypoint: its own point", 1, {10, 5}, {5, 5}, {3}, {10, 5}},
        {"mode 3 without one: a drawn point", 1, {0, 0}, {5, 5}, {8, 5}, {10, 5}},
        {"mode 4: a drawn point", 1, {10, 5}, {5, 5}, {4, 2}, {5, 9}},
        {"patrol toward its point", 9, {5, 9}, {5, 5}, {}, {5, 9}},
        {"patrol on its point: the next one", 9, {5, 9}, {5, 9}, {}, {12, 12}},
        {"patrol on the last point: the first", 9, {12, 12}, {12, 12}, {}, {3, 5}},
        {"a patrol without a point draws a mode", 9, {0, 0}, {5, 5}, {0}, {3, 5}},
    };
    for (const Case& c : cases) {
        AiBattle f;
        UnitRecord& u = f.Place(80, kTestEnemyMachine, c.standing.x, c.standing.y);
        SetAiWaypoint(u, c.waypoint);
        const auto whole = f.Whole(u);
        ScriptedRandom random;
        random.Then(c.draws);
        const plat::POINT got = AiWaypointCandidate(u, c.code, {0, 0}, points, *whole);
        EXPECT_TRUE(Same(got, c.answer)) << c.what << ": " << got.x << "," << got.y;
        EXPECT_TRUE(random.AllUsed()) << c.what << ": " << random.Used() << " draws";
    }
}

// Points a whole-map fill does not reach, or that hold a unit of the AI side or a found enemy,
// are not taken by the distance modes; the previous destination is kept while the unit is not
// on it.
TEST(AiDecisionsTest, WaypointCandidateSkipsAndKeepsThePreviousDestination) {
    const std::array<plat::POINT, 4> points = {{{3, 5}, {10, 5}, {5, 9}, {12, 12}}};
    AiBattle f;
    UnitRecord& u = f.Place(80, kTestEnemyMachine, 5, 5);
    f.Place(81, kTestEnemyMachine, 3, 5);  // a friend on the nearest point
    f.Place(1, kTestPlayerMachine, 5, 9);  // a found enemy on the next
    f.Ground(12, 12, 0);                   // the last is a hole: unreached
    const auto whole = f.Whole(u);
    {
        ScriptedRandom random({0});
        EXPECT_TRUE(Same(AiWaypointCandidate(u, 1, {0, 0}, points, *whole), {10, 5}));
    }
    {
        ScriptedRandom random({1});
        EXPECT_TRUE(Same(AiWaypointCandidate(u, 1, {0, 0}, points, *whole), {10, 5}));
    }
    BattleUnitTable[1].findState = 0;  // an unfound enemy does not stop the choice
    const auto again = f.Whole(u);
    {
        ScriptedRandom random({1});
        EXPECT_TRUE(Same(AiWaypointCandidate(u, 1, {10, 5}, points, *again), {10, 5})) << "the previous destination";
        EXPECT_TRUE(random.AllUsed());
    }
}

// The choice of the destination by behaviour code over the candidates present.
TEST(AiDecisionsTest, PickDestinationByCode) {
    const plat::POINT none{0, 0};
    const plat::POINT a{2, 2};
    const plat::POINT b{3, 3};
    const plat::POINT c{4, 4};
    const plat::POINT waypoint{9, 9};
    struct Case {
        int code;
        plat::POINT a, b, c;
        bool onWaypoint;
        bool hasWaypoint;
        int result;
        plat::POINT best;
        int limitA;
        int limitB;
    };
    // AP 20, leash 7.
    const Case cases[] = {
        {1, a, b, c, false, true, 1, waypoint, 10, 7},    {1, a, b, c, true, true, 0, waypoint, 10, 7},
        {1, a, b, c, false, false, 1, a, 10, 7},          {1, none, b, c, false, false, 1, b, 10, 7},
        {1, none, none, c, false, false, 0, none, 10, 7}, {2, none, b, none, false, false, 1, b, 10, 7},
        {3, none, none, c, false, true, 1, c, 15, 0},     {4, none, none, none, false, true, 1, waypoint, 15, 0},
        {5, a, b, c, false, true, 1, a, 10, 7},           {6, a, b, c, false, true, 1, c, 10, 0},
        {7, a, b, none, false, true, 1, b, 10, 0},        {8, a, none, none, false, true, 1, a, 10, 0},
        {9, none, b, c, false, true, 1, b, 10, 0},        {10, a, b, c, false, true, 1, b, 10, 0},
        {11, a, none, c, false, true, 1, c, 10, 0},       {12, a, none, none, false, true, 1, a, 10, 0},
        {13, a, b, c, false, true, 1, waypoint, 10, 0},
    };
    for (const Case& k : cases) {
        AiBattle f;
        UnitRecord& u = f.Place(80, kTestEnemyMachine, k.onWaypoint ? 9 : 5, k.onWaypoint ? 9 : 5);
        u.ap = 20;
        u.enemyPhaseValues[0] = 7;
        SetAiWaypoint(u, k.hasWaypoint ? waypoint : none);
        plat::POINT best = AiWaypoint(u);
        int limitA = -1;
        int limitB = -1;
        EXPECT_EQ(AiPickDestination(u, k.code, best, k.a, k.b, k.c, limitA, limitB), k.result) << "code " << k.code;
        EXPECT_TRUE(Same(best, k.best)) << "code " << k.code << ": " << best.x << "," << best.y;
        EXPECT_EQ(limitA, k.limitA) << "code " << k.code;
        EXPECT_EQ(limitB, k.limitB) << "code " << k.code;
    }
}

// The move toward the waypoint goes as far along the path as half the AP reach; on the waypoint
// the unit stays.
TEST(AiDecisionsTest, DestinationAlongThePathWithinHalfTheAp) {
    AiBattle f(20, 8);
    UnitRecord& u = f.Place(80, kTestEnemyMachine, 2, 4);
    u.ap = 32;  // open ground costs this machine 4 a step: half the AP is 4 steps
    SetAiWaypoint(u, {14, 4});
    const std::array<plat::POINT, 4> points = {};
    auto whole = f.Control().ComputeAllMoveCosts(u, 0);
    auto reach = f.Control().ComputeMoveCosts(u, 0);
    plat::POINT destination{0, 0};
    {
        ScriptedRandom random({0});
        AiChooseDestination(u, 1, destination, points, *whole, *reach);
    }
    EXPECT_TRUE(Same(destination, {6, 4})) << destination.x << "," << destination.y;
    EXPECT_EQ(reach->CostAt(6, 4), 16);
    EXPECT_GT(reach->CostAt(9, 4), 16) << "the AP reach farther than the move goes";

    f.Map().SetUnitAt(2, 4, 0);
    u.cellX = 14;
    f.Map().SetUnitAt(14, 4, 80);
    whole = f.Control().ComputeAllMoveCosts(u, 0);
    reach = f.Control().ComputeMoveCosts(u, 0);
    ScriptedRandom random({0});
    AiChooseDestination(u, 1, destination, points, *whole, *reach);
    EXPECT_TRUE(Same(destination, {0, 0})) << "on its waypoint";
    u.statue = 1;
    destination = {3, 3};
    AiChooseDestination(u, 1, destination, points, *whole, *reach);
    EXPECT_TRUE(Same(destination, {3, 3})) << "a statue keeps what it had";
}

// A squad whose first member on the map is the unit itself gives no squad candidate; a follower
// gets the cheapest free cell by its leader.
TEST(AiDecisionsTest, SquadLeaderCandidate) {
    AiBattle f;
    UnitRecord& leader = f.Place(80, kTestEnemyMachine, 8, 8);
    UnitRecord& follower = f.Place(81, kTestEnemyMachine, 3, 8);
    SquadTable[8].members[0] = 80;
    SquadTable[8].members[1] = 81;
    EXPECT_TRUE(Same(AiSquadLeaderCandidate(leader, {0, 0}, *f.Whole(leader)), {0, 0}));
    const plat::POINT cell = AiSquadLeaderCandidate(follower, {0, 0}, *f.Whole(follower));
    EXPECT_TRUE(Same(cell, {6, 8})) << cell.x << "," << cell.y;
    EXPECT_TRUE(Same(AiSquadLeaderCandidate(follower, {9, 9}, *f.Whole(follower)), {9, 9})) << "near the leader";
    SquadTable[8].members[0] = 0;
    EXPECT_TRUE(Same(AiSquadLeaderCandidate(follower, {0, 0}, *f.Whole(follower)), {0, 0})) << "leads itself";
}

// Weapon targets: the score (hits - 5 x friends) x (A + B) decides, a negative score lists no
// target, equal scores keep the lower slot, one draw per listed pair; a concealed unit nobody has
// found holds its fire on a 60 % draw.
TEST(AiDecisionsTest, WeaponTargetScoresAndDraws) {
    const auto battle = [](AiBattle& f, std::uint8_t radius) -> UnitRecord& {
        f.Weapon(3, kWeaponThrown, 5, 6).areaRadius = radius;
        f.Weapon(4, kWeaponThrown, 5, 6).areaRadius = radius;
        UnitRecord& u = f.Place(80, kTestEnemyMachine, 4, 6);
        u.ap = 50;
        f.Arm(u, 0, 3);
        f.Arm(u, 1, 4, 2);
        return u;
    };
    {
        AiBattle f;
        UnitRecord& u = battle(f, 0);
        f.Place(1, kTestPlayerMachine, 8, 6);
        f.Place(4, kTestPlayerMachine, 8, 9);
        ScriptedRandom random({7, 7});
        int slot = -1;
        const auto list = AiChooseWeaponTarget(u, 1, slot);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(slot, 0) << "equal scores: the lower slot";
        ASSERT_EQ(list->GetSize(), 1);
        EXPECT_EQ(list->GetAt(0)->x, 8);
        EXPECT_EQ(list->GetAt(0)->y, 9) << "the last pair is kept";
        EXPECT_TRUE(random.AllUsed()) << "one draw per pair";
    }
    {
        AiBattle f;
        UnitRecord& u = battle(f, 1);
        f.Place(1, kTestPlayerMachine, 8, 6);
        f.Place(81, kTestEnemyMachine, 9, 6);  // a friend in the blast
        ScriptedRandom random;
        int slot = -1;
        EXPECT_EQ(AiChooseWeaponTarget(u, 1, slot), nullptr) << "(1 - 5) x (A + B) is below 0";
        EXPECT_TRUE(random.AllUsed());
    }
    for (const std::uint32_t draw : {0u, 59u, 60u, 99u}) {
        AiBattle f;
        UnitRecord& u = battle(f, 0);
        f.Place(1, kTestPlayerMachine, 8, 6);
        u.invisibleTurns = 3;
        u.findState = 0;
        ScriptedRandom random({draw, 0});
        int slot = -1;
        const bool fires = AiChooseWeaponTarget(u, 1, slot) != nullptr;
        EXPECT_EQ(fires, draw >= 60) << draw;
        EXPECT_EQ(random.Used(), fires ? 2u : 1u);
    }
    {
        AiBattle f;
        UnitRecord& u = battle(f, 0);
        f.Place(1, kTestPlayerMachine, 8, 6).findState = 0;
        int slot = -1;
        EXPECT_EQ(AiChooseWeaponTarget(u, 1, slot), nullptr) << "an unfound enemy is no target";
        BattleUnitTable[1].findState = 2;
        u.ap = 0;
        WeaponTable[3].cost = 5;
        WeaponTable[4].cost = 5;
        EXPECT_EQ(AiChooseWeaponTarget(u, 1, slot), nullptr) << "no AP for any weapon";
        u.ap = 50;
        u.weapons[8] = u.weapons[0];
        u.weapons[0] = {};
        u.weapons[1] = {};
        EXPECT_EQ(AiChooseWeaponTarget(u, 1, slot), nullptr) << "a weapon in the pack does not fire";
    }
}

// What follows a move.
TEST(AiDecisionsTest, FollowUps) {
    struct Case {
        MoveResult outcome;
        int followUp;
    };
    const Case cases[] = {
        {{1, 0, 0, 0}, kFollowAttack},      {{0, 0, 0, 1}, kFollowAttack},  {{0, 1, 1, 0}, kFollowSearch},
        {{0, 0, 1, 0}, kFollowWardAndHeal}, {{0, 0, 0, 0}, kFollowNothing}, {{1, 1, 1, 1}, kFollowAttack},
    };
    for (const Case& c : cases) EXPECT_EQ(AiPickFollowUp(c.outcome), c.followUp);
    int option = 7;
    int slot = 7;
    AiBattle f;
    EXPECT_EQ(AiChooseSkill(f.Place(80, kTestEnemyMachine, 4, 4), 1, &option, &slot), 0);
    EXPECT_EQ(option, 7);
}

}  // namespace
