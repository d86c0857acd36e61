// The terrain of the battle map: the map load with its used area, the heights marks stand at,
// the cell queries, showing the map and the mouse pick.
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "render/QZDraw.h"
#include "tests/render/SceneFixture.h"

using rendertest::FakeMap;
using rendertest::SceneTest;

// The used area is read from the middle row and the middle column alone. In the 21 by 9 map the
// middle row is 4 and the middle column 10: row 4 has a height only at x = 10, so the first and
// last columns are both 10, while column 10 is filled from row 0 to 8.
TEST_F(SceneTest, TheMapLoadFindsTheUsedAreaAlongTheMiddleRowAndColumn) {
    struct Case {
        const char* what;
        int w, h;
        int x0, x1, y0, y1;  // the cells with a height; the rest are 0
        int first, last, top, bottom;
    };
    const Case cases[] = {
        {"a border of empty cells", 50, 50, 1, 48, 1, 48, 1, 48, 1, 48},
        {"a narrow map", 20, 30, 2, 17, 3, 26, 2, 17, 3, 26},
        {"no height in the middle row", 20, 20, 0, 0, 0, 0, 0, 0, 0, 0},
        {"one column of heights", 21, 9, 10, 10, 0, 8, 10, 10, 0, 8},
    };
    for (const Case& c : cases) {
        FakeMap m(c.w, c.h, 0);
        // The all-zero case must stay flat. Without the test inside the loops they would still run
        // once and raise cell (0,0).
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x)
                if (c.x1 > 0 || c.y1 > 0) m.heights[m.Index(x, y)] = 5;
        map = std::make_unique<FakeMap>(m);
        CQZDraw* draw = Create();
        ASSERT_NE(draw, nullptr);
        // Creating the scene makes library calls of its own, so the record is emptied to leave
        // just those of LoadMap.
        lib.Clear();
        ASSERT_EQ(draw->Terrain().LoadMap(4), 1) << c.what;
        CTerrain& t = draw->Terrain();
        EXPECT_EQ(t.FirstColumn(), c.first) << c.what;
        EXPECT_EQ(t.LastColumn(), c.last) << c.what;
        EXPECT_EQ(t.FirstRow(), c.top) << c.what;
        EXPECT_EQ(t.LastRow(), c.bottom) << c.what;
        EXPECT_EQ(t.MapNumber(), 4);
        EXPECT_TRUE(t.IsLoaded());
        // The library must load the map before it is given the area. The area goes out as left,
        // top, right, bottom, while the cases list first, last, top, bottom.
        const std::vector<std::string> sent{"LoadMap(4)", "SetMapArea(" + std::to_string(c.first) + "," +
                                                              std::to_string(c.top) + "," + std::to_string(c.last) +
                                                              "," + std::to_string(c.bottom) + ")"};
        EXPECT_EQ(lib.Ops(), sent) << c.what;
        // The view looks at the middle of the map, clamped into the area, turned to -pi/4.
        const float cx =
            std::clamp(static_cast<float>(c.w / 2), static_cast<float>(c.first), static_cast<float>(c.last));
        // With no height found the area is column 0 alone, so the middle of the 20 wide map, 10,
        // is clamped to 0.
        EXPECT_FLOAT_EQ(draw->Camera().X(), cx) << c.what;
        EXPECT_FLOAT_EQ(draw->Camera().Yaw(), -0.78539816f);
        EXPECT_TRUE(draw->Grid().Dirty());
        draw->Close();
    }
}

// Both failures return 0 and leave the terrain unloaded, but at different points: without a map
// the library is not called at all, while a refusal comes after LoadMap and must stop the load
// before SetMapArea.
TEST_F(SceneTest, AMapLoadFailsWithoutAMapOrWhenTheLibraryRefusesIt) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    lib.Clear();
    EXPECT_EQ(draw->Terrain().LoadMap(3), 0);  // the battle holds no map
    EXPECT_TRUE(lib.calls.empty());
    EXPECT_FALSE(draw->Terrain().IsLoaded());
    map = std::make_unique<FakeMap>(10, 10);
    lib.loadMapResult = 0;
    EXPECT_EQ(draw->Terrain().LoadMap(3), 0);
    EXPECT_EQ(lib.Ops(), (std::vector<std::string>{"LoadMap(3)"}));
    EXPECT_EQ(draw->Terrain().MapNumber(), 0);
    EXPECT_FALSE(draw->Terrain().IsLoaded());
}

