// The battle screen of the drill with its lower panel, as the draw library composes it: the
// status panel of a player unit and of a found enemy (question marks where the enemy's values
// are hidden), the minimap in its corner with the view marker where the camera looks, also after
// a turn of the view, and the tactics information screen's pages. Each shot is also written to
// screenshots/ of the test's folder, or of VRX_SCREENSHOTS when it names one, for a person to
// look at.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "app/game/GameAssembly.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/AllMap.h"
#include "battle/turns/PlayerWindow.h"
#include "battle/turns/TacticsInfoScreen.h"
#include "battle/turns/TacticsScreen.h"
#include "battle/turns/UnitStatusPanel.h"
#include "campaign/ScenarioHost.h"
#include "media/Dib.h"
#include "party/tables/MachineTable.h"
#include "platform/MessageQueue.h"
#include "render/QZDraw.h"
#include "tests/app/game/EventRecordingHost.h"
#include "tests/app/game/PassingResponder.h"
#include "tests/render/BmpFile.h"
#include "tests/support/app/PumpHook.h"
#include "tests/support/app/SampleGame.h"
#include "tests/support/turns/BattleTurnsFixture.h"
#include "tools/FileRegistry.h"

namespace {

class ShotParts : public GameAssembly {
public:
    int RestoreBattle(MainWindow& window, int scenario, const char* path) override {
        const int result = GameAssembly::RestoreBattle(window, scenario, path);
        testsupport::InstallPassingResponder(TheBattleServices());
        return result;
    }
};

class BattleScreenShotTest : public testsupport::SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        ASSERT_EQ(tools::RunWriters(tools::SampleWriters(), work.Path()), 0);
        mw = &Start();
        notices = std::make_unique<testsupport::NoticeCloser>(*mw);
        g_draw->Hooks().Add(notices.get());
        plat::SendMessage(mw->Handle(), MSG_RESTORE_BATTLE, 3, 0);
        ASSERT_NE(mw->m_gameControl, nullptr);
        // The player's turn waits with the map's buttons up, as for a player who thinks.
        TheBattleServices().startPlayerTurn = [this] {
            mw->m_tactics->AddTacticsButtons();
            playerTurn = true;
        };
        ASSERT_TRUE(game->RunUntil([this] { return playerTurn; }, std::chrono::seconds(20)));
        ASSERT_NE(mw->m_statusPanel, nullptr);
        ASSERT_NE(mw->m_allMap, nullptr);
    }
    rendertest::BmpPicture Shot(const std::string& name) {
        mw->Render();
        g_draw->Update();
        EXPECT_EQ(g_draw->Dll().SaveScreenShot("_shot.bmp"), 1);
        const char* env = std::getenv("VRX_SCREENSHOTS");
        const std::filesystem::path folder = env && *env ? std::filesystem::path(env) : work.Path() / "screenshots";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file("_shot.bmp", folder / (name + ".bmp"),
                                   std::filesystem::copy_options::overwrite_existing);
        return rendertest::ReadBmp("_shot.bmp");
    }
    // Pixels of the region that show the picture's pixels (x0, y0 its place on the screen).
    static int Matching(const rendertest::BmpPicture& shot, const CDib& picture, int x0, int y0, std::uint32_t key,
                        int& compared) {
        int same = 0;
        compared = 0;
        for (int y = 0; y < picture.GetHeight() && y0 + y < shot.height; y += 2)
            for (int x = 0; x < picture.GetWidth() && x0 + x < shot.width; x += 2) {
                const std::uint32_t c = picture.GetPixelRGB(x, y) & 0xFFFFFF;
                if (c == key) continue;
                ++compared;
                same += (shot.At(x0 + x, y0 + y) & 0xFFFFFF) == c;
            }
        return same;
    }
    UnitRecord* FirstOf(int from, int to) {
        for (int n = from; n <= to; ++n)
            if (BattleUnitTable[static_cast<std::size_t>(n)].appeared)
                return &BattleUnitTable[static_cast<std::size_t>(n)];
        return nullptr;
    }

    void TearDown() override {
        if (g_draw && notices) g_draw->Hooks().Remove(notices.get());
        SampleGameTest::TearDown();
    }

    testsupport::ScopedEnv unpaced{"VRX_FRAME_PACING", "0"};
    // The scenario's event messages are written down, not shown.
    testsupport::EventRecordingHost host{TheScenarioHost()};
    std::unique_ptr<testsupport::NoticeCloser> notices;
    ShotParts parts;
    ScopedGameParts installed{parts};
    MainWindow* mw = nullptr;
    bool playerTurn = false;
};

