// MarkCells and ClearMarks: the cells' marks and what reaches the scene's range layer.
#include "battle/rules/BattleServices.h"
#include "battle/rules/HexMap.h"
#include "tests/support/battle/BattleMapFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::FlatMap;
using testsupport::PutObstacle;

class CellMarksTest : public ::testing::Test {
protected:
    // Saves the whole service table before replacing three entries. The lambdas capture this, so
    // TearDown has to put the saved table back before the fixture goes away.
    void SetUp() override {
        m_saved = TheBattleServices();
        BattleServices& s = TheBattleServices();
        s.clearRangeLayer = [this] { calls.push_back("clear"); };
        s.setRangeLayerColour = [this](std::uint32_t argb) { calls.push_back("colour " + std::to_string(argb)); };
        s.addRangeCell = [this](int x, int y) {
            calls.push_back("add " + std::to_string(x) + "," + std::to_string(y));
        };
    }
    void TearDown() override { TheBattleServices() = m_saved; }

    std::vector<std::string> calls;

private:
    BattleServices m_saved;
};

TEST_F(CellMarksTest, MarksListedCellsExceptClosedOnes) {
    TacticalMap map = FlatMap(10, 10);
    map.SetGround(3, 1, 10, 0);
    map.SetGround(4, 1, 10, 63);
    PutObstacle(map, 5, 1, 3, 255, kObstacleSolid);  // indestructible solid: never marked
    PutObstacle(map, 6, 1, 3, 254, kObstacleSolid);  // damageable: marked
    PutObstacle(map, 7, 1, 3, 255, kObstacleLow);    // indestructible but low: marked
    CCellList list;
    // The list covers one open cell and five special ones. Cells 3 (kind 0) and 4 (kind 63) are
    // skipped along with the indestructible solid at 5, which leaves 2, 6 and 7. The colour is
    // logged in decimal, so 0x80FF0000 reads 2164195328.
    for (int x = 2; x <= 7; ++x) list.Add(x, 1);
    list.Add(40, 40);  // off the map
    const CHexMap hexMap(&map);
    hexMap.MarkCells(list, kMarkRed);
    const std::vector<std::string> expected = {"clear", "colour " + std::to_string(0x80FF0000u), "add 2,1", "add 6,1",
                                               "add 7,1"};
    EXPECT_EQ(calls, expected);
    const int marks[] = {2, 0, 0, 0, 2, 2};
    for (int x = 2; x <= 7; ++x) EXPECT_EQ(map.StateAt(x, 1)->mark, marks[x - 2]) << "x " << x;
}

TEST_F(CellMarksTest, ColoursAndTheUndefinedColourBox) {
    struct Case {
        int colour;
        std::uint32_t look;
        bool box;
    };
    // An undefined colour is reported but not refused: 5 shows the box, falls back to opaque white
    // on the layer, and is still stored as the cell's mark.
    const Case cases[] = {{kMarkRed, 0x80FF0000u, false}, {kMarkGreen, 0x80007F4Fu, false}, {5, 0xFFFFFFFFu, true}};
    for (const Case& c : cases) {
        calls.clear();
        TacticalMap map = FlatMap(10, 10);
        CCellList list;
        list.Add(2, 2);
        testsupport::BoxRecorder boxes;
        CHexMap(&map).MarkCells(list, c.colour, nullptr, 1);
        // The colour is the second call, after the clear; the assertion stops the test before
        // calls[1] could be read out of range.
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[1], "colour " + std::to_string(c.look)) << c.colour;
        EXPECT_EQ(map.StateAt(2, 2)->mark, c.colour);
        EXPECT_EQ(boxes.texts, c.box ? std::vector<std::string>{"未定義のカラーですよ"} : std::vector<std::string>{});
    }
}

TEST_F(CellMarksTest, ClearMarksClearsEveryListedCellThenTheLayer) {
    TacticalMap map = FlatMap(10, 10);
    // Kind 63 is a cell MarkCells would skip, but clearing has no such filter, so a mark set there
    // by other means goes too. The listed cell at -2 is off the map and is passed over.
    map.SetGround(3, 3, 10, 63);
    map.StateAt(3, 3)->mark = 7;  // set by a scenario service
    map.StateAt(4, 3)->mark = 2;
    map.StateAt(5, 3)->mark = 3;
    CCellList list;
    list.Add(3, 3);
    list.Add(4, 3);
    list.Add(-2, 3);
    CHexMap(&map).ClearMarks(list);
    EXPECT_EQ(map.StateAt(3, 3)->mark, 0);
    EXPECT_EQ(map.StateAt(4, 3)->mark, 0);
    EXPECT_EQ(map.StateAt(5, 3)->mark, 3) << "not listed";
    EXPECT_EQ(calls, std::vector<std::string>{"clear"});
}

TEST_F(CellMarksTest, RunsWithEveryServiceEmpty) {
    // The marks on the map must not depend on the layer services. TearDown still restores the
    // saved table after this.
    TheBattleServices() = BattleServices{};
    TacticalMap map = FlatMap(10, 10);
    CCellList list;
    list.Add(1, 1);
    const CHexMap hexMap(&map);
    hexMap.MarkCells(list, kMarkGreen);
    EXPECT_EQ(map.StateAt(1, 1)->mark, kMarkGreen);
    hexMap.ClearMarks(list);
    EXPECT_EQ(map.StateAt(1, 1)->mark, 0);
}

}  // namespace
