#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/ControlTables.h"
#include "app/GameParts.h"
#include "app/GuiManager.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "media/Dib.h"
#include "media/Music.h"
#include "media/SoundManager.h"
#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "platform/UserFiles.h"
#include "platform/Window.h"
#include "tests/support/app/GuiInputGame.h"
#include "tests/support/app/HeadlessGame.h"
#include "tests/support/app/SampleGame.h"
#include "tools/FileRegistry.h"
#include "tools/WaveWriter.h"

namespace {

// A game started in a fresh folder holding the sample pictures and texts, with its own
// settings (EFFECT off unless a test wants the fades' steps).
class MainWindowTest : public testsupport::SampleGameTest {};

std::uint32_t Pixel(const CDib& d, int x, int y) { return d.GetPixelRGB(x, y) & 0xFFFFFF; }

// Parts that write down each call the main window makes into the layers above it.
class RecordingParts : public GameParts {
public:
    void ShowScreen(MainWindow&, int type, int open) override { Note("ShowScreen", type, open); }
    CGameScreen* OpenScreen(const MainWindow&, int type) const override { return type == 7 ? screen : nullptr; }
    void DeleteScreens(MainWindow&) override { calls.push_back("DeleteScreens"); }
    void WriteNewGameImage(MainWindow&) override { calls.push_back("WriteNewGameImage"); }
    bool LoadNewGame(MainWindow&) override {
        calls.push_back("LoadNewGame");
        return newGameStarts;
    }
    void InitTactics(MainWindow&, int skip) override { Note("InitTactics", skip); }
    void ReturnFromBattle(MainWindow&, int skipped) override { Note("ReturnFromBattle", skipped); }
    int RestoreBattle(MainWindow&, int scenario, const char* path) override {
        Note("RestoreBattle", scenario);
        calls.back() += std::string(" ") + (path ? path : "(none)");
        return 0;
    }
    void EndTactics(MainWindow& window) override {
        calls.push_back("EndTactics");
        window.m_inBattle = 0;
    }
    void EndBattleResult(MainWindow&, int result) override { Note("EndBattleResult", result); }
    void OnMapCellClicked(MainWindow&, int x, int y, int flags, int column, int row) override {
        Note("OnMapCellClicked", x, y);
        calls.back() += " " + std::to_string(flags) + " " + std::to_string(column) + " " + std::to_string(row);
    }

    void Note(const char* name, int a, int b = -1) {
        calls.push_back(std::string(name) + " " + std::to_string(a) + (b >= 0 ? " " + std::to_string(b) : ""));
    }

    std::vector<std::string> calls;
    bool newGameStarts = true;
    CGameScreen* screen = nullptr;
};

class MainWindowPartsTest : public MainWindowTest {
protected:
    // Installed before the game starts (the fixture's members exist before SetUp runs).
    RecordingParts parts;
    ScopedGameParts installed{parts};
};

}  // namespace

TEST_F(MainWindowTest, StartUpShowsTheTitle) {
    { std::ofstream(plat::UserFilePath("Error.log")) << "old"; }
    MainWindow& mw = Start();
    EXPECT_FALSE(std::filesystem::exists(plat::UserFilePath("Error.log")));

    ASSERT_EQ(g_guiManager->m_controls.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g_guiManager->m_controls[i]->id, TitleControls[i].id);
        EXPECT_EQ(g_guiManager->m_controls[i]->listener, nullptr);
    }
    EXPECT_EQ(mw.m_gameActive, 0);
    EXPECT_FALSE(g_guiManager->LockRequested());  // the title released the lock
    EXPECT_EQ(mw.m_buttonPictures.size(), 4u);
    EXPECT_EQ(mw.GetControlPicture(0)->GetBitCount(), 8);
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

// Without game parts installed the main window runs alone: no screen opens and the battle's
// messages are taken and answered 0.
TEST_F(MainWindowTest, WithoutTheGamePartsNoScreenOpensAndTheBattleMessagesAnswerZero) {
    MainWindow& mw = Start();
    const plat::HWND h = mw.Handle();
    for (int type = 0; type <= 19; ++type) {
        plat::SendMessage(h, MSG_SHOW_SCREEN, static_cast<plat::WPARAM>(type), 1);
        for (int t = 1; t <= 18; ++t) EXPECT_EQ(mw.OpenScreen(t), nullptr) << type;
    }
    EXPECT_EQ(mw.m_squadScreen, nullptr);
    EXPECT_EQ(mw.m_prologueWindow, nullptr);
    for (plat::UINT m : {MSG_INIT_TACTICS, MSG_RETURN_FROM_BATTLE, MSG_RESTORE_BATTLE})
        EXPECT_EQ(plat::SendMessage(h, m, 0, 0), 0) << m;
    EXPECT_EQ(game->Close(), 0);
}

