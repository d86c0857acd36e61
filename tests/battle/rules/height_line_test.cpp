// The line walk shared by the line tests, and the height line test on top of it.
#include "battle/rules/HexGeometry.h"
#include "battle/rules/HexMap.h"
#include "tests/support/battle/BattleMapFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plat::POINT;
using testsupport::FlatMap;
using testsupport::PutObstacle;

struct Examined {
    POINT cell;
    int distance;
    bool operator==(const Examined&) const = default;
};

// The cells a line examines: through the table of short lines, or by the rule step by step.
std::vector<Examined> Walk(POINT from, POINT to, int variant, bool direct = false) {
    std::vector<Examined> out;
    const auto record = [&](POINT c, int e) {
        out.push_back({c, e});
        return true;
    };
    if (direct) {
        hex::WalkLineDirect(from, to, variant, record);
    } else {
        hex::WalkLine(from, to, variant, record);
    }
    return out;
}

std::string Describe(const std::vector<Examined>& cells) {
    std::string s;
    for (const Examined& e : cells) {
        s += "(" + std::to_string(e.cell.x) + "," + std::to_string(e.cell.y) + ")@" + std::to_string(e.distance) + " ";
    }
    return s;
}

// The examined cells, worked by hand from the doubled columns: the start is never examined,
// repeats are dropped, cells past the target's distance and outside 1..48 are left out.
TEST(LineWalkTest, ExaminedCellsInOrder) {
    struct Case {
        const char* what;
        POINT from, to;
        int variant;
        std::vector<Examined> cells;
    };
    const Case cases[] = {
        {"along a row", {10, 10}, {13, 10}, 1, {{{11, 10}, 1}, {{12, 10}, 2}, {{13, 10}, 3}}},
        {"along a row, left variant", {10, 10}, {13, 10}, 0, {{{11, 10}, 1}, {{12, 10}, 2}, {{13, 10}, 3}}},
        {"straight down, centres", {10, 10}, {10, 14}, 1, {{{10, 11}, 1}, {{10, 12}, 2}, {{10, 13}, 3}, {{10, 14}, 4}}},
        {"straight down, half a cell left",
         {10, 10},
         {10, 14},
         0,
         {{{9, 11}, 1}, {{10, 12}, 2}, {{9, 13}, 3}, {{10, 14}, 4}}},
        {"up and right, centres", {10, 10}, {13, 9}, 1, {{{11, 10}, 1}, {{12, 10}, 2}, {{12, 9}, 3}, {{13, 9}, 4}}},
        {"up and right, half a cell left",
         {10, 10},
         {13, 9},
         0,
         {{{11, 10}, 1}, {{11, 9}, 2}, {{12, 9}, 3}, {{13, 9}, 4}}},
        {"the same cell", {10, 10}, {10, 10}, 1, {}},
        {"row 0 is outside the usable area", {3, 1}, {6, 0}, 1, {{{4, 1}, 1}}},
    };
    for (const Case& c : cases) {
        const std::vector<Examined> got = Walk(c.from, c.to, c.variant);
        EXPECT_EQ(got, c.cells) << c.what << ": " << Describe(got);
    }
}

TEST(LineWalkTest, StopsAtTheFirstRefusal) {
    int visits = 0;
    const bool open = hex::WalkLine({10, 10}, {15, 10}, 1, [&](POINT c, int) {
        ++visits;
        return c.x != 12;
    });
    EXPECT_FALSE(open);
    EXPECT_EQ(visits, 2);
}

// Every cell a line examines lies within the target's distance, and the target itself is
// examined last whenever it lies in the usable area: over many lines of a full map.
TEST(LineWalkTest, EndsOnTheTargetWithinItsDistance) {
    for (int variant = 0; variant < 2; ++variant) {
        for (const POINT from : {POINT{20, 20}, POINT{21, 21}, POINT{1, 1}, POINT{48, 47}}) {
            for (int y = 1; y <= 48; y += 3) {
                for (int x = 1; x <= 48; x += 2) {
                    const POINT to{x, y};
                    if (to == from) continue;
                    const std::vector<Examined> got = Walk(from, to, variant);
                    ASSERT_FALSE(got.empty());
                    EXPECT_EQ(got.back().cell, to) << Describe(got);
                    for (std::size_t i = 0; i < got.size(); ++i) {
                        EXPECT_LE(got[i].distance, hex::Distance(from, to));
                        EXPECT_EQ(got[i].distance, hex::Distance(from, got[i].cell));
                        if (i > 0) {
                            EXPECT_FALSE(got[i].cell == got[i - 1].cell) << "repeat " << Describe(got);
                        }
                    }
                }
            }
        }
    }
}

