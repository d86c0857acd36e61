// The movement-cost fills. Small maps have their expected costs worked by hand from the terrain
// table; the large hilly map is checked against a plain Dijkstra search written here.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "battle/rules/GameControl.h"
#include "battle/rules/HexGeometry.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/MoveCostMap.h"
#include "battle/rules/TerrainTable.h"
#include "tests/support/battle/BattleFixture.h"

namespace {

using plat::POINT;
using testsupport::BattleFixture;
using testsupport::kTestEnemyMachine;
using testsupport::kTestPlayerFlyer;
using testsupport::kTestPlayerMachine;
using testsupport::PutObstacle;

constexpr int kCorridorRow = 2;
constexpr int kFirst = 1;
constexpr int kLast = 10;
constexpr std::uint8_t kClosed = 0;      // terrain kind 0: closed to every move, flight too
constexpr std::uint8_t kNoTerrain = 20;  // an empty row of the table: impassable, not closed
constexpr std::uint8_t kMarsh = 5;       // category 1; class 6 costs 3, 4, 6 there

// A corridor along row 2, columns 1-10, of open ground (kind 1) at height 10, walled by closed
// cells; the unit stands on (2,2). Along an even row the only neighbours in the corridor are
// left and right, so the cost of column x is the sum of the steps from column 2 to x.
struct Corridor : BattleFixture {
    Corridor() : BattleFixture(12, 5, 10, kClosed) {
        for (int x = kFirst; x <= kLast; ++x) Ground(x, kCorridorRow, 10, 1);
    }
};

struct Row {
    std::array<int, kLast + 1> cost;  // by column; [0] unused
    std::array<int, kLast + 1> state;
};

std::string Describe(const MoveCostMap& map) {
    std::string s;
    for (int x = kFirst; x <= kLast; ++x) {
        const MoveCostEntry* e = map.Entry(x, kCorridorRow);
        s += std::to_string(e->cost) + "/" + std::to_string(e->state) + " ";
    }
    return s;
}

// Costs of columns 1..10 (state 1 wherever a cost stands, unless listed in `passOnly` or
// `melee`).
Row Costs(std::vector<int> costs, std::vector<int> passOnly = {}, std::vector<int> melee = {}) {
    Row r{};
    for (int x = kFirst; x <= kLast; ++x) {
        r.cost[x] = costs[static_cast<std::size_t>(x - kFirst)];
        r.state[x] = r.cost[x] != 0 ? kMoveDestination : 0;
    }
    for (int x : passOnly) r.state[x] = kMovePassOnly;
    for (int x : melee) r.state[x] = kMoveMeleeTarget;
    return r;
}

struct CorridorCase {
    const char* what;
    std::uint8_t machine;
    int moveKind;
    int ap;
    std::function<void(Corridor&)> change;
    Row expected;
};

void RunCorridor(const CorridorCase& c) {
    Corridor f;
    UnitRecord& u = f.Place(1, c.machine, 2, kCorridorRow);
    u.ap = static_cast<std::uint8_t>(c.ap);
    c.change(f);
    const std::unique_ptr<MoveCostMap> map = f.Control().ComputeMoveCosts(u, c.moveKind);
    bool same = true;
    for (int x = kFirst; x <= kLast; ++x) {
        const MoveCostEntry* e = map->Entry(x, kCorridorRow);
        same = same && e->cost == c.expected.cost[x] && e->state == c.expected.state[x];
    }
    EXPECT_TRUE(same) << c.what << ": got " << Describe(*map);
    // Nothing outside the corridor is reached, and the fill left its queue empty.
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 12; ++x) {
            if (y != kCorridorRow) {
                EXPECT_EQ(map->Entry(x, y)->cost, 0) << c.what << " at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(f.Control().moveQueue.Queued(), 0u) << c.what;
}

UnitRecord& Enemy(Corridor& f, int x, std::uint8_t findState) {
    UnitRecord& e = f.Place(90 + x, kTestEnemyMachine, x, kCorridorRow);
    e.findState = findState;
    return e;
}

// Class 0 on open ground costs 4, 5 and 7 for the combat, patrol and alert moves.
TEST(MoveFillTest, GroundMovesAlongACorridor) {
    const CorridorCase cases[] = {
        {"combat move", kTestPlayerMachine, kMoveCombat, 40, [](Corridor&) {},
         Costs({4, 0, 4, 8, 12, 16, 20, 24, 28, 32})},
        {"the AP bound", kTestPlayerMachine, kMoveCombat, 20, [](Corridor&) {},
         Costs({4, 0, 4, 8, 12, 16, 20, 0, 0, 0})},
        {"patrol move", kTestPlayerMachine, kMovePatrol, 20, [](Corridor&) {},
         Costs({5, 0, 5, 10, 15, 20, 0, 0, 0, 0})},
        {"alert move", kTestPlayerMachine, kMoveAlert, 20, [](Corridor&) {}, Costs({7, 0, 7, 14, 0, 0, 0, 0, 0, 0})},
        {"an own unit is passed but never a destination, and the fill stops there", kTestPlayerMachine, kMoveCombat,
         40, [](Corridor& f) { f.Place(2, kTestPlayerMachine, 4, kCorridorRow); },
         Costs({4, 0, 4, 8, 0, 0, 0, 0, 0, 0}, {4})},
        {"an unseen enemy is a destination like any cell", kTestPlayerMachine, kMoveCombat, 40,
         [](Corridor& f) { Enemy(f, 4, 0); }, Costs({4, 0, 4, 8, 12, 16, 20, 24, 28, 32})},
        {"a known enemy next to the start is a close-combat target", kTestPlayerMachine, kMoveCombat, 40,
         [](Corridor& f) { Enemy(f, 3, 1); }, Costs({4, 0, 6, 0, 0, 0, 0, 0, 0, 0}, {}, {3})},
        {"for a patrol move it blocks", kTestPlayerMachine, kMovePatrol, 40, [](Corridor& f) { Enemy(f, 3, 2); },
         Costs({5, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"a known enemy further away blocks", kTestPlayerMachine, kMoveCombat, 40,
         [](Corridor& f) { Enemy(f, 4, 2); }, Costs({4, 0, 4, 0, 0, 0, 0, 0, 0, 0})},
        {"an own unit under Monster Control counts as hostile, then as own", kTestPlayerMachine, kMoveCombat, 40,
         [](Corridor& f) { f.Place(2, kTestPlayerMachine, 3, kCorridorRow).controlTurns = 2; },
         Costs({4, 0, 6, 0, 0, 0, 0, 0, 0, 0}, {3})},
        {"one level up doubles the step, one down is free", kTestPlayerMachine, kMoveCombat, 40,
         [](Corridor& f) { f.Ground(4, kCorridorRow, 11); }, Costs({4, 0, 4, 12, 16, 20, 24, 28, 32, 36})},
        {"two levels up block", kTestPlayerMachine, kMoveCombat, 40,
         [](Corridor& f) { f.Ground(4, kCorridorRow, 12); }, Costs({4, 0, 4, 0, 0, 0, 0, 0, 0, 0})},
        {"two levels down block", kTestPlayerMachine, kMoveCombat, 40,
         [](Corridor& f) { f.Ground(4, kCorridorRow, 8); }, Costs({4, 0, 4, 0, 0, 0, 0, 0, 0, 0})},
        {"a standing obstacle's z counts as height", kTestPlayerMachine, kMoveCombat, 40,
         [](Corridor& f) { PutObstacle(f.Map(), 4, kCorridorRow, 1, 9, 3); },
         Costs({4, 0, 4, 12, 16, 20, 24, 28, 32, 36})},
        {"a z of 255 is a wall of height 60", kTestPlayerMachine, kMoveCombat, 40,
         [](Corridor& f) { PutObstacle(f.Map(), 4, kCorridorRow, 255, 255, 3); },
         Costs({4, 0, 4, 0, 0, 0, 0, 0, 0, 0})},
        {"a flying class ignores heights", kTestPlayerFlyer, kMoveCombat, 40,
         [](Corridor& f) { f.Ground(4, kCorridorRow, 14); }, Costs({3, 0, 3, 6, 9, 12, 15, 18, 21, 24})},
        {"a carrier pays double", kTestPlayerMachine, kMoveCombat, 40,
         [](Corridor& f) { f.Unit(1).carriedUnit = 5; }, Costs({8, 0, 8, 16, 24, 32, 40, 0, 0, 0})},
        {"haze doubles", kTestPlayerMachine, kMoveCombat, 40, [](Corridor& f) { f.State(4, 2).effectType = 8; },
         Costs({4, 0, 4, 12, 16, 20, 24, 28, 32, 36})},
        {"mist, 26 and 28 double", kTestPlayerMachine, kMoveCombat, 40,
         [](Corridor& f) {
             f.State(4, 2).effectType = 13;
             f.State(5, 2).effectType = 26;
             f.State(6, 2).effectType = 28;
         },
         Costs({4, 0, 4, 12, 20, 28, 32, 36, 40, 0})},
        {"a paralysis cloud triples", kTestPlayerMachine, kMoveCombat, 40,
         [](Corridor& f) { f.State(4, 2).effectType = 32; }, Costs({4, 0, 4, 16, 20, 24, 28, 32, 36, 40})},
        {"effect 27 halves", kTestPlayerMachine, kMoveCombat, 40, [](Corridor& f) { f.State(4, 2).effectType = 27; },
         Costs({4, 0, 4, 6, 10, 14, 18, 22, 26, 30})},
        {"effects count by their low byte", kTestPlayerMachine, kMoveCombat, 40,
         [](Corridor& f) { f.State(4, 2).effectType = 0x200 + 27; }, Costs({4, 0, 4, 6, 10, 14, 18, 22, 26, 30})},
    };
    for (const CorridorCase& c : cases) RunCorridor(c);
}

// Movement class 6 pays no cloud surcharge on terrain of category 1 (marsh: 3 per step), but
// does on open ground (5 per step).
TEST(MoveFillTest, Class6IgnoresCloudsOnCategoryOneTerrain) {
    constexpr std::uint8_t kWader = 7;
    const CorridorCase cases[] = {
        {"on marsh", kWader, kMoveCombat, 40,
         [](Corridor& f) {
             for (int x = kFirst; x <= kLast; ++x) f.Ground(x, kCorridorRow, 10, kMarsh);
             f.State(4, 2).effectType = 8;
             f.State(5, 2).effectType = 32;
         },
         Costs({3, 0, 3, 6, 9, 12, 15, 18, 21, 24})},
        {"on open ground", kWader, kMoveCombat, 40, [](Corridor& f) { f.State(4, 2).effectType = 8; },
         Costs({5, 0, 5, 15, 20, 25, 30, 35, 40, 0})},
    };
    for (const CorridorCase& c : cases) {
        Corridor f;
        f.Machine(kWader, 0, 6);
        UnitRecord& u = f.Place(1, kWader, 2, kCorridorRow);
        u.ap = static_cast<std::uint8_t>(c.ap);
        c.change(f);
        const std::unique_ptr<MoveCostMap> map = f.Control().ComputeMoveCosts(u, c.moveKind);
        for (int x = kFirst; x <= kLast; ++x) {
            EXPECT_EQ(map->Entry(x, kCorridorRow)->cost, c.expected.cost[x]) << c.what << " column " << x;
        }
    }
}

// Flight costs 2 a step on any terrain with a ground cost, 4 more for the take-off, the height
// gained when climbing, and reaches 3 cells at most. It crosses impassable ground and units but
// lands on neither.
TEST(MoveFillTest, Flight) {
    const CorridorCase cases[] = {
        {"take-off and reach", kTestPlayerMachine, kMoveFlight, 40, [](Corridor&) {},
         Costs({6, 0, 6, 8, 10, 0, 0, 0, 0, 0})},
        {"a flying machine flies the same", kTestPlayerFlyer, kMoveFlight, 40, [](Corridor&) {},
         Costs({6, 0, 6, 8, 10, 0, 0, 0, 0, 0})},
        {"over ground it could not stand on, for 1", kTestPlayerMachine, kMoveFlight, 40,
         [](Corridor& f) { f.Ground(4, kCorridorRow, 10, kNoTerrain); }, Costs({6, 0, 6, 7, 9, 0, 0, 0, 0, 0}, {4})},
        {"not over closed terrain", kTestPlayerMachine, kMoveFlight, 40,
         [](Corridor& f) { f.Ground(4, kCorridorRow, 10, kClosed); }, Costs({6, 0, 6, 0, 0, 0, 0, 0, 0, 0})},
        {"closed terrain stays closed when climbing", kTestPlayerMachine, kMoveFlight, 40,
         [](Corridor& f) { f.Ground(4, kCorridorRow, 13, kClosed); }, Costs({6, 0, 6, 0, 0, 0, 0, 0, 0, 0})},
        {"climbing costs the height gained, descending nothing", kTestPlayerMachine, kMoveFlight, 40,
         [](Corridor& f) { f.Ground(4, kCorridorRow, 13); }, Costs({6, 0, 6, 11, 13, 0, 0, 0, 0, 0})},
        {"over a low obstacle, climbing", kTestPlayerMachine, kMoveFlight, 40,
         [](Corridor& f) { PutObstacle(f.Map(), 4, kCorridorRow, 3, 9, 1); }, Costs({6, 0, 6, 11, 13, 0, 0, 0, 0, 0})},
        {"not through a solid obstacle", kTestPlayerMachine, kMoveFlight, 40,
         [](Corridor& f) { PutObstacle(f.Map(), 4, kCorridorRow, 2, 9, 0); }, Costs({6, 0, 6, 0, 0, 0, 0, 0, 0, 0})},
        {"over an own unit", kTestPlayerMachine, kMoveFlight, 40,
         [](Corridor& f) { f.Place(2, kTestPlayerMachine, 4, kCorridorRow); },
         Costs({6, 0, 6, 8, 10, 0, 0, 0, 0, 0}, {4})},
        {"over a known enemy two cells away", kTestPlayerMachine, kMoveFlight, 40, [](Corridor& f) { Enemy(f, 4, 2); },
         Costs({6, 0, 6, 8, 10, 0, 0, 0, 0, 0}, {4})},
        {"over an unseen enemy at the end of the reach, never onto it", kTestPlayerMachine, kMoveFlight, 40,
         [](Corridor& f) { Enemy(f, 5, 0); }, Costs({6, 0, 6, 8, 10, 0, 0, 0, 0, 0}, {5})},
        {"a known enemy at the end of the reach blocks", kTestPlayerMachine, kMoveFlight, 40,
         [](Corridor& f) { Enemy(f, 5, 1); }, Costs({6, 0, 6, 8, 0, 0, 0, 0, 0, 0})},
        {"a known enemy next to the start is no close-combat target in flight", kTestPlayerMachine, kMoveFlight, 40,
         [](Corridor& f) { Enemy(f, 3, 2); }, Costs({6, 0, 6, 8, 10, 0, 0, 0, 0, 0}, {3})},
    };
    for (const CorridorCase& c : cases) RunCorridor(c);
}

// With 1 AP a unit whose steps cost 1 reaches its direct neighbours only; with 2, two rings.
TEST(MoveFillTest, OneActionPointReachesTheNeighboursOnly) {
    for (int ap : {1, 2}) {
        BattleFixture f(12, 12);
        auto& row = f.Map().terrainTable[1];
        row[3] = row[4] = row[5] = 1;  // class 0 costs 1 for moves 0-2
        UnitRecord& u = f.Place(1, kTestPlayerMachine, 5, 5);
        u.ap = static_cast<std::uint8_t>(ap);
        const std::unique_ptr<MoveCostMap> map = f.Control().ComputeMoveCosts(u, kMoveCombat);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                const int d = hex::Distance({5, 5}, {x, y});
                EXPECT_EQ(map->Entry(x, y)->cost, d <= ap ? d : 0) << "ap " << ap << " at " << x << "," << y;
            }
        }
    }
}

// The map's edge: columns and rows 0 and 49 are never entered; on a map narrower than 50 the
// fill reads and writes nothing past its last column (column 10 of a 10-wide map is not the
// first cell of the next row).
TEST(MoveFillTest, TheMapsEdges) {
    BattleFixture f(10, 10);
    auto& row = f.Map().terrainTable[1];
    row[3] = 1;
    UnitRecord& u = f.Place(1, kTestPlayerMachine, 9, 5);  // the last column
    u.ap = 3;
    const std::unique_ptr<MoveCostMap> map = f.Control().ComputeMoveCosts(u, kMoveCombat);
    EXPECT_EQ(map->Width(), 10);
    EXPECT_EQ(map->Entry(10, 5), nullptr);
    EXPECT_EQ(map->Entry(0, 6)->cost, 0) << "a wrapped index would have reached the next row's first cell";
    EXPECT_EQ(map->Entry(8, 5)->cost, 1);
    EXPECT_EQ(map->Entry(9, 4)->cost, 1);

    UnitRecord& w = f.Place(2, kTestPlayerMachine, 1, 5);
    w.ap = 3;
    const std::unique_ptr<MoveCostMap> west = f.Control().ComputeMoveCosts(w, kMoveCombat);
    EXPECT_EQ(west->Entry(0, 5)->cost, 0) << "column 0 is never entered";
    EXPECT_EQ(west->Entry(2, 5)->cost, 1);
}

// A plain Dijkstra search over the same terrain and height rules (one movement class whose cost
// triple starts at byte `triple` of a terrain row, one move kind; no units, obstacles or
// effects): the reference for the large maps.
std::vector<int> Reference(const TacticalMap& map, POINT start, int triple, int moveKind, int ap) {
    const int w = map.width;
    const int h = map.height;
    std::vector<int> best(static_cast<std::size_t>(w * h), -1);
    using Item = std::pair<int, int>;  // cost, cell index
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    best[static_cast<std::size_t>(start.y * w + start.x)] = 0;
    open.push({0, start.y * w + start.x});
    while (!open.empty()) {
        const auto [cost, index] = open.top();
        open.pop();
        if (cost != best[static_cast<std::size_t>(index)]) continue;
        const POINT c{index % w, index / w};
        for (int d = 0; d < 6; ++d) {
            const POINT n = hex::Neighbour(c, d);
            if (n.x < 1 || n.y < 1 || n.x > 48 || n.y > 48 || n.x >= w || n.y >= h) continue;
            int step = map.TerrainRowOf(map.TerrainKind(n.x, n.y))[static_cast<std::size_t>(triple + moveKind)];
            const int rise = map.GroundHeight(n.x, n.y) - map.GroundHeight(c.x, c.y);
            if (rise >= 2 || rise <= -2) step = 0;
            if (rise == 1) step *= 2;
            if (step == 0) continue;
            const int total = cost + step;
            int& b = best[static_cast<std::size_t>(n.y * w + n.x)];
            if (total > ap || (b >= 0 && b <= total)) continue;
            b = total;
            open.push({total, n.y * w + n.x});
        }
    }
    best[static_cast<std::size_t>(start.y * w + start.x)] = 0;
    for (int& b : best) b = b < 0 ? 0 : b;
    return best;
}

// A 50 x 50 map of mixed terrain whose heights rise and fall by single levels, crossed by a unit
// of movement class 7 (2 AP a step on open ground, 7 in woods, 30 on rough ground, double when
// climbing) with 255 AP: steps this uneven keep more than 512 cells waiting in the queue at once
// (the pool grows), and the fill's costs are still the shortest paths.
TEST(MoveFillTest, AHighAPUnitOnALargeHillyMapNeedsMoreThan512QueuedCells) {
    constexpr std::uint8_t kStrider = 9;
    constexpr int kClass7Triple = 33;  // bytes 33-35 of a terrain row
    for (unsigned seed : {1u, 7u, 23u}) {
        BattleFixture f(50, 50);
        f.Machine(kStrider, 0, 7);
        std::mt19937 random(seed);
        const std::uint8_t kinds[] = {1, 1, 1, 9, 10, 10};
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 50; ++x) {
                // Gentle waves along the rows; neighbours differ by at most one level.
                const int wave = (x % 4 < 2) ? x % 2 : 1 - x % 2;
                f.Ground(x, y, static_cast<std::uint8_t>(10 + wave), kinds[random() % 6]);
            }
        }
        UnitRecord& u = f.Place(1, kStrider, 25, 25);
        u.ap = 255;
        const std::unique_ptr<MoveCostMap> map = f.Control().ComputeMoveCosts(u, kMoveCombat);
        EXPECT_GT(f.Control().moveQueue.PeakQueued(), MoveQueue::kInitialNodes) << "seed " << seed;
        EXPECT_EQ(f.Control().moveQueue.Queued(), 0u);
        const std::vector<int> expected = Reference(f.Map(), {25, 25}, kClass7Triple, kMoveCombat, 255);
        int reached = 0;
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 50; ++x) {
                const MoveCostEntry* e = map->Entry(x, y);
                ASSERT_EQ(e->cost, expected[static_cast<std::size_t>(y * 50 + x)])
                    << "seed " << seed << " at " << x << "," << y;
                EXPECT_EQ(e->state, e->cost != 0 ? kMoveDestination : 0);
                reached += e->cost != 0;
            }
        }
        EXPECT_GT(reached, 1000) << "seed " << seed;
    }
}

