// What stands on each cell: the ground, and the object shape drawn for each kind of obstacle.
#include <gtest/gtest.h>

#include "drawlib/MapLayout.h"
#include "tests/drawlib/TestMap.h"

namespace draw {
namespace {

using drawtest::TestHost;
using drawtest::TestMap;

// Each row of the table becomes one obstacle in its own column of row 1. The layout built from the
// scene is then read back cell by cell, so a single Build covers every rule. ObjectShape::None
// rows skip the height check, which leaves their top of 0 as filler.
TEST(MapLayout, ObstaclesTakeTheShapeOfTheirType) {
    TestMap m(10, 4, 8);
    struct Case {
        const char* what;
        // Heights are in quarter cells: the map's ground of 8 comes out as 2.0, and a z of 12 as
        // 3.0 above it.
        int z, hp, type, fix;
        bool listed;
        ObjectShape shape;
        float top;  // in cells above the ground's 2
    };
    // Shape and height follow more than the type. A z of 200 gives half a cell instead of 50, a z
    // of 0 removes a block but keeps a deck, and a fixed obstacle ignores the visible list and
    // stands as long as it has hp.
    const Case cases[] = {
        {"solid block", 12, 100, 0, 0, true, ObjectShape::Block, 3.0f},
        {"tree", 20, 50, 1, 0, true, ObjectShape::Cone, 5.0f},
        {"bridge", 4, 255, 3, 0, true, ObjectShape::Deck, 1.0f},
        {"damaged deck on the ground", 0, 30, 3, 0, true, ObjectShape::Deck, 0.0f},
        {"other types are solid", 8, 9, 7, 0, true, ObjectShape::Block, 2.0f},
        {"a wall the eye does not see", 200, 255, 0, 0, true, ObjectShape::Block, 0.5f},
        {"not listed", 12, 100, 0, 0, false, ObjectShape::None, 0},
        {"fixed, standing", 6, 255, 0, 1, false, ObjectShape::Block, 1.5f},
        {"fixed, destroyed", 6, 0, 0, 1, true, ObjectShape::None, 0},
        {"flat block", 0, 100, 0, 0, true, ObjectShape::None, 0},
    };
    std::vector<std::uint32_t> listed;
    // The row number serves as x, as obstacle number and as entry in the visible list, so rows
    // must be added in table order. The 10 is both the number of rows and the map's width: a new
    // row needs both raised.
    for (int i = 0; i < 10; ++i) {
        const Case& c = cases[i];
        m.AddObstacle(i, 1, c.z, c.hp, c.type, c.fix);
        if (c.listed) listed.push_back(static_cast<std::uint32_t>(i));
    }
    TestHost host(&m);
    BattleScene scene(host.Services());
    ASSERT_EQ(scene.LoadMap(1), 1);
    scene.SetVisibleObjects(listed.data(), static_cast<int>(listed.size()));
    ViewProjection p;
    p.Set(Camera{}, 800, 600);
    MapLayout layout;
    MapView v;
    ASSERT_TRUE(scene.View(v));
    ASSERT_TRUE(layout.Build(scene, v, p));
    for (int i = 0; i < 10; ++i) {
        const CellColumn& col = layout.Column(static_cast<int>(m.Index(i, 1)));
        EXPECT_FLOAT_EQ(col.ground, 2.0f) << cases[i].what;
        EXPECT_EQ(col.shape, cases[i].shape) << cases[i].what;
        if (cases[i].shape != ObjectShape::None) {
            EXPECT_FLOAT_EQ(col.objectTop, 2.0f + cases[i].top) << cases[i].what;
        }
    }
    // Ground 2 plus the tree's 5; the wall with z 200 would exceed this if its height were taken
    // literally.
    EXPECT_FLOAT_EQ(layout.Peak(), 7.0f);  // the tree
}

TEST(MapLayout, CellsAreOrderedFromTheFarthestAndOnlyInTheArea) {
    TestMap m(20, 16);
    TestHost host(&m);
    BattleScene scene(host.Services());
    scene.LoadMap(1);
    scene.SetArea(3, 2, 12, 9);
    for (float yaw : {-0.785f, 0.785f, 2.356f, -2.356f, 0.1f}) {
        Camera c;
        c.yaw = yaw;
        ViewProjection p;
        p.Set(c, 800, 600);
        MapLayout layout;
        MapView v;
        scene.View(v);
        ASSERT_TRUE(layout.Build(scene, v, p));
        // Area bounds are inclusive: x 3 to 12 gives 10 columns, y 2 to 9 gives 8 rows.
        ASSERT_EQ(layout.Order().size(), 10u * 8u);
        float last = 1e9f;
        for (int index : layout.Order()) {
            const int x = index % 20, y = index / 20;
            EXPECT_TRUE(x >= 3 && x <= 12 && y >= 2 && y <= 9);
            const float d = p.Depth(CellCentre(x, y));
            // Depth grows away from the viewer, so it may only fall along the order; the small
            // tolerance lets cells of equal depth differ by rounding.
            EXPECT_LE(d, last + 1e-4f);
            last = d;
        }
    }
    // The last cell lies before the first on both axes, and Build reports this by returning false.
    scene.SetArea(5, 5, 4, 4);  // an empty area draws nothing
    MapLayout layout;
    MapView v;
    scene.View(v);
    ViewProjection p;
    p.Set(Camera{}, 800, 600);
    EXPECT_FALSE(layout.Build(scene, v, p));
}

TEST(MapLayout, ALayoutTurnedAndMovedAboutOrdersItsCellsAsANewOneWould) {
    TestMap m(20, 16);
    TestHost host(&m);
    BattleScene scene(host.Services());
    scene.LoadMap(1);
    // Turns back to earlier ones, more turns than a layout keeps orders for, and areas that
    // change under a turn it kept.
    const struct {
        float yaw;
        int area[4];
    } steps[] = {
        {-0.785f, {3, 2, 12, 9}}, {0.785f, {3, 2, 12, 9}}, {-0.785f, {3, 2, 12, 9}}, {2.356f, {3, 2, 12, 9}},
        {-2.356f, {3, 2, 12, 9}}, {0.1f, {3, 2, 12, 9}},   {-0.785f, {3, 2, 12, 9}}, {0.785f, {0, 0, 19, 15}},
        {0.785f, {3, 2, 12, 9}},  {0.1f, {4, 4, 8, 8}},    {2.356f, {3, 2, 12, 9}},
    };
    // Lives through all the steps, while the layout it is compared with is built anew in each one
    // and has no earlier turn to reuse.
    MapLayout kept;
    for (const auto& st : steps) {
        scene.SetArea(st.area[0], st.area[1], st.area[2], st.area[3]);
        Camera c;
        c.yaw = st.yaw;
        ViewProjection p;
        p.Set(c, 800, 600);
        MapView v;
        ASSERT_TRUE(scene.View(v));
        MapLayout fresh;
        ASSERT_TRUE(fresh.Build(scene, v, p));
        ASSERT_TRUE(kept.Build(scene, v, p));
        // Exact equality also fixes the order among cells of equal depth, which a depth comparison
        // would let vary.
        EXPECT_EQ(kept.Order(), fresh.Order()) << st.yaw << " over " << st.area[0] << "," << st.area[1];
        // Ranks are compared over the whole map, including cells outside the area, so a rank left
        // from a larger area would show.
        for (int i = 0; i < 20 * 16; ++i) ASSERT_EQ(kept.RankOf(i), fresh.RankOf(i)) << st.yaw << " cell " << i;
    }
}

}  // namespace
}  // namespace draw
