// Our draw library's battle map, loaded from its file as the game loads it: the map read
// through the game's map view and shown through the battle frame's hole, the pick through the
// interface, and effects that end without frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#include "media/Dib.h"
#include "render/DllDraw.h"
#include "render/PictureLayers.h"
#include "render/SceneServices.h"
#include "tests/render/BmpFile.h"
#include "tests/render/DrawLibraryFixture.h"
#include "tests/render/SceneFixture.h"

using rendertest::BmpPicture;
using rendertest::FakeMap;
using rendertest::ReadBmp;

namespace {

constexpr std::uint32_t kFrameColour = 0xFF405080u;

// A battle frame: opaque, with the map area (32..768 x 32..418) see-through.
std::unique_ptr<CDib> BattleFrame() {
    auto dib = std::make_unique<CDib>();
    EXPECT_EQ(dib->Create(800, 600, 32, 0), 1);
    for (int y = 0; y < 600; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(dib->GetRow(y));
        for (int x = 0; x < 800; ++x) row[x] = x >= 32 && x < 768 && y >= 32 && y < 418 ? 0u : kFrameColour;
    }
    return dib;
}

class DrawLibraryMapTest : public rendertest::DrawLibraryTest {
protected:
    void SetUp() override {
        TheSceneServices().mapView = [this](BattleMapView& v) {
            if (!map) return false;
            v = map->View();
            return true;
        };
        DrawLibraryTest::SetUp();
    }
    void TearDown() override {
        DrawLibraryTest::TearDown();
        TheSceneServices() = SceneServices{};
    }
    // A 20 x 20 map of snow with a lava cell at (10, 10), looked at from above (10, 10).
    void LoadSnowfield() {
        map = std::make_unique<FakeMap>(20, 20, 4, 5);
        map->kinds[map->Index(10, 10)] = 13;
        ASSERT_EQ(dll.LoadMap(3), 1);
        dll.SetMapArea(0, 0, 19, 19);
        dll.SetCamera(10, 10, 1, -0.785398f, 0.523599f, 1.25f);
    }

    // A 40 x 40 map of hills with a river and two objects, one standing on another's cell, and
    // a range layer: walls, tops and textures at every seam.
    void LoadHills() {
        map = std::make_unique<FakeMap>(40, 40, 4, 1);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                map->heights[map->Index(x, y)] = static_cast<std::uint8_t>(4 + (x * 7 + y * 3) % 9);
                if (x == 15 || x == 16) map->kinds[map->Index(x, y)] = 11;
            }
        map->Obstacle(20, 20, 12, 100, 0);
        map->Obstacle(24, 18, 10, 50, 1);
        ASSERT_EQ(dll.LoadMap(3), 1);
        const std::uint32_t shown[] = {0, 1};
        dll.SetVisibleObjects(shown, 2);
        dll.SetLayerLook(0, 0, 0x7FFF0000u, 0);
        for (int i = 0; i < 30; ++i) dll.AddLayerCell(0, static_cast<std::uint32_t>((12 + i % 6) | (18 + i / 6) << 8));
    }
    void look(float x, float y, float z) { dll.SetCamera(x, y, z, -0.785398f, 0.523599f, 1.25f); }
    // The pixels of a frame that differ from the scene as it is now painted whole.
    int DifferingFromWhole(const BmpPicture& shown) {
        dll.SetRenderFlags(draw::kRenderFlagPictureLayers | draw::kRenderFlagOutlineDraws);  // paint it whole
        Frame(3);
        dll.SetRenderFlags(draw::kRenderFlagPictureLayers);
        const BmpPicture whole = Frame(3);
        int differing = 0;
        for (std::size_t i = 0; i < shown.pixels.size(); ++i) differing += shown.pixels[i] != whole.pixels[i];
        return differing;
    }
    // Sampling positions round alike on both sides but for a rare texel edge.
    static constexpr int kRareTexelEdges = 800 * 600 / 500;

    std::unique_ptr<FakeMap> map;
};

