// What the painter puts on screen: terrain kinds in their colours, the ground picture around the
// map, the mask, range layers, grid, highlight, marks, markers and effects where their cells are.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "drawlib/BattleScene.h"
#include "drawlib/MapLayout.h"
#include "drawlib/MapPainter.h"
#include "tests/drawlib/TestMap.h"

namespace draw {
namespace {

using drawtest::TestHost;
using drawtest::TestMap;

constexpr float kPi = 3.14159265f;

int R(std::uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); }
int G(std::uint32_t c) { return static_cast<int>(c >> 8 & 0xFF); }
int B(std::uint32_t c) { return static_cast<int>(c & 0xFF); }
int Light(std::uint32_t c) { return R(c) + G(c) + B(c); }

struct Painted {
    TestMap map;
    TestHost host;
    BattleScene scene;
    ViewProjection projection;
    MapLayout layout;
    MapPainter painter;
    Frame frame;
    explicit Painted(TestMap m) : map(std::move(m)), host(&map), scene(host.Services()) {
        scene.LoadMap(1);
        frame.Resize(800, 600);
        Camera c;
        c.x = static_cast<float>(map.width / 2);
        c.y = static_cast<float>(map.height / 2);
        c.zoom = 1.25f;
        scene.SetCamera(c);
    }
    // The view and the layout of the scene as it is now.
    void Lay() {
        projection.Set(scene.GetCamera(), 800, 600);
        MapView v;
        ASSERT_TRUE(scene.View(v));
        ASSERT_TRUE(layout.Build(scene, v, projection));
    }
    void Paint(std::uint32_t tick = 0, std::uint64_t ms = 0) {
        Lay();
        painter.PaintMap(frame, scene, layout, projection, false, tick, ms);
    }
    // The colour at the screen point of a map point at a height (cells).
    std::uint32_t At(Vec2 map, float h) const {
        const Vec2 s = projection.Project(map, h);
        return frame.Row(static_cast<int>(s.y))[static_cast<int>(s.x)];
    }
    std::uint32_t AtCell(int x, int y) const {
        return At(CellCentre(x, y), map.heights[map.Index(x, y)] * kHeightUnit);
    }
    // The mean colour of a small block around a cell's centre (textures vary texel by texel).
    std::array<int, 3> MeanAt(int x, int y) const {
        const Vec2 s = projection.Project(CellCentre(x, y), map.heights[map.Index(x, y)] * kHeightUnit);
        std::array<int, 3> sum{0, 0, 0};
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const std::uint32_t c = frame.Row(static_cast<int>(s.y) + dy)[static_cast<int>(s.x) + dx];
                sum[0] += R(c);
                sum[1] += G(c);
                sum[2] += B(c);
            }
        for (int& v : sum) v /= 49;
        return sum;
    }
};

TEST(MapPainter, TerrainKindsShowInTheirOwnColours) {
    TestMap m(16, 16, 4, 1);
    struct Case {
        int kind;
        std::function<bool(const std::array<int, 3>&)> looks;
        const char* what;
    };
    const Case cases[] = {
        {1, [](const auto& c) { return c[1] > c[0] && c[1] > c[2]; }, "plain: green"},
        {11, [](const auto& c) { return c[2] > c[0] && c[2] > c[1]; }, "water: blue"},
        {13, [](const auto& c) { return c[0] > c[1] && c[0] > c[2]; }, "lava: red"},
        {5, [](const auto& c) { return c[0] > 180 && c[1] > 180 && c[2] > 180; }, "snow: white"},
        {8, [](const auto& c) { return c[0] > c[2] + 40 && c[1] > c[2] + 30; }, "sand: yellow"},
        {40, [](const auto& c) { return c[1] > c[0] && c[1] > c[2] && c[1] < 120; }, "forest: dark green"},
    };
    for (int i = 0; i < 6; ++i)
        for (int y = 4; y < 12; ++y) m.SetKind(2 + i * 2, y, cases[i].kind), m.SetKind(3 + i * 2, y, cases[i].kind);
    Painted p(std::move(m));
    p.scene.SetCamera([] {
        Camera c;
        c.x = 8;
        c.y = 8;
        c.zoom = 1.25f;
        c.yaw = -kPi / 4;
        return c;
    }());
    p.Paint();
    for (int i = 0; i < 6; ++i) {
        const auto c = p.MeanAt(2 + i * 2, 8);
        EXPECT_TRUE(cases[i].looks(c)) << cases[i].what << ": " << c[0] << "," << c[1] << "," << c[2];
    }
}

