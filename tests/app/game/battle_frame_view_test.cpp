// The battle frame with a map of the sample data behind it, as the developer's start shows it:
// the terrain through the frame's hole, the frame and a message window opaque above it, marks
// and markers on their cells, and the picture moving with the camera's turns and zoom as its
// rules say. Headless on SDL's dummy driver, and under a virtual X display (XvfbWindow) the
// window showing exactly the frame the draw library composed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "app/BattleFrame.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/game/DeveloperStart.h"
#include "app/game/GameAssembly.h"
#include "media/Dib.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "render/PackCell.h"
#include "render/QZDraw.h"
#include "tests/app/XvfbGrab.h"
#include "tests/render/BmpFile.h"
#include "tests/support/TempSettingsDir.h"
#include "tests/support/TempWorkDir.h"
#include "tests/support/app/HeadlessGame.h"
#include "tools/FileRegistry.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kMap = 3;

struct Point {
    float x, y;
};

// Where the camera's rules put a map cell at a height (in steps): screen right is the map
// direction yaw + pi and screen up yaw + pi/2, 28 pixels a cell times the zoom, the ground
// foreshortened and heights raised by the tilt, the point looked at in the middle of the map
// area (400, 225).
Point Expected(const CCamera& cam, int column, int row, int heightSteps) {
    const float cx = static_cast<float>(column) + ((row & 1) ? 0.5f : 0.0f), cy = static_cast<float>(row);
    const float dx = cx - cam.X(), dy = cy - cam.Y();
    const float a = dx * std::cos(cam.Yaw() + kPi) + dy * std::sin(cam.Yaw() + kPi);
    const float b = dx * std::cos(cam.Yaw() + kPi / 2) + dy * std::sin(cam.Yaw() + kPi / 2);
    const float s = 28.0f * cam.ZoomFactor();
    const float h = static_cast<float>(heightSteps) * 0.25f - cam.Z();
    return {400 + s * a, 225 - s * (b * std::cos(cam.Pitch()) + h * std::sin(cam.Pitch()))};
}

class MapViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(tools::RunWriters(tools::SampleWriters(), work.Path()), 0);
        WriteSettingDword("EFFECT", 0);
        WriteSettingDword("FullScreen", 0);
    }
    void TearDown() override { game.reset(); }
    MainWindow& Start() {
        game = std::make_unique<testsupport::HeadlessGame>();
        EXPECT_TRUE(game->Started());
        MainWindow& mw = game->Window();
        EXPECT_TRUE(game->RunUntil([&] { return mw.m_inBattle != 0 && mw.FramesPresented() > 3; }));
        return mw;
    }
    // The frame as the library composes it now.
    static rendertest::BmpPicture Shot() {
        g_draw->Update();
        EXPECT_EQ(g_draw->Dll().SaveScreenShot("_view.bmp"), 1);
        return rendertest::ReadBmp("_view.bmp");
    }
    // The centre of the pixels that differ between two shots, and how many there are.
    static std::pair<Point, int> Changed(const rendertest::BmpPicture& a, const rendertest::BmpPicture& b) {
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.At(x, y) != b.At(x, y)) sx += x + 0.5, sy += y + 0.5, ++n;
        return {{static_cast<float>(sx / std::max(n, 1)), static_cast<float>(sy / std::max(n, 1))}, n};
    }

    testsupport::TempWorkDir work;
    testsupport::TempSettingsDir settings;
    testsupport::ScopedEnv show{kShowMapVariable, "3"};
    GameAssembly parts;
    ScopedGameParts installed{parts};
    std::unique_ptr<testsupport::HeadlessGame> game;
};

TEST_F(MapViewTest, TheMapShowsThroughTheFramesHoleUnderTheFrameAndAMessageWindow) {
    MainWindow& mw = Start();
    ASSERT_TRUE(mw.m_inBattle && mw.m_mapScroll);
    const std::unique_ptr<CDib> frame = LoadBattleFrame(mw);
    ASSERT_TRUE(frame->HasPixels());
    const rendertest::BmpPicture shot = Shot();
    ASSERT_EQ(shot.width, 800);
    int opaqueWrong = 0, holeBlack = 0, hole = 0;
    std::set<std::uint32_t> terrain;
    for (int y = 0; y < 600; y += 3)
        for (int x = 0; x < 800; x += 3) {
            if (x >= 445 && x < 515 && y >= 530 && y < 588) continue;  // the cell status line
            std::uint32_t p;
            std::memcpy(&p, frame->GetRow(y) + x * 4, 4);
            if (p >> 24 == 255) opaqueWrong += shot.At(x, y) != (p & 0xFFFFFFu);
            if (p >> 24 == 0) {
                ++hole;
                holeBlack += shot.At(x, y) == 0;
                terrain.insert(shot.At(x, y));
            }
        }
    EXPECT_EQ(opaqueWrong, 0);
    EXPECT_GT(hole, 20000);
    EXPECT_LT(holeBlack, hole / 20);
    EXPECT_GT(terrain.size(), 500u) << "textured ground, not a flat colour";

    // A message window drawn over the map hides it.
    CDib box;
    ASSERT_EQ(box.Create(200, 100, 1, 0), 1);
    box.DrawRGB(0, 0, 199, 99, kRopSet, 0x00FFEEu, kDrawFilled);
    TextWindowRequest request;
    request.x = 300;
    request.y = 150;
    request.background = &box;
    const int window = mw.OnOpenTextWindow(request);
    ASSERT_NE(window, 0);
    mw.Render();
    const rendertest::BmpPicture covered = Shot();
    int notBox = 0;
    for (int y = 152; y < 248; y += 2)
        for (int x = 302; x < 498; x += 2) notBox += covered.At(x, y) != 0x00FFEEu;
    EXPECT_EQ(notBox, 0);
    EXPECT_EQ(covered.At(250, 200), shot.At(250, 200));  // the map around it stays
    mw.OnCloseMessageWindow(window);
}