TEST_F(DrawLibraryMapTest, TheMapShowsThroughTheFramesHoleAndNowhereElse) {
    LoadSnowfield();
    auto frame = BattleFrame();
    CPictureLayers layers(dll);
    dll.BeginPictureDraws();
    ASSERT_EQ(layers.SetPicture(0, frame.get()), 1);
    dll.DrawPictureLayer(0, -1, 0, nullptr, nullptr);
    const BmpPicture shot = Frame(3);
    ASSERT_EQ(shot.width, 800);
    // The looked-at lava cell lies in the middle of the hole; snow around it; the frame above.
    const std::uint32_t lava = shot.At(400, 225), snow = shot.At(300, 300);
    EXPECT_GT((lava >> 16 & 0xFF), (lava >> 8 & 0xFF) + 40);
    EXPECT_GT((snow & 0xFF), 150u);
    EXPECT_GT((snow >> 8 & 0xFF), 150u);
    int frameWrong = 0, holeBlack = 0;
    for (int y = 0; y < 600; y += 5)
        for (int x = 0; x < 800; x += 5) {
            const bool hole = x >= 32 && x < 768 && y >= 32 && y < 418;
            if (!hole) frameWrong += shot.At(x, y) != (kFrameColour & 0xFFFFFF);
        }
    EXPECT_EQ(frameWrong, 0);
    // Without the map (the picture layers alone) the hole shows the black ground.
    const BmpPicture bare = Frame(1);
    for (int y = 40; y < 410; y += 10)
        for (int x = 40; x < 760; x += 10) holeBlack += bare.At(x, y) == 0;
    EXPECT_EQ(holeBlack, 37 * 72);
}

TEST_F(DrawLibraryMapTest, ThePickNamesTheCellUnderAPointAndZeroForNothing) {
    LoadSnowfield();
    Frame(3);
    // The point looked at lands at (400, 225): x 0, y (300 - 225) / 300 = 0.25.
    EXPECT_EQ(dll.Pick(8, 0.0f, 0.25f), 10 | 10 << 8);
    EXPECT_EQ(dll.Pick(3, 0.0f, 0.25f), 10 | 10 << 8);  // while scrolling too
    EXPECT_EQ(dll.Pick(9, 0.0f, 0.25f), 0);             // picking off
    EXPECT_EQ(dll.Pick(8, -1.0f, 1.0f), 0);             // the corner shows no cell: 0, never -1
    EXPECT_EQ(dll.Pick(8, NAN, 0.0f), 0);
    EXPECT_EQ(dll.IsPickValid(10 | 10 << 8), 1);
    EXPECT_EQ(dll.IsPickValid(0), 0);
    dll.SetMapArea(0, 0, 9, 9);
    EXPECT_EQ(dll.IsPickValid(10 | 10 << 8), 0);
    EXPECT_EQ(dll.Pick(8, 0.0f, 0.25f), 0);  // outside the drawn area: nothing there
    // Without a map there is nothing to pick.
    map.reset();
    EXPECT_EQ(dll.Pick(8, 0.0f, 0.25f), 0);
    EXPECT_EQ(dll.IsPickValid(0x0505), 0);
    EXPECT_EQ(dll.LoadMap(4), 0);
}

TEST_F(DrawLibraryMapTest, APointOnAUnitsMarkerPicksTheMarkersCell) {
    LoadSnowfield();
    Frame(3);
    // 20 pixels above the middle of cell (10, 10), where its marker's head is drawn, a cell
    // behind it shows while no marker stands there.
    const float y = (300.0f - 205.0f) / 300.0f;
    const int behind = dll.Pick(8, 0.0f, y);
    EXPECT_NE(behind, 10 | 10 << 8);
    EXPECT_NE(behind, 0);
    dll.AddUnitMarker(10 | 10 << 8 | 4 << 16, 2, 0, 50, 3);
    Frame(3);
    EXPECT_EQ(dll.Pick(8, 0.0f, y), 10 | 10 << 8);
    EXPECT_EQ(dll.Pick(8, 0.0f, 0.25f), 10 | 10 << 8);  // the cell's own middle still names it
    EXPECT_EQ(dll.Pick(9, 0.0f, y), 0);                 // picking off
    // The pick view draws the cells alone, and so picks them.
    dll.SetRenderFlags(draw::kRenderFlagPictureLayers | draw::kRenderFlagPickView);
    EXPECT_EQ(dll.Pick(8, 0.0f, y), behind);
    dll.SetRenderFlags(draw::kRenderFlagPictureLayers);
    EXPECT_EQ(dll.Pick(8, 0.0f, y), 10 | 10 << 8);
    // A marker taken away no longer covers the cell behind.
    dll.ClearUnitMarkers();
    EXPECT_EQ(dll.Pick(8, 0.0f, y), behind);
}

