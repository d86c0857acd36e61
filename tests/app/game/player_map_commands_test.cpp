// The player's map commands in a battle of the sample data, through the main window as a player
// gives them: the right button over the map cancels the pending command, the move's range is
// drawn in its own look, the command menu's offers fit the sample party's machines, and the
// system menu's way to the title ends the battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/GameParts.h"
#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "app/PlaceholderScreen.h"
#include "app/PrivateMessages.h"
#include "app/game/GameAssembly.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/MoveCostMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/PlayerTurnServices.h"
#include "battle/turns/PlayerWindow.h"
#include "battle/turns/TacticsScreen.h"
#include "campaign/ScenarioHost.h"
#include "campaign/tables/ScenarioProgressTable.h"
#include "party/tables/MachineTable.h"
#include "platform/Input.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "render/Hook.h"
#include "render/QZDraw.h"
#include "tests/app/game/EventRecordingHost.h"
#include "tests/app/game/PassingResponder.h"
#include "tests/support/TempSettingsDir.h"
#include "tests/support/app/SampleGame.h"
#include "tests/support/battle/BattleMapFixture.h"
#include "tools/FileRegistry.h"

namespace {

// The game's own parts, the player's side passing on every reaction and its turn left waiting
// (there is no input but the test's).
class WaitingTurnParts : public GameAssembly {
public:
    int RestoreBattle(MainWindow& window, int scenario, const char* path) override {
        const int result = GameAssembly::RestoreBattle(window, scenario, path);
        testsupport::InstallPassingResponder(TheBattleServices());
        TheBattleServices().startPlayerTurn = [this] { turnWaits = true; };
        return result;
    }
    bool turnWaits = false;
};

// Notes when the main window has been handed a right-button release.
class RightButtonSeen : public CHookClient {
public:
    int Hook(plat::HWND, plat::UINT message, plat::WPARAM, plat::LPARAM) override {
        if (message == plat::WM_RBUTTONUP) ++seen;
        return 0;
    }
    int seen = 0;
};

class PlayerMapCommandsTest : public testsupport::SampleGameTest {
protected:
    void SetUp() override {
        testsupport::SampleGameTest::SetUp();
        ASSERT_EQ(tools::RunWriters(tools::SampleWriters(), work.Path()), 0);
        ScenarioProgressTable = BuiltInScenarioProgressTable();
    }

    // The drill set up as the developer's start does, run to the waiting player's turn of its
    // first turn, with its first frame drawn.
    MainWindow& StartDrillTurn() {
        MainWindow& mw = Start();
        plat::SendMessage(mw.Handle(), MSG_RESTORE_BATTLE, 3, 0);
        EXPECT_NE(mw.m_gameControl, nullptr);
        EXPECT_TRUE(game->RunUntil([&] { return parts.turnWaits; }, std::chrono::seconds(30)));
        EXPECT_EQ(mw.m_gameControl->phase, GameControl::kPhasePlayerTurn);
        g_draw->Update();
        return mw;
    }

    // The first unit of the party standing on the map.
    static UnitRecord* PartyUnit() {
        for (int n = 1; n < 80; ++n) {
            UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
            if (IsUnitNumberOnMap(n) && BattleUnits().TypeOf(u).side == 0) return &u;
        }
        return nullptr;
    }

    // A point of the window over a map cell, found through the draw library's pick; its cell
    // id (column | row << 8) in `id`.
    static plat::POINT PointOverTheMap(int& id) {
        CMousePick& pick = g_draw->MousePick();
        for (int y = 60; y < 418; y += 6)
            for (int x = 60; x < 740; x += 6) {
                plat::SetCursorClientPos({x, y});
                pick.Update();
                if (pick.Hovered() > 0) {
                    id = pick.Hovered();
                    return {x, y};
                }
            }
        id = 0;
        return {-1, -1};
    }

    // The control is clicked as the player clicks it: the cursor over its middle, the left
    // button pressed and released there.
    void ClickControl(int id) {
        const GuiControl* control = nullptr;
        for (const GuiControl* c : g_guiManager->m_controls)
            if (c != nullptr && c->id == id) control = c;
        ASSERT_NE(control, nullptr) << "no control " << id;
        const plat::POINT p{(control->rect.left + control->rect.right) / 2,
                            (control->rect.top + control->rect.bottom) / 2};
        const plat::LPARAM at = plat::MakeLParam(p.x, p.y);
        plat::SetCursorClientPos(p);
        const plat::HWND h = game->Window().Handle();
        plat::SendMessage(h, plat::WM_MOUSEMOVE, 0, at);
        plat::SendMessage(h, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, at);
        plat::SendMessage(h, plat::WM_LBUTTONUP, 0, at);
    }

