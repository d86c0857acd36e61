// CellsWithin and CellsAtDistance: the order of the rings, the play-area and height filters and
// the height line from the centre.
#include "battle/rules/HexMap.h"
#include "tests/support/battle/BattleMapFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using plat::POINT;
using testsupport::FlatMap;
using testsupport::PutObstacle;

std::vector<POINT> Cells(const CCellList& list) {
    std::vector<POINT> out;
    for (const CellRecord* r : list.Records()) out.push_back(r->Point());
    return out;
}

std::set<std::pair<int, int>> CellSet(const CCellList& list) {
    std::set<std::pair<int, int>> out;
    for (const CellRecord* r : list.Records()) out.insert({r->x, r->y});
    return out;
}

// The cells the filters admit, found by looking at every cell of the map instead of walking
// rings: inside the play area, height 1-59, within n, height line open from the centre.
std::set<std::pair<int, int>> AdmittedByScan(const TacticalMap& map, POINT centre, int n) {
    const CHexMap hexMap(const_cast<TacticalMap*>(&map));
    std::set<std::pair<int, int>> out{{centre.x, centre.y}};
    for (int y = 1; y <= map.height - 2; ++y) {
        for (int x = 1; x <= map.width - 2; ++x) {
            const int h = map.TotalHeight(x, y);
            if (h == 0 || h >= 60 || hex::Distance(centre, {x, y}) > n) continue;
            if (hexMap.HeightLineClearEither(centre, {x, y}, 0)) out.insert({x, y});
        }
    }
    return out;
}

TEST(CellsWithinTest, CentreFirstThenRingsInWalkingOrder) {
    TacticalMap map = FlatMap(20, 20);
    const CHexMap hexMap(&map);
    const auto list = hexMap.CellsWithin(10, 10, 2);
    EXPECT_EQ(list->Kind(), CCellList::kPoints);
    // One ring a line.
    // clang-format off
    const std::vector<POINT> expected = {
        {10, 10},
        // ring 1: the neighbours in directions 1, 2, 3, 4, 5, 0
        {10, 9}, {11, 10}, {10, 11}, {9, 11}, {9, 10}, {9, 9},
        // ring 2: from (9, 8), two steps in each of the directions 2, 3, 4, 5, 0, 1
        {10, 8}, {11, 8}, {11, 9}, {12, 10}, {11, 11}, {11, 12},
        {10, 12}, {9, 12}, {8, 11}, {8, 10}, {8, 9}, {9, 8},
    };
    // clang-format on
    EXPECT_EQ(Cells(*list), expected);
}

// On an open map, ring r holds 6r cells, each at distance r, each a neighbour of the one before
// it, the last one r steps from the centre in direction 0; from even and odd rows alike.
TEST(CellsWithinTest, RingsAreClosedWalksAtTheirDistance) {
    TacticalMap map = FlatMap(50, 50);
    const CHexMap hexMap(&map);
    for (const POINT centre : {POINT{24, 24}, POINT{24, 25}}) {
        constexpr int kRadius = 6;
        const auto list = hexMap.CellsWithin(centre.x, centre.y, kRadius);
        const std::vector<POINT> cells = Cells(*list);
        ASSERT_EQ(cells.size(), 1u + 3u * kRadius * (kRadius + 1));
        EXPECT_EQ(cells[0], centre);
        std::size_t at = 1;
        POINT corner = centre;
        for (int r = 1; r <= kRadius; ++r) {
            corner = hex::Neighbour(corner, 0);
            for (int k = 0; k < 6 * r; ++k, ++at) {
                EXPECT_EQ(hex::Distance(centre, cells[at]), r) << "ring " << r << " cell " << k;
                const POINT before = k == 0 ? corner : cells[at - 1];
                EXPECT_EQ(hex::Distance(before, cells[at]), 1) << "ring " << r << " cell " << k;
            }
            EXPECT_EQ(cells[at - 1], corner) << "ring " << r;
        }
    }
}

