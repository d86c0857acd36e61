// The game's real window on an X display, read back from the X server: it must show the
// picture the game put into its front picture, and the sample title with its labelled buttons,
// whose screen shot is kept; in full screen without a window manager the whole title scaled to
// the screen, where a click asks the quit question and SIGTERM then ends the game. Runs only under
// scripts/xvfb_window_check.sh (ctest's XvfbWindowCheck), which starts a virtual display.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "media/Dib.h"
#include "platform/MessageBox.h"
#include "platform/NativeWindow.h"
#include "platform/Settings.h"
#include "platform/Termination.h"
#include "tests/app/XvfbGrab.h"
#include "tests/support/TempSettingsDir.h"
#include "tests/support/TempWorkDir.h"
#include "tests/support/app/HeadlessGame.h"
#include "tests/support/app/PumpHook.h"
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
    static std::vector<std::uint32_t> GrabWindow(MainWindow& w, int width = 800, int height = 600,
                                                 bool atCorner = false) {
        return apptest::GrabWindow(w, width, height, atCorner);
    }
    static bool ClickWindow(MainWindow& w, int x, int y) { return apptest::ClickWindow(w, x, y); }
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

    static std::uint32_t At(const std::vector<std::uint32_t>& shown, int x, int y, int width = 800) {
        return shown[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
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

// Full screen on an X server without a window manager (this one has none): the window covers
// the screen and shows the whole title scaled to it, and a click lands where the player sees the
// button. SIGTERM then, while the quit question waits: the question ends with its cancel and the
// game closes the normal way.
TEST_F(XvfbWindow, FullScreenWithoutAWindowManagerShowsTheWholeTitleAndSigtermEndsAQuestion) {
    plat::InstallTerminationSignals();
    testsupport::WriteSampleFolder(m_work.Path());
    WriteSettingDword("FullScreen", 1);
    testsupport::HeadlessGame game;
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(testsupport::RunToTitle(game));
    ASSERT_TRUE(LetFramesReachTheServer(game));
    MainWindow& w = game.Window();
    const int screenW = 1024, screenH = 768;  // the virtual screen of scripts/xvfb_window_check.sh
    const std::vector<std::uint32_t> shown = GrabWindow(w, screenW, screenH, true);
    ASSERT_EQ(shown.size(), std::size_t{screenW} * screenH) << "the window covers the screen from its corner";

    // The frame scaled by 1.28 into the screen (the same 4:3 shape: no bars). Points inside
    // evenly coloured patches of the frame must show that colour; the scaling blends only at
    // the patches' edges.
    auto frame = [&](int x, int y) { return w.m_frontPicture->GetPixelRGB(x, y) & 0xFFFFFFu; };
    auto close = [](std::uint32_t a, std::uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 6)
                return false;
        return true;
    };
    int checked = 0, wrong = 0;
    for (int y = 3; y < 597; y += 9)
        for (int x = 3; x < 797; x += 9) {
            const std::uint32_t c = frame(x, y);
            bool even = true;
            for (int dy = -3; dy <= 3 && even; ++dy)
                for (int dx = -3; dx <= 3 && even; ++dx) even = frame(x + dx, y + dy) == c;
            if (!even) continue;
            ++checked;
            const int sx = static_cast<int>((x + 0.5) * screenW / 800),
                      sy = static_cast<int>((y + 0.5) * screenH / 600);
            wrong += !close(At(shown, sx, sy, screenW), c);
        }
    EXPECT_GT(checked, 1000);
    EXPECT_EQ(wrong, 0) << "of " << checked;

    // The quit button (550..700 x 340..375 in the frame) clicked where the screen shows it.
    std::vector<int> questionButtons;
    bool rescued = false;
    std::chrono::steady_clock::time_point raised{};
    testsupport::PumpHook hook;
    hook.Poll([&] {
        if (raised != std::chrono::steady_clock::time_point{}) {
            // Still asking long after the signal: answer, so that the test fails instead of
            // waiting for ever.
            if (std::chrono::steady_clock::now() - raised < std::chrono::seconds(3)) return false;
            rescued = true;
            w.m_messageAnswer = 7;
            return true;
        }
        for (const GuiControl* c : g_guiManager->m_controls)
            if (c && c->layer == GuiLayer && GuiLayer > 0) questionButtons.push_back(c->id);
        if (questionButtons.empty()) return false;
        raised = std::chrono::steady_clock::now();
        std::raise(SIGTERM);  // the question waits: the session ends now
        return false;
    });
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(ClickWindow(w, 625 * screenW / 800, 357 * screenH / 600));
    EXPECT_TRUE(game.RunUntil([&] { return game.Ended(); }, std::chrono::seconds(5)));
    EXPECT_EQ(questionButtons, (std::vector<int>{1104, 1105})) << "the click asked the quit question";
    EXPECT_FALSE(rescued) << "the question was still open 3 s after SIGTERM";
    EXPECT_TRUE(game.Ended()) << "SIGTERM ended the game although its question waited";
    EXPECT_EQ(game.ExitCode(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

#else

TEST_F(XvfbWindow, TheGamesWindowCanBeReadBack) { FAIL() << "built without Xlib: the window cannot be read back"; }

#endif
