// The player's turn around its command menu: which units a click opens the menu for and what it
// shows, where a click goes while a command waits, a right click while a move walks and the flight
// move offered by the machine's attribute.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/UnitRecord.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/PlayerTurnServices.h"
#include "battle/turns/PlayerWindow.h"
#include "party/tables/MachineTable.h"
#include "platform/Types.h"
#include "tests/support/app/PumpHook.h"
#include "tests/support/turns/BattleTurnsFixture.h"

namespace {

using testsupport::kTestEnemyMachine;
using testsupport::kTestPlayerMachine;

// Menu texts (Shift-JIS).
const std::string kCombatMoveText = "\x90\xed\x93\xac\x88\xda\x93\xae";  // 戦闘移動
const std::string kFlightMoveText = "\x94\xf2\xe3\xc4\x88\xda\x93\xae";  // 飛翔移動
const std::string kAttackText = "\x95\xa8\x97\x9d\x8d\x55\x8c\x82";      // 物理攻撃

// The turn with its dialogs scripted: every question is written down as "ask" and answered no,
// the menu is written down with its rows and answered with the row named `pick` (none: cancelled),
// and each rebuild of the unit markers is counted.
class PlayerMenuTest : public testsupport::BattleTurnsTest {
protected:
    void SetUp() override {
        testsupport::BattleTurnsTest::SetUp();
        StartBattle();
        Control().phase = GameControl::kPhasePlayerTurn;
        PlayerTurnServices& p = ThePlayerTurnServices();
        p.ask = [this](const std::string&) {
            events.push_back("ask");
            return playerturn::kNo;
        };
        p.chooseCommand = [this](const std::vector<std::string>& names, const std::vector<const std::uint32_t*>&) {
            events.push_back("menu");
            shownRows = names;
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == pick) return static_cast<int>(i);
            return -1;
        };
        TheBattleServices().rebuildUnitMarkers = [this] { ++markerRebuilds; };
    }
    void TearDown() override {
        ThePlayerTurnServices() = {};
        testsupport::BattleTurnsTest::TearDown();
    }

    void Click(int x, int y) { player->OnMapClick(0, 0, 0, x, y); }
    void RightClick(int x, int y) { player->OnRightClick(0, 0, 0, x, y); }
    void ClearMarks() {
        for (int y = 0; y < Map().height; ++y)
            for (int x = 0; x < Map().width; ++x) Map().StateAt(x, y)->mark = 0;
    }
    std::vector<std::string> events;
    std::vector<std::string> shownRows;
    std::string pick;
    int markerRebuilds = 0;
};

// A click without a pending command: the menu opens for the player's own units and for controlled
// ones unless the status is exactly 31; a status that leaves nothing to offer shows no menu, a
// controlled unit that may only make its combat move is offered just that, and a cancelled menu
// changes nothing.
TEST_F(PlayerMenuTest, AClickOpensTheMenuOfOwnAndControlledUnitsThatMayAct) {
    const struct {
        const char* what;
        std::uint8_t machine;
        std::uint8_t controlTurns;
        std::uint8_t status;
        std::vector<std::string> rows;  // the menu's rows; empty: no menu shown
    } cases[] = {
        {"own, status 31", kTestPlayerMachine, 0, 31, {}},
        {"own, status 63: nothing to offer", kTestPlayerMachine, 0, 63, {}},
        {"own, status 31 and controlled move", kTestPlayerMachine, 0, 31 | 128, {kCombatMoveText}},
        {"own, only the attack left", kTestPlayerMachine, 0, 1 | 8 | 16, {kAttackText}},
        {"enemy", kTestEnemyMachine, 0, 0, {}},
        {"controlled enemy, status 31", kTestEnemyMachine, 3, 31, {}},
        {"controlled enemy, only the combat move", kTestEnemyMachine, 3, 31 | 128, {kCombatMoveText}},
    };
    UnitRecord& before = Place(4, kTestPlayerMachine, 8, 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRecord& u = Place(1, c.machine, 3, 3);
        u.controlTurns = c.controlTurns;
        u.blockMask = c.status;
        player->unit = &before;
        events.clear();
        shownRows.clear();
        pick.clear();  // the menu is cancelled
        Click(3, 3);
        EXPECT_EQ(shownRows, c.rows);
        EXPECT_EQ(events, c.rows.empty() ? std::vector<std::string>{} : std::vector<std::string>{"menu"});
        EXPECT_EQ(player->unit, &before) << "a cancelled or unopened menu keeps the last unit";
        EXPECT_EQ(player->pendingCommand, 0);
        EXPECT_EQ(markerRebuilds, 0);
    }
}