TEST_F(DrawLibraryMapTest, EffectsEndInBoundedTimeWithoutTicksOrFrames) {
    LoadSnowfield();
    dll.SetTick(100);
    dll.AddEffect(10 | 10 << 8 | 4 << 16, 30, 0, 1.0f);
    dll.AddEffect(10 | 10 << 8 | 4 << 16, 300, 0, 1.0f);  // not an effect id: not queued
    EXPECT_EQ(dll.IsEffectRunning(), 1);
    // No SetTick and no frame from here on, as in a wait that loops on the answer.
    const auto start = std::chrono::steady_clock::now();
    while (dll.IsEffectRunning() && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(dll.IsEffectRunning(), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.5);
    // By ticks alone it ends as soon.
    dll.AddEffect(10 | 10 << 8 | 4 << 16, 30, 0, 1.0f);
    dll.SetTick(200);
    EXPECT_EQ(dll.IsEffectRunning(), 0);
}

TEST_F(DrawLibraryMapTest, ThePickViewColoursEachCellByItsId) {
    LoadSnowfield();
    dll.SetRenderFlags(draw::kRenderFlagPictureLayers | draw::kRenderFlagPickView);
    const BmpPicture shot = Frame(3);
    EXPECT_EQ(shot.At(400, 225), 0x0A0AC0u);  // cell (10, 10): red 10, green 10
    dll.SetRenderFlags(draw::kRenderFlagPictureLayers);
    const BmpPicture plain = Frame(3);
    EXPECT_NE(plain.At(400, 225), 0x0A0AC0u);
}

TEST_F(DrawLibraryMapTest, AFrameOverTheKeptMapEqualsTheMapPaintedAnew) {
    LoadSnowfield();
    map->heights[map->Index(11, 9)] = 60;  // a pillar in front of some cells
    dll.LoadMap(3);
    dll.SetMapArea(0, 0, 19, 19);
    dll.SetCamera(10, 10, 1, -0.785398f, 0.523599f, 1.25f);
    dll.SetLayerLook(0, 0, 0x7FFF0000u, 0);
    dll.AddLayerCell(0, 9 | 9 << 8);
    Frame(3);
    // Only what lies over the map changes: the highlight, the cursor, a marker, a number.
    dll.SetHighlight(10 | 10 << 8);
    dll.SetCursorMark(12 | 8 << 8 | 4 << 16, 601);
    dll.AddUnitMarker(8 | 10 << 8 | 4 << 16, 2, 0, 50, 3);
    dll.SetNumber(9 | 11 << 8 | 4 << 16, 5, 0xFFFFFFFFu);
    const BmpPicture over = Frame(3);
    // A render flag switched away and back paints everything again.
    dll.SetRenderFlags(draw::kRenderFlagPictureLayers | draw::kRenderFlagOutlineDraws);
    Frame(3);
    dll.SetRenderFlags(draw::kRenderFlagPictureLayers);
    const BmpPicture fresh = Frame(3);
    ASSERT_EQ(over.width, 800);
    EXPECT_EQ(over.pixels, fresh.pixels);
    // And the highlight moved elsewhere leaves nothing of itself behind.
    dll.SetHighlight(0xFFFF);
    dll.SetCursorMark(0, 0);
    dll.ClearUnitMarkers();
    dll.ClearNumbers();
    const BmpPicture cleared = Frame(3);
    dll.SetRenderFlags(draw::kRenderFlagPictureLayers | draw::kRenderFlagOutlineDraws);
    Frame(3);
    dll.SetRenderFlags(draw::kRenderFlagPictureLayers);
    EXPECT_EQ(cleared.pixels, Frame(3).pixels);
    EXPECT_NE(cleared.pixels, over.pixels);
}

TEST_F(DrawLibraryMapTest, WhatLiesOverTheKeptMapStaysWhileOnlyThePicturesChangeAndGoesWithoutATrace) {
    LoadSnowfield();
    const auto front = BattleFrame();
    ShowFront(*front);
    Frame(3);
    dll.SetHighlight(10 | 10 << 8);
    dll.SetCursorMark(12 | 8 << 8 | 4 << 16, 601);
    const BmpPicture over = Frame(3);
    // A small picture laid on the frame's border: the frame is composed again over the map as
    // it stands, the highlight and the cursor on it.
    CDib badge;
    ASSERT_EQ(badge.Create(8, 8, 32, 0), 1);
    for (int y = 0; y < 8; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(badge.GetRow(y));
        std::fill(row, row + 8, 0xFF00FF00u);
    }
    CPictureLayers layers(dll);
    ASSERT_EQ(layers.SetPicture(1, &badge), 1);
    const plat::RECT corner{0, 0, 8, 8};
    ASSERT_EQ(dll.DrawPictureLayer(1, -1, 0, &corner, nullptr), 1);
    const BmpPicture badged = Frame(3);
    ASSERT_EQ(badged.width, 800);
    EXPECT_EQ(badged.At(4, 4), 0x00FF00u);
    int changed = 0;
    for (int y = 8; y < 600; ++y)
        for (int x = 0; x < 800; ++x) changed += badged.At(x, y) != over.At(x, y);
    EXPECT_EQ(changed, 0);
    // Gone, they leave the map as a whole painting shows it.
    dll.SetHighlight(0xFFFF);
    dll.SetCursorMark(0, 0);
    const BmpPicture cleared = Frame(3);
    int gone = 0;
    for (int y = 8; y < 600; ++y)
        for (int x = 0; x < 800; ++x) gone += cleared.At(x, y) != over.At(x, y);
    EXPECT_GT(gone, 0);
    EXPECT_EQ(DifferingFromWhole(cleared), 0);
}

TEST_F(DrawLibraryMapTest, AViewThatMovesShowsWhatAWholePaintingShows) {
    LoadHills();
    look(20, 20, 2);
    Frame(3);
    // Steps as the scrolling makes them, each a part of a cell in some direction.
    const float steps[][3] = {{20.6f, 20.6f, 2.25f}, {21.2f, 20.6f, 2.5f}, {21.2f, 19.7f, 1.5f}, {19.0f, 21.0f, 3}};
    for (const auto& st : steps) {
        look(st[0], st[1], st[2]);
        const BmpPicture moved = Frame(3);
        ASSERT_EQ(moved.width, 800);
        EXPECT_LT(DifferingFromWhole(moved), kRareTexelEdges) << st[0] << "," << st[1];
    }
}

TEST_F(DrawLibraryMapTest, MarkersAndTheGroundPictureStayRightWhileTheViewMoves) {
    LoadHills();
    // A ground picture of a different colour every few pixels, so a moved copy of it shows.
    std::vector<std::uint32_t> ground(64 * 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ground[static_cast<std::size_t>(y * 64 + x)] =
                0xFF000000u | static_cast<std::uint32_t>(x * 4) << 16 | static_cast<std::uint32_t>(y * 5) << 8 | 0x40u;
    dll.SetGroundImage(ground.data(), 64 * 4, 64, 48);
    dll.ShowGround(1);
    // As many markers as the game draws, on every cell around the view: each band that comes
    // into view cuts through some.
    for (int i = 0; i < 255; ++i) {
        const int x = i % 16 * 2, y = i / 16 * 2;
        dll.AddUnitMarker(static_cast<std::uint32_t>(x | y << 8 | map->heights[map->Index(x, y)] << 16), i % 7,
                          static_cast<std::uint32_t>(i & 63), 100 + i, i % 2 ? i : -1);
    }
    dll.SetNumber(4 | 4 << 8 | 8 << 16, 12, 0xFFFFFFFFu);
    // Moves that follow each other: the first moves the base, the next ones the base with the
    // markers over it. Each frame is then checked against its view painted whole.
    const struct {
        const char* where;
        float steps[6][2];  // the first is the start
    } walks[] = {
        {"near the map's corner, the ground beside it",
         {{4, 4}, {4.6f, 4.6f}, {5.2f, 4.6f}, {5.2f, 3.7f}, {4, 5}, {4.7f, 5.9f}}},
        {"among the markers", {{15, 15}, {15.6f, 15.6f}, {16.4f, 15.6f}, {16.4f, 14.7f}, {14.9f, 16}, {14.2f, 16.9f}}},
    };
    for (const auto& walk : walks) {
        look(walk.steps[0][0], walk.steps[0][1], 2);
        Frame(3);
        std::vector<BmpPicture> moved;
        for (int i = 1; i < 6; ++i) {
            look(walk.steps[i][0], walk.steps[i][1], 2);
            moved.push_back(Frame(3));
        }
        for (int i = 1; i < 6; ++i) {
            look(walk.steps[i][0], walk.steps[i][1], 2);
            const BmpPicture& shown = moved[static_cast<std::size_t>(i - 1)];
            ASSERT_EQ(shown.width, 800);
            EXPECT_LT(DifferingFromWhole(shown), kRareTexelEdges) << walk.where << ", step " << i;
        }
    }
    // The ground showed beside the map near its corner: the check looked at the picture too.
    look(4, 4, 2);
    const BmpPicture corner = Frame(3);
    int groundShown = 0;
    for (std::size_t i = 0; i < corner.pixels.size(); ++i) groundShown += (corner.pixels[i] & 0xFFu) == 0x40u;
    EXPECT_GT(groundShown, 5000);
    // A marker changed after the view moved is drawn over a base painted for the new view.
    dll.AddUnitMarker(static_cast<std::uint32_t>(6 | 6 << 8 | map->heights[map->Index(6, 6)] << 16), 3, 0, 77, 4);
    EXPECT_LT(DifferingFromWhole(Frame(3)), kRareTexelEdges);
}

}  // namespace
