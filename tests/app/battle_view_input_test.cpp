// The battle view under the player's hands: the wheel zooms or turns it, the arrow keys and the
// window's edge scroll it with the tick, and the edge's direction reaches the pick.
#include <gtest/gtest.h>

#include <cmath>

#include "app/MainWindow.h"
#include "platform/Input.h"
#include "platform/Messages.h"
#include "render/QZDraw.h"
#include "tests/support/app/SampleGame.h"

namespace {

class BattleViewInputTest : public testsupport::SampleGameTest {
protected:
    MainWindow& StartInBattle() {
        MainWindow& mw = Start();
        mw.m_inBattle = 1;
        mw.m_mapScroll = 1;
        plat::SetActiveWindow(mw.Handle());
        return mw;
    }
    void TearDown() override {
        if (game) {
            game->Window().m_inBattle = 0;
            game->Window().m_mapScroll = 0;
        }
        plat::ResetInputState();
        SampleGameTest::TearDown();
    }
    static int Wheel(MainWindow& mw, int delta) {
        plat::POINT screen{400, 200};
        plat::ClientToScreen(mw.Handle(), &screen);
        return mw.OnMouseWheel(0, delta, screen.x, screen.y);
    }
};

TEST_F(BattleViewInputTest, TheWheelZoomsOneLevelAtATimeAndTurnsInItsOtherMode) {
    MainWindow& mw = StartInBattle();
    CCamera& cam = mw.m_draw->Camera();
    const auto& levels = CCamera::Levels();
    const struct {
        int delta;
        int debugWheel;
        int zoomBefore, zoomAfter;
        float factor;
    } steps[] = {
        {-120, 0, 1, 2, levels[1]},                              // toward the user: farther
        {-120, 0, 2, 3, levels[0]}, {-120, 0, 3, 3, levels[0]},  // already at the farthest level
        {120, 0, 3, 2, levels[1]},  {120, 0, 2, 1, levels[2]},
        {120, 0, 1, 1, levels[2]},  // closer than the start only with the developer's wheel
        {120, 1, 1, 0, levels[3]},
    };
    for (const auto& s : steps) {
        mw.m_debugWheel = s.debugWheel;
        ASSERT_EQ(mw.m_zoom, s.zoomBefore);
        Wheel(mw, s.delta);
        EXPECT_EQ(mw.m_zoom, s.zoomAfter) << s.delta;
        EXPECT_FLOAT_EQ(cam.ZoomFactor(), s.factor) << s.delta;
    }
    mw.m_debugWheel = 0;
    mw.m_wheelMode = 1;
    const float yaw = cam.Yaw();
    Wheel(mw, -120);  // toward the user turns by -pi/2
    EXPECT_NEAR(std::remainder(cam.Yaw() - yaw + 1.5707963f, 6.2831853f), 0.0f, 1e-4f);
    Wheel(mw, 120);
    EXPECT_NEAR(std::remainder(cam.Yaw() - yaw, 6.2831853f), 0.0f, 1e-4f);
    mw.m_wheelMode = 0;
}

TEST_F(BattleViewInputTest, TheTickScrollsTheViewByTheArrowKeysOrTheEdge) {
    MainWindow& mw = StartInBattle();
    CCamera& cam = mw.m_draw->Camera();
    cam.MoveTo(20, 20);
    const float x = cam.X(), y = cam.Y();
    plat::SetKeyDown(plat::VK_UP, true);
    mw.OnTick();
    plat::SetKeyDown(plat::VK_UP, false);
    // Screen up at the start's turn (-pi/4) is map angle pi/4: both coordinates grow.
    EXPECT_NEAR(cam.X() - x, std::cos(0.7853982f) / cam.ZoomFactor(), 1e-4f);
    EXPECT_NEAR(cam.Y() - y, std::sin(0.7853982f) / cam.ZoomFactor(), 1e-4f);
    // With the button held at the left edge the view goes left on screen: map angle 7pi/4.
    const float x2 = cam.X(), y2 = cam.Y();
    plat::SetKeyDown(plat::VK_LBUTTON, true);
    plat::SetCursorClientPos({5, 200});
    mw.OnTick();
    plat::SetKeyDown(plat::VK_LBUTTON, false);
    EXPECT_NEAR(cam.X() - x2, std::cos(0.7853982f) / cam.ZoomFactor(), 1e-4f);
    EXPECT_NEAR(cam.Y() - y2, -std::sin(0.7853982f) / cam.ZoomFactor(), 1e-4f);
    // Without the map view nothing scrolls.
    mw.m_mapScroll = 0;
    const float still = cam.X();
    plat::SetKeyDown(plat::VK_UP, true);
    mw.OnTick();
    EXPECT_FLOAT_EQ(cam.X(), still);
}

TEST_F(BattleViewInputTest, TheEdgeUnderTheCursorIsThePicksScrollDirection) {
    MainWindow& mw = StartInBattle();
    CMousePick& pick = mw.m_draw->MousePick();
    const struct {
        int x, y;
        int mode;
    } moves[] = {{10, 10, 7}, {400, 10, 0}, {780, 200, 2}, {400, 200, 8}, {400, 440, 4}, {700, 440, 8}};
    for (const auto& m : moves) {
        mw.OnMouseMove(0, m.x, m.y);
        EXPECT_EQ(pick.ScrollDirection(), m.mode) << m.x << "," << m.y;
    }
    // Early answers (below the map's zones, or no map view) leave it as it was.
    mw.OnMouseMove(0, 10, 10);
    mw.OnMouseMove(0, 400, 500);
    EXPECT_EQ(pick.ScrollDirection(), 7);
    mw.m_mapScroll = 0;
    mw.OnMouseMove(0, 400, 10);
    EXPECT_EQ(pick.ScrollDirection(), 7);
}

}  // namespace