// The ground is 6 everywhere. An obstacle with hit points left adds its z to the height, and to
// the surface only when hp is 255: the tree gives 6 + 4 = 10 but a surface of 6, the wall 6 + 5 =
// 11 for both. A z of 130 is ignored for type 0 and counted for type 3.
TEST_F(SceneTest, HeightsCountStandingObstaclesAndTheSurfaceOnlyIndestructibleOnes) {
    FakeMap m(10, 4, 6);
    struct Case {
        const char* what;
        int z, hp, type;
        int height, surface, kind;
    };
    const Case cases[] = {
        {"no obstacle", 0, 0, 0, 6, 6, 3},
        {"a tree", 4, 10, 1, 10, 6, 1},
        {"a wall", 5, 255, 0, 11, 11, 0},
        {"destroyed", 5, 0, 0, 6, 6, 3},
        {"a wall too tall to see", 130, 255, 0, 6, 6, 0},
        {"a tall bridge counts", 130, 255, 3, 136, 136, 3},
        {"a damaged deck", 3, 40, 3, 9, 6, 3},
    };
    // Case i stands in column i of row 1, so a new case needs both loop bounds raised and must
    // keep clear of column 8, which holds the cell without a terrain kind.
    for (int i = 0; i < 7; ++i) m.Obstacle(i, 1, cases[i].z, cases[i].hp, cases[i].type);
    m.kinds[m.Index(8, 1)] = 0;
    CQZDraw* draw = CreateWithMap(m);
    ASSERT_NE(draw, nullptr);
    const CTerrain& t = draw->Terrain();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(t.GetHeight(i, 1), cases[i].height) << cases[i].what;
        EXPECT_EQ(t.GetSurfaceHeight(i, 1), cases[i].surface) << cases[i].what;
        EXPECT_EQ(t.GetCellKind(i, 1), cases[i].kind) << cases[i].what;
        EXPECT_EQ(t.GetCellInfo(i, 1), 1) << cases[i].what;
    }
    // A standing wall also reports kind 0, so only GetCellInfo tells the two apart: 1 for the
    // wall, 0 here.
    EXPECT_EQ(t.GetCellKind(8, 1), 0);  // no terrain kind
    EXPECT_EQ(t.GetCellInfo(8, 1), 0);
    // One cell beyond each edge of the 10 by 4 map; queries there answer 0.
    for (auto [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{10, 0}, std::pair{0, 4}}) {
        EXPECT_EQ(t.GetHeight(x, y), 0);
        EXPECT_EQ(t.GetSurfaceHeight(x, y), 0);
        EXPECT_EQ(t.GetCellInfo(x, y), 0);
        EXPECT_EQ(HeightCallback(x, y), 0);
    }
    // The tree's cell shows which height is used, since its full height is 10.
    EXPECT_EQ(HeightCallback(1, 1), 6);  // the surface height, for the range layers
    EXPECT_EQ(HeightCallback(2, 1), 11);
    // The terrain reads the battle's map at each query, so the same reference must answer as
    // unloaded once the map is gone.
    map.reset();  // the battle dropped its map
    EXPECT_EQ(t.GetHeight(2, 1), 0);
    EXPECT_FALSE(t.IsLoaded());
}

