// The minimap: the two conversions at every rotation, the rotation's wrap and its map picture,
// the dimming's holes at the cells the player's side sees, the unit dots (own units always, found
// enemies only, never on the map's edge, odd rows a column on), a map narrower than the arrays,
// and missing pictures.
#include "battle/turns/AllMap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include "battle/rules/TacticalMap.h"
#include "media/Dib.h"
#include "tests/support/app/SampleGame.h"
#include "tests/support/battle/BattleFixture.h"
#include "tools/SampleCanvas.h"

namespace {

using testsupport::kTestEnemyMachine;
using testsupport::kTestPlayerMachine;

TEST(MinimapCoordinates, CellToPanelAtTheCornersAndTheMiddleForEveryRotation) {
    const struct {
        int rotation, column, row, x, y;
    } cases[] = {
        {0, 0, 0, 96, 192},   {0, 50, 0, 0, 96},  {0, 0, 50, 192, 96},  {0, 50, 50, 96, 0},   {0, 1, 0, 95, 191},
        {1, 0, 0, 0, 96},     {1, 50, 0, 96, 0},  {1, 0, 50, 96, 192},  {1, 50, 50, 192, 96}, {2, 0, 0, 96, 0},
        {2, 50, 0, 192, 96},  {2, 0, 50, 0, 96},  {2, 50, 50, 96, 192}, {3, 0, 0, 192, 96},   {3, 50, 0, 96, 192},
        {3, 0, 50, 96, 0},    {3, 50, 50, 0, 96}, {0, 3, 10, 109, 168}, {1, 3, 10, 24, 109},  {2, 10, 3, 109, 24},
        {3, 10, 3, 168, 109},
    };
    for (const auto& c : cases) {
        const plat::POINT p = CAllMap::CellToPanelAt(c.rotation, c.column, c.row);
        EXPECT_EQ(p.x, c.x) << c.rotation << ": " << c.column << "," << c.row;
        EXPECT_EQ(p.y, c.y) << c.rotation << ": " << c.column << "," << c.row;
    }
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(CAllMap::CellToPanelAt(r, 25, 25).x, 96);
        EXPECT_EQ(CAllMap::CellToPanelAt(r, 25, 25).y, 96);
        EXPECT_EQ(CAllMap::PanelToCellAt(r, 96, 96).x, 25);
        EXPECT_EQ(CAllMap::PanelToCellAt(r, 96, 96).y, 25);
    }
}

TEST(MinimapCoordinates, PanelToCellComesBackWithinOneCellOfEveryCell) {
    int worst = 0;
    for (int r = 0; r < 4; ++r)
        for (int row = 0; row < 50; ++row)
            for (int column = 0; column < 50; ++column) {
                const plat::POINT p = CAllMap::CellToPanelAt(r, column, row);
                const plat::POINT back = CAllMap::PanelToCellAt(r, p.x, CAllMap::kSquare - p.y);
                worst = std::max({worst, std::abs(back.x - column), std::abs(back.y - row)});
            }
    EXPECT_LE(worst, 1);
    EXPECT_EQ(CAllMap::CellToPanelAt(4, 3, 10).x, CAllMap::CellToPanelAt(0, 3, 10).x) << "rotation counts modulo 4";
}

