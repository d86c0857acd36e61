// The battle as the scene objects read it: the view of the tactical map's own arrays, where the
// units stand and which spells play on the surface.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/rules/SceneMapView.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitTables.h"
#include "party/tables/MagicTable.h"
#include "render/SceneServices.h"
#include "tests/support/battle/BattleMapFixture.h"

namespace {

class SceneMapViewTest : public ::testing::Test {
protected:
    void SetUp() override { InstallBattleSceneServices(); }
    void TearDown() override {
        TheSceneServices() = SceneServices{};
        TheTacticalMap().ReleaseArrays();
        MagicTable = BuiltInMagicTable();
        ResetUnitTables();
    }
};

TEST_F(SceneMapViewTest, TheViewShowsTheMapsOwnArraysAndItsRecordsByteForByte) {
    TacticalMap& map = TheTacticalMap();
    map = testsupport::FlatMap(12, 7, 5, 1);
    map.SetGround(3, 2, 9, 40);
    testsupport::PutObstacle(map, 4, 2, 6, 200, 1, 0);
    testsupport::PutObstacle(map, 11, 6, 2, 255, 3, 1);
    map.StateAt(3, 2)->sight[kSidePlayer].seen = 2;
    map.StateAt(3, 2)->coverBonus = 0x0107;
    map.StateAt(5, 5)->sight[kSideEnemy].seen = 1;

    BattleMapView v;
    ASSERT_TRUE(GetBattleMapView(v));
    EXPECT_EQ(v.width, 12);
    EXPECT_EQ(v.height, 7);
    EXPECT_EQ(v.heights, map.heights.data());  // no copy: the map's own arrays
    EXPECT_EQ(v.heights[2 * 12 + 3], 9);
    EXPECT_EQ(v.kinds[2 * 12 + 3], 40);
    const std::uint8_t* o = v.Obstacle(4, 2);
    EXPECT_EQ(o[kObstacleZ], 6);
    EXPECT_EQ(o[kObstacleHp], 200);
    EXPECT_EQ(o[kObstacleType], 1);
    EXPECT_EQ(v.Obstacle(11, 6)[kObstacleFix], 1);
    ASSERT_EQ(v.objectCount, 2u);
    EXPECT_EQ(v.objectCells[0], 2u * 12 + 4);
    EXPECT_EQ(v.objectCells[1], 6u * 12 + 11);
    EXPECT_EQ(v.CellStateField(2 * 12 + 3, 0), 2);                                 // the player's sight
    EXPECT_EQ(v.CellStateField(2 * 12 + 3, BattleMapView::kCoverOffset), 0x0107);  // the cover
    EXPECT_EQ(v.CellStateField(5 * 12 + 5, 0), 0);                                 // the enemy's is elsewhere
    EXPECT_EQ(v.CellStateField(5 * 12 + 5, 10), 1);

    // A map load replaces the arrays: the next view follows them.
    map.ReleaseArrays();
    EXPECT_FALSE(GetBattleMapView(v));
    map = testsupport::FlatMap(3, 3);
    ASSERT_TRUE(GetBattleMapView(v));
    EXPECT_EQ(v.heights, map.heights.data());
    EXPECT_EQ(v.objectCount, 0u);
}

TEST_F(SceneMapViewTest, UnitsStandWhereTheirRecordsSayAndTheBattleIsThereOnlyWithItsController) {
    BattleUnitTable[5].cellX = 7;
    BattleUnitTable[5].cellY = 3;
    BattleUnitTable[9].destroyed = 1;
    const SceneServices& s = TheSceneServices();
    UnitPlace p;
    ASSERT_TRUE(s.unitPlace(5, p));
    EXPECT_EQ(p.column, 7);
    EXPECT_EQ(p.row, 3);
    EXPECT_FALSE(p.destroyed);
    ASSERT_TRUE(s.unitPlace(9, p));
    EXPECT_TRUE(p.destroyed);
    EXPECT_FALSE(s.unitPlace(0, p));
    EXPECT_FALSE(s.unitPlace(256, p));
    EXPECT_FALSE(s.unitsReady());  // no main window with a battle controller
    EXPECT_FALSE(s.unitMarkInfo);  // the battle controller fills this one
}

TEST_F(SceneMapViewTest, SpellsWithAnOddCodeLetterPlayOnTheSurface) {
    const struct {
        int spell, letter;
        bool surface;
    } cases[] = {{5, 0, false}, {6, 1, true},   {7, 2, false}, {8, 3, true},
                 {98, 1, true}, {99, 1, false}, {0, 1, false}};
    for (const auto& c : cases)
        MagicTable[static_cast<std::size_t>(c.spell)].codeLetter = static_cast<std::uint8_t>(c.letter);
    for (const auto& c : cases) EXPECT_EQ(TheSceneServices().effectOnSurface(c.spell), c.surface) << c.spell;
}

}  // namespace