TEST_F(BattleScreenShotTest, TheStatusPanelOfAPlayerUnitAndOfAFoundEnemyOnTheBattleScreen) {
    UnitRecord* own = FirstOf(1, 36);
    // An enemy of the drill's set-up, or (before any has arrived) the player unit's copy on an
    // enemy machine.
    UnitRecord* enemy = nullptr;
    for (int n = 1; n < 256 && !enemy; ++n) {
        UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
        if (u.machineType != 0 && MachineTable[u.machineType].side != 0) enemy = &u;
    }
    if (!enemy && own) {
        for (std::size_t m = 1; m < MachineTable.size() && !enemy; ++m)
            if (MachineTable[m].side != 0 && MachineTable[m].picture != 0) {
                BattleUnitTable[250] = *own;
                BattleUnitTable[250].machineType = static_cast<std::uint8_t>(m);
                enemy = &BattleUnitTable[250];
            }
    }
    ASSERT_NE(own, nullptr);
    ASSERT_NE(enemy, nullptr);
    mw->m_statusPanel->SetUnit(own);
    const rendertest::BmpPicture ownShot = Shot("status_panel_player");
    const CDib& canvas = *mw->m_statusPanel->Canvas();
    const std::uint32_t key = canvas.GetPixelRGB(canvas.GetWidth() - 1, canvas.GetHeight() - 1) & 0xFFFFFF;
    int compared = 0;
    const int same = Matching(ownShot, canvas, CUnitStatusPanel::kScreenX, CUnitStatusPanel::kScreenY, key, compared);
    EXPECT_GT(compared, 5000);
    EXPECT_GT(same, compared * 95 / 100) << "the panel shows on the screen";

    enemy->findState = 2;
    mw->m_statusPanel->SetUnit(enemy);
    ASSERT_EQ(mw->m_statusPanel->Unit(), enemy);
    const rendertest::BmpPicture enemyShot = Shot("status_panel_enemy");
    int changed = 0;
    for (int y = 455; y < 597; y += 2)
        for (int x = 4; x < 520; x += 2) changed += enemyShot.At(x, y) != ownShot.At(x, y);
    EXPECT_GT(changed, 500) << "another unit, other faces and hidden values";
}

TEST_F(BattleScreenShotTest, TheMinimapAndItsViewMarkerAfterATurnOfTheView) {
    const rendertest::BmpPicture before = Shot("minimap");
    // The panel in its corner: the picture layer at (597, 390).
    const CDib& panel = *mw->m_allMap->Panel();
    int compared = 0;
    const int same = Matching(before, panel, 597, 390, 0x1000000, compared);
    EXPECT_GT(same, compared * 80 / 100) << "most of the minimap shows as composed (the marker covers some)";

    // Turned by the map's button: the panel is the next rotation's, the marker follows the camera.
    mw->m_tactics->OnCommand(CTacticsScreen::kTurnLeftId);
    EXPECT_EQ(mw->m_allMap->rotation, 1);
    for (int i = 0; i < 40; ++i) g_draw->Update();  // the camera's turn runs its frames
    const rendertest::BmpPicture after = Shot("minimap_turned");
    int minimapChanged = 0;
    for (int y = 394; y < 586; y += 2)
        for (int x = 602; x < 794; x += 2) minimapChanged += after.At(x, y) != before.At(x, y);
    EXPECT_GT(minimapChanged, 300) << "the map picture of the next rotation";
    // The marker's ring where the camera's cell lies on the turned minimap.
    const plat::POINT p =
        mw->m_allMap->CellToPanel(static_cast<int>(g_draw->Camera().X()), static_cast<int>(g_draw->Camera().Y()));
    const CDib& turned = *mw->m_allMap->Panel();
    int ring = 0;
    for (int k = 0; k < 12; ++k) {
        const int sx = 590 + p.x + k, sy = 381 + p.y;  // the marker's top edge
        if (sx - 597 < 0 || sy - 390 < 0) continue;
        ring += (after.At(sx, sy) & 0xFFFFFF) != (turned.GetPixelRGB(sx - 597, sy - 390) & 0xFFFFFF);
    }
    EXPECT_GT(ring, 6) << "the view marker is drawn over the minimap";
}

