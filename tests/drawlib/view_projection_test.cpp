// The view of the battle map: where map points land on screen for each turn and zoom, and that
// screen directions agree with the way the game scrolls its camera.
#include <gtest/gtest.h>

#include <cmath>

#include "drawlib/ViewProjection.h"

namespace draw {
namespace {

constexpr float kPi = 3.14159265f;

ViewProjection View(float yaw, float zoom, float x = 20, float y = 20, float z = 0) {
    Camera c;
    c.x = x;
    c.y = y;
    c.z = z;
    c.yaw = yaw;
    c.zoom = zoom;
    ViewProjection p;
    p.Set(c, 800, 600);
    return p;
}

TEST(ViewProjection, ThePointLookedAtLandsInTheMiddleOfTheMapArea) {
    for (float yaw : {-3 * kPi / 4, -kPi / 4, kPi / 4, 3 * kPi / 4, 0.3f}) {
        const ViewProjection p = View(yaw, 1.25f, 12.5f, 30.0f, 2.0f);
        const Vec2 s = p.Project({12.5f, 30.0f}, 2.0f);
        // Within half a pixel: the map's origin lies on a whole pixel.
        EXPECT_NEAR(s.x, 400.0f, 0.5f) << yaw;
        EXPECT_NEAR(s.y, 225.0f, 0.5f) << yaw;
        const Vec2 o = p.MapOrigin();
        EXPECT_FLOAT_EQ(o.x, std::round(o.x));
        EXPECT_FLOAT_EQ(o.y, std::round(o.y));
    }
}

TEST(ViewProjection, AViewMovedWithoutTurningMovesThePictureByWholePixels) {
    const ViewProjection a = View(-kPi / 4, 1.25f, 20, 20, 1), b = View(-kPi / 4, 1.25f, 20.8f, 20.3f, 1.5f);
    ASSERT_TRUE(a.SameTurn(b));
    const Vec2 shift{b.MapOrigin().x - a.MapOrigin().x, b.MapOrigin().y - a.MapOrigin().y};
    for (const Vec2 m : {Vec2{3, 4}, Vec2{20, 20}, Vec2{44.5f, 9}})
        for (float h : {0.0f, 2.5f}) {
            const Vec2 pa = a.Project(m, h), pb = b.Project(m, h);
            EXPECT_NEAR(pb.x - pa.x, shift.x, 2e-3f);
            EXPECT_NEAR(pb.y - pa.y, shift.y, 2e-3f);
        }
    EXPECT_FALSE(a.SameTurn(View(kPi / 4, 1.25f)));
    EXPECT_FALSE(a.SameTurn(View(-kPi / 4, 2.5f)));
}

// The camera's step in screen direction d moves it by map angle (d + 2) * pi / 4 + yaw; a map
// point in that direction from the camera must appear in screen direction d (0 up, clockwise).
TEST(ViewProjection, ScreenDirectionsMatchTheCamerasSteps) {
    struct Case {
        int dir;
        int sx, sy;  // expected signs of the screen offset: -1, 0 or 1
    };
    const Case cases[] = {{0, 0, -1}, {1, 1, -1}, {2, 1, 0}, {3, 1, 1}, {4, 0, 1}, {5, -1, 1}, {6, -1, 0}, {7, -1, -1}};
    for (float yaw : {-kPi / 4, kPi / 4, 3 * kPi / 4, -3 * kPi / 4, 0.0f, 1.0f})
        for (const Case& c : cases) {
            const ViewProjection p = View(yaw, 1.25f);
            const float a = static_cast<float>(c.dir + 2) * kPi / 4 + yaw;
            const Vec2 s = p.Project({20 + std::cos(a), 20 + std::sin(a)}, 0), o = p.Project({20, 20}, 0);
            const float dx = s.x - o.x, dy = s.y - o.y;
            auto sign = [](float v) { return std::fabs(v) < 1e-3f ? 0 : v > 0 ? 1 : -1; };
            EXPECT_EQ(sign(dx), c.sx) << "yaw " << yaw << " dir " << c.dir;
            EXPECT_EQ(sign(dy), c.sy) << "yaw " << yaw << " dir " << c.dir;
        }
}

TEST(ViewProjection, ZoomBringsThePictureCloserAndHeightRaisesIt) {
    // One cell away is twice as far from the point looked at at twice the zoom.
    auto distance = [](float zoom) {
        const ViewProjection p = View(-kPi / 4, zoom);
        const Vec2 a = p.Project({21, 20}, 0), o = p.Project({20, 20}, 0);
        return std::hypot(a.x - o.x, a.y - o.y);
    };
    EXPECT_NEAR(distance(2.5f), 2 * distance(1.25f), 1e-2f);
    EXPECT_NEAR(distance(1.25f), 2 * distance(0.625f), 1e-2f);
    const ViewProjection p = View(0.4f, 1.25f);
    const Vec2 low = p.Project({22, 19}, 0), high = p.Project({22, 19}, 3);
    EXPECT_FLOAT_EQ(low.x, high.x);
    EXPECT_NEAR(low.y - high.y, 3 * p.RisePerCell(), 1e-3f);
}

TEST(ViewProjection, UnprojectIsTheInverseAtEveryTurnZoomAndHeight) {
    for (float yaw : {-3 * kPi / 4, -kPi / 4, kPi / 4, 3 * kPi / 4, 2.0f})
        for (float zoom : {0.625f, 1.25f, 2.5f})
            for (float h : {0.0f, 1.5f, 10.0f}) {
                const ViewProjection p = View(yaw, zoom, 15, 25, 1);
                for (const Vec2 m : {Vec2{3, 4}, Vec2{15, 25}, Vec2{40.5f, 7}}) {
                    const Vec2 back = p.Unproject(p.Project(m, h), h);
                    EXPECT_NEAR(back.x, m.x, 1e-3f);
                    EXPECT_NEAR(back.y, m.y, 1e-3f);
                }
            }
}

TEST(ViewProjection, FarCellsLieDeeperAndOutOfRangeCamerasStayUsable) {
    const ViewProjection p = View(-kPi / 4, 1.25f);
    // Screen up is farther from the viewer.
    const Vec2 up = p.Unproject({400, 100}, 0), down = p.Unproject({400, 500}, 0);
    EXPECT_GT(p.Depth(up), p.Depth(down));
    Camera bad;
    bad.pitch = 0;
    bad.zoom = NAN;
    bad.yaw = INFINITY;
    ViewProjection q;
    q.Set(bad, 800, 600);
    const Vec2 s = q.Project({1, 1}, 1);
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    const Vec2 m = q.Unproject({10, 10}, 0);
    EXPECT_TRUE(std::isfinite(m.x) && std::isfinite(m.y));
}

}  // namespace
}  // namespace draw
