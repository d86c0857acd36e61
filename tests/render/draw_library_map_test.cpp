// Our draw library's battle map, loaded from its file as the game loads it: the map read
// through the game's map view and shown through the battle frame's hole, the pick through the
// interface, and effects that end without frames.
#include <gtest/gtest.h>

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

}  // namespace