// The table of short lines gives exactly the cells of the rule walked step by step, for every
// line within its reach, from starts of both row parities in the middle, at the edges and in the
// corners of the usable area (where the table's cells are filtered afterwards).
TEST(LineWalkTest, TableOfShortLinesMatchesTheRule) {
    const POINT starts[] = {{24, 24}, {24, 25}, {1, 1},   {2, 2},  {48, 48},
                            {47, 47}, {1, 30},  {48, 17}, {30, 1}, {9, 48}};
    for (const POINT from : starts) {
        for (int variant = 0; variant < 2; ++variant) {
            for (int dy = -hex::kLinePathReach; dy <= hex::kLinePathReach; ++dy) {
                for (int dx = -hex::kLinePathReach; dx <= hex::kLinePathReach; ++dx) {
                    const POINT to{from.x + dx, from.y + dy};
                    ASSERT_EQ(Walk(from, to, variant), Walk(from, to, variant, true))
                        << "from " << from.x << "," << from.y << " by " << dx << "," << dy << " variant " << variant;
                }
            }
        }
    }
    for (const hex::LinePoint& p : hex::LinePath(1, 0, 7, -5)) {
        EXPECT_EQ(p.offset, p.dy * hex::kLineWindowSide + p.dx);
    }
    EXPECT_TRUE(hex::LinePath(0, 1, 17, 0).empty()) << "beyond the table's reach";
}

// IsHeightLineClear from (10, 10) to (15, 10) on ground 10, one cell between changed.
TEST(HeightLineTest, BlockersOnTheWay) {
    struct Case {
        const char* what;
        std::uint8_t ground;
        std::uint8_t kind;
        ObstacleCell obstacle;
        int eye;
        int clear;
    };
    const Case cases[] = {
        {"level ground", 10, 1, {}, 0, 1},
        {"a step of 1 above the eye line", 11, 1, {}, 0, 0},
        {"the same step under a raised eye", 11, 1, {}, 6, 1},
        {"a dip", 3, 1, {}, 0, 1},
        {"height 0 is no cell", 0, 1, {}, 0, 0},
        {"kind 0", 10, 0, {}, 0, 0},
        {"kind 63", 10, 63, {}, 0, 0},
        {"a low standing obstacle counts by height", 10, 1, {2, 40, kObstacleLow, 0}, 0, 0},
        {"a destroyed obstacle does not", 10, 1, {20, 0, kObstacleSolid, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        TacticalMap map = FlatMap(30, 30);
        map.SetGround(12, 10, c.ground, c.kind);
        if (c.obstacle.z || c.obstacle.hp) PutObstacle(map, 12, 10, c.obstacle.z, c.obstacle.hp, c.obstacle.type);
        const CHexMap hexMap(&map);
        for (int variant = 0; variant < 2; ++variant) {
            EXPECT_EQ(hexMap.IsHeightLineClear({10, 10}, {15, 10}, c.eye, variant), c.clear)
                << c.what << ", variant " << variant;
        }
    }
}

// From a hill of 40 to a hill of 40 over a valley of 10: only the obstacle rules can block.
TEST(HeightLineTest, ObstaclesBelowTheLine) {
    struct Case {
        const char* what;
        ObstacleCell obstacle;
        int clear;
    };
    const Case cases[] = {
        {"an indestructible raised solid obstacle", {5, 255, kObstacleSolid, 0}, 0},
        {"a damageable one", {5, 254, kObstacleSolid, 0}, 1},
        {"an indestructible low obstacle", {5, 255, kObstacleLow, 0}, 1},
        {"an indestructible flat solid obstacle", {0, 255, kObstacleSolid, 0}, 1},
        {"anything 60 or taller", {50, 254, kObstacleLow, 0}, 0},
    };
    for (const Case& c : cases) {
        TacticalMap map = FlatMap(30, 30);
        map.SetGround(10, 10, 40, 1);
        map.SetGround(15, 10, 40, 1);
        PutObstacle(map, 12, 10, c.obstacle.z, c.obstacle.hp, c.obstacle.type);
        const CHexMap hexMap(&map);
        EXPECT_EQ(hexMap.IsHeightLineClear({10, 10}, {15, 10}, 0, 1), c.clear) << c.what;
    }
}

// Straight down from an even row the two variants pass different cells: each blocker closes
// one variant only, so the line counts as open, until both are blocked.
TEST(HeightLineTest, EitherVariantOpensTheLine) {
    struct Case {
        std::vector<POINT> walls;
        int variant0;
        int variant1;
    };
    const Case cases[] = {
        {{}, 1, 1},
        {{{10, 11}}, 1, 0},
        {{{9, 11}}, 0, 1},
        {{{10, 11}, {9, 13}}, 0, 0},
    };
    for (const Case& c : cases) {
        TacticalMap map = FlatMap(30, 30);
        for (const POINT w : c.walls) map.SetGround(w.x, w.y, 60, 1);
        const CHexMap hexMap(&map);
        EXPECT_EQ(hexMap.IsHeightLineClear({10, 10}, {10, 14}, 0, 0), c.variant0);
        EXPECT_EQ(hexMap.IsHeightLineClear({10, 10}, {10, 14}, 0, 1), c.variant1);
        EXPECT_EQ(hexMap.HeightLineClearEither({10, 10}, {10, 14}, 0), c.variant0 || c.variant1);
    }
}

// Cells outside the map read as height 0 and block; cells outside 1..48 are never examined.
TEST(HeightLineTest, CellsOffTheMap) {
    TacticalMap map = FlatMap(10, 10);
    const CHexMap hexMap(&map);
    EXPECT_EQ(hexMap.IsHeightLineClear({5, 5}, {8, 5}, 0, 1), 1);
    EXPECT_EQ(hexMap.IsHeightLineClear({5, 5}, {12, 5}, 0, 1), 0) << "past the map's last column";
}

}  // namespace
