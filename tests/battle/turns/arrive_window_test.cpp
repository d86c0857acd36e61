#include "battle/turns/ArriveWindow.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/EnemyWindow.h"
#include "battle/turns/PlayerWindow.h"
#include "party/tables/SquadTable.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "tests/support/app/SampleGame.h"
#include "tests/support/battle/BattleGlobals.h"
#include "tests/support/battle/BattleMapFixture.h"

namespace {

constexpr std::uint8_t kPlayerMachine = 8;
constexpr std::uint8_t kEnemyMachine = 41;

// A running game whose main window holds a battle controller (the windows reach it through the
// main window, as in a battle).
class ArriveWindowTest : public testsupport::SampleGameTest {
protected:
    void SetUp() override {
        testsupport::SampleGameTest::SetUp();
        mw = &Start();
        g_mainWindow = mw;
        mw->m_gameControl = new GameControl(mw);
        arrive = new ArriveWindow();
        ASSERT_TRUE(arrive->Create(mw));
        TheTacticalMap() = testsupport::FlatMap(20, 20);
        plat::RemoveMessages(0, std::numeric_limits<plat::UINT>::max());
    }
    void TearDown() override {
        plat::SendMessage(arrive->Handle(), plat::WM_CLOSE);
        plat::SendMessage(mw->m_gameControl->Handle(), plat::WM_CLOSE);
        mw->m_gameControl = nullptr;
        g_mainWindow = nullptr;
        testsupport::SampleGameTest::TearDown();
    }

    static UnitRecord& Member(int squad, int slot, int n, std::uint8_t machine, int x = 3, int y = 3) {
        SquadTable[static_cast<std::size_t>(squad)].members[static_cast<std::size_t>(slot)] =
            static_cast<std::uint8_t>(n);
        UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
        u.machineType = machine;
        u.inBattle = 1;
        u.hp = 10;
        u.cellX = x;
        u.cellY = y;
        return u;
    }
    bool ControllerGotAStep() {
        plat::MSG msg;
        return plat::PeekMessage(&msg, mw->m_gameControl->Handle(), MSG_BATTLE_STEP, MSG_BATTLE_STEP, plat::PM_REMOVE);
    }

    testsupport::BattleGlobals globals;
    MainWindow* mw = nullptr;
    ArriveWindow* arrive = nullptr;
};

TEST_F(ArriveWindowTest, SquadStates) {
    struct Case {
        const char* name;
        int side;
        std::uint8_t wait;
        int notInPlay;
        std::vector<std::pair<std::uint8_t, int>> members;  // machine, appeared
        int state;
    };
    const Case cases[] = {
        {"due", 0, 0, 0, {{kPlayerMachine, 0}, {kPlayerMachine, 1}}, ArriveWindow::kDue},
        {"waiting", 0, 2, 0, {{kPlayerMachine, 0}}, ArriveWindow::kWaiting},
        {"all appeared", 0, 2, 0, {{kPlayerMachine, 1}, {kPlayerMachine, 1}}, ArriveWindow::kAllAppeared},
        {"not in play", 0, 0, 1, {{kPlayerMachine, 0}}, ArriveWindow::kNotInPlay},
        {"no members", 0, 0, 0, {}, ArriveWindow::kNotInPlay},
        {"a member of the other side", 0, 0, 0, {{kPlayerMachine, 0}, {kEnemyMachine, 0}}, ArriveWindow::kNotInPlay},
        {"the enemy's due squad", 1, 0, 0, {{kEnemyMachine, 0}}, ArriveWindow::kDue},
        {"the enemy's squad for the player", 0, 0, 0, {{kEnemyMachine, 0}}, ArriveWindow::kNotInPlay},
    };
    for (const Case& c : cases) {
        SquadTable = {};
        SquadTable[5].wait = c.wait;
        SquadTable[5].notInPlay = c.notInPlay;
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            Member(5, static_cast<int>(i), 90 + static_cast<int>(i), c.members[i].first).appeared = c.members[i].second;
        }
        EXPECT_EQ(ArriveWindow::GetSquadState(c.side, SquadTable[5]), c.state) << c.name;
    }
}

// The skip of the empty turns before the player's first arrival.
TEST_F(ArriveWindowTest, FastForward) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::uint8_t>> squads;  // row and wait of player squads
        std::uint8_t enemyWait;                            // squad 20, the enemy's
        std::vector<std::uint8_t> waits;                   // afterwards, in the order given, enemy last
        int turn;
    };
    const Case cases[] = {
        {"the only squad waits 3", {{1, 3}}, 6, {1, 4}, 2},
        {"a squad due in row 2 stops the scan", {{1, 5}, {2, 0}}, 6, {1, 0, 2}, 4},
        {"waits 5 and 9", {{1, 9}, {3, 5}}, 6, {5, 1, 2}, 4},
        {"a wait of 1", {{1, 1}}, 6, {1, 6}, 0},
        {"a wait of 2", {{1, 2}}, 6, {1, 5}, 1},
    };
    for (const Case& c : cases) {
        SquadTable = {};
        BattleUnitTable = {};
        int n = 1;
        for (const auto& [row, wait] : c.squads) {
            SquadTable[static_cast<std::size_t>(row)].wait = wait;
            Member(row, 0, n, kPlayerMachine);
            n += 3;
        }
        SquadTable[20].wait = c.enemyWait;
        Member(20, 0, 100, kEnemyMachine);
        mw->m_gameControl->turn = 0;
        arrive->FastForward(0);
        std::vector<std::uint8_t> waits;
        for (const auto& [row, wait] : c.squads) waits.push_back(SquadTable[static_cast<std::size_t>(row)].wait);
        waits.push_back(SquadTable[20].wait);
        EXPECT_EQ(waits, c.waits) << c.name;
        EXPECT_EQ(mw->m_gameControl->turn, c.turn) << c.name;
    }
}