class MinimapTest : public testsupport::SampleGameTest {
protected:
    static constexpr int kScenario = 3;
    void SetUp() override {
        SampleGameTest::SetUp();
        // Four map pictures of one flat colour each, the corners in the key colour.
        for (int s = 1; s <= 4; ++s) {
            tools::Rgba picture(CAllMap::kSquare + 1, CAllMap::kSquare + 1,
                                {0, static_cast<std::uint8_t>(40 * s), 60, 255});
            picture.At(0, 1) = {255, 0, 255, 255};
            tools::WriteRgbBmp(work.Path() / "data" / ("map03s" + std::to_string(s) + ".bmp"), picture);
        }
        mw = &Start();
        ASSERT_EQ(refer.Load("data\\refer.bmp"), 1);
        playerDot = refer.GetPixelRGB(300, 0);
        enemyDot = refer.GetPixelRGB(550, 0);
    }
    void TearDown() override {
        f.reset();
        SampleGameTest::TearDown();
    }
    // The panel's pixel at a cell's dot (its point moved by (6, 1)), for a cell as it is drawn.
    static std::uint32_t DotAt(const CAllMap& m, int x, int y) {
        const plat::POINT p = m.CellToPanel(x + (y & 1), y);
        return m.Panel()->GetPixelRGB(p.x + CAllMap::kDotX, p.y + CAllMap::kDotY) & 0xFFFFFF;
    }
    // Whether the dimming layer is clear (index 4) over the 3 x 3 square around a cell's point.
    static bool HoleAt(const CAllMap& m, int x, int y) {
        const plat::POINT p = m.CellToPanel(x + (y & 1), y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (m.FogLayer()->GetPixelIndex(p.x + dx, p.y + dy) != CAllMap::kNoDot) return false;
        return true;
    }

    MainWindow* mw = nullptr;
    std::unique_ptr<testsupport::BattleFixture> f = std::make_unique<testsupport::BattleFixture>(12, 12);
    CDib refer;
    std::uint32_t playerDot = 0, enemyDot = 0;
};

TEST_F(MinimapTest, RotateWrapsAndLoadsThePictureOfTheNewRotation) {
    CAllMap m(kScenario, f->Map());
    ASSERT_NE(m.MapPicture(), nullptr);
    const auto isPicture = [&](int s) {
        CDib want;
        const std::string name = "data\\map03s" + std::to_string(s) + ".bmp";
        if (want.Load(name.c_str()) != 1) return false;
        for (int y = 0; y < want.GetHeight(); y += 5)
            for (int x = 0; x < want.GetWidth(); x += 5)
                if (want.GetPixelRGB(x, y) != m.MapPicture()->GetPixelRGB(x, y)) return false;
        return true;
    };
    EXPECT_TRUE(isPicture(1));
    m.Rotate(-1);
    EXPECT_EQ(m.rotation, 3);
    EXPECT_TRUE(isPicture(4));
    EXPECT_FALSE(isPicture(1)) << "the rotations' pictures differ";
    m.Rotate(1);
    EXPECT_EQ(m.rotation, 0);
    EXPECT_TRUE(isPicture(1));
    m.Rotate(1);
    m.Rotate(1);
    EXPECT_EQ(m.rotation, 2);
    EXPECT_TRUE(isPicture(3));
    EXPECT_EQ(m.CellToPanel(0, 0).y, 0) << "the conversions follow the rotation";
}

TEST_F(MinimapTest, HolesOnlyAtSeenCellsInsideTheEdge) {
    TacticalMap& map = f->Map();
    const struct {
        int x, y;
        bool seen, hole;
    } cells[] = {
        {3, 4, true, true},   {6, 7, true, true},  // an odd row: the point of the next column
        {0, 5, true, false},  {11, 5, true, false}, {5, 0, true, false}, {5, 11, true, false},  // the edge
        {8, 2, false, false},
    };
    for (const auto& c : cells) map.StateAt(c.x, c.y)->sight[0].seen = c.seen ? 1 : 0;
    CAllMap m(kScenario, map);
    ASSERT_NE(m.FogLayer(), nullptr);
    for (const auto& c : cells) EXPECT_EQ(HoleAt(m, c.x, c.y), c.hole) << c.x << "," << c.y;
    // The cross reaches two pixels out from a seen cell's point, the pattern's dots lie beyond.
    const plat::POINT p = m.CellToPanel(3, 4);
    EXPECT_EQ(m.FogLayer()->GetPixelIndex(p.x + 2, p.y), CAllMap::kNoDot);
    EXPECT_EQ(m.FogLayer()->GetPixelIndex(p.x, p.y - 2), CAllMap::kNoDot);
    const std::uint8_t dot = refer.GetPixelIndex(200, 0);
    const plat::POINT q = m.CellToPanel(8, 2);
    int dots = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) dots += m.FogLayer()->GetPixelIndex(q.x + dx, q.y + dy) == dot;
    EXPECT_GE(dots, 4) << "an unseen cell keeps its checkerboard";
    // Seeing the cell and drawing again clears it.
    map.StateAt(8, 2)->sight[0].seen = 1;
    m.DrawMarks();
    EXPECT_TRUE(HoleAt(m, 8, 2));
}

