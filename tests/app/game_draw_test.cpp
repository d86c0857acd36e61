// The draw system inside the running game: loaded from its own file, created by the main
// window, fed the front picture, filtering the window's messages, closed with the window.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/GameApp.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "app/TickTimer.h"
#include "media/Dib.h"
#include "media/MessageText.h"
#include "media/SoundManager.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "render/Diagnostics.h"
#include "render/Hook.h"
#include "render/LibraryPath.h"
#include "render/QZDraw.h"
#include "tests/render/BmpFile.h"
#include "tests/render/RecordingDraw.h"
#include "tests/support/TempSettingsDir.h"
#include "tests/support/TempWorkDir.h"
#include "tests/support/app/HeadlessGame.h"
#include "tests/support/app/SampleGame.h"

namespace {

// Runs the game and checks its draw system from the outside: where the library is mapped from,
// what a failed start leaves, which pixels a frame shows, who sees a message first and how often
// frames come. Most tests use HeadlessGame, while those about the start-up itself call CGameApp
// directly, so that they can pass a check or see it fail. Both ways reach the draw system through
// g_draw, which is null again once the game has ended. The library folder and the diagnostic
// parameters outlive a game, so the fixture resets them after each test.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A hook that claims one message and lets the rest pass: a nonzero result ends the message's way
// and becomes the result of SendMessage, while 0 hands it on.
class Consumer final : public CHookClient {
public:
    int Hook(plat::HWND, plat::UINT message, plat::WPARAM, plat::LPARAM) override {
        return message == plat::WM_USER + 77 ? 7 : 0;
    }
};

class GameDrawTest : public ::testing::Test {
protected:
    void SetUp() override { WriteSettingDword("FullScreen", 0); }
    void TearDown() override {
        // One test points this at an empty folder inside its work folder; left so, later tests
        // would not find the library.
        SetSharedLibraryFolder({});
        ResetDiagParameters();
    }
    testsupport::TempWorkDir work;
    testsupport::TempSettingsDir settings;
};

// Neighbouring pixels differ in both directions, so a shifted or flipped picture shows. At x 100,
// y 50 red is 300 & 0xFF = 0x2C and green is 250 = 0xFA, which gives 0xFF2CFA40.
std::uint32_t Pattern(int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>((x * 3) & 0xFF) << 16 |
           static_cast<std::uint32_t>((y * 5) & 0xFF) << 8 | 0x40u;
}

}  // namespace

TEST_F(GameDrawTest, TheGameMapsOurLibraryFromItsOwnFileWithoutLinkingIt) {
    testsupport::HeadlessGame game;
    ASSERT_TRUE(game.Started());
    ASSERT_NE(game.Window().GetDraw(), nullptr);
    EXPECT_EQ(game.Window().GetDraw(), g_draw);
    // On Linux this lists the files mapped into the process, so it has to be read while the game
    // still holds the library.
    const std::string maps = ReadText("/proc/self/maps");
    const std::string file = (SharedLibraryFolder() / "libdraw.so").string();
    EXPECT_NE(maps.find(file), std::string::npos) << file;
    // RTLD_DEFAULT searches the program and the libraries open to global lookup, so null means the
    // function can be reached only through the library's own handle.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "DllDrawCreate"), nullptr);  // not part of the program
    EXPECT_EQ(game.Close(), 0);
    EXPECT_EQ(g_draw, nullptr);
}

TEST_F(GameDrawTest, StartUpLeavesTheDiagnosticReportInTheGameFolder) {
    CGameApp app;
    // The check runs inside InitInstance before the draw system is created, so it must be set
    // first.
    app.SetStartupCheck(&CQZDraw::SetDiagParameters);
    ASSERT_TRUE(app.InitInstance());
    const std::string report = ReadText(work.Path() / "_diag.txt");
    EXPECT_NE(report.find("system: passed"), std::string::npos) << report;
    EXPECT_NE(report.find("display: passed"), std::string::npos) << report;
    // The 0 that SetUp wrote for FullScreen has arrived in the parameters.
    EXPECT_EQ(GetDiagParameters().fullScreen, 0);
    EXPECT_NE(g_draw, nullptr);  // created with the parameters the checks ran for
    app.ExitInstance();
    EXPECT_EQ(g_draw, nullptr);
}

TEST_F(GameDrawTest, WithoutTheLibraryTheWindowIsNotCreated) {
    testsupport::WriteSampleFolder(work.Path());  // the data is all there: no box about it
    SetSharedLibraryFolder(work.MakeFolder("empty"));
    // Must stand before InitInstance, which raises the boxes.
    rendertest::BoxRecorder boxes;
    const int windowsBefore = plat::LiveWindowCount();
    CGameApp app;
    EXPECT_FALSE(app.InitInstance());
    // The draw library's own box comes first, then the one for the window that could not be
    // created. An ASSERT, since both are indexed below.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].caption, "CDllDraw");
    EXPECT_EQ(boxes.boxes[0].text, "Failed: LoadLibrary(draw.dll)");
    EXPECT_EQ(boxes.boxes[1].text, "Create Failed");
    // What the start-up made before the draw system failed is gone again.
    EXPECT_EQ(g_soundManager, nullptr);
    EXPECT_FALSE(MessageFileLoaded());
    // ExitInstance is called after a failed InitInstance too, and only then must the window count
    // be back at its old value.
    app.ExitInstance();
    EXPECT_EQ(plat::LiveWindowCount(), windowsBefore);
    EXPECT_EQ(g_draw, nullptr);
}