TEST(MapPainter, TheGroundPictureShowsAroundTheMapWhenSwitchedOn) {
    TestMap m(6, 6);
    Painted p(std::move(m));
    std::vector<std::uint32_t> ground(4 * 4, 0xFF3366CCu);
    p.scene.SetGroundImage(ground.data(), 16, 4, 4);
    p.Paint();
    EXPECT_NE(p.frame.Row(5)[5], 0xFF3366CCu);  // not shown yet
    p.scene.ShowGround(true);
    p.Paint();
    EXPECT_EQ(p.frame.Row(5)[5], 0xFF3366CCu);
    EXPECT_NE(p.AtCell(3, 3), 0xFF3366CCu);  // the map lies above it
}

TEST(MapPainter, TheMaskDarkensTheCellsThePlayerDoesNotSee) {
    Painted p(TestMap(10, 10, 4, 5));  // snow: bright, so darkening shows
    p.Paint();
    const int before = Light(p.AtCell(5, 5));
    std::vector<std::uint8_t> mask(100, 1);
    mask[p.map.Index(5, 5)] = 0;
    p.scene.SetCellMask(mask.data(), 100);
    p.Paint();
    EXPECT_LT(Light(p.AtCell(5, 5)), before * 7 / 10);
    EXPECT_GT(Light(p.AtCell(4, 5)), before * 8 / 10);
    p.scene.SetDarkColour(0x00000000u);  // a clear dark colour hides nothing
    p.Paint();
    EXPECT_GT(Light(p.AtCell(5, 5)), before * 8 / 10);
}

TEST(MapPainter, RangeLayersTintTheirCellsAndTheGridOutlinesThem) {
    TestMap m(10, 10, 4, 5);
    m.SetHeight(6, 5, 12);  // a raised cell in the layer, at its own height
    Painted p(std::move(m));
    p.Paint();
    const std::uint32_t plain = p.AtCell(5, 5);
    p.scene.SetLayerLook(0, 0, 0x7FFF0000u, 0);
    p.scene.AddLayerCell(0, 5 | 5 << 8);
    p.scene.AddLayerCell(0, 6 | 5 << 8);
    p.scene.SetLayerLook(1, 1, 0xFFFFFFFFu, 0);  // outlined in opaque white
    p.scene.AddLayerCell(1, 3 | 3 << 8);
    p.Paint();
    const std::uint32_t red = p.AtCell(5, 5);
    EXPECT_GT(R(red), G(red) + 60);
    EXPECT_GT(R(p.AtCell(6, 5)), G(p.AtCell(6, 5)) + 60);
    EXPECT_LT(G(red), G(plain));
    // The outline lies on the cell's edges, its middle keeps the ground.
    EXPECT_LT(R(p.AtCell(3, 3)), 250);
    const Vec2 corner = p.projection.Project({CellCentre(3, 3).x, CellCentre(3, 3).y - 2.0f / 3}, 4 * kHeightUnit);
    int white = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            white += p.frame.Row(static_cast<int>(corner.y) + dy)[static_cast<int>(corner.x) + dx] == 0xFFFFFFFFu;
    EXPECT_GT(white, 0);
    // A layer drawn at a height of its own, by its callback.
    p.scene.SetLayerHeights(0, [](int, int) { return 40; });
    p.Paint();
    EXPECT_GT(R(p.At(CellCentre(5, 5), 10.0f)), G(p.At(CellCentre(5, 5), 10.0f)) + 60);
}

