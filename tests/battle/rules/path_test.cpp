// Paths traced back through cost maps, the queue the fills use, and the AP cost of an attack.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/rules/AttackCost.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/MoveCostMap.h"
#include "battle/rules/MoveQueue.h"
#include "tests/support/battle/BattleFixture.h"

namespace {

using plat::POINT;
using testsupport::BattleFixture;
using testsupport::kTestPlayerMachine;

struct Step {
    POINT cell;
    int cost;
    bool operator==(const Step&) const = default;
};

std::vector<Step> Steps(const CCellList* path) {
    std::vector<Step> out;
    if (!path) return out;
    EXPECT_EQ(path->Kind(), CCellList::kCosts);
    for (const CellRecord* r : path->Records()) out.push_back({r->Point(), r->cost});
    return out;
}

std::string Describe(const std::vector<Step>& steps) {
    std::string s;
    for (const Step& st : steps) {
        s += "(" + std::to_string(st.cell.x) + "," + std::to_string(st.cell.y) + ")" + std::to_string(st.cost) + " ";
    }
    return s;
}

// A cost map written by hand: each cell with its cost (state 1 unless given).
MoveCostMap HandMap(std::vector<std::pair<POINT, int>> costs, std::vector<std::pair<POINT, int>> states = {}) {
    MoveCostMap map(12, 12);
    for (const auto& [cell, cost] : costs) {
        map.Entry(cell.x, cell.y)->cost = static_cast<std::uint16_t>(cost);
        map.Entry(cell.x, cell.y)->state = kMoveDestination;
    }
    for (const auto& [cell, state] : states) map.Entry(cell.x, cell.y)->state = static_cast<std::uint8_t>(state);
    return map;
}

// Straight down the open map from (5,2) to (5,8): every cell on the way has two upper
// neighbours one step closer to the start (4 AP a step), in direction order upper left, upper
// right. The first tie takes the first, the next the second, and so on: a zigzag, worked by
// hand from the hex distances.
TEST(BuildPathTest, TiesAlternateBetweenTheFirstAndTheSecondCandidate) {
    BattleFixture f(12, 12);
    UnitRecord& u = f.Place(1, kTestPlayerMachine, 5, 2);
    u.ap = 40;
    const std::unique_ptr<MoveCostMap> map = f.Control().ComputeMoveCosts(u, kMoveCombat);
    const auto path = f.Control().BuildPath({5, 2}, {5, 8}, 0, kMoveCombat, *map);
    const std::vector<Step> expected = {{{4, 3}, 4},  {{5, 4}, 8},  {{4, 5}, 12},
                                        {{5, 6}, 16}, {{4, 7}, 20}, {{5, 8}, 24}};
    EXPECT_EQ(Steps(path.get()), expected) << Describe(Steps(path.get()));
}

// Of three equal candidates the middle one is taken, of four the second (then the third): in
// these hand maps only that candidate leads on to the start (6,3), so any other choice fails.
TEST(BuildPathTest, ThreeAndFourCandidates) {
    BattleFixture f(12, 12);
    // Around (5,5) (an odd row) the directions 0-5 are (5,4), (6,4), (6,5), (6,6), (5,6), (4,5);
    // (6,4) is the one next to the start (6,3).
    const MoveCostMap three = HandMap({{{5, 5}, 10}, {{5, 4}, 5}, {{6, 4}, 5}, {{6, 5}, 5}});
    EXPECT_EQ(Steps(f.Control().BuildPath({6, 3}, {5, 5}, 0, kMoveCombat, three).get()),
              (std::vector<Step>{{{6, 4}, 5}, {{5, 5}, 10}}));
    const MoveCostMap four = HandMap({{{5, 5}, 10}, {{5, 4}, 5}, {{6, 4}, 5}, {{6, 5}, 5}, {{6, 6}, 5}});
    EXPECT_EQ(Steps(f.Control().BuildPath({6, 3}, {5, 5}, 0, kMoveCombat, four).get()),
              (std::vector<Step>{{{6, 4}, 5}, {{5, 5}, 10}}));
    // A lone candidate elsewhere leads nowhere: the walk fails.
    const MoveCostMap lone = HandMap({{{5, 5}, 10}, {{5, 4}, 5}});
    EXPECT_EQ(f.Control().BuildPath({6, 3}, {5, 5}, 0, kMoveCombat, lone), nullptr);
}

TEST(BuildPathTest, WhatTheWalkSkips) {
    struct Case {
        const char* what;
        MoveCostMap map;
        POINT destination;
        int moveClass;
        int moveKind;
        std::function<void(BattleFixture&)> change;
        std::vector<Step> path;
    };
    // The start (6,3), the destination (5,5); (6,4) lies between them.
    const Case cases[] = {
        {"the plain way",
         HandMap({{{5, 5}, 10}, {{6, 4}, 5}}),
         {5, 5},
         0,
         kMoveCombat,
         [](BattleFixture&) {},
         {{{6, 4}, 5}, {{5, 5}, 10}}},
        {"not through a close-combat target",
         HandMap({{{5, 5}, 10}, {{6, 4}, 5}}, {{{6, 4}, kMoveMeleeTarget}}),
         {5, 5},
         0,
         kMoveCombat,
         [](BattleFixture&) {},
         {}},
        {"through a cell that may only be passed",
         HandMap({{{5, 5}, 10}, {{6, 4}, 5}}, {{{6, 4}, kMovePassOnly}}),
         {5, 5},
         0,
         kMoveCombat,
         [](BattleFixture&) {},
         {{{6, 4}, 5}, {{5, 5}, 10}}},
        {"not down a cliff of two levels",
         HandMap({{{5, 5}, 10}, {{6, 4}, 5}}),
         {5, 5},
         0,
         kMoveCombat,
         [](BattleFixture& f) { f.Ground(6, 4, 12); },
         {}},
        {"an obstacle's z counts for the cliff",
         HandMap({{{5, 5}, 10}, {{6, 4}, 5}}),
         {5, 5},
         0,
         kMoveCombat,
         [](BattleFixture& f) { testsupport::PutObstacle(f.Map(), 6, 4, 2, 9, 3); },
         {}},
        {"a flight takes any height",
         HandMap({{{5, 5}, 10}, {{6, 4}, 5}}),
         {5, 5},
         0,
         kMoveFlight,
         [](BattleFixture& f) { f.Ground(6, 4, 12); },
         {{{6, 4}, 5}, {{5, 5}, 10}}},
        {"so does a flying class",
         HandMap({{{5, 5}, 10}, {{6, 4}, 5}}),
         {5, 5},
         4,
         kMoveCombat,
         [](BattleFixture& f) { f.Ground(6, 4, 12); },
         {{{6, 4}, 5}, {{5, 5}, 10}}},
        {"the destination is the start", HandMap({{{6, 4}, 5}}), {6, 3}, 0, kMoveCombat, [](BattleFixture&) {}, {}},
        {"an isolated destination", HandMap({{{5, 5}, 10}}), {5, 5}, 0, kMoveCombat, [](BattleFixture&) {}, {}},
        {"an unreached destination next to the start",
         HandMap({{{5, 5}, 10}}),
         {6, 4},
         0,
         kMoveCombat,
         [](BattleFixture&) {},
         {}},
    };
    for (const Case& c : cases) {
        BattleFixture f(12, 12);
        c.change(f);
        const auto path = f.Control().BuildPath({6, 3}, c.destination, c.moveClass, c.moveKind, c.map);
        EXPECT_EQ(Steps(path.get()), c.path) << c.what << ": " << Describe(Steps(path.get()));
        if (c.path.empty()) {
            EXPECT_EQ(path, nullptr) << c.what;
        }
    }
}

// Two neighbours of equal cost with nothing lower around them: on a map no fill made, the walk
// would swing between them for ever. It ends with no path once it is longer than the map has
// cells.
TEST(BuildPathTest, AnEqualCostPlateauEndsInFailure) {
    BattleFixture f(12, 12);
    const MoveCostMap plateau = HandMap({{{5, 5}, 7}, {{6, 5}, 7}});
    EXPECT_EQ(f.Control().BuildPath({2, 2}, {5, 5}, 0, kMoveCombat, plateau), nullptr);
}

// Buckets are stacks: the cell queued last comes out first, also across the pool's growth; the
// pool starts with 512 nodes and grows when more are queued at once.
TEST(MoveQueueTest, StacksPerBucketAndAGrowingPool) {
    MoveQueue queue;
    EXPECT_EQ(queue.Capacity(), 512u);
    for (int i = 0; i < 700; ++i) queue.Push(5 + 256 * (i % 2), i % 50, i / 50);
    queue.Push(6, 1, 1);
    EXPECT_GE(queue.Capacity(), 701u);
    EXPECT_EQ(queue.Queued(), 701u);
    for (int i = 699; i >= 0; --i) {
        ASSERT_FALSE(queue.IsEmpty(5));
        int x = -1;
        int y = -1;
        queue.Pop(5, x, y);
        ASSERT_EQ(x, i % 50) << i;
        ASSERT_EQ(y, i / 50) << i;
    }
    EXPECT_TRUE(queue.IsEmpty(5));
    EXPECT_FALSE(queue.IsEmpty(6));
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty(6));
    EXPECT_EQ(queue.Queued(), 0u);
    EXPECT_EQ(queue.PeakQueued(), 701u);
    int x = 7;
    int y = 7;
    queue.Pop(6, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

// The attack cost by the weapon's cost code and the distance, and the attacker's cell effect.
TEST(AttackCostTest, CodesDistancesAndCellEffects) {
    struct Case {
        int code;
        int distance;
        int effect;
        int cost;
    };
    const Case cases[] = {
        {5, 9, 0, 5},      {0, 3, 0, 0},      {20, 3, 0, 20},  {27, 3, 0, 27},
        {21, 1, 0, 8},     {21, 40, 0, 255},                  // 320 stays 255, never wraps to 64
        {22, 0, 0, 2},     {22, 1, 0, 3},     {22, 7, 0, 5},  // (d - 2) / 2 + 3, truncating toward zero
        {23, 2, 0, 6},     {23, 8, 0, 8},     {24, 1, 0, 8},   {24, 10, 0, 10},
        {25, 0, 0, 9},     {25, 6, 0, 10},    {25, 5, 0, 9},  // (d - 1) / 5 + 9
        {26, 0, 0, 11},    {26, 1, 0, 11},    {26, 12, 0, 13}, {5, 9, 26, 10},
        {21, 20, 26, 255}, {21, 16, 26, 255},  // 160 x 2 and 128 x 2 stay 255 (wrapped: 64 and 0)
        {21, 15, 26, 240}, {5, 9, 27, 2},     {1, 9, 27, 0},   {5, 9, 0x100 + 27, 2},
    };
    for (const Case& c : cases) {
        BattleFixture f;
        WeaponTable[3].cost = static_cast<std::uint8_t>(c.code);
        UnitRecord& u = f.Place(1, kTestPlayerMachine, 4, 4);
        u.weapons[2].weapon = 3;
        f.State(4, 4).effectType = static_cast<std::int16_t>(c.effect);
        EXPECT_EQ(GetAttackCost(u, &u.weapons[2], c.distance), c.cost)
            << "code " << c.code << " distance " << c.distance << " effect " << c.effect;
        EXPECT_EQ(GetAttackCost(u, nullptr, c.distance), 0);
    }
}

}  // namespace