// The step fill: one step per cell over the whole map, past any AP; units and cell effects do
// not count, impassable terrain and cliffs of two levels do. A breadth-first search written
// here is the reference.
TEST(MoveFillTest, StepCountsOverTheWholeMap) {
    BattleFixture f(30, 30);
    for (int y = 3; y < 27; ++y) f.Ground(15, y, 10, kNoTerrain);  // a wall with gaps at both ends
    f.Ground(20, 10, 12);                                          // a cliff cell
    f.State(5, 5).effectType = 32;
    UnitRecord& u = f.Place(1, kTestPlayerMachine, 5, 15);
    u.ap = 1;
    f.Place(90, kTestEnemyMachine, 6, 15);
    const std::unique_ptr<MoveCostMap> map = f.Control().ComputeAllMoveCosts(u, kMoveCombat);

    std::vector<int> steps(900, -1);
    std::queue<POINT> open;
    steps[15 * 30 + 5] = 0;
    open.push({5, 15});
    while (!open.empty()) {
        const POINT c = open.front();
        open.pop();
        for (int d = 0; d < 6; ++d) {
            const POINT n = hex::Neighbour(c, d);
            if (n.x < 1 || n.y < 1 || n.x >= 30 || n.y >= 30) continue;
            if (n.x == 15 && n.y >= 3 && n.y < 27) continue;
            const int rise = f.Map().GroundHeight(n.x, n.y) - f.Map().GroundHeight(c.x, c.y);
            if (rise >= 2 || rise <= -2) continue;
            int& s = steps[static_cast<std::size_t>(n.y * 30 + n.x)];
            if (s >= 0) continue;
            s = steps[static_cast<std::size_t>(c.y * 30 + c.x)] + 1;
            open.push(n);
        }
    }
    steps[15 * 30 + 5] = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const int want = std::max(steps[static_cast<std::size_t>(y * 30 + x)], 0);
            EXPECT_EQ(map->Entry(x, y)->cost, want) << x << "," << y;
        }
    }
    EXPECT_EQ(map->Entry(6, 15)->occupant, 90) << "the enemy is recorded, not avoided";
    EXPECT_GT(map->Entry(28, 15)->cost, 20) << "far past the unit's 1 AP";
}