TEST_F(MapViewTest, MarksAndMarkersStandOnTheirCellsAsTheCameraTurnsAndZooms) {
    MainWindow& mw = Start();
    CQZDraw& draw = *mw.GetDraw();
    CCamera& cam = draw.Camera();
    const int cx = static_cast<int>(cam.X()), cy = static_cast<int>(cam.Y());
    // No highlight following the cursor: only the mark changes between two shots.
    draw.MousePick().SetEnabled(0);
    int tried = 0;
    for (int turn : {2, 4, 6, 8})
        for (int level : {2, 4, 6}) {
            cam.Rotate(turn);
            cam.Zoom(level);
            // A cell a little off the middle, on whatever side the turn puts it.
            const int x = cx + 2, y = cy + 1;
            const int h = draw.Terrain().GetSurfaceHeight(x, y);
            Shot();  // the new view and the highlight switched off reach the library
            const rendertest::BmpPicture bare = Shot();
            draw.EffectMarks().SetFixed(x, y, 7);
            const rendertest::BmpPicture marked = Shot();
            draw.EffectMarks().SetFixed(x, y, 0);
            const auto [centre, pixels] = Changed(bare, marked);
            const Point want = Expected(cam, x, y, h);
            SCOPED_TRACE(testing::Message() << "turn " << turn << " level " << level);
            ASSERT_GT(pixels, 30);
            EXPECT_NEAR(centre.x, want.x, 5.0f);
            EXPECT_NEAR(centre.y, want.y, 5.0f);
            // The pick names the cell there.
            EXPECT_EQ(draw.Dll().Pick(8, centre.x / 400 - 1, 1 - centre.y / 300), x | y << 8);
            // A unit marker stands above the cell's middle.
            draw.Dll().AddUnitMarker(PackCell(x, y, draw.Terrain().GetHeight(x, y)), 3, 0, 90, 12);
            const rendertest::BmpPicture withMarker = Shot();
            draw.Dll().ClearUnitMarkers();
            const auto [marker, markerPixels] = Changed(bare, withMarker);
            EXPECT_GT(markerPixels, 50);
            EXPECT_NEAR(marker.x, want.x, 6.0f);
            EXPECT_LT(marker.y, want.y);
            ++tried;
        }
    EXPECT_EQ(tried, 12);
    // Turning by a quarter moves an off-centre cell a quarter round the middle.
    cam.Rotate(2);
    cam.Zoom(4);
    const Point a = Expected(cam, cx + 4, cy, draw.Terrain().GetSurfaceHeight(cx + 4, cy));
    cam.Rotate(4);
    const Point b = Expected(cam, cx + 4, cy, draw.Terrain().GetSurfaceHeight(cx + 4, cy));
    EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 40.0f);
}

TEST_F(MapViewTest, WithoutTheSwitchOrWithAnUnknownMapTheTitleComes) {
    const struct {
        const char* value;
        int map;
    } requests[] = {{"3", 3}, {"04", 4}, {"0", 0}, {"100", 0}, {"x3", 0}, {"", 0}, {"-3", 0}};
    for (const auto& r : requests) {
        testsupport::ScopedEnv env(kShowMapVariable, r.value);
        EXPECT_EQ(ShowMapRequest(), r.map) << r.value;
    }
    // A map the data does not hold: the loader's box, then the title as always.
    std::vector<std::string> boxes;
    plat::SetMessageBoxHandler([&](const std::string& text, const std::string&, plat::UINT) {
        boxes.push_back(text);
        return plat::IDOK;
    });
    testsupport::ScopedEnv missing(kShowMapVariable, "42");
    game = std::make_unique<testsupport::HeadlessGame>();
    ASSERT_TRUE(game->Started());
    MainWindow& mw = game->Window();
    EXPECT_TRUE(game->RunUntil([&] { return mw.FramesPresented() > 3; }));
    EXPECT_EQ(mw.m_inBattle, 0);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Attribute file is not found."}));
    game.reset();
    plat::SetMessageBoxHandler(nullptr);
}

// Under a virtual X display (scripts/xvfb_window_check.sh): the real window shows the battle
// frame exactly as the library composed it.
class XvfbWindow : public MapViewTest {
protected:
    void SetUp() override {
        if (!std::getenv("VRX_XVFB_WINDOW_CHECK")) GTEST_SKIP() << "runs under scripts/xvfb_window_check.sh";
        MapViewTest::SetUp();
    }
    testsupport::ScopedEnv m_driver{"SDL_VIDEODRIVER", "x11"};
};

#if VRX_HAVE_X11
TEST_F(XvfbWindow, TheBattleFrameShowsTheMapThroughItsHole) {
    MainWindow& mw = Start();
    const std::uint64_t before = mw.FramesPresented();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(game->RunUntil([&] {
        return mw.FramesPresented() >= before + 5 &&
               std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300);
    }));
    const std::vector<std::uint32_t> shown = apptest::GrabWindow(mw);
    ASSERT_EQ(shown.size(), 800u * 600u) << "the window is mapped at 800 x 600 and can be read back";
    const rendertest::BmpPicture composed = Shot();
    int differing = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) differing += shown[static_cast<std::size_t>(y) * 800 + x] != composed.At(x, y);
    EXPECT_EQ(differing, 0);
    apptest::KeepScreenShot(shown, "battle_frame.png");
}
#else
TEST_F(XvfbWindow, TheBattleFrameCanBeReadBack) { FAIL() << "built without Xlib: the window cannot be read back"; }
#endif

}  // namespace
