// The camera of the battle map: zoom levels, quarter turns, steps and moves, and what reaches
// the library at the next frame.
#include <gtest/gtest.h>

#include <cmath>

#include "render/PackCell.h"
#include "render/QZDraw.h"
#include "tests/render/SceneFixture.h"

using rendertest::FakeClock;
using rendertest::FakeMap;
using rendertest::SceneTest;

namespace {

constexpr float kPi = 3.14159265f;

// The yaws the library was given, in order.
std::vector<float> SentYaws(const rendertest::RecordingDraw& lib) {
    std::vector<float> yaws;
    for (const auto& c : lib.calls) {
        float x, y, z, yaw, pitch, zoom;
        if (std::sscanf(c.op.c_str(), "SetCamera(%f,%f,%f,%f,%f,%f)", &x, &y, &z, &yaw, &pitch, &zoom) == 6)
            yaws.push_back(yaw);
    }
    return yaws;
}

}  // namespace

TEST_F(SceneTest, ZoomMovesALevelAtATimeAndStopsAtBothEnds) {
    FakeClock clock;
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    CCamera& cam = draw->Camera();
    const auto& L = CCamera::Levels();
    EXPECT_FLOAT_EQ(L[1], 0.625f * std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(L[3], 1.25f * std::sqrt(2.0f));
    struct Case {
        float from;
        int dir;
        int result;
        float to;
        bool animated;
    };
    const Case cases[] = {
        {2.5f, 1, 0, 2.5f, false},    {0.625f, -1, 0, 0.625f, false}, {1.25f, 1, 1, L[3], true},
        {1.25f, -1, 1, L[1], true},   {1.0f, 1, 1, 1.25f, true},      {1.0f, -1, 1, L[1], true},
        {1.25f, 2, 1, 0.625f, false}, {1.25f, 6, 1, 2.5f, false},     {1.25f, 4, 0, 1.25f, false},
        {1.25f, 7, 0, 1.25f, false},  {L[3], 1, 1, 2.5f, true},       {L[3], -1, 1, 1.25f, true},
    };
    for (const Case& c : cases) {
        cam.SetZoom(c.from);
        lib.Clear();
        EXPECT_EQ(cam.Zoom(c.dir), c.result) << c.from << " dir " << c.dir;
        EXPECT_FLOAT_EQ(cam.ZoomFactor(), c.to) << c.from << " dir " << c.dir;
        // An animation draws a frame each tick for its 15 ticks.
        const int frames = lib.Count("Present");
        EXPECT_TRUE(c.animated ? frames >= CCamera::kZoomTicks - 1 : frames == 0)
            << c.from << " dir " << c.dir << ": " << frames;
    }
}

TEST_F(SceneTest, AQuarterTurnAnimatesFromDiagonalToDiagonal) {
    FakeClock clock;
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    CCamera& cam = draw->Camera();
    struct Case {
        float from;
        int dir;
        float start, end;
    };
    const Case cases[] = {
        {0.0f, 1, kPi / 4, -kPi / 4},
        {0.0f, -1, kPi / 4, 3 * kPi / 4},
        {-kPi / 4, 1, -kPi / 4, -3 * kPi / 4},
        {-2.0f, 1, -3 * kPi / 4, 3 * kPi / 4},
        {3 * kPi / 4, -1, 3 * kPi / 4, -3 * kPi / 4},
        {kPi / 2, 1, kPi / 4, -kPi / 4},
    };
    for (const Case& c : cases) {
        cam.SetYaw(c.from);
        draw->Update();
        lib.Clear();
        EXPECT_EQ(cam.Rotate(c.dir), 1);
        EXPECT_FLOAT_EQ(cam.Yaw(), c.end);
        const std::vector<float> yaws = SentYaws(lib);
        ASSERT_GE(yaws.size(), static_cast<std::size_t>(CCamera::kRotateTicks - 1)) << c.from;
        // Every step lies a quarter turn's part further from the start, wrapping through pi.
        for (std::size_t i = 0; i + 1 < yaws.size(); ++i) {
            float step = yaws[i + 1] - yaws[i];
            if (step > kPi) step -= 2 * kPi;
            if (step < -kPi) step += 2 * kPi;
            EXPECT_NEAR(step, (c.dir == 1 ? -1 : 1) * kPi / 2 / CCamera::kRotateTicks, 1e-3f) << c.from;
        }
        EXPECT_NEAR(yaws.front(),
                    std::remainder(c.start + (c.dir == 1 ? -1 : 1) * kPi / 2 / CCamera::kRotateTicks, 2 * kPi), 1e-3f);
        EXPECT_NEAR(yaws.back(), c.end, 1e-3f);
    }
    // Turns to a diagonal at once, and anything else is refused.
    const struct {
        int dir;
        float yaw;
    } at[] = {{2, -kPi / 4}, {4, kPi / 4}, {6, 3 * kPi / 4}, {8, -3 * kPi / 4}};
    for (const auto& a : at) {
        lib.Clear();
        EXPECT_EQ(cam.Rotate(a.dir), 1);
        EXPECT_FLOAT_EQ(cam.Yaw(), a.yaw);
        EXPECT_EQ(lib.Count("Present"), 0);
    }
    for (int dir : {0, 3, 5, 9, -2}) EXPECT_EQ(cam.Rotate(dir), 0) << dir;
}

TEST_F(SceneTest, StepsMoveByTheScreenDirectionAndStopAtTheBounds) {
    FakeMap m(20, 20, 8);
    m.heights[m.Index(9, 10)] = 40;
    CQZDraw* draw = CreateWithMap(m);
    ASSERT_NE(draw, nullptr);
    CCamera& cam = draw->Camera();
    cam.SetZoom(1.25f);
    cam.SetYaw(0);
    ASSERT_EQ(cam.MoveTo(10, 10), 0);  // the map load centred it already
    // At yaw 0 screen up is map angle pi/2 (rows grow), screen right angle pi.
    EXPECT_EQ(cam.Step(0), 1);
    EXPECT_NEAR(cam.X(), 10.0f, 1e-4f);
    EXPECT_NEAR(cam.Y(), 10.8f, 1e-4f);
    EXPECT_EQ(cam.Step(2), 1);
    EXPECT_NEAR(cam.X(), 9.2f, 1e-4f);
    EXPECT_FLOAT_EQ(cam.Z(), 10.0f);  // the height of the cell under the view: cell (9, 10) has 40
    // The view follows the ground's height beyond the bounds (49 by default, 19 here).
    EXPECT_EQ(cam.Step(8), 0);
    EXPECT_EQ(cam.Step(-1), 0);
    for (int i = 0; i < 40; ++i) cam.Step(2);
    EXPECT_FLOAT_EQ(cam.X(), static_cast<float>(draw->Terrain().FirstColumn()));
    const float y = cam.Y();
    EXPECT_EQ(cam.Step(2), 0);  // already on the bound: nothing moves
    EXPECT_FLOAT_EQ(cam.Y(), y);
    // A move is clamped into the bounds in x, y and height.
    EXPECT_EQ(cam.MoveTo(100, -5), 1);
    EXPECT_FLOAT_EQ(cam.X(), static_cast<float>(draw->Terrain().LastColumn()));
    EXPECT_FLOAT_EQ(cam.Y(), static_cast<float>(draw->Terrain().FirstRow()));
}

TEST_F(SceneTest, TheCameraReachesTheLibraryOnlyWhenItChanged) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    draw->Update();
    lib.Clear();
    CCamera& cam = draw->Camera();
    cam.SetYaw(cam.Yaw());
    cam.SetZoom(cam.ZoomFactor());
    cam.SetMinimum(0, 0);
    draw->Update();
    EXPECT_EQ(lib.Count("SetCamera(0.000,0.000,0.000,-0.7854,0.5236,1.2500)"), 0);
    lib.Clear();
    cam.SetMinimum(3, 4);  // clamps the view into the new bounds
    cam.SetZoom(2.5f);
    EXPECT_EQ(lib.calls.size(), 0u);  // not before the frame
    draw->Update();
    EXPECT_EQ(lib.Count("SetCamera(3.000,4.000,0.000,-0.7854,0.5236,2.5000)"), 1);
    draw->Update();
    EXPECT_EQ(lib.Count("SetCamera(3.000,4.000,0.000,-0.7854,0.5236,2.5000)"), 1);
}

TEST(PackCell, ColumnRowAndHeightByteAsTheLibraryReadsThem) {
    const struct {
        int x, y, h;
        std::uint32_t packed;
    } cases[] = {
        {7, 12, 2, 0x00020C07u},    {0, 0, 0, 0u},
        {49, 49, 127, 0x007F3131u}, {3, 4, 128, 0xFF800403u},
        {3, 4, 255, 0xFFFF0403u},   {3, 4, 256, 0x00000403u},  // a height of 256 wraps
        {3, 4, -1, 0xFFFF0403u},
    };
    for (const auto& c : cases) EXPECT_EQ(PackCell(c.x, c.y, c.h), c.packed) << c.x << "," << c.y << "," << c.h;
}
