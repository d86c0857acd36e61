// The terrain attribute table, TerrainValue and CellMoveCost.
#include "battle/rules/HexMap.h"
#include "battle/rules/TerrainTable.h"
#include "tests/support/battle/BattleMapFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using testsupport::FlatMap;
using testsupport::PutObstacle;

// Walks each row of the default table: the row must carry its own number in its last entry, a zero
// obstruction entry, and costs only if it is one of the twenty filled kinds. A new terrain kind
// must therefore be added to the set as well as to the table.
TEST(TerrainTableTest, FilledRowsAndEmptyRows) {
    const auto& table = DefaultTerrainTable();
    const std::set<int> filled = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 40};
    for (int row = 0; row < kTerrainRows; ++row) {
        EXPECT_EQ(table[row][kTerrainRowNumber], row) << "row " << row;
        EXPECT_EQ(table[row][kTerrainObstruction], 0) << "row " << row;
        int costs = 0;
        // The costs run from index 3 up to the row number. Starting lower would count entries that
        // are not costs: row 40 begins 2, 0, 5, and its 2 is the category.
        for (int i = 3; i < kTerrainRowNumber; ++i) costs += table[row][i];
        EXPECT_EQ(costs != 0, filled.count(row) == 1) << "row " << row;
    }
    // Rows spelled out byte by byte at their two ends and one middle.
    const TerrainRow row10 = {1, 0, 0, 6, 7, 8, 5, 6, 8, 7, 8, 10, 6, 7, 8,  8,  9,  10, 6,
                              8, 9, 3, 3, 3, 8, 8, 8, 3, 4, 6, 4,  5, 6, 30, 30, 30, 10};
    EXPECT_EQ(table[10], row10);
    // CellMoveCost charges this row for a damaged flat deck, so changing it also moves the deck
    // cases below: class 0 pays the 5 at index 3, class 9 the 5 at index 12.
    const TerrainRow row40 = {2, 0, 5, 5, 6, 7, 4, 5, 6, 4, 5, 6, 5, 6, 7, 5, 6, 7, 5,
                              6, 7, 3, 3, 3, 3, 3, 3, 0, 0, 0, 4, 5, 6, 3, 3, 6, 40};
    EXPECT_EQ(table[40], row40);
}

// Each class owns three neighbouring costs, one for each move kind 0-2, and the offset is where
// they start. The eleven triples fill indices 3 to 35 without overlap, but not in class order:
// classes 8, 9 and 10 sit at 6, 12 and 18, between those of classes 0 to 3.
TEST(TerrainTableTest, TripleOfEachClass) {
    const int expected[kMovementClasses] = {3, 9, 15, 21, 24, 27, 30, 33, 6, 12, 18};
    for (int c = 0; c < kMovementClasses; ++c) EXPECT_EQ(TerrainTripleOffset(c), expected[c]) << "class " << c;
    // A class just outside 0-10 gives -1, which must be checked before it is used as an index into
    // a row.
    EXPECT_EQ(TerrainTripleOffset(-1), -1);
    EXPECT_EQ(TerrainTripleOffset(11), -1);
}

// TerrainValue picks the row by terrain kind and the entry by triple offset plus move kind: class
// 9 with move kind 1 reads index 12 + 1 = 13, which is 7 in row 8. Move kind 3 uses the triple's
// first entry only as open or closed. Arguments out of range give 0, the same answer as closed
// terrain.
TEST(TerrainValueTest, ClassTriplesMoveKindsAndFlight) {
    TacticalMap map = FlatMap(10, 10);
    const CHexMap hexMap(&map);
    struct Case {
        int movementClass, moveKind, kind, value;
    };
    const Case cases[] = {
        {0, 0, 13, 9},  {0, 1, 13, 10}, {0, 2, 13, 12},  // class 0, bytes 3-5
        {8, 0, 13, 0},                                   // class 8 sits next, bytes 6-8
        {1, 2, 13, 14}, {2, 0, 13, 12}, {9, 1, 8, 7},   {10, 2, 8, 10}, {3, 0, 13, 3},
        {4, 1, 13, 8},  {5, 2, 7, 4},   {6, 0, 5, 3},   {7, 0, 10, 30},  // bytes 33-35
        {0, 3, 13, 2},                                                   // flight: 2 when the first byte is open
        {8, 3, 13, 0},                                                   // and 0 when it is closed
        {11, 0, 1, 0},  {-1, 0, 1, 0},                                   // no such class
        {0, 4, 1, 0},   {0, -1, 1, 0},                                   // no such move kind
        {0, 0, 20, 0},  {0, 0, 64, 0},                                   // an empty row; a row past the table
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hexMap.TerrainValue(c.movementClass, c.moveKind, c.kind), c.value)
            << "class " << c.movementClass << " move kind " << c.moveKind << " kind " << c.kind;
    }
}

