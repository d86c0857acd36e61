// The game's real window on an X display, read back from the X server: it must show the
// picture the game put into its front picture. Runs only under scripts/xvfb_window_check.sh
// (ctest's XvfbWindowCheck), which starts a virtual display with xvfb-run.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "media/Dib.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempSettingsDir.h"
#include "tests/support/TempWorkDir.h"

#if VRX_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace {

// Four quadrants and a centre square, each its own colour.
std::uint32_t Quadrants(int x, int y) {
    if (x >= 350 && x < 450 && y >= 250 && y < 350) return 0xFFFFFFFFu;
    if (y < 300) return x < 400 ? 0xFFFF0000u : 0xFF00FF00u;
    return x < 400 ? 0xFF0000FFu : 0xFFFFFF00u;
}

}  // namespace

TEST(XvfbWindow, TheGamesWindowShowsThePictureTheGameDrew) {
    if (!std::getenv("VRX_XVFB_WINDOW_CHECK")) GTEST_SKIP() << "runs under xvfb-run (scripts/xvfb_window_check.sh)";
#if !VRX_HAVE_X11
    FAIL() << "built without Xlib: the window cannot be read back";
#else
    testsupport::ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    testsupport::TempWorkDir work;
    testsupport::TempSettingsDir settings;
    WriteSettingDword("FullScreen", 0);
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
    // Let the loop draw and the X server take the frames.
    const std::uint64_t before = w.FramesPresented();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(game.RunUntil([&] {
        return w.FramesPresented() >= before + 5 && std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300);
    }));

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(w.Native().Sdl(), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Display* display = XOpenDisplay(nullptr);  // a connection of our own, as a screen grabber has
    ASSERT_NE(display, nullptr);
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(display, info.info.x11.window, &attributes), 0);
    EXPECT_EQ(attributes.width, 800);
    EXPECT_EQ(attributes.height, 600);
    EXPECT_EQ(attributes.map_state, IsViewable);
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, 800, 600, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    const struct {
        int x, y;
    } points[] = {{10, 10}, {399, 299}, {400, 0}, {799, 299}, {0, 300}, {399, 599}, {400, 300}, {799, 599}, {400, 300 - 20}, {360, 260}};
    for (const auto& p : points) {
        const unsigned long pixel = XGetPixel(image, p.x, p.y);
        EXPECT_EQ(pixel & 0xFFFFFFu, Quadrants(p.x, p.y) & 0xFFFFFFu) << "at " << p.x << "," << p.y;
    }
    int wrong = 0;
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 800; x += 7) wrong += (XGetPixel(image, x, y) & 0xFFFFFFu) != (Quadrants(x, y) & 0xFFFFFFu);
    EXPECT_EQ(wrong, 0);
    XDestroyImage(image);
    XCloseDisplay(display);
    EXPECT_EQ(game.Close(), 0);
#endif
}
