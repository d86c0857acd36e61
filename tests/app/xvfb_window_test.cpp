// The game's real window on an X display, read back from the X server: it must show the
// picture the game put into its front picture, and the sample title with its labelled buttons,
// whose screen shot is kept. Runs only under scripts/xvfb_window_check.sh (ctest's
// XvfbWindowCheck), which starts a virtual display.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "media/Dib.h"
#include "platform/MessageBox.h"
#include "platform/NativeWindow.h"
#include "platform/Settings.h"
#include "tests/app/XvfbGrab.h"
#include "tests/support/TempSettingsDir.h"
#include "tests/support/TempWorkDir.h"
#include "tests/support/app/HeadlessGame.h"
#include "tests/support/app/SampleGame.h"

namespace {

// Four quadrants and a centre square, each its own colour.
std::uint32_t Quadrants(int x, int y) {
    if (x >= 350 && x < 450 && y >= 250 && y < 350) return 0xFFFFFFFFu;
    if (y < 300) return x < 400 ? 0xFFFF0000u : 0xFF00FF00u;
    return x < 400 ? 0xFF0000FFu : 0xFFFFFF00u;
}

// A box on the virtual display would wait for a click that never comes: boxes are answered at
// once, and their texts become test failures.
class AnsweredBoxes {
public:
    AnsweredBoxes() {
        plat::SetMessageBoxHandler([](const std::string& text, const std::string& caption, plat::UINT) {
            ADD_FAILURE() << "message box " << caption << ": " << text
                          << " (window: " << plat::NativeWindow::LastError() << ")";
            return plat::IDOK;
        });
    }
    ~AnsweredBoxes() { plat::SetMessageBoxHandler(nullptr); }
    AnsweredBoxes(const AnsweredBoxes&) = delete;
    AnsweredBoxes& operator=(const AnsweredBoxes&) = delete;
};

// A windowed game on the X display, in a folder and a settings store of its own.
class XvfbWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("VRX_XVFB_WINDOW_CHECK")) GTEST_SKIP() << "runs under scripts/xvfb_window_check.sh";
        WriteSettingDword("FullScreen", 0);
    }

#if VRX_HAVE_X11
    static std::vector<std::uint32_t> GrabWindow(MainWindow& w) { return apptest::GrabWindow(w); }
#endif

    // Runs the loop until the X server has taken a few frames.
    static bool LetFramesReachTheServer(testsupport::HeadlessGame& game) {
        MainWindow& w = game.Window();
        const std::uint64_t before = w.FramesPresented();
        const auto start = std::chrono::steady_clock::now();
        return game.RunUntil([&] {
            return w.FramesPresented() >= before + 5 &&
                   std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300);
        });
    }

    static std::uint32_t At(const std::vector<std::uint32_t>& shown, int x, int y) {
        return shown[static_cast<std::size_t>(y) * 800 + static_cast<std::size_t>(x)];
    }

    testsupport::ScopedEnv m_driver{"SDL_VIDEODRIVER", "x11"};
    AnsweredBoxes m_boxes;
    testsupport::TempWorkDir m_work;
    testsupport::TempSettingsDir m_settings;
};

}  // namespace

#if VRX_HAVE_X11

TEST_F(XvfbWindow, TheGamesWindowShowsThePictureTheGameDrew) {
    testsupport::WriteSampleFolder(m_work.Path());
    testsupport::HeadlessGame game;
    ASSERT_TRUE(game.Started());
    MainWindow& w = game.Window();
    // Once the title is up, the screen's background becomes the test's picture, without controls.
    ASSERT_TRUE(game.RunUntil([] { return g_guiManager && !g_guiManager->m_controls.empty(); }));
    w.RemoveControls(1);
    w.LockRenderer(0);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const std::uint32_t c = Quadrants(x, y);
            std::memcpy(w.m_backPicture->GetRow(y) + x * 4, &c, 4);
        }
    ASSERT_TRUE(LetFramesReachTheServer(game));
    const std::vector<std::uint32_t> shown = GrabWindow(w);
    ASSERT_EQ(shown.size(), 800u * 600u) << "the window is mapped at 800 x 600 and can be read back";
    const struct {
        int x, y;
    } points[] = {{10, 10},   {399, 299}, {400, 0},   {799, 299},      {0, 300},
                  {399, 599}, {400, 300}, {799, 599}, {400, 300 - 20}, {360, 260}};
    for (const auto& p : points)
        EXPECT_EQ(At(shown, p.x, p.y), Quadrants(p.x, p.y) & 0xFFFFFFu) << "at " << p.x << "," << p.y;
    int wrong = 0;
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 800; x += 7) wrong += At(shown, x, y) != (Quadrants(x, y) & 0xFFFFFFu);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(game.Close(), 0);
}

TEST_F(XvfbWindow, TheSampleTitleShowsItsLabelledButtonsAndLeavesAScreenShot) {
    testsupport::WriteSampleFolder(m_work.Path());
    testsupport::HeadlessGame game;
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(testsupport::RunToTitle(game));
    ASSERT_TRUE(LetFramesReachTheServer(game));
    MainWindow& w = game.Window();
    const std::vector<std::uint32_t> shown = GrabWindow(w);
    ASSERT_EQ(shown.size(), 800u * 600u);

    apptest::KeepScreenShot(shown, "title.png");

    // The window shows the frame the game composed, buttons and all.
    int differing = 0;
    for (int y = 0; y < 600; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(w.m_frontPicture->GetRow(y));
        for (int x = 0; x < 800; ++x) differing += (row[x] & 0xFFFFFFu) != At(shown, x, y);
    }
    EXPECT_EQ(differing, 0);
    // Each title button shows its label: light ink on its darker face.
    ASSERT_EQ(g_guiManager->m_controls.size(), 3u);
    auto cream = [](std::uint32_t c) {
        return ((c >> 16) & 0xFF) > 220 && ((c >> 8) & 0xFF) > 210 && (c & 0xFF) > 180;
    };
    for (const GuiControl* c : g_guiManager->m_controls) {
        SCOPED_TRACE(c->id);
        int ink = 0;
        for (int y = c->rect.top + 3; y < c->rect.bottom - 3; ++y)
            for (int x = c->rect.left + 3; x < c->rect.right - 3; ++x) ink += cream(At(shown, x, y));
        EXPECT_GT(ink, 50) << "a label of several characters";
        EXPECT_LT(ink, 1500) << "not a light button face";
    }
    EXPECT_EQ(game.Close(), 0);
}

#else

TEST_F(XvfbWindow, TheGamesWindowCanBeReadBack) { FAIL() << "built without Xlib: the window cannot be read back"; }

#endif
