#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/ControlTables.h"
#include "app/GuiManager.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "app/Settings.h"
#include "battle/rules/UnitTables.h"
#include "campaign/CampaignScreens.h"
#include "campaign/SaveImage.h"
#include "media/Dib.h"
#include "party/PartyScreens.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/UserFiles.h"
#include "platform/Window.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SampleGame.h"
#include "tests/support/TempSettingsDir.h"
#include "tests/support/TempWorkDir.h"
#include "tools/SampleMessages.h"
#include "tools/SamplePictures.h"

namespace {

// A game started in a fresh folder holding the sample pictures and texts, with its own
// settings (EFFECT off unless a test wants the fades' steps).
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteSampleFolder(work.Path());
    }

    // Starts the game and runs it to the title screen.
    MainWindow& Start() {
        game = std::make_unique<testsupport::HeadlessGame>();
        EXPECT_TRUE(game->Started());
        EXPECT_TRUE(testsupport::RunToTitle(*game));
        return game->Window();
    }

    testsupport::TempWorkDir work;
    testsupport::TempSettingsDir settings;
    std::unique_ptr<testsupport::HeadlessGame> game;
};

std::uint32_t Pixel(const CDib& d, int x, int y) { return d.GetPixelRGB(x, y) & 0xFFFFFF; }

}  // namespace

TEST_F(MainWindowTest, StartUpWritesTheNewGameImageAndShowsTheTitle) {
    { std::ofstream(plat::UserFilePath("Error.log")) << "old"; }
    MainWindow& mw = Start();
    EXPECT_FALSE(std::filesystem::exists(plat::UserFilePath("Error.log")));

    const auto image = plat::UserFilePath("DefData.dat");
    ASSERT_TRUE(std::filesystem::exists(image));
    EXPECT_EQ(std::filesystem::file_size(image), static_cast<std::uintmax_t>(SaveBlockSize()));

    ASSERT_EQ(g_guiManager->m_controls.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g_guiManager->m_controls[i]->id, TitleControls[i].id);
        EXPECT_EQ(g_guiManager->m_controls[i]->listener, nullptr);
    }
    EXPECT_EQ(mw.m_gameActive, 0);
    EXPECT_FALSE(g_guiManager->LockRequested());  // the title released the lock
    EXPECT_EQ(mw.m_buttonPictures.size(), 4u);
    EXPECT_EQ(mw.GetControlPicture(0)->GetBitCount(), 8);
    EXPECT_EQ(KnightUnitTable[1].knight, 1);
    EXPECT_EQ(KnightUnitTable[63].knight, 63);
    EXPECT_EQ(game->Close(), 0);
    EXPECT_EQ(g_guiManager, nullptr);
}

TEST_F(MainWindowTest, AMissingButtonPictureStillTakesItsPlace) {
    std::filesystem::remove(work.Path() / "data" / "button2.bmp");
    MainWindow& mw = Start();
    ASSERT_EQ(mw.m_buttonPictures.size(), 4u);
    EXPECT_FALSE(mw.GetControlPicture(2)->HasPixels());
    EXPECT_TRUE(mw.GetControlPicture(3)->HasPixels());
}

TEST_F(MainWindowTest, ScreenSwitchOpensEachTypeOnceAndIgnoresTheRest) {
    MainWindow& mw = Start();
    const plat::HWND h = mw.Handle();
    plat::SendMessage(h, MSG_SHOW_SCREEN, 3, 1);
    CSquadScreen* first = mw.m_squadScreen;
    ASSERT_NE(first, nullptr);
    plat::SendMessage(h, MSG_SHOW_SCREEN, 3, 1);
    EXPECT_EQ(mw.m_squadScreen, first);
    plat::SendMessage(h, MSG_SHOW_SCREEN, 3, 0);
    EXPECT_EQ(mw.m_squadScreen, nullptr);
    plat::SendMessage(h, MSG_SHOW_SCREEN, 3, 0);  // closing a closed screen does nothing
    EXPECT_EQ(mw.m_squadScreen, nullptr);

    for (int type : {4, 5, 8, 11, 14, 17, 0, 19, -1}) {
        for (int open : {0, 1}) plat::SendMessage(h, MSG_SHOW_SCREEN, static_cast<plat::WPARAM>(type), open);
        for (int t = 1; t <= 18; ++t) EXPECT_EQ(mw.OpenScreen(t), nullptr) << type;
    }
    plat::SendMessage(h, MSG_SHOW_SCREEN, 2, 2);  // an open flag other than 0 and 1
    EXPECT_EQ(mw.m_scenarioSelect, nullptr);
}

