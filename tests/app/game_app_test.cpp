#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/GameApp.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "app/TickTimer.h"
#include "media/MessageText.h"
#include "media/SoundManager.h"
#include "platform/Input.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "tests/support/TempSettingsDir.h"

namespace {

class GameAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_quitFlag = 0;
        plat::ResetMessageQueue();
        plat::ResetInputState();
    }
    void TearDown() override {
        g_quitFlag = 0;
        plat::ResetMessageQueue();
        plat::ResetInputState();
    }
};

}  // namespace

TEST_F(GameAppTest, RunsFramesAndTicksUntilTheWindowClosesThenLeavesNothingBehind) {
    const int windowsBefore = plat::LiveWindowCount();
    CGameApp app;
    int checked = 0;
    app.SetStartupCheck([&](int w, int h, int) {
        ++checked;
        return w == 800 && h == 600 ? 1 : 0;
    });
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(checked, 1);
    MainWindow* mw = app.GetMainWindow();
    ASSERT_NE(mw, nullptr);
    const plat::HWND h = mw->Handle();
    EXPECT_TRUE(plat::IsWindow(h));
    EXPECT_TRUE(TickTimerRunning());

    // Close from outside once the loop has drawn and the tick has reached the window.
    std::thread closer([h] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        plat::PostMessage(h, plat::WM_CLOSE);
    });
    std::uint64_t frames = 0;
    plat::HWND tickWindow = 0;
    const int code = app.Run();
    closer.join();
    frames = mw->FramesPresented();
    tickWindow = GetTickSlot(0).window;
    EXPECT_EQ(code, 0);
    EXPECT_EQ(app.m_firstIdleDone, 1);
    EXPECT_EQ(tickWindow, h);  // registered at the first idle step
    EXPECT_GE(frames, 1u);     // the draw system presented the front picture
    EXPECT_EQ(g_quitFlag.load(), 1);
    EXPECT_FALSE(plat::IsWindow(h));

    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_FALSE(TickTimerRunning());
    EXPECT_EQ(plat::LiveWindowCount(), windowsBefore);
}

TEST_F(GameAppTest, FailedDisplayCheckEndsBeforeAnyWindow) {
    const int windowsBefore = plat::LiveWindowCount();
    CGameApp app;
    app.SetStartupCheck([](int, int, int) { return 0; });
    EXPECT_EQ(plat::RunApplication(app), 1);
    EXPECT_EQ(app.GetMainWindow(), nullptr);
    EXPECT_EQ(plat::LiveWindowCount(), windowsBefore);
    EXPECT_FALSE(TickTimerRunning());
}

TEST_F(GameAppTest, CloseIsRefusedWhileAModalPumpRuns) {
    CGameApp app;
    ASSERT_TRUE(app.InitInstance());
    MainWindow* mw = app.GetMainWindow();
    mw->m_pumpDepth = 1;
    plat::SendMessage(mw->Handle(), plat::WM_CLOSE);
    EXPECT_TRUE(plat::IsWindow(mw->Handle()));
    EXPECT_EQ(g_quitFlag.load(), 0);
    mw->m_pumpDepth = 0;
    plat::SendMessage(mw->Handle(), plat::WM_CLOSE);
    EXPECT_FALSE(plat::IsWindow(mw->Handle()));
    app.ExitInstance();
}

TEST_F(GameAppTest, MainWindowReadsItsSettingsAtCreation) {
    testsupport::TempSettingsDir settings;
    WriteSettingDword("SE", 2);  // a switch is on only at exactly 1
    WriteSettingDword("VOICE", 1);
    WriteSettingDword("SEVolume", 300);  // a volume keeps its low 8 bits
    WriteSettingDword("WheelMode", 0x10001);
    {
        CGameApp app;
        ASSERT_TRUE(app.InitInstance());
        MainWindow* mw = app.GetMainWindow();
        EXPECT_EQ(g_seOn, 0);
        EXPECT_EQ(g_voiceOn, 1);
        EXPECT_EQ(g_seVolume, 44);
        EXPECT_EQ(g_bgmVolume, 100);  // default
        EXPECT_EQ(mw->m_wheelMode, 1);
        EXPECT_EQ(mw->m_attackCheck, 1);
        app.ExitInstance();
    }
}

TEST(ArrowScrollDirection, AllSixteenKeyCombinations) {
    // Index bits: up 1, down 2, left 4, right 8.
    const int expected[16] = {
        -1, 0,  4,  -1,  // none, up, down, up+down
        6,  7,  5,  -1,  // left, up+left, down+left, up+down+left
        2,  1,  3,  -1,  // right, up+right, down+right, up+down+right
        -1, -1, -1, -1,  // left+right with anything
    };
    for (int bits = 0; bits < 16; ++bits) {
        EXPECT_EQ(ArrowScrollDirection(bits & 1, bits & 2, bits & 4, bits & 8), expected[bits]) << bits;
    }
}

TEST_F(GameAppTest, TickScrollingNeedsTheSwitchAScrollableLayerAndTheActiveWindow) {
    CGameApp app;
    ASSERT_TRUE(app.InitInstance());
    MainWindow* mw = app.GetMainWindow();
    plat::SetKeyDown(plat::VK_UP, true);
    plat::SetKeyDown(plat::VK_RIGHT, true);
    plat::SetActiveWindow(mw->Handle());

    struct Case {
        int mapScroll;
        int layers;
        int topScrollable;
        bool active;
        int direction;
    };
    const Case cases[] = {
        {1, 0, 0, true, 1}, {0, 0, 0, true, -1}, {1, 2, 0, true, -1}, {1, 2, 1, true, 1}, {1, 0, 0, false, -1},
    };
    for (const Case& c : cases) {
        mw->m_mapScroll = c.mapScroll;
        mw->m_layerCount = static_cast<std::uint8_t>(c.layers);
        mw->m_layerScrollable[c.layers] = c.topScrollable;
        plat::SetActiveWindow(c.active ? mw->Handle() : 0);
        EXPECT_EQ(mw->TickScrollDirection(), c.direction) << c.mapScroll << c.layers << c.topScrollable << c.active;
    }

    // With the left button held, an edge zone under the cursor wins over the keys; elsewhere,
    // or with the button up, the keys (up and right: 1) still scroll.
    mw->m_mapScroll = 1;
    mw->m_layerCount = 0;
    plat::SetActiveWindow(mw->Handle());
    const struct {
        bool button;
        plat::POINT cursor;
        int direction;
    } edges[] = {
        {true, {10, 10}, 7},  {true, {400, 10}, 0},   {true, {790, 440}, 3},
        {true, {10, 200}, 6}, {true, {400, 200}, 1},  {true, {700, 440}, 1},  // the band stops short of the minimap
        {false, {10, 10}, 1}, {false, {400, 200}, 1},
    };
    for (const auto& e : edges) {
        SCOPED_TRACE(testing::Message() << e.button << " at " << e.cursor.x << "," << e.cursor.y);
        plat::SetKeyDown(plat::VK_LBUTTON, e.button);
        plat::SetCursorClientPos(e.cursor);
        EXPECT_EQ(mw->TickScrollDirection(), e.direction);
    }
    plat::ResetInputState();
    app.ExitInstance();
    // A program that ends without the close lets go of its sound and texts too.
    EXPECT_EQ(g_soundManager, nullptr);
    EXPECT_FALSE(MessageFileLoaded());
}
