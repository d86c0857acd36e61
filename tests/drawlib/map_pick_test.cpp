// Picking: the cell under a point of the frame is the cell drawn there. The pick view draws
// each cell in the colour of its id, so at every cell's projected centre the pick must name the
// cell whose colour lies under that point, and a cell seen there is the cell itself.
#include <gtest/gtest.h>

#include <cmath>

#include "drawlib/BattleScene.h"
#include "drawlib/MapLayout.h"
#include "drawlib/MapPainter.h"
#include "drawlib/MapPicker.h"
#include "tests/drawlib/TestMap.h"

namespace draw {
namespace {

using drawtest::TestHost;
using drawtest::TestMap;

constexpr float kPi = 3.14159265f;

struct Picked {
    TestMap map;
    TestHost host;
    BattleScene scene;
    ViewProjection projection;
    MapLayout layout;
    Frame frame;
    explicit Picked(TestMap m) : map(std::move(m)), host(&map), scene(host.Services()) {
        scene.LoadMap(1);
        const auto all = drawtest::AllObjects(map);
        scene.SetVisibleObjects(all.data(), static_cast<int>(all.size()));
        frame.Resize(800, 600);
    }
    void Look(float yaw, float zoom, float x, float y) {
        frame.Fill(0xFF000000u);
        Camera c;
        c.x = x;
        c.y = y;
        c.z = map.heights[map.Index(static_cast<int>(x), static_cast<int>(y))] * kHeightUnit;
        c.yaw = yaw;
        c.zoom = zoom;
        scene.SetCamera(c);
        projection.Set(scene.GetCamera(), frame.width, frame.height);
        MapView v;
        ASSERT_TRUE(scene.View(v));
        ASSERT_TRUE(layout.Build(scene, v, projection));
        MapPainter painter;
        painter.PaintMap(frame, scene, layout, projection, true, 0, 0);
    }
    // The screen point of a cell's top face centre.
    Vec2 Centre(int x, int y) const {
        const CellColumn& col = layout.Column(static_cast<int>(map.Index(x, y)));
        return projection.Project(CellCentre(x, y), col.Top());
    }
};

TEST(MapPick, EveryCellSeenAtItsCentreIsPickedThereAtEachTurnAndZoom) {
    Picked p(TestMap::Battlefield(24, 24));
    for (float yaw : {-kPi / 4, kPi / 4, 3 * kPi / 4, -3 * kPi / 4})
        for (float zoom : {0.625f, 2.5f}) {
            p.Look(yaw, zoom, 12, 12);
            int tried = 0, seen = 0, wrong = 0;
            for (int y = 0; y < p.map.height; ++y)
                for (int x = 0; x < p.map.width; ++x) {
                    const Vec2 c = p.Centre(x, y);
                    const int px = static_cast<int>(std::floor(c.x)), py = static_cast<int>(std::floor(c.y));
                    if (px < 0 || py < 0 || px >= 800 || py >= 600) continue;
                    ++tried;
                    const std::uint32_t colour = p.frame.Row(py)[px];
                    const int id = PickCell(p.layout, p.projection,
                                            {static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f});
                    // What the pick names is what is drawn there.
                    if ((colour & 0xFF) != kPickViewBlue ||
                        id != static_cast<int>((colour >> 16 & 0xFF) | (colour >> 8 & 0xFF) << 8))
                        ++wrong;
                    if (colour == PickViewColour(x, y)) {
                        ++seen;
                        if (id != (x | y << 8)) ++wrong;
                    }
                }
            EXPECT_EQ(wrong, 0) << "yaw " << yaw << " zoom " << zoom;
            // Every pixel is painted, by the ground or a cell: the frame's black never shows.
            int unpainted = 0;
            for (std::uint32_t px : p.frame.pixels) unpainted += px == 0xFF000000u;
            EXPECT_EQ(unpainted, 0) << "yaw " << yaw << " zoom " << zoom;
            EXPECT_GT(tried, zoom < 1 ? 400 : 40);
            EXPECT_GT(seen * 10, tried * 8) << "most cells are in sight: the test tries real cells";
        }
}

TEST(MapPick, ATallCellHidesTheCellBehindIt) {
    TestMap m(12, 12, 2);
    m.SetHeight(6, 6, 60);  // a pillar of 15 cells
    Picked p(std::move(m));
    p.Look(-kPi / 4, 1.25f, 6, 6);
    // The cell behind the pillar, seen through it: its centre shows the pillar.
    int hidden = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            if (x == 6 && y == 6) continue;
            const Vec2 c = p.Centre(x, y);
            if (c.x < 0 || c.y < 0 || c.x >= 800 || c.y >= 600) continue;
            if (PickCell(p.layout, p.projection, c) == (6 | 6 << 8)) ++hidden;
        }
    EXPECT_GT(hidden, 0);
    // Off the map there is nothing; above the pillar's top too.
    EXPECT_EQ(PickCell(p.layout, p.projection, {2, 2}), -1);
    const Vec2 top = p.Centre(6, 6);
    EXPECT_EQ(PickCell(p.layout, p.projection, top), 6 | 6 << 8);
    EXPECT_EQ(PickCell(p.layout, p.projection, {top.x, top.y - 0.6f * p.projection.Scale()}), -1);
}

TEST(MapPick, ObjectsAreTheirCellsAndHiddenObjectsAreNot) {
    TestMap m(12, 12, 2);
    m.AddObstacle(6, 6, 40, 100, 0);  // a tall stone block, one of the map's objects
    Picked p(std::move(m));
    p.Look(-kPi / 4, 1.25f, 6, 6);
    const Vec2 base = p.projection.Project(CellCentre(6, 6), 0.5f);
    const Vec2 high{base.x, base.y - 8 * p.projection.RisePerCell()};  // well up the block
    EXPECT_EQ(PickCell(p.layout, p.projection, high), 6 | 6 << 8);
    p.scene.SetVisibleObjects(nullptr, 0);
    p.Look(-kPi / 4, 1.25f, 6, 6);
    EXPECT_NE(PickCell(p.layout, p.projection, high), 6 | 6 << 8);
}

}  // namespace
}  // namespace draw