TEST_F(MainWindowTest, SystemMenuRemembersWhereItWasOpenedFrom) {
    MainWindow& mw = Start();
    const plat::HWND h = mw.Handle();
    const struct {
        bool select, squad;
        int origin;
    } cases[] = {{true, true, 0}, {false, true, 1}, {false, false, 2}, {true, false, 0}};
    for (const auto& c : cases) {
        plat::SendMessage(h, MSG_SHOW_SCREEN, 2, c.select);
        plat::SendMessage(h, MSG_SHOW_SCREEN, 3, c.squad);
        plat::SendMessage(h, MSG_SHOW_SCREEN, 16, 1);
        EXPECT_EQ(mw.m_systemMenuOrigin, c.origin);
        plat::SendMessage(h, MSG_SHOW_SCREEN, 16, 0);
        EXPECT_EQ(mw.m_systemScreen, nullptr);
    }
}

TEST_F(MainWindowTest, SceneWindowsTakeTicksAndFreeThemselvesOnClose) {
    MainWindow& mw = Start();
    const int before = plat::LiveWindowCount();
    plat::SendMessage(mw.Handle(), MSG_SHOW_SCREEN, 18, 1);
    ASSERT_NE(mw.m_prologueWindow, nullptr);
    const plat::HWND prologue = mw.m_prologueWindow->Handle();
    EXPECT_EQ(plat::LiveWindowCount(), before + 1);
    EXPECT_TRUE(plat::IsWindow(prologue));
    // Its placeholder button leaves for the title.
    ASSERT_EQ(g_guiManager->m_controls.size(), 1u);
    EXPECT_EQ(g_guiManager->m_controls[0]->listener, static_cast<CGameScreen*>(mw.m_prologueWindow));

    plat::SendMessage(mw.Handle(), MSG_SHOW_SCREEN, 18, 0);
    EXPECT_EQ(mw.m_prologueWindow, nullptr);
    EXPECT_FALSE(plat::IsWindow(prologue));
    EXPECT_EQ(plat::LiveWindowCount(), before);
}

TEST_F(MainWindowTest, AFrameWithoutControlsOrWindowsShowsTheBackground) {
    MainWindow& mw = Start();
    mw.RemoveControls(1);
    mw.LockRenderer(0);
    mw.m_backPicture->DrawRGB(0, 0, 799, 599, kRopSet, 0x123456, kDrawFilled);
    mw.Render();
    EXPECT_EQ(Pixel(*mw.m_frontPicture, 0, 0), 0x123456u);
    EXPECT_EQ(Pixel(*mw.m_frontPicture, 799, 599), 0x123456u);
}

TEST_F(MainWindowTest, AFrameStepFindingTheLockRequestedComposesNothing) {
    MainWindow& mw = Start();
    mw.m_backPicture->DrawRGB(0, 0, 799, 599, kRopSet, 0x00FF00, kDrawFilled);
    mw.RemoveControls(1);  // takes the lock and keeps it
    game->App().m_idleRequest = 0;
    mw.Render();
    EXPECT_NE(Pixel(*mw.m_frontPicture, 10, 10), 0x00FF00u);
    EXPECT_EQ(game->App().m_idleRequest, 0);  // idle frames rest
    mw.LockRenderer(0);
    EXPECT_EQ(game->App().m_idleRequest, 1);  // every release asks for the next idle frame
    mw.Render();
    EXPECT_EQ(Pixel(*mw.m_frontPicture, 10, 10), 0x00FF00u);
    EXPECT_EQ(game->App().m_idleRequest, 1);
}