// Near the edges the walk leaves the map (rows and columns below 0); only the play area
// 1..width-2 x 1..height-2 is kept, and row parity must hold above the map for the rings to
// come back onto it.
TEST(CellsWithinTest, EdgesKeepOnlyThePlayArea) {
    TacticalMap map = FlatMap(20, 16);
    const CHexMap hexMap(&map);
    struct Case {
        POINT centre;
        int radius;
    };
    const Case cases[] = {{{5, 1}, 4}, {{1, 1}, 3}, {{18, 14}, 5}, {{0, 0}, 3}, {{10, 8}, 12}, {{3, 2}, 7}};
    for (const Case& c : cases) {
        const auto list = hexMap.CellsWithin(c.centre.x, c.centre.y, c.radius);
        EXPECT_EQ(CellSet(*list), AdmittedByScan(map, c.centre, c.radius))
            << "centre " << c.centre.x << "," << c.centre.y << " radius " << c.radius;
        EXPECT_EQ(list->GetSize(), static_cast<int>(CellSet(*list).size())) << "no cell twice";
    }
    // From (5, 1) with radius 4: 35 cells of the play area lie within reach, the centre one of
    // them.
    EXPECT_EQ(hexMap.CellsWithin(5, 1, 4)->GetSize(), 35);
    // The centre is kept even outside the play area.
    EXPECT_EQ(Cells(*hexMap.CellsWithin(0, 0, 0)), (std::vector<POINT>{{0, 0}}));
}

// On ground of height 4 (a lower cell beyond higher ground would be out of the centre's line).
TEST(CellsWithinTest, HeightFilter) {
    struct Case {
        const char* what;
        std::uint8_t ground;
        std::uint8_t z;
        std::uint8_t hp;
        bool kept;
    };
    const Case cases[] = {
        {"level ground is kept", 4, 0, 0, true},
        {"ground 0 is no cell", 0, 0, 0, false},
        {"59 is kept", 59, 0, 0, true},
        {"60 is a wall", 60, 0, 0, false},
        {"an obstacle adds its z", 50, 10, 40, false},
        {"a destroyed obstacle adds nothing", 50, 10, 0, true},
        {"the sum is a byte: 10 + 250 is 4", 10, 250, 40, true},
        {"the sum is a byte: 6 + 250 is 0", 6, 250, 40, false},
    };
    for (const Case& c : cases) {
        TacticalMap map = FlatMap(20, 20, 4);
        map.SetGround(12, 10, c.ground, 1);
        if (c.z || c.hp) PutObstacle(map, 12, 10, c.z, c.hp, kObstacleLow);
        const CHexMap hexMap(&map);
        const auto list = hexMap.CellsWithin(10, 10, 3);
        EXPECT_EQ(list->Find(12, 10) != nullptr, c.kept) << c.what;
    }
}

// A tall cell or a closed terrain kind on the way hides the cells behind it from the centre,
// but not the cells beside it; a cell reached by one of the two line variants is kept.
TEST(CellsWithinTest, HeightLineFromTheCentre) {
    TacticalMap map = FlatMap(30, 30);
    map.SetGround(12, 10, 59, 1);   // a tower two cells right of the centre
    map.SetGround(10, 12, 10, 63);  // a closed cell two rows below
    const CHexMap hexMap(&map);
    const auto list = hexMap.CellsWithin(10, 10, 5);
    EXPECT_NE(list->Find(12, 10), nullptr) << "the tower itself is seen";
    EXPECT_EQ(list->Find(14, 10), nullptr) << "behind the tower";
    EXPECT_EQ(list->Find(15, 10), nullptr) << "behind the tower";
    EXPECT_NE(list->Find(13, 9), nullptr) << "beside the tower";
    EXPECT_EQ(list->Find(10, 12), nullptr) << "a closed kind blocks its own line";
    EXPECT_EQ(list->Find(10, 14), nullptr) << "and what lies straight behind it";
    EXPECT_EQ(CellSet(*list), AdmittedByScan(map, {10, 10}, 5));
}