// While a command waits, a click goes to it and never opens a menu, not even on one of the
// player's units: only on a marked cell, but for the detection, which takes any cell; the unit
// markers are rebuilt after each click the command takes. Ids without a click action take none.
TEST_F(PlayerMenuTest, APendingCommandTakesOnlyMarkedCellsButTheDetectionAnyCell) {
    using namespace command;
    constexpr plat::POINT kTarget{2, 3};  // next to the unit
    constexpr plat::POINT kOther{3, 7};   // another of the player's units, never marked
    const struct {
        const char* what;
        std::uint16_t id;
        bool prepared;  // made pending through its choice; else set pending as it stands
        bool anyCell;
        std::vector<std::string> taken;  // what a click the command takes does
    } cases[] = {
        {"combat move", kCombatMove, true, false, {"moved"}},
        {"patrol move", kPatrolMove, true, false, {"moved"}},
        {"alert move", kAlertMove, true, false, {"moved"}},
        {"flight", kFlightMove, true, false, {"moved"}},
        {"attack", kAttack, false, false, {"ask"}},
        {"magic", kMagic, true, false, {"aim 1006 at 2,3"}},
        {"combat option", kCombatOption, true, false, {"aim 1007 at 2,3"}},
        {"hand-over", kHandOver, true, false, {"exchange"}},
        {"scenario command", kScenario, true, false, {"target 1 at 2,3"}},
        {"detection", kDetect, true, true, {"ask"}},
        {"release of the distortion", kReleaseDistortion, false, false, {}},
        {"hiding", kHide, false, false, {}},
        {"healing", kHeal, false, false, {}},
        {"weapon change", kChangeWeapons, false, false, {}},
    };
    PlayerTurnServices& p = ThePlayerTurnServices();
    p.prepareCommand = [](PlayerWindow&, int) {};  // the command waits for its aim
    p.commandClick = [this](PlayerWindow&, int id, plat::POINT cell, int right) {
        events.push_back("aim " + std::to_string(id) + (right ? " right" : " at ") + std::to_string(cell.x) + "," +
                         std::to_string(cell.y));
    };
    p.weaponExchange = [this](UnitRecord&, UnitRecord&) {
        events.push_back("exchange");
        return 0;
    };
    BattleServices& s = TheBattleServices();
    s.unitCommandHook = [](UnitRecord*) { return 5; };  // the command waits for its target
    s.cellCommandHook = [this](UnitRecord*, int x, int y, int stage) {
        events.push_back("target " + std::to_string(stage) + " at " + std::to_string(x) + "," + std::to_string(y));
        return 5;
    };
    for (const bool marked : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (marked ? ", marked cell" : ", unmarked cell"));
            UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
            Place(4, kTestPlayerMachine, kOther.x, kOther.y);
            if (c.id == kHandOver) Place(5, kTestPlayerMachine, kTarget.x, kTarget.y);
            player->unit = &u;
            if (c.prepared) {
                player->ExecuteCommand(c.id);
            } else {
                player->pendingCommand = c.id;
                player->slotIndex = 0;
            }
            ASSERT_EQ(player->pendingCommand, c.id);
            const plat::POINT cell = marked ? kTarget : kOther;
            if (IsMove(c.id) || c.id == kHandOver) {
                ASSERT_NE(Map().StateAt(kTarget.x, kTarget.y)->mark, 0) << "marked by the preparation";
            } else {
                Map().StateAt(kTarget.x, kTarget.y)->mark = 2;
            }
            Map().StateAt(kOther.x, kOther.y)->mark = 0;
            events.clear();
            markerRebuilds = 0;
            Click(cell.x, cell.y);
            if (u.cellX == kTarget.x && u.cellY == kTarget.y) events.push_back("moved");
            const bool taken = marked || c.anyCell;
            EXPECT_EQ(events, taken ? c.taken : std::vector<std::string>{});
            EXPECT_EQ(markerRebuilds > 0, taken);
            if (!taken) {
                EXPECT_EQ(player->pendingCommand, c.id) << "an ignored click leaves the command waiting";
            }
            // Cleared for the next case: no command, no marks, the units off the map.
            player->pendingCommand = 0;
            player->moveCosts.reset();
            player->targetCells.reset();
            ClearMarks();
            for (const int n : {1, 4, 5}) {
                UnitRecord& r = BattleUnitTable[static_cast<std::size_t>(n)];
                if (r.cellX != 0) Map().SetUnitAt(r.cellX, r.cellY, 0);
                r = {};
            }
        }
    }
}