// Each way up from the main window reaches the installed parts with its values: the image at
// creation, the screen switch (only with an open flag of 0 or 1), the screen queries, the
// battle's three messages and the screens' deletion at the close.
TEST_F(MainWindowPartsTest, TheWaysUpReachTheInstalledPartsWithTheirValues) {
    testsupport::RecordingScreen screen;
    parts.screen = &screen;
    MainWindow& mw = Start();
    const plat::HWND h = mw.Handle();
    EXPECT_EQ(parts.calls, (std::vector<std::string>{"WriteNewGameImage"}));
    parts.calls.clear();

    const char path[] = "VRX_03.DAT";
    const struct {
        plat::UINT message;
        plat::WPARAM wParam;
        plat::LPARAM lParam;
        const char* call;  // nullptr: the parts are not called
    } cases[] = {
        {MSG_SHOW_SCREEN, 3, 1, "ShowScreen 3 1"},
        {MSG_SHOW_SCREEN, 16, 0, "ShowScreen 16 0"},
        {MSG_SHOW_SCREEN, 5, 1, "ShowScreen 5 1"},  // the parts decide which types have screens
        {MSG_SHOW_SCREEN, 2, 2, nullptr},
        {MSG_SHOW_SCREEN, 2, -1, nullptr},
        {MSG_INIT_TACTICS, 0, 0, "InitTactics 0"},
        {MSG_INIT_TACTICS, 1, 0, "InitTactics 1"},
        {MSG_RETURN_FROM_BATTLE, 1, 0, "ReturnFromBattle 1"},
        {MSG_RESTORE_BATTLE, 4, 0, "RestoreBattle 4 (none)"},
        {MSG_RESTORE_BATTLE, 0, reinterpret_cast<plat::LPARAM>(path), "RestoreBattle 0 VRX_03.DAT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        parts.calls.clear();
        EXPECT_EQ(plat::SendMessage(h, c.message, c.wParam, c.lParam), 0);
        if (c.call) {
            EXPECT_EQ(parts.calls, std::vector<std::string>{c.call});
        } else {
            EXPECT_TRUE(parts.calls.empty());
        }
    }
    EXPECT_EQ(mw.OpenScreen(7), &screen);
    EXPECT_EQ(mw.OpenScreen(3), nullptr);

    parts.calls.clear();
    EXPECT_EQ(game->Close(), 0);
    EXPECT_EQ(parts.calls, (std::vector<std::string>{"DeleteScreens"}));
}

// The battle's end files and map clicks reach the parts with their values; a running battle is
// torn down before the screens at the close, and no teardown runs without a battle.
TEST_F(MainWindowPartsTest, TheBattlesEndAndClicksReachThePartsAndTheCloseEndsARunningBattle) {
    for (const int inBattle : {0, 1}) {
        SCOPED_TRACE(inBattle);
        MainWindow& mw = Start();
        parts.calls.clear();
        mw.EndBattleResult0();
        mw.EndBattleResult1();
        mw.OnMapCellClicked(300, 200, 0, 12, 7);
        mw.EndTactics();  // nothing runs while no battle does
        EXPECT_EQ(parts.calls, (std::vector<std::string>{"EndBattleResult 0", "EndBattleResult 1",
                                                         "OnMapCellClicked 300 200 0 12 7"}));
        parts.calls.clear();
        mw.m_inBattle = inBattle;
        EXPECT_EQ(game->Close(), 0);
        if (inBattle) {
            EXPECT_EQ(parts.calls, (std::vector<std::string>{"EndTactics", "DeleteScreens"}));
        } else {
            EXPECT_EQ(parts.calls, (std::vector<std::string>{"DeleteScreens"}));
        }
        game.reset();
    }
}

// The title's new game leaves the title only when the parts could load the new game.
TEST_F(MainWindowPartsTest, NewGameLeavesTheTitleOnlyWhenThePartsLoadedIt) {
    for (bool starts : {false, true}) {
        SCOPED_TRACE(starts);
        parts.newGameStarts = starts;
        MainWindow& mw = Start();
        plat::RemoveMessages(0, std::numeric_limits<plat::UINT>::max());
        parts.calls.clear();
        mw.StartNewGame();
        EXPECT_EQ(parts.calls, std::vector<std::string>{"LoadNewGame"});
        EXPECT_EQ(mw.m_gameActive, starts ? 1 : 0);
        EXPECT_EQ(g_guiManager->m_controls.size(), starts ? 0u : 3u);
        plat::MSG msg;
        const bool posted = plat::PeekMessage(&msg, mw.Handle(), MSG_SHOW_SCREEN, MSG_SHOW_SCREEN, plat::PM_REMOVE);
        EXPECT_EQ(posted, starts);
        if (posted) {
            EXPECT_EQ(msg.wParam, 18u);  // the prologue
        }
        mw.LockRenderer(0);
        EXPECT_EQ(game->Close(), 0);
        game.reset();
    }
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
        auto* c =
            new GuiControl(static_cast<std::uint8_t>(kind), left, 100, left + 20, 120, 1, 1, 0, 35, 0, 0, 1, nullptr);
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

// The fades' pauses and the music's steps, on a clock of the test's own (no real waiting): with
// music the track steps down 88, 75, 63, 50, 38, 25, 13 from 100 after each 40 ms pause, with or
// without the picture steps, and the stored volume is 100 again afterwards.
TEST_F(MainWindowTest, FadeOutStepsTheMusicDownAfterEachPauseWithOrWithoutTheEffect) {
    tools::WriteFileBytes(work.Path() / "bgm" / "m-02.wav",
                          tools::BuildWave(plat::MakePcmFormat(22050, 1, 16), tools::PatternBytes(88200)));
    MainWindow& mw = Start();
    g_bgmOn = 1;
    g_bgmVolume = 100;
    ASSERT_EQ(PlayMusic(2), 1);
    ASSERT_GE(GetMusicHandle(), 0);
    std::vector<plat::DWORD> sleeps;
    std::vector<int> volumeAtSleep;
    plat::DWORD now = 0;
    plat::SetFakeClock([&] { return now; },
                       [&](plat::DWORD ms) {
                           now += ms;
                           sleeps.push_back(ms);
                           volumeAtSleep.push_back(g_soundManager->GetVolume(GetMusicHandle()));
                       });
    const std::vector<int> steps{100, 88, 75, 63, 50, 38, 25};
    const struct {
        int effect;
        int music;
        int frames;
        std::vector<int> volumes;  // the track's volume at each pause
        int last;                  // and after the fade
    } cases[] = {
        {1, 1, 8, steps, 13},
        {0, 1, 1, steps, 13},
        {1, 0, 8, std::vector<int>(7, 100), 100},
        {0, 0, 1, {}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect << ", music " << c.music);
        g_soundManager->SetVolume(GetMusicHandle(), 100);
        g_bgmVolume = 100;
        mw.m_effectOn = c.effect;
        sleeps.clear();
        volumeAtSleep.clear();
        const auto before = mw.FramesPresented();
        mw.FadeOut(c.music);
        EXPECT_EQ(mw.FramesPresented(), before + static_cast<std::uint64_t>(c.frames));
        EXPECT_EQ(sleeps, std::vector<plat::DWORD>(c.volumes.size(), 40));
        EXPECT_EQ(volumeAtSleep, c.volumes);
        EXPECT_EQ(g_soundManager->GetVolume(GetMusicHandle()), c.last);
        EXPECT_EQ(g_bgmVolume, 100);  // the stored setting is put back
        EXPECT_EQ(mw.m_fadeRunning, 0);
        EXPECT_EQ(Pixel(*mw.m_frontPicture, 400, 300), 0u);
    }
    // The fade-in pauses seven times only with the effect on.
    CDib picture;
    picture.Create(800, 600, 24, 0);
    for (int effect : {1, 0}) {
        mw.m_effectOn = effect;
        sleeps.clear();
        mw.FadeIn(&picture);
        EXPECT_EQ(sleeps, std::vector<plat::DWORD>(effect ? 7 : 0, 40));
    }
    plat::SetFakeClock({}, {});
    StopMusic();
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
    for (plat::UINT m : {2024u, 2029u, 2030u, 2045u, 50002u}) EXPECT_EQ(plat::SendMessage(h, m, 1, 1), 0) << m;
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

// The scenario services' copy of the main window does not outlive the window.
TEST_F(MainWindowTest, TheWindowsGlobalCopyGoesWithIt) {
    MainWindow& mw = Start();
    g_mainWindow = &mw;
    EXPECT_EQ(game->Close(), 0);
    game.reset();
    EXPECT_EQ(g_mainWindow, nullptr);
}