TEST_F(SceneTest, ShowingTheMapStartsPickingAndDrawsItUnderThePictures) {
    CQZDraw* draw = CreateWithMap(FakeMap(10, 10));
    ASSERT_NE(draw, nullptr);
    CMousePick& pick = draw->MousePick();
    // Hovered() is -1 while picking is off and 0 when it is on with no cell under the cursor.
    EXPECT_EQ(pick.Hovered(), -1);
    draw->Terrain().Show(1);
    EXPECT_EQ(pick.Hovered(), 0);
    EXPECT_TRUE(pick.HighlightOn());
    lib.Clear();
    draw->Update();
    EXPECT_EQ(lib.Count("DrawFrame(3)"), 1);
    draw->Terrain().Show(0);
    EXPECT_EQ(pick.Hovered(), -1);
    EXPECT_FALSE(pick.HighlightOn());
    lib.Clear();
    draw->Update();
    EXPECT_EQ(lib.Count("DrawFrame(1)"), 1);
    // Showing it again when shown changes nothing: a picked cell stays.
    draw->Terrain().Show(1);
    pick.SetHovered(0x0203);
    draw->Terrain().Show(1);
    EXPECT_EQ(pick.Hovered(), 0x0203);
}

TEST_F(SceneTest, ThePickTakesTheCursorAsMinusOneToOneAndKeepsMinusOneAsOff) {
    CQZDraw* draw = CreateWithMap(FakeMap(10, 10));
    ASSERT_NE(draw, nullptr);
    CMousePick& pick = draw->MousePick();
    // The 800 by 600 client area maps to x = cx / 400 - 1 and y = 1 - cy / 300, with y pointing
    // up. The point (200, 450) gives 0.5 - 1 = -0.5 and 1 - 1.5 = -0.5.
    const struct {
        int cx, cy;
        float x, y;
    } points[] = {{0, 0, -1, 1}, {800, 600, 1, -1}, {400, 300, 0, 0}, {200, 450, -0.5f, -0.5f}};
    for (const auto& p : points) {
        plat::SetCursorClientPos({p.cx, p.cy});
        pick.Update();
        EXPECT_FLOAT_EQ(lib.lastPickX, p.x);
        EXPECT_FLOAT_EQ(lib.lastPickY, p.y);
    }
    // Off (-1): no highlight, and the library's answer does not turn picking on.
    lib.Clear();
    lib.pickResult = 0x0305;
    pick.SetEnabled(1);
    pick.Update();
    EXPECT_EQ(lib.Ops(), (std::vector<std::string>{"Pick(8)"}));
    EXPECT_EQ(pick.Hovered(), -1);

    struct Case {
        const char* what;
        int enabled, highlight, valid, scroll;
        std::vector<std::string> ops;
    };
    // The calls come in this order: the validity check, the highlight, then the pick. The check is
    // made only when picking and the highlight are both on, and 65535 is sent when no cell is to
    // be lit. The pick carries the scroll direction, or 9 when picking is disabled.
    const Case cases[] = {
        {"all on", 1, 1, 1, 3, {"IsPickValid(66053)", "SetHighlight(517)", "Pick(3)"}},
        {"not a cell to highlight", 1, 1, 0, 8, {"IsPickValid(66053)", "SetHighlight(65535)", "Pick(8)"}},
        {"highlight off", 1, 0, 1, 8, {"SetHighlight(65535)", "Pick(8)"}},
        {"picking disabled", 0, 1, 1, 2, {"SetHighlight(65535)", "Pick(9)"}},
    };
    for (const Case& c : cases) {
        // The validity check gets the whole value, 0x10205 = 66053, and the highlight its low 16
        // bits, 0x0205 = 517.
        pick.SetHovered(0x10205);  // the high bits are not sent as the highlight
        pick.SetEnabled(c.enabled);
        pick.SetHighlightOn(c.highlight);
        pick.SetScrollDirection(c.scroll);
        lib.pickValidResult = c.valid;
        lib.pickResult = 0x0406;
        lib.Clear();
        pick.Update();
        EXPECT_EQ(lib.Ops(), c.ops) << c.what;
        // The library's answer is taken over in each case, even with picking disabled.
        EXPECT_EQ(pick.Hovered(), 0x0406) << c.what;
    }
    // The library's 0 is "nothing", not "off".
    lib.pickResult = 0;
    pick.Update();
    EXPECT_EQ(pick.Hovered(), 0);
    // An area of no size has no cursor place: nothing is sent.
    pick.Attach(0, 600);
    lib.Clear();
    pick.Update();
    EXPECT_TRUE(lib.calls.empty());
}