// Terrain kinds of the cases: 1 open ground (category 2), 6 road (category 4), 11 deep water
// (category 1; class 0 cannot enter, class 3 pays 3, class 4 pays 8), 20 an empty row.
TEST(CellMoveCostTest, ObstaclesDecksFavouredTerrainAndFrost) {
    struct Case {
        const char* what;
        int kind;
        ObstacleCell obstacle;
        // A favoured value of -1 names no category, so the full cost applies.
        int movementClass, moveKind, favoured;
        int effect;
        // 0 means the cell cannot be entered; it is not a free move.
        int cost;
    };
    const ObstacleCell none{};
    // The obstacle values are z, hit points and type. Z above 0 is raised, 0 hit points is
    // destroyed, and 255 marks a deck as intact. The effect overrides the rest except for class 3:
    // 0x125 is 293 = 256 + 37, so its low byte is 37 and the cost 4.
    const Case cases[] = {
        {"open ground", 1, none, 0, 0, -1, 0, 4},
        {"open ground, move kind 2", 1, none, 0, 2, -1, 0, 7},
        {"deep water is closed", 11, none, 0, 0, -1, 0, 0},
        {"a solid obstacle closes", 1, {3, 50, kObstacleSolid, 0}, 0, 0, -1, 0, 0},
        {"so does any other type", 1, {3, 50, 2, 0}, 0, 0, -1, 0, 0},
        {"a destroyed obstacle does not", 1, {3, 0, kObstacleSolid, 0}, 0, 0, -1, 0, 4},
        {"a low obstacle stops walkers", 1, {3, 50, kObstacleLow, 0}, 0, 0, -1, 0, 0},
        {"a low obstacle lets class 3 pass", 1, {3, 50, kObstacleLow, 0}, 3, 0, -1, 0, 3},
        {"and class 4", 1, {3, 50, kObstacleLow, 0}, 4, 0, -1, 0, 8},
        {"and flight", 1, {3, 50, kObstacleLow, 0}, 0, 3, -1, 0, 2},
        {"a deck keeps the terrain's cost", 1, {2, 255, kObstacleDeck, 0}, 0, 0, -1, 0, 4},
        {"a raised intact deck spans deep water", 11, {2, 255, kObstacleDeck, 0}, 0, 0, -1, 0, 4},
        {"with the costs of row 1", 11, {2, 255, kObstacleDeck, 0}, 2, 1, -1, 0, 6},
        {"a raised damageable deck does not", 11, {2, 100, kObstacleDeck, 0}, 0, 0, -1, 0, 0},
        {"a flat intact deck does not", 11, {0, 255, kObstacleDeck, 0}, 0, 0, -1, 0, 0},
        {"a raised low obstacle lifts flyers over a closed row", 20, {2, 50, kObstacleLow, 0}, 3, 0, -1, 0, 3},
        {"but not walkers", 20, {2, 50, kObstacleLow, 0}, 0, 0, -1, 0, 0},
        {"nor a flat one", 20, {0, 50, kObstacleLow, 0}, 3, 0, -1, 0, 0},
        {"a damaged deck takes row 40", 11, {0, 100, kObstacleDeck, 0}, 0, 0, -1, 0, 5},
        {"also over open ground", 1, {0, 100, kObstacleDeck, 0}, 9, 0, -1, 0, 5},
        {"favoured category: one cheaper", 1, none, 0, 0, 2, 0, 3},
        {"another category: full cost", 1, none, 0, 0, 1, 0, 4},
        {"category 4 is never favoured", 6, none, 0, 0, 4, 0, 4},
        {"a closed cell stays closed when favoured", 11, none, 0, 0, 1, 0, 0},
        {"a damaged deck counts row 40's category", 11, {0, 100, kObstacleDeck, 0}, 0, 0, 2, 0, 4},
        {"not the water's", 11, {0, 100, kObstacleDeck, 0}, 0, 0, 1, 0, 5},
        {"Frozen Over opens deep water", 11, none, 0, 0, -1, 37, 4},
        {"for floating machines too", 11, none, 4, 0, -1, 37, 4},
        {"but class 3 ignores it", 11, none, 3, 0, -1, 37, 3},
        {"even under a solid obstacle", 1, {3, 50, kObstacleSolid, 0}, 0, 0, -1, 37, 4},
        {"the effect is read as its low byte", 1, none, 0, 0, -1, 0x125, 4},
        {"the favoured discount is replaced", 1, none, 0, 0, 2, 37, 4},
        {"another effect does nothing", 11, none, 0, 0, -1, 36, 0},
    };
    for (const Case& c : cases) {
        // A fresh map for each case keeps an obstacle or effect from carrying over into the next.
        TacticalMap map = FlatMap(10, 10, 10, static_cast<std::uint8_t>(c.kind));
        const ObstacleCell& o = c.obstacle;
        // Only an all-zero obstacle is skipped. Testing hit points alone would drop the destroyed
        // obstacle, and testing z alone the flat decks.
        if (o.z || o.hp || o.type) PutObstacle(map, 4, 4, o.z, o.hp, o.type);
        map.StateAt(4, 4)->effectType = static_cast<std::int16_t>(c.effect);
        const CHexMap hexMap(&map);
        EXPECT_EQ(hexMap.CellMoveCost(c.movementClass, c.moveKind, map.IndexOf(4, 4), c.favoured), c.cost) << c.what;
    }
}

// The favoured discount takes one off, but stops at 1: a cost of 1 lowered to 0 would read as a
// closed cell.
TEST(CellMoveCostTest, FavouredCostOfOneStaysOne) {
    TacticalMap map = FlatMap(10, 10, 10, 5);
    map.terrainTable[5][TerrainTripleOffset(0)] = 1;  // the map's own copy of the table
    const CHexMap hexMap(&map);
    EXPECT_EQ(hexMap.CellMoveCost(0, 0, map.IndexOf(4, 4), 1), 1);
    EXPECT_EQ(DefaultTerrainTable()[5][TerrainTripleOffset(0)], 4) << "the defaults are untouched";
}

TEST(CellMoveCostTest, CellsOutsideTheMapAreClosed) {
    TacticalMap map = FlatMap(10, 10);
    const CHexMap hexMap(&map);
    // The 10 x 10 map has cells 0 to 99, so -1 and 100 are the nearest misses on either side.
    // Index 99 below is the last real cell and still has a cost.
    for (int index : {-1, 100, 2499, 2500}) EXPECT_EQ(hexMap.CellMoveCost(0, 0, index, -1), 0) << index;
    EXPECT_EQ(hexMap.CellMoveCost(0, 0, 99, -1), 4);
}

}  // namespace