// No native window (no display driver): the start-up ends quietly, with no box that could not
// be shown anyway, and leaves nothing behind.
TEST_F(GameDrawTest, WithoutANativeWindowTheStartUpEndsWithoutABox) {
    // Copied into a string, because the setenv below may invalidate the pointer getenv returned.
    const std::string driver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    rendertest::BoxRecorder boxes;
    const int windowsBefore = plat::LiveWindowCount();
    CGameApp app;
    EXPECT_FALSE(app.InitInstance());
    // Put back before the first expectation, so the changed environment covers InitInstance alone.
    setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(g_soundManager, nullptr);
    EXPECT_FALSE(MessageFileLoaded());
    EXPECT_EQ(g_draw, nullptr);
    app.ExitInstance();
    EXPECT_EQ(plat::LiveWindowCount(), windowsBefore);
}

TEST_F(GameDrawTest, TheFrameShowsTheFrontPictureAsLayerZero) {
    testsupport::HeadlessGame game;
    ASSERT_TRUE(game.Started());
    MainWindow& w = game.Window();
    ASSERT_NE(w.m_frontPicture, nullptr);
    // The fill below writes four bytes a pixel and so relies on 32-bit rows.
    ASSERT_EQ(w.m_frontPicture->GetBitCount(), 32);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const std::uint32_t c = Pattern(x, y);
            std::memcpy(w.m_backPicture->GetRow(y) + x * 4, &c, 4);  // screens draw into the background
        }
    const std::uint64_t before = w.FramesPresented();
    // SendMessage returns after the window has handled the message, so the frame is already
    // counted on the next line.
    plat::SendMessage(w.Handle(), MSG_RENDER);
    EXPECT_EQ(w.FramesPresented(), before + 1);
    ASSERT_EQ(g_draw->Dll().SaveScreenShot("_screen.bmp"), 1);
    const rendertest::BmpPicture shot = rendertest::ReadBmp("_screen.bmp");
    ASSERT_EQ(shot.width, 800);
    int wrong = 0;
    // The screenshot is compared without alpha, so 0xFF2CFA40 is expected as 0x2CFA40. Mismatches
    // are summed, as an expectation for each of the 480000 pixels could flood the output.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) wrong += shot.At(x, y) != (Pattern(x, y) & 0xFFFFFFu);
    EXPECT_EQ(wrong, 0);

    plat::SendMessage(w.Handle(), MSG_TICK);  // the tick presents a frame of its own
    EXPECT_EQ(w.FramesPresented(), before + 2);
    EXPECT_EQ(game.Close(), 0);
}

TEST_F(GameDrawTest, EveryMessageMeetsTheDrawSystemFirst) {
    testsupport::HeadlessGame game;
    ASSERT_TRUE(game.Started());
    Consumer consumer;
    g_draw->Hooks().Add(&consumer);
    // The result 7 can only come from the consumer; the next message, which it does not claim,
    // gives 0.
    EXPECT_EQ(plat::SendMessage(game.Window().Handle(), plat::WM_USER + 77), 7);
    EXPECT_EQ(plat::SendMessage(game.Window().Handle(), plat::WM_USER + 78), 0);
    // System keys end at the developer keys and never reach the window.
    EXPECT_EQ(plat::SendMessage(game.Window().Handle(), plat::WM_SYSKEYDOWN, 'X', 1), 1);
    // Taken off the hook list while the draw system still exists, as closing the game ends it.
    consumer.Detach();
    EXPECT_EQ(game.Close(), 0);
}

TEST_F(GameDrawTest, FramesArePacedNotSpun) {
    testsupport::HeadlessGame game;
    ASSERT_TRUE(game.Started());
    const std::uint64_t before = game.Window().FramesPresented();
    const auto start = std::chrono::steady_clock::now();
    // The condition ends the run after 500 ms; the two seconds are only the upper limit.
    game.RunUntil([&] { return std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(500); },
                  std::chrono::seconds(2));
    const std::uint64_t frames = game.Window().FramesPresented() - before;
    EXPECT_GE(frames, 1u);
    // 500 ms at 16 ms a frame make about 31 frames, and the rest up to 40 allows for a run that
    // ends a little late.
    EXPECT_LE(frames, 40u);  // at most one every 16 ms, idle frames and ticks together
    EXPECT_EQ(game.Close(), 0);
}
