// TacticalMap: the cell records' stored layout and the bounds-checked cell access.
#include "battle/rules/TacticalMap.h"
#include "battle/rules/TerrainTable.h"
#include "tests/support/battle/BattleMapFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each 16-bit field is filled with the same byte twice, so a check at its offset reads the same
// value in either byte order and tests position alone. Bytes 0-9 hold the player side's sight
// entry and bytes 10-19 the enemy side's.
TEST(TacticalMapTest, CellStateFieldsLieAtTheirOffsets) {
    CellState s;
    s.sight[kSidePlayer].seen = 0x0101;
    s.sight[kSidePlayer].watchStrength = 0x0202;
    s.sight[kSideEnemy].fullView = 0x0303;
    s.effectType = 0x0404;
    s.effectTurns = 0x0505;
    s.effectCost = 0x06;
    s.effectPower = 0x07;
    s.effectStrength = 0x0808;
    s.effectOwner = 0x0909;
    s.reserved30 = 0x0A0A;
    s.coverBonus = 0x0B0B;
    s.mark = 0x0C0C;
    const std::vector<std::uint8_t> bytes = rec::Encode(s);
    ASSERT_EQ(bytes.size(), 36u);
    struct Case {
        std::size_t offset;
        std::uint8_t value;
    };
    // Offset 10 is the enemy entry's seen field, left unset: its 0 shows that the player's values
    // do not spill past byte 9. Offsets 34 and 35 are both halves of mark, which ends the 36-byte
    // record.
    const Case cases[] = {{0, 1},  {8, 2},  {12, 3},  {20, 4},  {22, 5},  {24, 6},  {25, 7},
                          {26, 8}, {28, 9}, {30, 10}, {32, 11}, {34, 12}, {35, 12}, {10, 0}};
    for (const Case& c : cases) EXPECT_EQ(bytes[c.offset], c.value) << "offset " << c.offset;
    CellState back;
    ASSERT_TRUE(rec::Decode(bytes, back));
    EXPECT_EQ(back, s);
}