// The step fill over rough ground, for every move kind and for walking, flying and floating
// machines: heights that climb and drop by up to three levels, cells without ground, terrain
// closed to some classes, standing obstacles of every type (walls of z 255, raised and damaged
// decks), frozen cells and units of both sides, on a whole map and on a smaller one. A
// breadth-first search written here over the entry rules is the reference for every entry.
TEST(MoveFillTest, StepFillOverRoughGroundMatchesABreadthFirstSearch) {
    constexpr std::uint8_t kFloater = 5;
    const std::uint8_t machines[] = {kTestPlayerMachine, kTestPlayerFlyer, kFloater};
    const std::uint8_t kinds[] = {1, 1, 1, 1, 1, 1, 5, 9, 10, kClosed, kNoTerrain, 63};
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{50, 50}, Size{23, 17}}) {
        for (unsigned seed : {3u, 11u}) {
            BattleFixture f(size.w, size.h);
            f.Machine(kFloater, 0, 4);
            TacticalMap& m = f.Map();
            std::mt19937 random(seed);
            for (int y = 0; y < size.h; ++y) {
                for (int x = 0; x < size.w; ++x) {
                    const int roll = static_cast<int>(random() % 100);
                    // Mostly single steps, now and then a cliff of three levels.
                    const int height = roll < 3 ? 0 : 10 + (roll % 9 == 0 ? 3 : static_cast<int>(random() % 2));
                    f.Ground(x, y, static_cast<std::uint8_t>(height), kinds[random() % 12]);
                    if (roll >= 90) {
                        const std::uint8_t types[] = {kObstacleSolid, kObstacleLow, kObstacleDeck};
                        const std::uint8_t zs[] = {0, 1, 3, 255};
                        const std::uint8_t hps[] = {1, 50, kIndestructible};
                        PutObstacle(m, x, y, zs[random() % 4], hps[random() % 3], types[random() % 3]);
                    }
                    if (roll >= 85 && roll < 88) f.State(x, y).effectType = kEffectFrozenOver;
                }
            }
            for (int n = 0; n < 12; ++n) {
                const int x = 1 + static_cast<int>(random() % static_cast<unsigned>(size.w - 2));
                const int y = 1 + static_cast<int>(random() % static_cast<unsigned>(size.h - 2));
                if (m.UnitAt(x, y) == 0) f.Place(20 + n, n % 2 ? kTestEnemyMachine : kTestPlayerMachine, x, y);
            }
            const POINT home{size.w / 2, size.h / 2};
            f.Ground(home.x, home.y, 11, 1);
            for (const std::uint8_t machine : machines) {
                UnitRecord& u = f.Place(1, machine, home.x, home.y);
                const int moveClass = MachineTable[machine].moveClass;
                const bool flying = moveClass == kClassFlying || moveClass == kClassFloating;
                for (const int kind : {kMoveCombat, kMovePatrol, kMoveAlert, kMoveFlight}) {
                    SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " seed " << seed << " class "
                                                    << moveClass << " kind " << kind);
                    const CHexMap hexMap(&m);
                    const auto heightOf = [&](POINT c) {
                        const ObstacleCell o = m.Obstacle(c.x, c.y);
                        if (!o.Standing()) return int{m.GroundHeight(c.x, c.y)};
                        return o.z == 255 ? kWallHeight : m.GroundHeight(c.x, c.y) + o.z;
                    };
                    const auto enters = [&](POINT from, POINT to) {
                        if (to.x >= size.w || to.y >= size.h || !hex::InUsableArea(to) || to == home) return false;
                        const int height = heightOf(to);
                        if (height == 0 || height > kWallHeight) return false;
                        if (kind != kMoveCombat) return hex::Distance(home, to) <= 3;
                        if (hexMap.CellMoveCost(moveClass, kind, m.IndexOf(to.x, to.y),
                                                MachineTable[machine].attribute) == 0)
                            return false;
                        return flying || std::abs(height - heightOf(from)) < 2;
                    };
                    std::vector<int> steps(static_cast<std::size_t>(size.w * size.h), 0);
                    std::queue<POINT> open;
                    open.push(home);
                    while (!open.empty()) {
                        const POINT c = open.front();
                        open.pop();
                        for (int d = 0; d < 6; ++d) {
                            const POINT n = hex::Neighbour(c, d);
                            if (!enters(c, n)) continue;
                            int& s = steps[static_cast<std::size_t>(n.y * size.w + n.x)];
                            if (s != 0) continue;
                            s = (c == home ? 0 : steps[static_cast<std::size_t>(c.y * size.w + c.x)]) + 1;
                            open.push(n);
                        }
                    }
                    const std::unique_ptr<MoveCostMap> map = f.Control().ComputeAllMoveCosts(u, kind);
                    EXPECT_EQ(f.Control().moveQueue.Queued(), 0u);
                    int reached = 0, wrong = 0;
                    for (int y = 0; y < size.h; ++y) {
                        for (int x = 0; x < size.w; ++x) {
                            const int s = steps[static_cast<std::size_t>(y * size.w + x)];
                            const MoveCostEntry want{static_cast<std::uint16_t>(s),
                                                     s != 0 ? m.UnitAt(x, y) : std::uint16_t{0},
                                                     s != 0 ? kMoveDestination : kMovePassOnly};
                            reached += s != 0;
                            if (!(*map->Entry(x, y) == want) && wrong++ < 5) {
                                ADD_FAILURE() << "at " << x << "," << y << ": cost " << map->Entry(x, y)->cost
                                              << " occupant " << map->Entry(x, y)->occupant << " state "
                                              << int{map->Entry(x, y)->state} << ", want cost " << s;
                            }
                        }
                    }
                    EXPECT_EQ(wrong, 0);
                    EXPECT_GT(reached, kind == kMoveCombat ? size.w * size.h / 5 : 30)
                        << "the scene lets the fill go far";
                }
            }
        }
    }
}

}  // namespace
