// Picking: the cell under a point of the frame is the cell drawn there. The pick view draws
// each cell in the colour of its id, so at every cell's projected centre the pick must name the
// cell whose colour lies under that point, and a cell seen there is the cell itself.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "drawlib/BattleScene.h"
#include "drawlib/MapLayout.h"
#include "drawlib/MapPainter.h"
#include "drawlib/MapPicker.h"
#include "drawlib/MarkerShape.h"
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
    // The frame as the player sees it, the markers over the map.
    Frame Shown() const {
        Frame shown;
        shown.Resize(frame.width, frame.height);
        MapPainter painter;
        painter.PaintMap(shown, scene, layout, projection, false, 0, 0);
        return shown;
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

// A unit's marker, its foot on the cell at the cell's height, as the game hands it over.
void PutMarker(Picked& p, int x, int y, int kind) {
    const std::uint32_t h = p.map.heights[p.map.Index(x, y)];
    p.scene.AddUnitMarker(static_cast<std::uint32_t>(x | y << 8) | h << 16, kind, 0, 50, kind % 2 ? 7 : -1);
}

MarkerShape ShapeOn(const Picked& p, int x, int y) {
    return ShapeOfMarker(p.projection, static_cast<std::uint16_t>(x | y << 8), p.map.heights[p.map.Index(x, y)]);
}

// The cell a click at the point names: the marker's over the map's.
int Clicked(const Picked& p, Vec2 q) {
    const int id = PickMarker(p.scene.Markers(), p.projection, q);
    return id >= 0 ? id : PickCell(p.layout, p.projection, q);
}

TEST(MapPick, AMarkersHeadNamesItsCellWhereverItIsDrawnAndOnlyThere) {
    Picked p(TestMap::Battlefield(24, 24));
    PutMarker(p, 12, 12, 3);
    PutMarker(p, 9, 14, 0);  // an enemy not yet identified
    const struct { float yaw, zoom; } views[] = {{-kPi / 4, 1.25f}, {3 * kPi / 4, 0.625f}, {kPi / 4, 2.5f}};
    int overOther = 0;
    for (const auto& v : views) {
        p.Look(v.yaw, v.zoom, 12, 12);
        const Frame shown = p.Shown();
        p.scene.ClearUnitMarkers();
        const Frame bare = p.Shown();
        PutMarker(p, 12, 12, 3);
        PutMarker(p, 9, 14, 0);
        // The head's centre lies above its cell's centre, mostly over a cell behind: the
        // marker names its own cell there.
        for (const auto& [x, y] : {std::pair{12, 12}, std::pair{9, 14}}) {
            const Vec2 head = ShapeOn(p, x, y).head;
            overOther += PickCell(p.layout, p.projection, head) != (x | y << 8);
            EXPECT_EQ(Clicked(p, head), x | y << 8) << "yaw " << v.yaw << " zoom " << v.zoom;
        }
        // Every pixel the pick gives to a marker was drawn by the marker, and every pixel left
        // to the map is the map's cell as before.
        int onMarker = 0, notDrawn = 0, terrainChanged = 0;
        for (int py = 0; py < shown.height; ++py)
            for (int px = 0; px < shown.width; ++px) {
                const Vec2 q{static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f};
                const int marker = PickMarker(p.scene.Markers(), p.projection, q);
                if (marker >= 0) {
                    ++onMarker;
                    // Pixels on the rim's very edge are left out: their centres are on it.
                    const MarkerShape m = ShapeOn(p, marker & 0xFF, marker >> 8);
                    const float dx = q.x - m.head.x, dy = q.y - m.head.y, inner = m.radius + kMarkerRim - 0.5f;
                    if (dx * dx + dy * dy <= inner * inner) notDrawn += shown.Row(py)[px] == bare.Row(py)[px];
                } else if (Clicked(p, q) != PickCell(p.layout, p.projection, q)) {
                    ++terrainChanged;
                }
            }
        const float r = ShapeOn(p, 12, 12).radius;
        EXPECT_GT(onMarker, static_cast<int>(3 * r * r)) << "a whole head at least";
        EXPECT_EQ(notDrawn, 0) << "yaw " << v.yaw << " zoom " << v.zoom;
        EXPECT_EQ(terrainChanged, 0);
    }
    EXPECT_GT(overOther, 0) << "some head stands over another cell than its own";
}

TEST(MapPick, PointsOnAndBesideAMarkersHead) {
    Picked p(TestMap(12, 12, 4));
    p.Look(-kPi / 4, 1.25f, 6, 6);
    PutMarker(p, 6, 6, 2);
    const MarkerShape m = ShapeOn(p, 6, 6);
    const float edge = m.radius + kMarkerRim;
    const int own = 6 | 6 << 8;
    const struct {
        const char* what;
        float dx, dy;
        bool onHead;
    } cases[] = {
        {"the centre", 0, 0, true},
        {"inside the rim, left", -(edge - 0.5f), 0, true},
        {"inside the rim, right", edge - 0.5f, 0, true},
        {"inside the rim, top", 0, -(edge - 0.5f), true},
        {"inside the rim, diagonal", 0.7f * (edge - 0.5f), 0.7f * (edge - 0.5f), true},
        {"past the rim, left", -(edge + 1), 0, false},
        {"past the rim, top", 0, -(edge + 1), false},
        {"past the rim, diagonal", 0.72f * (edge + 1), -0.72f * (edge + 1), false},
    };
    for (const auto& c : cases) {
        const Vec2 q{m.head.x + c.dx, m.head.y + c.dy};
        EXPECT_EQ(PickMarker(p.scene.Markers(), p.projection, q), c.onHead ? own : -1) << c.what;
        const int terrain = PickCell(p.layout, p.projection, q);
        EXPECT_EQ(Clicked(p, q), c.onHead ? own : terrain) << c.what;
    }
    // Plain ground far from the marker is the cell there, as without markers.
    for (const auto& [x, y] : {std::pair{3, 3}, std::pair{8, 5}, std::pair{5, 9}}) {
        const Vec2 q = p.Centre(x, y);
        EXPECT_EQ(PickMarker(p.scene.Markers(), p.projection, q), -1);
        EXPECT_EQ(Clicked(p, q), x | y << 8);
    }
    // Without markers nothing is a marker's.
    p.scene.ClearUnitMarkers();
    EXPECT_EQ(PickMarker(p.scene.Markers(), p.projection, m.head), -1);
}

TEST(MapPick, OverlappingHeadsGiveTheFrontOne) {
    const float yaws[] = {-kPi / 4, kPi / 4, 3 * kPi / 4, -3 * kPi / 4};
    const int middle = 6 | 6 << 8;
    for (float yaw : yaws) {
        // Raising moves a head up the screen only: the neighbours straight in front and behind.
        int overlapping = 0;
        for (int d = 0; d < 6; ++d) {
            // A neighbour of the middle cell, and of the two the one nearer the viewer raised
            // until its head lies over the farther one's, a pixel or more inside both.
            Picked p(TestMap(12, 12, 4));
            p.Look(yaw, 1.25f, 6, 6);
            int nx = 0, ny = 0;
            Neighbour(6, 6, d, nx, ny);
            const int neighbour = nx | ny << 8;
            const bool neighbourInFront = p.projection.Depth(CellCentre(nx, ny)) < p.projection.Depth(CellCentre(6, 6));
            const int front = neighbourInFront ? neighbour : middle, back = neighbourInFront ? middle : neighbour;
            Vec2 between{};
            bool found = false;
            for (int h = 5; h < 120 && !found; ++h) {
                p.map.SetHeight(front & 0xFF, front >> 8, h);
                const MarkerShape a = ShapeOn(p, front & 0xFF, front >> 8), b = ShapeOn(p, back & 0xFF, back >> 8);
                const float dx = b.head.x - a.head.x, dy = b.head.y - a.head.y, inner = a.radius + kMarkerRim - 1;
                between = {(a.head.x + b.head.x) / 2, (a.head.y + b.head.y) / 2};
                found = dx * dx + dy * dy < 4 * inner * inner;
            }
            if (!found) continue;
            ++overlapping;
            // The camera stands on the middle cell's height: the point is found anew in its view.
            p.Look(yaw, 1.25f, 6, 6);
            const MarkerShape a = ShapeOn(p, front & 0xFF, front >> 8), b = ShapeOn(p, back & 0xFF, back >> 8);
            between = {(a.head.x + b.head.x) / 2, (a.head.y + b.head.y) / 2};
            for (bool frontFirst : {true, false}) {
                p.scene.ClearUnitMarkers();
                PutMarker(p, (frontFirst ? front : back) & 0xFF, (frontFirst ? front : back) >> 8, 1);
                PutMarker(p, (frontFirst ? back : front) & 0xFF, (frontFirst ? back : front) >> 8, 4);
                const std::string where = "yaw " + std::to_string(yaw) + " neighbour " + std::to_string(d) +
                                          (frontFirst ? ", front listed first" : ", back listed first");
                EXPECT_EQ(PickMarker(p.scene.Markers(), p.projection, between), front) << where;
                EXPECT_EQ(Clicked(p, between), front) << where;
                // The pixel there shows the front marker: painted alone it looks the same.
                const Frame both = p.Shown();
                p.scene.ClearUnitMarkers();
                PutMarker(p, front & 0xFF, front >> 8, frontFirst ? 1 : 4);
                const Frame alone = p.Shown();
                const int px = static_cast<int>(between.x), py = static_cast<int>(between.y);
                EXPECT_EQ(both.Row(py)[px], alone.Row(py)[px]) << where;
            }
        }
        EXPECT_GE(overlapping, 2) << "yaw " << yaw;
    }
}

}  // namespace
}  // namespace draw