TEST(MapPainter, TheHighlightAndTheCursorMarkTheirCell) {
    Painted p(TestMap(10, 10, 4, 11));  // water: dark, so the highlight shows
    p.Paint();
    const int before = Light(p.AtCell(4, 4));
    p.scene.SetHighlight(4 | 4 << 8);
    p.Paint();
    EXPECT_GT(Light(p.AtCell(4, 4)), before + 60);
    EXPECT_LT(std::abs(Light(p.AtCell(6, 6)) - Light(p.AtCell(6, 6))), 1);
    p.scene.SetHighlight(0xFFFF);
    p.scene.SetCursorMark(6 | 6 << 8 | 4 << 16, 601);
    p.Paint();
    const Vec2 top = p.projection.Project({CellCentre(6, 6).x, CellCentre(6, 6).y - 2.0f / 3 * 0.95f}, 1.0f);
    int yellow = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const std::uint32_t c = p.frame.Row(static_cast<int>(top.y) + dy)[static_cast<int>(top.x) + dx];
            yellow += R(c) > 200 && G(c) > 180 && B(c) < 120;
        }
    EXPECT_GT(yellow, 0);
}

TEST(MapPainter, MarkersStandOnTheirCellsInTheColoursOfTheirSide) {
    Painted p(TestMap(12, 12, 4, 5));
    struct Case {
        int x, y, kind, value, extra;
        std::function<bool(std::uint32_t)> body;
        const char* what;
    };
    const Case cases[] = {
        {4, 6, 2, 100, 12, [](std::uint32_t c) { return B(c) > R(c) + 60; }, "player: blue"},
        {6, 6, 3, 90, -1, [](std::uint32_t c) { return R(c) > B(c) + 60; }, "enemy: red"},
        {8, 6, 0, -1, -1, [](std::uint32_t c) { return std::abs(R(c) - B(c)) < 20 && R(c) > 100; }, "unknown: grey"},
    };
    for (const Case& c : cases)
        p.scene.AddUnitMarker(static_cast<std::uint32_t>(c.x | c.y << 8 | 4 << 16), c.kind, 0, c.value, c.extra);
    p.Paint();
    for (const Case& c : cases) {
        // The marker's head stands above its cell: its edge, left of the sign in the middle.
        const Vec2 base = p.projection.Project(CellCentre(c.x, c.y), 1.0f);
        const float r = std::max(5.0f, p.projection.Scale() * 0.3f);
        const Vec2 head{base.x - r * 0.75f, base.y - r - p.projection.Scale() * 0.22f};
        EXPECT_TRUE(c.body(p.frame.Row(static_cast<int>(head.y))[static_cast<int>(head.x)])) << c.what;
    }
    p.scene.ClearUnitMarkers();
    p.Paint();
    const Vec2 base = p.projection.Project(CellCentre(4, 6), 1.0f);
    const std::uint32_t bare =
        p.frame.Row(static_cast<int>(base.y - p.projection.Scale() * 0.5f))[static_cast<int>(base.x)];
    EXPECT_FALSE(B(bare) > R(bare) + 60 && R(bare) < 100);
}

TEST(MapPainter, EffectsShowWhileTheyPlayAndNotAfter) {
    Painted p(TestMap(10, 10, 4, 11));
    p.Paint(0, 0);
    const std::vector<std::uint32_t> still = p.frame.pixels;
    for (int id : {5, 60, 120, 180, 220}) {
        ASSERT_TRUE(p.scene.AddEffect(static_cast<std::uint32_t>(5 | 5 << 8 | 4 << 16), id, 0, 1.0f, 0, 0));
        p.Paint(static_cast<std::uint32_t>(EffectQueue::Length(id) / 2), 0);
        int changed = 0;
        for (std::size_t i = 0; i < still.size(); ++i) changed += p.frame.pixels[i] != still[i];
        EXPECT_GT(changed, 30) << "effect " << id;
        // Past its end (by the clock alone) the effect is gone.
        p.scene.EffectsRunning(0, static_cast<std::uint64_t>(EffectQueue::Length(id) * 1000 / 60 + 20));
        EXPECT_TRUE(p.scene.Effects().Empty());
        p.Paint(0, 0);
        EXPECT_EQ(p.frame.pixels, still) << "effect " << id;
    }
    // A delayed effect does not show before its time.
    p.scene.AddEffect(static_cast<std::uint32_t>(5 | 5 << 8 | 4 << 16), 5, 30, 1.0f, 0, 0);
    p.Paint(10, 0);
    EXPECT_EQ(p.frame.pixels, still);
}

