// The game's own parts behind the main window: the new-game image written at start and the
// campaign and party screens opened by type.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "app/GameParts.h"
#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "app/game/GameAssembly.h"
#include "battle/rules/UnitTables.h"
#include "campaign/CampaignScreens.h"
#include "campaign/SaveImage.h"
#include "party/PartyScreens.h"
#include "platform/Messages.h"
#include "platform/UserFiles.h"
#include "platform/Window.h"
#include "tests/support/app/SampleGame.h"

namespace {

// Runs the real game parts and drives the main window by sending it MSG_SHOW_SCREEN, with the
// screen type in wParam and the open flag in lParam. The tests call Start() first, then read the
// outcome from the pointers the window keeps, from OpenScreen and from the count of live platform
// windows. The first test looks instead at what start-up leaves in the unit table and in the
// user's files.
class GameScreensTest : public testsupport::SampleGameTest {
protected:
    // Installed before the game starts (the fixture's members exist before SetUp runs).
    GameAssembly parts;
    // Must stay below `parts`: members are built in order and destroyed in reverse, so the
    // installation ends while the object it was given still exists.
    ScopedGameParts installed{parts};
};

}  // namespace

TEST_F(GameScreensTest, StartUpNumbersTheKnightRowsAndWritesTheNewGameImage) {
    // Cleared before Start(), so that the 1 and 63 found later can only have been written by
    // start-up.
    KnightUnitTable[1].knight = 0;
    KnightUnitTable[63].knight = 0;
    Start();
    const auto image = plat::UserFilePath("DefData.dat");
    ASSERT_TRUE(std::filesystem::exists(image));
    EXPECT_EQ(std::filesystem::file_size(image), static_cast<std::uintmax_t>(SaveBlockSize()));
    EXPECT_EQ(KnightUnitTable[1].knight, 1);
    EXPECT_EQ(KnightUnitTable[63].knight, 63);
    EXPECT_EQ(game->Close(), 0);
}

TEST_F(GameScreensTest, ScreenSwitchOpensEachTypeOnceAndIgnoresTheRest) {
    MainWindow& mw = Start();
    const plat::HWND h = mw.Handle();
    plat::SendMessage(h, MSG_SHOW_SCREEN, 3, 1);
    CSquadScreen* first = mw.m_squadScreen;
    ASSERT_NE(first, nullptr);
    // OpenScreen is a lookup despite its name: it returns the screen already open for a type, or
    // null, and opens nothing itself.
    EXPECT_EQ(mw.OpenScreen(3), first);
    plat::SendMessage(h, MSG_SHOW_SCREEN, 3, 1);
    EXPECT_EQ(mw.m_squadScreen, first);
    plat::SendMessage(h, MSG_SHOW_SCREEN, 3, 0);
    EXPECT_EQ(mw.m_squadScreen, nullptr);
    plat::SendMessage(h, MSG_SHOW_SCREEN, 3, 0);  // closing a closed screen does nothing
    EXPECT_EQ(mw.m_squadScreen, nullptr);

    // The first six are the gaps in 1 to 18, the other three lie outside that range. After each
    // one all 18 types are looked up, so a number wrongly routed to another type's screen shows
    // too.
    for (int type : {4, 5, 8, 11, 14, 17, 0, 19, -1}) {
        for (int open : {0, 1}) plat::SendMessage(h, MSG_SHOW_SCREEN, static_cast<plat::WPARAM>(type), open);
        for (int t = 1; t <= 18; ++t) EXPECT_EQ(mw.OpenScreen(t), nullptr) << type;
    }
    plat::SendMessage(h, MSG_SHOW_SCREEN, 2, 2);  // an open flag other than 0 and 1
    EXPECT_EQ(mw.m_scenarioSelect, nullptr);
}

TEST_F(GameScreensTest, EveryScreenTypeOpensItsOwnScreenAndTheCloseDeletesThemAll) {
    MainWindow& mw = Start();
    const plat::HWND h = mw.Handle();
    const int before = plat::LiveWindowCount();
    // Nothing is closed between rounds, so all twelve screens are open together when the windows
    // are counted.
    for (int type : {1, 2, 3, 6, 7, 9, 10, 12, 13, 15, 16, 18}) {
        SCOPED_TRACE(type);
        plat::SendMessage(h, MSG_SHOW_SCREEN, static_cast<plat::WPARAM>(type), 1);
        CGameScreen* screen = mw.OpenScreen(type);
        ASSERT_NE(screen, nullptr);
        auto* placeholder = dynamic_cast<CPlaceholderScreen*>(screen);
        ASSERT_NE(placeholder, nullptr);
        EXPECT_EQ(placeholder->ScreenType(), type);
    }
    // Twelve screens add only two platform windows; the other ten live without one of their own.
    EXPECT_EQ(plat::LiveWindowCount(), before + 2);  // the ending and the prologue
    EXPECT_EQ(mw.m_eventScreen->NextType(), 2);
    // The close deletes every screen (the sanitizer build sees any left behind).
    EXPECT_EQ(game->Close(), 0);
    EXPECT_EQ(mw.m_squadScreen, nullptr);
    EXPECT_EQ(mw.m_prologueWindow, nullptr);
    EXPECT_EQ(mw.m_endingWindow, nullptr);
}

TEST_F(GameScreensTest, SystemMenuRemembersWhereItWasOpenedFrom) {
    MainWindow& mw = Start();
    const plat::HWND h = mw.Handle();
    const struct {
        bool select, squad;
        int origin;
    } cases[] = {{true, true, 0}, {false, true, 1}, {false, false, 2}, {true, false, 0}};
    // The cases share one window, so each sets both screens explicitly. An open scenario selection
    // wins: with both open the origin is 0, with the squad screen alone 1, with neither 2.
    for (const auto& c : cases) {
        plat::SendMessage(h, MSG_SHOW_SCREEN, 2, c.select);
        plat::SendMessage(h, MSG_SHOW_SCREEN, 3, c.squad);
        plat::SendMessage(h, MSG_SHOW_SCREEN, 16, 1);
        EXPECT_EQ(mw.m_systemMenuOrigin, c.origin);
        // Closed again so that the next case opens a new menu instead of meeting the one already
        // there.
        plat::SendMessage(h, MSG_SHOW_SCREEN, 16, 0);
        EXPECT_EQ(mw.m_systemScreen, nullptr);
    }
}

TEST_F(GameScreensTest, SceneWindowsTakeTicksAndFreeThemselvesOnClose) {
    MainWindow& mw = Start();
    const int before = plat::LiveWindowCount();
    plat::SendMessage(mw.Handle(), MSG_SHOW_SCREEN, 18, 1);
    ASSERT_NE(mw.m_prologueWindow, nullptr);
    // Copied now, because the pointer to the prologue is null after the close and the handle is
    // still needed to ask whether its window is gone.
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