// The turn step counts turns on while the player's squads only wait, and reports a side with
// nothing left.
TEST_F(ArriveWindowTest, AdvanceTurn) {
    Member(1, 0, 1, kPlayerMachine);
    SquadTable[1].wait = 3;
    Member(8, 0, 90, kEnemyMachine).appeared = 1;
    SquadTable[8].wait = 1;
    mw->m_gameControl->turn = 4;
    EXPECT_EQ(arrive->AdvanceTurn(0), ArriveWindow::kDue);
    EXPECT_EQ(mw->m_gameControl->turn, 7);
    EXPECT_EQ(SquadTable[1].wait, 0);
    EXPECT_EQ(SquadTable[8].wait, 0);
    BattleUnitTable[1].appeared = 1;
    EXPECT_EQ(arrive->AdvanceTurn(0), ArriveWindow::kAllAppeared);
    EXPECT_EQ(mw->m_gameControl->turn, 8);
    SquadTable[1].notInPlay = 1;
    EXPECT_EQ(arrive->AdvanceTurn(0), -1);
}

// The player's arrivals put the due squads' members on their stored cells, leave the rest, and
// hand the turn cycle back.
TEST_F(ArriveWindowTest, ThePlayersArrivalsPlaceTheDueSquadsOnTheirCells) {
    TacticalMap& map = TheTacticalMap();
    map.SetGround(9, 9, 10, 11);  // terrain closed to machine 8's movement class
    Member(1, 0, 1, kPlayerMachine, 4, 5);
    Member(1, 1, 2, kPlayerMachine, 6, 5);
    Member(1, 2, 3, kPlayerMachine, 9, 9);  // its cell is closed to it
    Member(1, 3, 4, kPlayerMachine, 7, 7);
    map.SetUnitAt(7, 7, 200);  // its cell is taken
    Member(2, 0, 7, kPlayerMachine, 10, 10);
    SquadTable[2].wait = 2;  // not due yet
    Member(3, 0, 10, kPlayerMachine, 12, 12);
    SquadTable[3].concealedArrival = 1;
    Member(9, 0, 95, kEnemyMachine, 14, 14);  // the enemy's: not now
    arrive->Start();
    EXPECT_TRUE(ControllerGotAStep());
    EXPECT_EQ(map.UnitAt(4, 5), 1);
    EXPECT_EQ(map.UnitAt(6, 5), 2);
    EXPECT_EQ(map.UnitAt(9, 9), 0);
    EXPECT_EQ(map.UnitAt(7, 7), 200);
    EXPECT_EQ(BattleUnitTable[1].appeared, 1);
    EXPECT_EQ(BattleUnitTable[3].appeared, 0);
    EXPECT_EQ(BattleUnitTable[4].appeared, 0);
    EXPECT_EQ(map.UnitAt(10, 10), 0);
    EXPECT_EQ(map.UnitAt(12, 12), 10);
    EXPECT_EQ(BattleUnitTable[10].invisibleTurns, 15);
    EXPECT_EQ(BattleUnitTable[10].invisiblePower, 15);
    EXPECT_EQ(BattleUnitTable[1].invisibleTurns, 0);
    EXPECT_EQ(map.UnitAt(14, 14), 0);

    arrive->PlaceEnemyArrivals();
    EXPECT_EQ(map.UnitAt(14, 14), 95);
    EXPECT_FALSE(ControllerGotAStep());  // the controller posts after the enemy's arrivals itself
}

// The player's and the enemy's turns end at once in this form of the windows.
TEST_F(ArriveWindowTest, ThePlayersAndTheEnemysTurnsHandTheCycleBack) {
    auto* player = new PlayerWindow();
    auto* enemy = new EnemyWindow();
    ASSERT_TRUE(player->Create(mw));
    ASSERT_TRUE(enemy->Create(mw));
    player->StartTurn();
    EXPECT_EQ(player->phaseActive, 0);
    EXPECT_TRUE(ControllerGotAStep());
    player->EndPhase();  // once ended, a second end does nothing
    EXPECT_FALSE(ControllerGotAStep());
    player->pendingCommand = 1000;
    player->StartTurn();  // a command waits: the phase does not end
    EXPECT_FALSE(ControllerGotAStep());
    enemy->StartPhase();
    EXPECT_TRUE(ControllerGotAStep());
    EXPECT_STREQ(player->Name(), "PlayerWindow");
    EXPECT_STREQ(enemy->Name(), "EnemyWindow");
    EXPECT_STREQ(arrive->Name(), "ArriveWindow");
    plat::SendMessage(player->Handle(), plat::WM_CLOSE);
    plat::SendMessage(enemy->Handle(), plat::WM_CLOSE);
}

}  // namespace