TEST_F(MinimapTest, OwnUnitsAlwaysFoundEnemiesOnlyAndNoneOnTheEdge) {
    const struct {
        int n;
        std::uint8_t machine;
        int x, y, findState;
        bool dot;
    } units[] = {
        {1, kTestPlayerMachine, 3, 3, 0, true},   // unseen cell, unfound: own units always show
        {2, kTestPlayerMachine, 5, 6, 0, true},   // an even row
        {3, kTestPlayerMachine, 6, 7, 0, true},   // an odd row, drawn a column on
        {80, kTestEnemyMachine, 8, 3, 0, false},  // not found
        {81, kTestEnemyMachine, 8, 5, 1, true},   // sensed
        {82, kTestEnemyMachine, 8, 8, 2, true},   // seen
        {4, kTestPlayerMachine, 0, 4, 0, false},  // the edge columns and rows
        {5, kTestPlayerMachine, 11, 4, 0, false},
        {6, kTestPlayerMachine, 4, 0, 0, false},
        {7, kTestPlayerMachine, 4, 11, 0, false},
        {8, kTestPlayerMachine, 10, 10, 0, true},  // the last inner cell of a 12 x 12 map
    };
    for (const auto& u : units) f->Place(u.n, u.machine, u.x, u.y).findState = static_cast<std::uint8_t>(u.findState);
    CAllMap m(kScenario, f->Map());
    ASSERT_NE(m.Panel(), nullptr);
    for (const auto& u : units) {
        const std::uint32_t want = u.machine == kTestPlayerMachine ? playerDot : enemyDot;
        EXPECT_EQ(DotAt(m, u.x, u.y) == (want & 0xFFFFFF), u.dot) << "unit " << u.n;
    }
    // The dot is 2 x 2 from the point moved by (6, 1), not at the holes' offset (5, 4).
    const plat::POINT p = m.CellToPanel(3 + 1, 3);  // row 3 is odd
    const CDib& panel = *m.Panel();
    for (const auto [dx, dy, in] : {std::tuple{6, 1, true}, std::tuple{7, 2, true}, std::tuple{8, 1, false},
                                    std::tuple{6, 3, false}, std::tuple{5, 4, false}})
        EXPECT_EQ((panel.GetPixelRGB(p.x + dx, p.y + dy) & 0xFFFFFF) == (playerDot & 0xFFFFFF), in) << dx << "," << dy;
    // An odd row's unit is not at its own column's point.
    const plat::POINT own = m.CellToPanel(6, 7);
    EXPECT_NE(panel.GetPixelRGB(own.x + 6, own.y + 1) & 0xFFFFFF, playerDot & 0xFFFFFF);
    // A unit that leaves its cell takes its dot along at the next DrawUnits.
    f->Map().SetUnitAt(3, 3, 0);
    m.DrawUnits();
    EXPECT_NE(DotAt(m, 3, 3), playerDot & 0xFFFFFF);
}

TEST_F(MinimapTest, WithoutItsPicturesTheMinimapDrawsNothingAndKeepsGoing) {
    f->Place(1, kTestPlayerMachine, 3, 3);
    for (const char* missing : {"allmapbg.png", "map03s1.bmp", "refer.bmp"}) {
        SCOPED_TRACE(missing);
        const std::filesystem::path file = work.Path() / "data" / missing;
        const std::filesystem::path kept = work.Path() / "kept";
        std::filesystem::rename(file, kept);
        CAllMap m(kScenario, f->Map());
        m.Redraw();
        m.Rotate(1);
        m.DrawUnits();
        std::filesystem::rename(kept, file);
        if (std::string(missing) == "allmapbg.png") EXPECT_EQ(m.Panel(), nullptr);
        if (std::string(missing) == "map03s1.bmp") EXPECT_NE(m.MapPicture(), nullptr) << "s2 after the turn";
    }
    // A scenario without map pictures: no map picture, the panel left as the background.
    CAllMap none(77, f->Map());
    EXPECT_EQ(none.MapPicture(), nullptr);
}

}  // namespace