TEST_F(MainWindowTest, ControlsOfALayerAboveAnEmptyLayerAreNotDrawn) {
    MainWindow& mw = Start();
    mw.RemoveControls(1);
    mw.m_backPicture->Clear();
    const auto add = [&](int layer, int kind, int left) {
        GuiLayer = static_cast<std::uint8_t>(layer);
        auto* c = new GuiControl(static_cast<std::uint8_t>(kind), left, 100, left + 20, 120, 1, 1, 0, 35, 0, 0, 1, nullptr);
        mw.OnAddControl(c);
        return c;
    };
    add(1, GuiControl::kHotSpot, 10);  // a hot spot draws nothing: layer 1 counts as empty
    add(2, GuiControl::kFrame, 300);   // hovered frame: a white outline if drawn
    GuiLayer = 0;
    mw.LockRenderer(0);
    mw.Render();
    EXPECT_NE(Pixel(*mw.m_frontPicture, 300, 100), 0xFFFFFFu);

    add(1, GuiControl::kFrame, 100);
    GuiLayer = 0;
    mw.Render();
    EXPECT_EQ(Pixel(*mw.m_frontPicture, 100, 100), 0xFFFFFFu);
    EXPECT_EQ(Pixel(*mw.m_frontPicture, 300, 100), 0xFFFFFFu);  // layer 1 drew, so layer 2 follows
}

TEST_F(MainWindowTest, LayersStopAtFourAndPopsRestoreTheSavedArea) {
    MainWindow& mw = Start();
    mw.RemoveControls(1);
    mw.LockRenderer(0);
    mw.m_frontPicture->DrawRGB(0, 0, 799, 599, kRopSet, 0x0000FF, kDrawFilled);
    const plat::RECT area{100, 100, 200, 150};
    for (int i = 0; i < 5; ++i) {
        mw.PushLayer(area, 0);
        mw.LockRenderer(0);
    }
    EXPECT_EQ(mw.m_layerCount, 4);
    EXPECT_EQ(GuiLayer, 4);
    EXPECT_EQ(mw.m_layerOrigin[4].x, 100);

    mw.m_frontPicture->DrawRGB(100, 100, 199, 149, kRopSet, 0xFF0000, kDrawFilled);
    mw.PopLayer();
    EXPECT_EQ(mw.m_layerCount, 3);
    EXPECT_EQ(GuiLayer, 3);
    EXPECT_EQ(mw.m_layerBackground[4], nullptr);
    EXPECT_FALSE(g_guiManager->LockRequested());
    for (int i = 0; i < 3; ++i) mw.PopLayer();
    EXPECT_EQ(mw.m_layerCount, 0);
    EXPECT_EQ(GuiLayer, 0);
    mw.PopLayer();  // nothing pushed: nothing happens
    EXPECT_EQ(mw.m_layerCount, 0);
}

TEST_F(MainWindowTest, AFifthPushedLayerIsRefusedAndItsPopPopsNothing) {
    MainWindow& mw = Start();
    plat::RECT area{0, 0, 50, 50};
    for (int i = 0; i < 5; ++i) {
        PushGuiLayer(area);
        LockRenderer(0);
    }
    EXPECT_EQ(mw.m_layerCount, 4);
    PopGuiLayer();  // pairs with the refused fifth push
    EXPECT_EQ(mw.m_layerCount, 4);
    EXPECT_EQ(GuiLayer, 4);
    PopGuiLayer();
    EXPECT_EQ(mw.m_layerCount, 3);
    EXPECT_EQ(GuiLayer, 3);
}

TEST_F(MainWindowTest, RemovalOfOneLayerKeepsTheOthersAndAllResetsTheLayer) {
    MainWindow& mw = Start();
    mw.RemoveControls(1);
    for (int layer : {0, 1, 0, 1}) {
        GuiLayer = static_cast<std::uint8_t>(layer);
        mw.OnAddControl(new GuiControl(GuiControl::kHotSpot, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 7, nullptr));
    }
    GuiLayer = 1;
    mw.m_hoverControl = 2;
    mw.m_controlsEnabled = 0;
    mw.RemoveControls(0);
    EXPECT_EQ(g_guiManager->m_controls.size(), 2u);
    EXPECT_EQ(GuiLayer, 1);
    EXPECT_EQ(mw.m_hoverControl, -1);
    EXPECT_EQ(mw.m_controlsEnabled, 1);
    mw.RemoveControls(1);
    EXPECT_TRUE(g_guiManager->m_controls.empty());
    EXPECT_EQ(GuiLayer, 0);
    mw.LockRenderer(0);
}

