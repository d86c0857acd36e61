// Display modes and the start-up diagnostics, with the real diagnostic libraries from the
// program's folder and a display whose desktop mode the test chooses.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "diag/DiagInterface.h"
#include "render/DevMode.h"
#include "render/Diagnostics.h"
#include "render/DisplayMode.h"
#include "render/DisplayModes.h"
#include "render/LibraryPath.h"
#include "tests/render/RecordingDraw.h"
#include "tests/support/TempWorkDir.h"

namespace {

// Japanese texts of the boxes, as the player reads them.
const std::string kNot32Bits =
    "\u753B\u9762\u306E\u8272\u304C 32 bit \u4EE5\u5916\u306B\u8A2D\u5B9A\u3055\u308C\u3066\u3044\u307E\u3059\u3002";
const std::string kSwitchFailed = "\u753B\u9762\u306E\u5207\u66FF\u306B\u5931\u6557\u3057\u307E\u3057\u305F\u3002";

// A file that cannot be opened gives an empty text, so a search in it finds nothing.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The desktop source, the switched mode, the library folder and the diagnostic parameters outlive
// a test, so TearDown puts each of them back for the next one.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDiagParameters(); }
    void TearDown() override {
        TheDisplayModes().SetDesktopSource({});
        TheDisplayModes().RestoreSystemMode();
        SetSharedLibraryFolder({});
        ResetDiagParameters();
    }
    // The desktop reports this SDL pixel format (or no display at all).
    void Desktop(Uint32 format, bool present = true) {
        // The format and the presence are captured by value because the source is called long
        // after this method has returned.
        TheDisplayModes().SetDesktopSource([format, present](SDL_DisplayMode& m) {
            m.format = format;
            m.w = 1920;
            m.h = 1080;
            m.refresh_rate = 60;
            // Without a display the record is filled all the same; only the false answer says that
            // there is none.
            return present;
        });
    }
    testsupport::TempWorkDir work;
    rendertest::BoxRecorder boxes;
};

}  // namespace

TEST(GameBitsPerPixel, CountsBytesTimesEightSoTheUsualDesktopIs32Bits) {
    EXPECT_EQ(SDL_BITSPERPIXEL(SDL_PIXELFORMAT_RGB888), 24u);  // what SDL would say
    // RGB888 has 24 colour bits but is stored in four bytes, and 4 x 8 = 32; RGB565 takes two
    // bytes and so gives 16.
    EXPECT_EQ(GameBitsPerPixel(SDL_PIXELFORMAT_RGB888), 32);
    EXPECT_EQ(GameBitsPerPixel(SDL_PIXELFORMAT_ARGB8888), 32);
    EXPECT_EQ(GameBitsPerPixel(SDL_PIXELFORMAT_RGB565), 16);
    EXPECT_EQ(GameBitsPerPixel(SDL_PIXELFORMAT_INDEX8), 8);
}

TEST_F(DisplayTest, AnXrgbDesktopPassesTheWindowedChecksAndTheReportHoldsBoth) {
    Desktop(SDL_PIXELFORMAT_RGB888);
    // Leaves a report from an earlier run, to show that the new one replaces it instead of being
    // added to it.
    std::ofstream(kDiagReportFile) << "an old report\n";
    EXPECT_NE(CQZDraw::SetDiagParameters(800, 600, 0), 0);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(GetDiagParameters().fullScreen, 0);
    const std::string report = ReadFile(kDiagReportFile);
    EXPECT_EQ(report.find("an old report"), std::string::npos);  // deleted first
    EXPECT_NE(report.find("system: passed"), std::string::npos);
    EXPECT_NE(report.find("display: passed"), std::string::npos);
    // Both sections are present by the checks above, so this compares real positions: the system
    // library reports before the display library.
    EXPECT_LT(report.find("[system]"), report.find("[display]"));
}