TEST(MapPainter, TurningAndZoomingMoveTheMapAsTheCameraSays) {
    TestMap m(20, 20, 4, 5);
    m.SetKind(14, 10, 13);  // one lava cell to follow
    Painted p(std::move(m));
    for (float yaw : {-kPi / 4, kPi / 4, 3 * kPi / 4, -3 * kPi / 4})
        for (float zoom : {0.625f, 1.25f, 2.5f}) {
            Camera c;
            c.x = 10;
            c.y = 10;
            c.z = 1;
            c.yaw = yaw;
            c.zoom = zoom;
            p.scene.SetCamera(c);
            p.Paint();
            // The lava cell is where the projection puts it and its neighbours are not lava.
            const std::uint32_t lava = p.AtCell(14, 10);
            EXPECT_GT(R(lava), G(lava) + 40) << yaw << " " << zoom;
            EXPECT_FALSE(R(p.AtCell(10, 10)) > G(p.AtCell(10, 10)) + 40);
            const Vec2 s = p.projection.Project(CellCentre(14, 10), 1);
            const float d = std::hypot(s.x - 400, s.y - 225);
            EXPECT_GT(d, 4 * 28 * zoom * 0.85f);  // four cells away, foreshortened at most this much
            EXPECT_LT(d, 4 * 28 * zoom * 1.01f);
        }
}

// A base painted once around (6, 6), and what is then drawn over it.
struct OverBase : Painted {
    std::vector<std::uint32_t> owners;
    OverBase(TestMap m, float zoom) : Painted(std::move(m)) {
        Camera cam;
        cam.x = 6;
        cam.y = 6;
        cam.zoom = zoom;
        scene.SetCamera(cam);
        Lay();
        painter.PaintBase(frame, owners, scene, layout, projection, false);
    }
};

TEST(MapPainterOver, TheCursorAndHighlightBehindAPillarReachOnlyWhatIsNotCoveredByIt) {
    TestMap m(14, 14, 4, 5);
    m.SetHeight(6, 6, 60);  // a pillar of 15 cells
    OverBase o(std::move(m), 1.25f);
    const std::vector<std::uint32_t> bare = o.frame.pixels;
    // The cell behind the pillar as seen from the camera: farther along screen up.
    const int behind = static_cast<int>(o.map.Index(7, 7));
    ASSERT_GT(o.layout.RankOf(static_cast<int>(o.map.Index(6, 6))), o.layout.RankOf(behind));
    o.scene.SetCursorMark(7 | 7 << 8 | 4 << 16, 601);
    o.scene.SetHighlight(7 | 7 << 8);
    o.painter.PaintOver(o.frame, o.owners, o.scene, o.layout, o.projection, false, 0, 0, true);
    int changed = 0, overNearer = 0;
    const std::uint32_t limit = OwnerOf(o.layout.RankOf(behind), true);
    for (std::size_t i = 0; i < bare.size(); ++i) {
        if (bare[i] == o.frame.pixels[i]) continue;
        ++changed;
        overNearer += o.owners[i] > limit;
    }
    EXPECT_GT(changed, 20);
    EXPECT_EQ(overNearer, 0);
}

TEST(MapPainterOver, TheHighlightStaysUnderTheMarkerStandingOnItsCell) {
    OverBase o(TestMap(12, 12, 4, 5), 2.5f);
    o.scene.AddUnitMarker(6 | 6 << 8 | 4 << 16, 2, 0, 99, 5);
    o.painter.PaintStanding(o.frame, o.owners, o.scene, o.layout, o.projection, false);
    const std::vector<std::uint32_t> standing = o.frame.pixels;
    o.scene.SetHighlight(6 | 6 << 8);
    o.painter.PaintOver(o.frame, o.owners, o.scene, o.layout, o.projection, false, 0, 0, false);
    const std::vector<std::uint32_t>& owners = o.owners;
    const Frame& frame = o.frame;
    int marker = 0, markerChanged = 0, lit = 0;
    for (std::size_t i = 0; i < owners.size(); ++i) {
        if (owners[i] == kMarkerOwner) {
            ++marker;
            markerChanged += frame.pixels[i] != standing[i];
        } else {
            lit += frame.pixels[i] != standing[i];
        }
    }
    EXPECT_GT(marker, 100);
    EXPECT_EQ(markerChanged, 0);
    EXPECT_GT(lit, 500);  // the cell around the marker is lit
}

}  // namespace
}  // namespace draw