    static int MarkedCells() { return testsupport::MarkedCells(TheTacticalMap()); }

    testsupport::ScopedEnv unpaced{"VRX_FRAME_PACING", "0"};
    testsupport::EventRecordingHost host{TheScenarioHost()};
    WaitingTurnParts parts;
    ScopedGameParts installed{parts};
};

// The right button released over the map cancels a pending move by the cell under the cursor,
// as the player's only cancel in the real window; with a modal layer open, outside the player's
// turn or away from the map's cells it leaves the move pending.
TEST_F(PlayerMapCommandsTest, TheRightButtonOverTheMapCancelsThePendingMove) {
    MainWindow& mw = StartDrillTurn();
    PlayerWindow& player = *mw.m_playerWindow;
    UnitRecord* u = PartyUnit();
    ASSERT_NE(u, nullptr);
    int cellId = 0;
    const plat::POINT overMap = PointOverTheMap(cellId);
    ASSERT_GT(cellId, 0) << "no map cell under the cursor anywhere in the view";
    RightButtonSeen seen;
    g_draw->Hooks().Add(&seen);

    const struct {
        const char* what;
        int layers;
        int phase;
        bool picked;  // the pick found the cell under the cursor
        bool cancels;
    } cases[] = {
        {"a modal layer open", 1, GameControl::kPhasePlayerTurn, true, false},
        {"the enemy's turn", 0, GameControl::kPhaseEnemyTurn, true, false},
        {"no cell picked", 0, GameControl::kPhasePlayerTurn, false, false},
        {"over a map cell", 0, GameControl::kPhasePlayerTurn, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        player.unit = u;
        player.ExecuteCommand(command::kCombatMove);
        ASSERT_EQ(player.pendingCommand, command::kCombatMove);
        ASSERT_GT(MarkedCells(), 0);
        mw.m_layerCount = c.layers;
        mw.m_gameControl->phase = c.phase;
        const int before = seen.seen;
        const plat::LPARAM at = plat::MakeLParam(overMap.x, overMap.y);
        plat::SetCursorClientPos(overMap);
        g_draw->MousePick().Update();
        if (c.picked) {
            plat::PostMessage(mw.Handle(), plat::WM_MOUSEMOVE, 0, at);
            plat::PostMessage(mw.Handle(), plat::WM_RBUTTONDOWN, plat::MK_RBUTTON, at);
            plat::PostMessage(mw.Handle(), plat::WM_RBUTTONUP, 0, at);
            ASSERT_TRUE(game->RunUntil([&] { return seen.seen > before; }, std::chrono::seconds(10)));
        } else {
            // The release handled at once, before a frame or a move of the cursor picks again.
            g_draw->MousePick().SetHovered(0);  // the library's answer for nothing under the cursor
            plat::SendMessage(mw.Handle(), plat::WM_RBUTTONUP, 0, at);
            ASSERT_EQ(seen.seen, before + 1);
        }
        mw.m_layerCount = 0;
        mw.m_gameControl->phase = GameControl::kPhasePlayerTurn;
        EXPECT_EQ(player.pendingCommand, c.cancels ? 0 : command::kCombatMove);
        EXPECT_EQ(player.moveCosts == nullptr, c.cancels);
        EXPECT_EQ(MarkedCells() == 0, c.cancels);
        if (player.pendingCommand != 0) player.OnRightClick(0, 0, 0, 0, 0);
        ASSERT_EQ(player.pendingCommand, 0);
    }
    EXPECT_EQ(u->appeared, 1);
}

// The move's range layer is drawn in the move's own look (texture 0, a light blue at alpha 64,
// value 0), whatever look the layer had before.
TEST_F(PlayerMapCommandsTest, TheMoveRangeIsDrawnInItsOwnLook) {
    MainWindow& mw = StartDrillTurn();
    UnitRecord* u = PartyUnit();
    ASSERT_NE(u, nullptr);
    CScopeLayer& layer = g_draw->Scope().Layer(0);
    layer.SetLook(5, 0x80FF0000u, 9);  // as a console command leaves it
    mw.m_playerWindow->unit = u;
    mw.m_playerWindow->ExecuteCommand(command::kCombatMove);
    ASSERT_EQ(mw.m_playerWindow->pendingCommand, command::kCombatMove);
    EXPECT_EQ(layer.Texture(), 0);
    EXPECT_EQ(layer.Colour(), 0x400080FFu);
    EXPECT_EQ(layer.Value(), 0);
    mw.m_playerWindow->OnRightClick(0, 0, 0, 0, 0);
}

// The sample party's menus: every unit of the party may hand over and change weapons, and the
// flight move goes to the riders of the wind machine (attribute code 3), which walks, and to no
// one else; chosen, it marks the cells a flight reaches.
TEST_F(PlayerMapCommandsTest, TheMenuOffersFitTheSamplePartysMachines) {
    MainWindow& mw = StartDrillTurn();
    PlayerWindow& player = *mw.m_playerWindow;
    int flyers = 0;
    int walkers = 0;
    for (int n = 1; n < 80; ++n) {
        UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
        if (!IsUnitNumberOnMap(n) || BattleUnits().TypeOf(u).side != 0) continue;
        SCOPED_TRACE("unit " + std::to_string(n) + " on machine " + std::to_string(u.machineType));
        const MachineRecord& machine = BattleUnits().TypeOf(u);
        u.blockMask = 0;
        CommandList list;
        player.BuildCommandList(u, list);
        const auto offered = [&](std::uint16_t id) {
            return std::find(list.ids.begin(), list.ids.end(), id) != list.ids.end();
        };
        EXPECT_TRUE(offered(command::kHandOver));
        EXPECT_TRUE(offered(command::kChangeWeapons));
        const bool wind = machine.attribute == 3;
        EXPECT_EQ(offered(command::kFlightMove), wind);
        if (!wind) {
            ++walkers;
            continue;
        }
        ++flyers;
        EXPECT_EQ(machine.moveClass, 0) << "the wind machine walks";
        player.unit = &u;
        player.ExecuteCommand(command::kFlightMove);
        ASSERT_EQ(player.pendingCommand, command::kFlightMove);
        const std::unique_ptr<MoveCostMap> flight = mw.m_gameControl->ComputeMoveCosts(u, kMoveFlight);
        int marked = 0;
        const TacticalMap& map = TheTacticalMap();
        for (int y = 0; y < map.height; ++y) {
            for (int x = 0; x < map.width; ++x) {
                const MoveCostEntry* e = flight->Entry(x, y);
                const bool reached = e != nullptr && e->cost != 0 && e->state != 0;
                EXPECT_EQ(map.StateAt(x, y)->mark != 0, reached) << x << "," << y;
                marked += reached;
            }
        }
        EXPECT_GT(marked, 0);
        player.OnRightClick(0, 0, 0, 0, 0);
        ASSERT_EQ(player.pendingCommand, 0);
    }
    EXPECT_GT(flyers, 0) << "the sample party rides the wind machine";
    EXPECT_GT(walkers, 0);
}

}  // namespace

// The system menu opened from the battle map and left by its way to the title: the battle ends
// first, so that neither its windows nor its frame (the cell status line over the title) nor its
// turn live on under the title.
TEST_F(PlayerMapCommandsTest, TheSystemMenusWayToTheTitleEndsTheBattle) {
    MainWindow& mw = StartDrillTurn();
    ASSERT_NE(mw.m_tactics, nullptr);
    mw.m_tactics->AddTacticsButtons();  // as the player's turn start puts them up
    ClickControl(CTacticsScreen::kSystemMenuId);
    ASSERT_TRUE(game->RunUntil([&] { return mw.m_systemScreen != nullptr; }, std::chrono::seconds(10)));
    ClickControl(kPlaceholderNextButton);
    // The title is up again with its three buttons.
    ASSERT_TRUE(game->RunUntil(
        [&] { return mw.m_systemScreen == nullptr && g_guiManager != nullptr && g_guiManager->m_controls.size() == 3; },
        std::chrono::seconds(10)));

    EXPECT_EQ(mw.m_inBattle, 0);
    EXPECT_EQ(mw.m_mapScroll, 0) << "the battle frame with its cell status line is still drawn";
    EXPECT_EQ(mw.m_gameControl, nullptr);
    EXPECT_EQ(mw.m_playerWindow, nullptr);
    EXPECT_EQ(mw.m_enemyWindow, nullptr);
    EXPECT_EQ(mw.m_tactics, nullptr);
    EXPECT_EQ(TheBattleServices().startPlayerTurn, nullptr);
}