// A right click while the move walks (in the move's own pump, before step n) only stops it: the
// walk ends after that step, the cost map stays with the move until it returns and is freed once
// (the sanitizer build watches), the command ends with no mark left; a left click and the end of
// the turn meanwhile are held back.
TEST_F(PlayerMenuTest, ARightClickInTheWalkStopsTheMoveAfterItsStep) {
    using namespace command;
    const struct {
        std::uint16_t id;
        int pump;  // the pump of the walk in which the right click comes: before step `pump`
    } cases[] = {
        {kCombatMove, 1}, {kCombatMove, 2}, {kCombatMove, 4}, {kPatrolMove, 1},
        {kPatrolMove, 2}, {kAlertMove, 1},  {kFlightMove, 1},
    };
    mw->m_moveCheck = 0;
    int rangeCells = 0;
    TheBattleServices().addRangeCell = [&](int, int) { ++rangeCells; };
    TheBattleServices().clearRangeLayer = [&] { rangeCells = 0; };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " stopped in pump " + std::to_string(c.pump));
        UnitRecord& u = Place(1, kTestPlayerMachine, 2, 3);
        player->unit = &u;
        player->ExecuteCommand(c.id);
        ASSERT_NE(player->moveCosts, nullptr);
        int target = 2;  // the farthest marked cell of the row
        for (int x = 3; x < Map().width; ++x)
            if (Map().StateAt(x, 3)->mark != 0) target = x;
        ASSERT_GT(target, 2 + c.pump) << "the walk must be longer than where it is stopped";
        const int apBefore = u.ap;
        const int costToStop = player->moveCosts->CostAt(2 + c.pump, 3);
        ASSERT_GT(costToStop, 0);

        testsupport::PumpHook hook;
        bool mapKept = false;
        const auto rightClick = [&] {
            RightClick(target, 3);
            mapKept = player->moveCosts != nullptr && player->MoveRunning();
            Click(target, 3);    // a left click meanwhile goes nowhere
            player->EndPhase();  // nor does the end of the turn
        };
        // Posted once the unit stands after step pump - 1: the walk's next pump takes it.
        bool posted = false;
        TheBattleServices().rebuildUnitMarkers = [&] {
            if (!posted && player->MoveRunning() && u.cellX == 2 + c.pump - 1) {
                posted = true;
                hook.Post(rightClick);
            }
        };
        if (c.pump == 1) {
            posted = true;
            hook.Post(rightClick);
        }
        player->phaseActive = 1;
        Click(target, 3);

        EXPECT_TRUE(mapKept) << "the running move keeps its cost map";
        EXPECT_EQ(u.cellX, 2 + c.pump);
        EXPECT_EQ(u.cellY, 3);
        if (c.id != kFlightMove) {
            EXPECT_EQ(u.ap, apBefore - costToStop);  // a flight pays for its path at once
        }
        EXPECT_EQ(player->pendingCommand, 0);
        EXPECT_TRUE(player->moveCosts == nullptr) << "the cost map freed";
        EXPECT_EQ(MarkedCells(), 0);
        EXPECT_EQ(rangeCells, 0);
        EXPECT_FALSE(ControllerGotAStep()) << "the turn did not end while the move walked";
        EXPECT_EQ(battle->IndexFault(), "");

        player->phaseActive = 0;
        TheBattleServices().rebuildUnitMarkers = nullptr;
        Map().SetUnitAt(u.cellX, u.cellY, 0);
        u = {};
    }
}

// The flight move is offered by the machine's attribute code (column 8) being 3, whatever the
// machine's movement class: among the machines of the sample battles the player's wind machine,
// which walks, gets it, and of the flying beasts under the player's control the harpy (attribute
// 3) does and the manticore (attribute 4) does not.
TEST_F(PlayerMenuTest, TheFlightMoveFollowsTheMachineAttribute) {
    const MachineRows builtIn = BuiltInMachineTable();
    const struct {
        const char* what;
        std::uint8_t machine;
        std::uint8_t attribute;  // as the table has it
        std::uint8_t moveClass;
        bool flight;
    } cases[] = {
        {"player machine 8", 8, 4, 1, false},         {"player machine 9", 9, 0, 2, false},
        {"player machine 10", 10, 3, 0, true},        {"player machine 11", 11, 2, 1, false},
        {"harpy, controlled", 58, 3, 3, true},        {"manticore, controlled", 57, 4, 3, false},
        {"sabre tiger, controlled", 50, 4, 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MachineTable[c.machine] = builtIn[c.machine];
        ASSERT_EQ(MachineTable[c.machine].attribute, c.attribute);
        ASSERT_EQ(MachineTable[c.machine].moveClass, c.moveClass);
        UnitRecord& u = Place(1, c.machine, 3, 3);
        u.controlTurns = MachineTable[c.machine].side != 0 ? 2 : 0;
        CommandList list;
        player->BuildCommandList(u, list);
        const bool offered = std::find(list.ids.begin(), list.ids.end(), command::kFlightMove) != list.ids.end();
        EXPECT_EQ(offered, c.flight);
        ASSERT_GE(list.ids.size(), 3u);
        EXPECT_EQ(list.ids[2], command::kAlertMove);
        if (c.flight) {
            EXPECT_EQ(list.ids[3], command::kFlightMove) << "right after the alert move";
            EXPECT_EQ(list.names[3], kFlightMoveText);
        }
    }
}

}  // namespace