// The battle frame's own pictures lie over the minimap, which shows through the frame: the view's
// turn buttons in its lower corners, and a question that reaches over it with its answer buttons.
TEST_F(BattleScreenShotTest, TheViewsTurnButtonsAndAQuestionLieOverTheMinimap) {
    const CDib& panel = *mw->m_allMap->Panel();
    const CDib* sheet = mw->GetControlPicture(1);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->HasPixels());
    // An 8-bit sheet: its colours are read by stored row, counted from the bottom.
    const int bottom = sheet->GetHeight() - 1;
    const std::uint32_t key = sheet->GetPixelRGB(799, bottom) & 0xFFFFFF;
    const rendertest::BmpPicture buttons = Shot("minimap_with_turn_buttons");
    const struct {
        const char* what;
        int x, y, imageX, imageY;
    } faces[] = {
        {"turn the view one way", 600, 555, 192, 445},
        {"turn the view the other way", 759, 555, 192, 481},
    };
    for (const auto& f : faces) {
        int compared = 0, same = 0;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 36; ++x) {
                const std::uint32_t c = sheet->GetPixelRGB(f.imageX + x, bottom - f.imageY - y) & 0xFFFFFF;
                if (c == key) continue;
                ++compared;
                same += (buttons.At(f.x + x, f.y + y) & 0xFFFFFF) == c;
            }
        EXPECT_GT(compared, 300) << f.what;
        EXPECT_GT(same, compared * 9 / 10) << f.what << " shows over the minimap";
    }

    // "実行しますか？" asked while the battle map waits; the box reaches over the minimap.
    testsupport::PumpHook hook;
    int compared = 0, minimapShown = 0;
    hook.Poll([&] {
        if (GuiLayer == 0) return false;
        const rendertest::BmpPicture asked = Shot("question_over_minimap");
        for (int y = 400; y < 550; y += 2)
            for (int x = 600; x < 730; x += 2) {
                ++compared;
                minimapShown += (asked.At(x, y) & 0xFFFFFF) == (panel.GetPixelRGB(x - 597, y - 390) & 0xFFFFFF);
            }
        testsupport::PostClick(mw->Handle(), 684, 532);  // no
        return true;
    });
    EXPECT_EQ(ShowMessageWindow("\x8E\xC0\x8D\x73\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48", 4, 16, -1, nullptr), 7);
    EXPECT_GT(compared, 4000);
    EXPECT_LT(minimapShown, compared / 20) << "the box and its buttons are drawn over the minimap, not under it";
}

TEST_F(BattleScreenShotTest, TheTacticsInformationPages) {
    testsupport::PumpHook hook;
    CTacticsInfoScreen info(mw);
    int page = 0;
    std::vector<int> changed;
    rendertest::BmpPicture last;
    hook.Poll([&] {
        if (page < 5) {
            const rendertest::BmpPicture shot = Shot("tactics_information_" + std::to_string(page));
            if (page > 0) {
                int n = 0;
                for (int y = 0; y < 450; y += 2)
                    for (int x = 0; x < 800; x += 2) n += shot.At(x, y) != last.At(x, y);
                changed.push_back(n);
            }
            last = shot;
            ++page;
            info.OnCommand(page < 5 ? CTacticsInfoScreen::kFirstTabId + page : CTacticsInfoScreen::kCloseId);
        }
        return false;
    });
    EXPECT_EQ(info.Run(), 1);
    ASSERT_EQ(changed.size(), 4u);
    for (int n : changed) EXPECT_GT(n, 20) << "each page shows its own text and tabs";
}

}  // namespace