TEST(TacticalMapTest, ObstacleAndIndexRecords) {
    const ObstacleCell o{1, 2, 3, 4};
    EXPECT_EQ(rec::Encode(o), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    CellIndexEntry e;
    // 0x1234 is stored low byte first, as 0x34, 0x12, behind two bytes that stay zero in a fresh
    // entry.
    e.unit = 0x1234;
    EXPECT_EQ(rec::Encode(e), (std::vector<std::uint8_t>{0, 0, 0x34, 0x12}));
}

TEST(TacticalMapTest, AllocateGivesFreshFullSizeArrays) {
    TacticalMap map;
    EXPECT_FALSE(map.IsLoaded());
    map.Allocate(7, 5);
    EXPECT_TRUE(map.IsLoaded());
    EXPECT_EQ(map.width, 7);
    EXPECT_EQ(map.height, 5);
    // The arrays have kMapCells elements even though a 7 x 5 map uses only 35, so an array's size
    // says nothing about where the map ends.
    for (std::size_t size : {map.cellIndex.size(), map.heights.size(), map.terrainKinds.size(), map.cellStates.size(),
                             map.obstacles.size()}) {
        EXPECT_EQ(size, static_cast<std::size_t>(kMapCells));
    }
    ASSERT_EQ(map.terrainTable.size(), static_cast<std::size_t>(kTerrainRows));
    EXPECT_EQ(map.terrainTable[13], DefaultTerrainTable()[13]);
    // A refused width leaves the map unloaded, so even (0,0) is no cell.
    for (int bad : {0, 51, -1}) {
        TacticalMap m;
        m.Allocate(bad, 5);
        EXPECT_FALSE(m.IsLoaded()) << bad;
        EXPECT_FALSE(m.Contains(0, 0)) << bad;
    }
}

// Cells outside width x height read as no cell and cannot be written, whatever the arrays
// could hold behind them; so do all cells after ReleaseArrays.
TEST(TacticalMapTest, CellsOutsideTheMapAreNoCells) {
    TacticalMap map = testsupport::FlatMap(20, 10, 12, 5);
    testsupport::PutObstacle(map, 3, 3, 4, 9, kObstacleSolid);
    // Cell (3,3) sits at index 3 * 20 + 3 = 63, and its total height is ground 12 plus obstacle 4
    // = 16.
    map.SetUnitAt(3, 3, 81);
    EXPECT_EQ(map.GroundHeight(3, 3), 12);
    EXPECT_EQ(map.TotalHeight(3, 3), 16);
    EXPECT_EQ(map.UnitAt(3, 3), 81);
    EXPECT_EQ(map.IndexOf(3, 3), 63);
    struct Cell {
        int x, y;
    };
    // Negative coordinates, the first column and row past the edge, and cells whose index would
    // still fall inside the map: (20,0) would give 20, which is cell (0,1).
    const Cell outside[] = {{-1, 0}, {0, -1}, {20, 0}, {0, 10}, {25, 3}, {3, 49}, {49, 49}, {-5, -5}};
    for (const Cell c : outside) {
        EXPECT_FALSE(map.Contains(c.x, c.y));
        EXPECT_EQ(map.IndexOf(c.x, c.y), -1);
        EXPECT_EQ(map.GroundHeight(c.x, c.y), 0);
        EXPECT_EQ(map.TerrainKind(c.x, c.y), 0);
        EXPECT_EQ(map.TotalHeight(c.x, c.y), 0);
        EXPECT_EQ(map.UnitAt(c.x, c.y), 0);
        // The value getters answer 0 off the map, but the record getters answer null, so a caller
        // must test the pointer before using it.
        EXPECT_EQ(map.StateAt(c.x, c.y), nullptr);
        EXPECT_EQ(map.ObstacleCellAt(c.x, c.y), nullptr);
        EXPECT_FALSE(map.SetUnitAt(c.x, c.y, 5));
        EXPECT_FALSE(map.SetGround(c.x, c.y, 1, 1));
    }
    // Nothing was written elsewhere: y * width + x of (25, 3) is cell (5, 4) of this map.
    EXPECT_EQ(map.UnitAt(5, 4), 0);
    EXPECT_EQ(map.GroundHeight(5, 4), 12);
    // Access by plain index ends at width * height = 200, so 199 is the last cell.
    EXPECT_EQ(map.TerrainKindAt(200), 0);
    EXPECT_EQ(map.StateAtIndex(200), nullptr);
    EXPECT_NE(map.StateAtIndex(199), nullptr);

    map.ReleaseArrays();
    EXPECT_FALSE(map.IsLoaded());
    EXPECT_TRUE(map.heights.empty());
    EXPECT_TRUE(map.obstacleList.empty());
    EXPECT_EQ(map.UnitAt(3, 3), 0);
    EXPECT_EQ(map.StateAt(3, 3), nullptr);
    EXPECT_EQ(map.TerrainRowOf(1), TerrainRow{}) << "no table: every kind closed";
}

TEST(TacticalMapTest, ObstacleCountsOnlyWhileStanding) {
    TacticalMap map = testsupport::FlatMap(10, 10, 20);
    testsupport::PutObstacle(map, 2, 2, 7, 0, kObstacleSolid);
    EXPECT_EQ(map.TotalHeight(2, 2), 20);
    // The pointer leads to the map's own record: raising hp from 0 to 1 lifts the total from 20 to
    // 20 + 7 = 27.
    map.ObstacleCellAt(2, 2)->hp = 1;
    EXPECT_EQ(map.TotalHeight(2, 2), 27);
    struct Case {
        ObstacleCell o;
        bool damagedDeck;
    };
    // A damaged deck needs z 0, the deck type and hp from 1 to 254; 255 counts as undamaged and 0
    // as no longer standing.
    const Case cases[] = {{{0, 100, kObstacleDeck, 0}, true},  {{0, 255, kObstacleDeck, 0}, false},
                          {{1, 100, kObstacleDeck, 0}, false}, {{0, 100, kObstacleLow, 0}, false},
                          {{0, 0, kObstacleDeck, 0}, false},   {{0, 1, kObstacleDeck, 0}, true}};
    for (const Case& c : cases) EXPECT_EQ(c.o.DamagedDeck(), c.damagedDeck) << int{c.o.z} << " " << int{c.o.hp};
}

}  // namespace