TEST_F(MainWindowTest, FadeInWithoutEffectsPresentsOnceAndKeepsThePictureAsBackground) {
    MainWindow& mw = Start();
    CDib picture;
    picture.Create(800, 600, 24, 0);
    picture.DrawRGB(0, 0, 799, 599, kRopSet, 0x336699, kDrawFilled);
    const auto before = mw.FramesPresented();
    FadeInPicture(&picture);
    EXPECT_EQ(mw.FramesPresented(), before + 1);
    EXPECT_EQ(Pixel(*mw.m_backPicture, 400, 300), 0x336699u);
    EXPECT_EQ(Pixel(*mw.m_frontPicture, 400, 300), 0x336699u);

    FadeOutScreen(0);
    EXPECT_EQ(Pixel(*mw.m_frontPicture, 400, 300), 0u);
    EXPECT_EQ(Pixel(*mw.m_backPicture, 400, 300), 0u);
}

TEST_F(MainWindowTest, FadeWithEffectsStepsSevenTimesAndPutsTheMusicVolumeBack) {
    WriteSettingDword("EFFECT", 1);
    MainWindow& mw = Start();
    g_bgmVolume = 100;
    CDib picture;
    picture.Create(800, 600, 24, 0);
    const auto before = mw.FramesPresented();
    mw.FadeIn(&picture);
    EXPECT_EQ(mw.FramesPresented(), before + 8);
    mw.FadeOut(1);
    EXPECT_EQ(mw.FramesPresented(), before + 16);
    EXPECT_EQ(g_bgmVolume, 100);
    EXPECT_EQ(mw.m_fadeRunning, 0);
}

TEST_F(MainWindowTest, CloseIsRefusedInsideAModalPumpAndPumpsNest) {
    MainWindow& mw = Start();
    int depthSeen = -1;
    struct Probe : plat::Window {
        std::function<void()> run;
        plat::LRESULT WindowProc(plat::UINT m, plat::WPARAM, plat::LPARAM) override {
            if (m == plat::WM_USER) run();
            return 0;
        }
    } probe;
    probe.CreateMessageWindow(0);
    probe.run = [&] {
        depthSeen = mw.m_pumpDepth;
        plat::SendMessage(mw.Handle(), plat::WM_CLOSE);  // refused: a modal loop is pumping
    };
    plat::PostMessage(probe.Handle(), plat::WM_USER);
    EXPECT_EQ(mw.PumpMessages(), 0);
    EXPECT_EQ(depthSeen, 1);
    EXPECT_TRUE(plat::IsWindow(mw.Handle()));
    probe.DestroyWindow();
    EXPECT_EQ(game->Close(), 0);
}

TEST_F(MainWindowTest, AddControlAnswersTheIndexAndUnknownPrivateMessagesAnswerZero) {
    MainWindow& mw = Start();
    const plat::HWND h = mw.Handle();
    auto* c = new GuiControl(GuiControl::kHotSpot, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 9, nullptr);
    EXPECT_EQ(plat::SendMessage(h, MSG_ADD_CONTROL, reinterpret_cast<plat::WPARAM>(c)), 3);
    for (plat::UINT m : {2024u, 2029u, 2030u, 2045u, 50002u})
        EXPECT_EQ(plat::SendMessage(h, m, 1, 1), 0) << m;
}

TEST_F(MainWindowTest, TheTitleFrameShowsItsButtonsFromTheControlPicture) {
    MainWindow& mw = Start();
    mw.Render();
    CDib* strip = mw.GetControlPicture(0);
    // Button 1101 shows its normal frame, cut from (0, 35) of the control picture.
    const std::uint8_t index = strip->GetPixelIndex(10, 45);
    ASSERT_NE(index, strip->GetPixelIndex(799, 0));  // not the transparent index
    const std::uint8_t* entry = strip->GetColorTable() + 4 * index;
    const std::uint32_t expected = (entry[2] << 16) | (entry[1] << 8) | entry[0];
    EXPECT_EQ(Pixel(*mw.m_frontPicture, 560, 192), expected);
    EXPECT_NE(Pixel(*mw.m_frontPicture, 560, 192), Pixel(*mw.m_backPicture, 560, 192));
}