TEST_F(DisplayTest, ASixteenBitDesktopPassesTheDisplayStyleButNotTheWindowedCheck) {
    Desktop(SDL_PIXELFORMAT_RGB565);
    CDllDraw dll;
    CDisplayMode display(dll, 0, 800, 600, 0, 0);
    // The display style accepts 16 bits without a box; the stricter demand for 32 bits belongs to
    // the windowed start-up check below.
    EXPECT_EQ(display.Apply(), 1);
    EXPECT_TRUE(boxes.boxes.empty());

    EXPECT_EQ(RunStartupDiagnostics(800, 600, 0), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Diag");
    EXPECT_EQ(boxes.boxes[0].text, kNot32Bits);
    // The mask keeps the icon bits of the box type, so the buttons chosen with it do not matter.
    EXPECT_EQ(boxes.boxes[0].type & 0xF0u, plat::MB_ICONERROR);
    EXPECT_EQ(ReadFile(kDiagReportFile).find("[display]"), std::string::npos);  // never reached
}

TEST_F(DisplayTest, AnEightBitDesktopCannotShowTheGame) {
    Desktop(SDL_PIXELFORMAT_INDEX8);
    CDllDraw dll;
    CDisplayMode display(dll, 0, 800, 600, 1, 0);
    EXPECT_EQ(display.Apply(), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "");
    EXPECT_NE(boxes.boxes[0].text.find("Direct3D"), std::string::npos);
}

TEST_F(DisplayTest, FullScreenChecksRead800x600x32OnlyWhileTheDisplayLibraryRuns) {
    Desktop(SDL_PIXELFORMAT_RGB565);  // the depth does not matter for full screen
    // The last argument asks for full screen. The same 16-bit desktop that fails the windowed
    // check passes here, because the mode is switched to 32 bits.
    EXPECT_NE(RunStartupDiagnostics(800, 600, 1), 0);
    EXPECT_TRUE(boxes.boxes.empty());
    const std::optional<DisplayModeInfo> after = TheDisplayModes().QueryCurrent();
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->width, 1920);  // the "switch" is put back at once
    // The depth is back to the desktop's own 16 bits, not the 32 of the checked mode.
    EXPECT_EQ(after->bitsPerPel, 16);

    CDevMode mode;
    // Holding a mode by hand shows what the display library meets while it runs: queries answer
    // with the set mode until Restore, then with the desktop again.
    EXPECT_EQ(mode.Set(800, 600, 32, 0), 1);
    const std::optional<DisplayModeInfo> during = TheDisplayModes().QueryCurrent();
    EXPECT_EQ(during->width, 800);
    EXPECT_EQ(during->height, 600);
    EXPECT_EQ(during->bitsPerPel, 32);
    mode.Restore();
    EXPECT_EQ(TheDisplayModes().QueryCurrent()->width, 1920);
}

TEST_F(DisplayTest, WithoutADisplayFullScreenCannotSwitch) {
    Desktop(SDL_PIXELFORMAT_RGB888, false);
    // The desktop source answers false, so the switch fails and its box is the only one shown.
    EXPECT_EQ(RunStartupDiagnostics(800, 600, 1), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, kSwitchFailed);
    // A record that was never filled has a depth of 0, and applying it is refused rather than
    // taken as a request to restore the desktop.
    CDevMode empty;
    EXPECT_EQ(empty.GetBitsPerPel(), 0);
    EXPECT_EQ(empty.Apply(), 0);  // an empty record fails
}

TEST_F(DisplayTest, AMissingLibraryShowsItsNameAndTheOldReportIsGoneAllTheSame) {
    std::ofstream(kDiagReportFile) << "an old report\n";
    // An empty folder makes the first library impossible to load, while the desktop plays no part.
    SetSharedLibraryFolder(work.MakeFolder("no-libraries"));
    EXPECT_EQ(RunStartupDiagnostics(800, 600, 0), 0);
    // The old report is deleted before any library is loaded, so a failed start cannot leave stale
    // results behind.
    EXPECT_FALSE(std::filesystem::exists(kDiagReportFile));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Diag");
    EXPECT_EQ(boxes.boxes[0].text, "diags.dll\u306E\u8AAD\u8FBC\u306B\u5931\u6557\u3057\u307E\u3057\u305F\u3002");
}

TEST_F(DisplayTest, ALibraryWithoutRunFailsWithoutABox) {
    // The draw library exports no Run.
    EXPECT_EQ(RunDiagDll("draw", kDiagReportFile), 0);
    // Unlike a library that cannot be loaded, one that loads but lacks the entry point fails only
    // through the result.
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(DisplayTest, ToggleWhileAnotherWindowIsInFrontChangesNothing) {
    rendertest::RecordingDraw lib;
    rendertest::RecordingDraw::current = &lib;
    // The factory must be in place before Load, so that the binding gets the recording library
    // instead of a real one.
    SetDrawFactoryOverride(&rendertest::RecordingFactory);
    {
        // The inner block destroys the display, the window and the binding while the recording
        // library is still registered; the override and the current pointer are cleared only
        // afterwards.
        CDllDraw dll;
        ASSERT_TRUE(dll.Load(0));
        testsupport::RecordingWindow window;
        CDisplayMode display(dll, window.Handle(), 800, 600, 0, 0);
        plat::SetActiveWindow(0);
        EXPECT_EQ(display.Toggle(), 0);
        EXPECT_EQ(display.FullScreen(), 0);
        // The refused toggle stops before the draw library hears of it, so no call is recorded.
        EXPECT_TRUE(lib.calls.empty());
        // With its own window in front the same call succeeds, and the state goes from 0 to 1.
        plat::SetActiveWindow(window.Handle());
        EXPECT_EQ(display.Toggle(), 1);
        EXPECT_EQ(display.FullScreen(), 1);
        // The active window is process-wide and must not keep the handle of a window that is about
        // to be destroyed.
        plat::SetActiveWindow(0);
    }
    SetDrawFactoryOverride(nullptr);
    rendertest::RecordingDraw::current = nullptr;
}