// The rule as stated, walked plainly: rings from the centre, the filters, and a height line test
// to each candidate.
std::vector<POINT> ReferenceCellsWithin(const TacticalMap& map, POINT centre, int n) {
    const CHexMap hexMap(const_cast<TacticalMap*>(&map));
    std::vector<POINT> out{centre};
    POINT start = centre;
    for (int r = 1; r <= n; ++r) {
        start = hex::Neighbour(start, 0);
        POINT cell = start;
        for (int side : {2, 3, 4, 5, 0, 1}) {
            for (int step = 0; step < r; ++step) {
                cell = hex::Neighbour(cell, side);
                if (cell.x < 1 || cell.x > map.width - 2 || cell.y < 1 || cell.y > map.height - 2) continue;
                const int h = map.TotalHeight(cell.x, cell.y);
                if (h == 0 || h >= 60) continue;
                if (hexMap.IsHeightLineClear(centre, cell, 0, 0) || hexMap.IsHeightLineClear(centre, cell, 0, 1)) {
                    out.push_back(cell);
                }
            }
        }
    }
    return out;
}

// On rough maps full of hills, holes, walls, closed cells and obstacles of every kind, from
// centres all over the map (edges, low and high ground) and every radius up to 20, the cells and
// their order are those of the plain rule.
TEST(CellsWithinTest, MatchesThePlainRuleOnRoughMaps) {
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int trial = 0; trial < 6; ++trial) {
        const int w = trial < 3 ? 50 : 20 + trial * 5;
        const int h = trial < 3 ? 50 : 45 - trial * 3;
        TacticalMap map = FlatMap(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t roll = next(100);
                const std::uint8_t kind = roll < 3 ? 63 : roll < 5 ? 0 : static_cast<std::uint8_t>(1 + next(19));
                std::uint8_t height = static_cast<std::uint8_t>(5 + next(trial == 0 ? 3 : 25));
                if (roll >= 95) height = static_cast<std::uint8_t>(next(2) ? 0 : 55 + next(10));
                map.SetGround(x, y, height, kind);
                if (next(100) < 8) {
                    PutObstacle(map, x, y, static_cast<std::uint8_t>(next(8)),
                                static_cast<std::uint8_t>(next(3) == 0 ? 255 : next(255)),
                                static_cast<std::uint8_t>(next(4)));
                }
            }
        }
        const CHexMap hexMap(&map);
        for (int k = 0; k < 40; ++k) {
            const POINT centre{static_cast<int>(next(static_cast<std::uint32_t>(w + 4))) - 2,
                               static_cast<int>(next(static_cast<std::uint32_t>(h + 4))) - 2};
            const int radius = static_cast<int>(next(21));
            EXPECT_EQ(Cells(*hexMap.CellsWithin(centre.x, centre.y, radius)), ReferenceCellsWithin(map, centre, radius))
                << "trial " << trial << " centre " << centre.x << "," << centre.y << " radius " << radius;
        }
    }
}

TEST(CellsWithinTest, CellsAtDistanceKeepsOneRingAsValueRecords) {
    TacticalMap map = FlatMap(20, 20);
    map.SetGround(12, 10, 0, 1);  // no cell
    const CHexMap hexMap(&map);
    const auto ring = hexMap.CellsAtDistance(10, 10, 2);
    EXPECT_EQ(ring->Kind(), CCellList::kValues);
    const std::vector<POINT> expected = {{10, 8}, {11, 8}, {11, 9}, {11, 11}, {11, 12}, {10, 12},
                                         {9, 12}, {8, 11}, {8, 10}, {8, 9},   {9, 8}};
    EXPECT_EQ(Cells(*ring), expected);
    for (const CellRecord* r : ring->Records()) {
        EXPECT_EQ(r->value, 0);
        EXPECT_EQ(r->flag, 0);
    }
    EXPECT_EQ(Cells(*hexMap.CellsAtDistance(10, 10, 0)), (std::vector<POINT>{{10, 10}}));
}

}  // namespace
