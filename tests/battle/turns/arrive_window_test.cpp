#include "battle/turns/ArriveWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/EnemyWindow.h"
#include "battle/turns/PlayerWindow.h"
#include "campaign/tables/MissionTable.h"
#include "party/tables/SquadTable.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/battle/ScriptedRandom.h"
#include "tests/support/turns/BattleTurnsFixture.h"

namespace {

using testsupport::kTestEnemyMachine;
using testsupport::kTestPlayerMachine;
using testsupport::ScriptedRandom;

constexpr std::uint8_t kClosedKind = 0;  // no movement class enters it

// "転送場所を指定してください@$c", the notice of each member whose cell the player picks.
const std::string kPickNotice =
    "\x93\x5D\x91\x97\x8F\xEA\x8F\x8A\x82\xF0\x8E\x77\x92\xE8\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2"
    "@$c";

class ArriveWindowTest : public testsupport::BattleTurnsTest {
protected:
    // Mission row r with placement mode `mode` and start point 0 at (x, y).
    static void Mission(int r, int mode, int x = 0, int y = 0) {
        MissionRecord& m = MissionTable[static_cast<std::size_t>(r)];
        m = {};
        m.arrivalMode = static_cast<std::uint8_t>(mode);
        m.arrivalPoints[0] = {x, y};
    }
    // A due squad of the given mission row.
    SquadRecord& DueSquad(int row, int mission, std::initializer_list<int> members) {
        SquadRecord& s = Squad(row, members);
        s.missionRow = static_cast<std::uint8_t>(mission);
        return s;
    }
    // Every cell's arrival mark, as the cells that hold 1.
    std::vector<std::pair<int, int>> Marked() {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < Map().height; ++y) {
            for (int x = 0; x < Map().width; ++x) {
                const CellState* s = Map().StateAt(x, y);
                if (s->mark != 0) out.push_back({x, y});
            }
        }
        return out;
    }
    int MarkAt(int x, int y) { return Map().StateAt(x, y)->mark; }

    // Runs the phase's messages one at a time and writes each down: "G" for 50004, "M" for
    // 50005, "step" for 50002 to the controller (taken out, not run).
    std::string RunPhase(int limit = 1000) {
        std::string trace;
        plat::MSG msg;
        for (int i = 0; i < limit && plat::PeekMessage(&msg, 0, 0, 0, plat::PM_REMOVE); ++i) {
            if (msg.message == MSG_ARRIVE_GROUP) trace += "G";
            if (msg.message == MSG_ARRIVE_UNIT) trace += "M";
            if (msg.message == MSG_BATTLE_STEP && msg.hwnd == Control().Handle()) {
                trace += "step";
                continue;
            }
            if (msg.message == plat::WM_QUIT) break;
            plat::DispatchMessage(msg);
        }
        return trace;
    }
    static std::string Groups(int n) { return std::string(static_cast<std::size_t>(n), 'G'); }
};

TEST_F(ArriveWindowTest, SquadStates) {
    StartBattle();
    struct Case {
        const char* name;
        int side;
        std::uint8_t wait;
        int notInPlay;
        std::vector<std::pair<std::uint8_t, int>> members;  // machine, appeared
        int state;
    };
    const Case cases[] = {
        {"due", 0, 0, 0, {{kTestPlayerMachine, 0}, {kTestPlayerMachine, 1}}, ArriveWindow::kDue},
        {"waiting", 0, 2, 0, {{kTestPlayerMachine, 0}}, ArriveWindow::kWaiting},
        {"all appeared", 0, 2, 0, {{kTestPlayerMachine, 1}, {kTestPlayerMachine, 1}}, ArriveWindow::kAllAppeared},
        {"not in play", 0, 0, 1, {{kTestPlayerMachine, 0}}, ArriveWindow::kNotInPlay},
        {"no members", 0, 0, 0, {}, ArriveWindow::kNotInPlay},
        {"a member of the other side",
         0,
         0,
         0,
         {{kTestPlayerMachine, 0}, {kTestEnemyMachine, 0}},
         ArriveWindow::kNotInPlay},
        {"the enemy's due squad", 1, 0, 0, {{kTestEnemyMachine, 0}}, ArriveWindow::kDue},
        {"the enemy's squad for the player", 0, 0, 0, {{kTestEnemyMachine, 0}}, ArriveWindow::kNotInPlay},
    };
    for (const Case& c : cases) {
        SquadTable = {};
        SquadRecord& s = Squad(5, {});
        s.wait = c.wait;
        s.notInPlay = c.notInPlay;
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            const int n = 90 + static_cast<int>(i);
            s.members[i] = static_cast<std::uint8_t>(n);
            Waiting(n, c.members[i].first, 3, 3).appeared = c.members[i].second;
        }
        EXPECT_EQ(ArriveWindow::GetSquadState(c.side, SquadTable[5]), c.state) << c.name;
    }
}

// The skip of the empty turns before the player's first arrival.
TEST_F(ArriveWindowTest, FastForward) {
    StartBattle();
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
        {"no player squad", {}, 6, {6}, 0},
    };
    for (const Case& c : cases) {
        SquadTable = {};
        BattleUnitTable = {};
        int n = 1;
        for (const auto& [row, wait] : c.squads) {
            Squad(row, {n}, wait);
            Waiting(n, kTestPlayerMachine, 3, 3);
            n += 3;
        }
        Squad(20, {100}, c.enemyWait);
        Waiting(100, kTestEnemyMachine, 5, 5);
        Control().turn = 0;
        arrive->FastForward(0);
        std::vector<std::uint8_t> waits;
        for (const auto& [row, wait] : c.squads) waits.push_back(SquadTable[static_cast<std::size_t>(row)].wait);
        waits.push_back(SquadTable[20].wait);
        EXPECT_EQ(waits, c.waits) << c.name;
        EXPECT_EQ(Control().turn, c.turn) << c.name;
    }
}

// The turn step counts turns on while the player's squads only wait, and reports a side with
// nothing left.
TEST_F(ArriveWindowTest, AdvanceTurn) {
    StartBattle();
    Squad(1, {1}, 3);
    Waiting(1, kTestPlayerMachine, 3, 3);
    Squad(8, {90}, 1);
    Place(90, kTestEnemyMachine, 8, 8);
    Control().turn = 4;
    EXPECT_EQ(arrive->AdvanceTurn(0), ArriveWindow::kDue);
    EXPECT_EQ(Control().turn, 7);  // three turns passed, one per wait
    EXPECT_EQ(SquadTable[1].wait, 0);
    EXPECT_EQ(SquadTable[8].wait, 0);
    BattleUnitTable[1].appeared = 1;
    EXPECT_EQ(arrive->AdvanceTurn(0), ArriveWindow::kAllAppeared);
    EXPECT_EQ(Control().turn, 8);
    // One squad waits, one stands on the map: no loop (the or is 3, not 1).
    Squad(2, {4}, 5);
    Waiting(4, kTestPlayerMachine, 4, 4);
    EXPECT_EQ(arrive->AdvanceTurn(0), ArriveWindow::kAllAppeared | ArriveWindow::kWaiting);
    EXPECT_EQ(Control().turn, 9);
    EXPECT_EQ(SquadTable[2].wait, 4);
    SquadTable[1].notInPlay = 1;
    SquadTable[2].notInPlay = 1;
    EXPECT_EQ(arrive->AdvanceTurn(0), -1);
    EXPECT_EQ(Control().turn, 10);
}

// Mode 0: the members' own cells; one squad after another, row by row to 63, then one 50002.
TEST_F(ArriveWindowTest, StoredCellsSquadByMessageToTheEndOfTheTable) {
    StartBattle(20, 20);
    Mission(1, ArriveWindow::kAtStoredCells);
    Map().SetGround(9, 9, 10, kClosedKind);
    DueSquad(1, 1, {1, 2, 3, 4});
    Waiting(1, kTestPlayerMachine, 4, 5);
    Waiting(2, kTestPlayerMachine, 6, 5);
    Waiting(3, kTestPlayerMachine, 9, 9);  // its cell is closed to it
    Waiting(4, kTestPlayerMachine, 7, 7);
    Map().SetUnitAt(7, 7, 200);       // its cell is taken
    Squad(2, {7}, 2).missionRow = 1;  // not due yet
    Waiting(7, kTestPlayerMachine, 10, 10);
    DueSquad(3, 1, {10}).concealedArrival = 1;
    Waiting(10, kTestPlayerMachine, 12, 12);
    DueSquad(9, 1, {95});  // the enemy's: not now
    Waiting(95, kTestEnemyMachine, 14, 14);

    arrive->Start();
    EXPECT_EQ(RunPhase(), Groups(63) + "step");
    EXPECT_EQ(arrive->squadCounter, 63);
    EXPECT_EQ(Map().UnitAt(4, 5), 1);
    EXPECT_EQ(Map().UnitAt(6, 5), 2);
    EXPECT_EQ(Map().UnitAt(9, 9), 0);
    EXPECT_EQ(Map().UnitAt(7, 7), 200);
    EXPECT_EQ(BattleUnitTable[1].appeared, 1);
    EXPECT_EQ(BattleUnitTable[3].appeared, 0);
    EXPECT_EQ(BattleUnitTable[4].appeared, 0);
    EXPECT_EQ(Map().UnitAt(10, 10), 0);
    EXPECT_EQ(Map().UnitAt(12, 12), 10);
    EXPECT_EQ(BattleUnitTable[10].invisibleTurns, 15);
    EXPECT_EQ(BattleUnitTable[10].invisiblePower, 15);
    EXPECT_EQ(BattleUnitTable[1].invisibleTurns, 0);
    EXPECT_EQ(Map().UnitAt(14, 14), 0);
    // A 50004 that comes after the end ends nothing a second time.
    plat::PostMessage(arrive->Handle(), MSG_ARRIVE_GROUP);
    EXPECT_EQ(RunPhase(), "G");
}

// Modes 1 and 2: a random open cell near the squad's start point.
TEST_F(ArriveWindowTest, NearTheStartPoint) {
    StartBattle(20, 20);
    struct Case {
        const char* name;
        int mode;
        std::vector<std::uint32_t> draws;
        std::vector<std::pair<int, int>> cells;  // where members 1 and 2 stand afterwards
    };
    // Within 1 of (8, 8) the cells come centre first, then the ring from direction 0.
    const CHexMap hex(&Map());
    std::vector<plat::POINT> ring1;
    const std::unique_ptr<CCellList> within1 = hex.CellsWithin(8, 8, 1);
    for (const CellRecord* c : within1->Records()) ring1.push_back(c->Point());
    ASSERT_EQ(ring1.size(), 7u);
    const Case cases[] = {
        // The first member takes candidate 0 (the centre), the second candidate 3 of the six left.
        {"within 1", ArriveWindow::kNearWithin1, {0, 3}, {{ring1[0].x, ring1[0].y}, {ring1[4].x, ring1[4].y}}},
        // Draws count modulo the candidates: 7 of 7 is 0 again.
        {"within 1, large draws",
         ArriveWindow::kNearWithin1,
         {7, 6 + 6},
         {{ring1[0].x, ring1[0].y}, {ring1[1].x, ring1[1].y}}},
    };
    for (const Case& c : cases) {
        for (int n : {1, 2}) {
            UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
            if (u.appeared != 0) Map().SetUnitAt(u.cellX, u.cellY, 0);
            u = {};
            Waiting(n, kTestPlayerMachine, 0, 0);
        }
        Mission(1, c.mode, 8, 8);
        DueSquad(1, 1, {1, 2});
        ScriptedRandom script;
        script.Then(c.draws);
        arrive->Start();
        EXPECT_EQ(RunPhase(), Groups(63) + "step") << c.name;
        EXPECT_TRUE(script.AllUsed()) << c.name;
        for (int n : {1, 2}) {
            const UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
            const std::pair<int, int> cell = c.cells[static_cast<std::size_t>(n - 1)];
            EXPECT_EQ(std::make_pair(u.cellX, u.cellY), cell) << c.name << " member " << n;
            EXPECT_EQ(Map().UnitAt(cell.first, cell.second), n) << c.name;
        }
    }

    // Within 5: every cell of the area is another unit's, closed, or the one free cell.
    for (int n : {1, 2}) {
        UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
        Map().SetUnitAt(u.cellX, u.cellY, 0);
        u = {};
        Waiting(n, kTestPlayerMachine, 0, 0);
    }
    int filler = 100;
    const std::unique_ptr<CCellList> within5 = hex.CellsWithin(8, 8, 5);
    for (const CellRecord* c : within5->Records()) {
        if (c->x == 6 && c->y == 9) continue;  // the one free cell
        if (c->x == 10 && c->y == 10) {
            Map().SetGround(10, 10, 10, kClosedKind);
            continue;
        }
        Place(filler++, kTestEnemyMachine, c->x, c->y);
    }
    Mission(1, ArriveWindow::kNearWithin5, 8, 8);
    DueSquad(1, 1, {1, 2});
    ScriptedRandom script{5};
    arrive->Start();
    EXPECT_EQ(RunPhase(), Groups(63) + "step");
    EXPECT_EQ(script.Used(), 1u);  // one candidate for the first, none left for the second
    EXPECT_EQ(Map().UnitAt(6, 9), 1);
    EXPECT_EQ(BattleUnitTable[2].appeared, 0);
    EXPECT_EQ(Map().UnitAt(10, 10), 0);
}

// Mode 2 counts the cells of enemy units too: the arriving unit fights its way onto one. A
// squad mate's or another own unit's cell is never a way in.
TEST_F(ArriveWindowTest, WithinOneAnEnemysCellIsFoughtForButNeverAFriendsCell) {
    StartBattle(20, 20);
    const CHexMap hex(&Map());
    std::vector<plat::POINT> area;
    const std::unique_ptr<CCellList> within1 = hex.CellsWithin(8, 8, 1);
    for (const CellRecord* c : within1->Records()) area.push_back(c->Point());
    // Own units on six cells, an enemy that has not been found (and cannot strike) on the last.
    for (std::size_t i = 0; i + 1 < area.size(); ++i)
        Place(40 + static_cast<int>(i) * 3, kTestPlayerMachine, area[i].x, area[i].y);
    UnitRecord& enemy = Place(90, kTestEnemyMachine, area.back().x, area.back().y);
    enemy.findState = 0;
    enemy.hp = 1;
    enemy.paralysed = 1;
    Mission(1, ArriveWindow::kNearWithin1, 8, 8);
    DueSquad(1, 1, {1, 4});
    Waiting(1, kTestPlayerMachine);
    Waiting(4, kTestPlayerMachine);
    // The pick among one candidate, then the arriving unit's first blow: damage, and a roll of
    // 0, a critical hit. The second member finds no candidate at all.
    ScriptedRandom script{0, 0, 0};
    arrive->Start();
    EXPECT_EQ(RunPhase(), Groups(63) + "step");
    EXPECT_TRUE(script.AllUsed());
    EXPECT_NE(enemy.destroyed, 0);
    EXPECT_EQ(Map().UnitAt(area.back().x, area.back().y), 1);
    EXPECT_EQ(BattleUnitTable[1].appeared, 1);
    EXPECT_EQ(BattleUnitTable[4].appeared, 0);
    for (std::size_t i = 0; i + 1 < area.size(); ++i) {
        EXPECT_EQ(Map().UnitAt(area[i].x, area[i].y), 40 + static_cast<int>(i) * 3);
    }
}

// A start point or mission row past its table places nothing and reads nothing outside.
TEST_F(ArriveWindowTest, AStartPointOutsideTheTablePlacesNobody) {
    StartBattle();
    Mission(1, ArriveWindow::kNearWithin5, 6, 6);
    for (const auto& [mission, point] : std::vector<std::pair<int, int>>{{1, 16}, {1, 255}, {17, 0}, {200, 0}}) {
        SquadRecord& s = DueSquad(1, mission, {1});
        s.startPoint = static_cast<std::uint8_t>(point);
        Waiting(1, kTestPlayerMachine, 3, 3);
        arrive->Start();
        EXPECT_EQ(RunPhase(), Groups(63) + "step") << mission << "/" << point;
        // A mission row past the table is taken as mode 0: the member's own cell.
        EXPECT_EQ(BattleUnitTable[1].appeared, mission >= 17 ? 1 : 0) << mission << "/" << point;
        if (BattleUnitTable[1].appeared != 0) Map().SetUnitAt(3, 3, 0);
        BattleUnitTable[1].appeared = 0;
    }
}

// Mode 3: the member's cells are marked (free open cells, and those of enemies the player has
// not found), a click on one puts it there, and the members follow one another.
TEST_F(ArriveWindowTest, PlayerPicksOneMemberAfterAnother) {
    StartBattle();
    Mission(1, ArriveWindow::kPickedByPlayer);
    DueSquad(1, 1, {1, 0, 2, 3});  // slot 1 empty; member 3 has arrived already
    Waiting(1, kTestPlayerMachine);
    Waiting(2, kTestPlayerMachine);
    Place(3, kTestPlayerMachine, 2, 2);
    UnitRecord& hidden = Place(90, kTestEnemyMachine, 8, 8);
    hidden.findState = 0;
    hidden.hp = 1;
    hidden.paralysed = 1;
    Place(91, kTestEnemyMachine, 9, 9);  // seen
    Map().SetGround(5, 7, 10, kClosedKind);
    SquadTable[1].concealedArrival = 1;
    std::vector<int> shown;  // the units the status panel shows
    TheBattleServices().showUnitInPanel = [&](UnitRecord& u) { shown.push_back(Control().Units().UnitNumber(u)); };

    arrive->Start();
    EXPECT_EQ(RunPhase(), "GM");  // the first member waits for its cell
    ASSERT_TRUE(arrive->AwaitingPick());
    EXPECT_EQ(arrive->memberIndex, 0);
    EXPECT_EQ(MarkAt(4, 4), 1);
    EXPECT_EQ(MarkAt(8, 8), 1);  // the player cannot know the enemy is there
    EXPECT_EQ(MarkAt(9, 9), 0);
    EXPECT_EQ(MarkAt(2, 2), 0);
    EXPECT_EQ(MarkAt(5, 7), 0);
    EXPECT_EQ(MarkAt(0, 0), 0);  // the edge row and column are never offered
    // 12 x 12: cells 1..11 of 1..11, less the three units' and the closed cell.
    EXPECT_EQ(Marked().size(), 11u * 11u - 3u);

    // Clicks that are not a pick change nothing.
    arrive->OnCellClicked(0, 0, 0, 9, 9);    // not marked
    arrive->OnCellClicked(0, 0, 0, 30, 30);  // off the map
    EXPECT_TRUE(arrive->AwaitingPick());
    EXPECT_EQ(BattleUnitTable[1].appeared, 0);

    arrive->OnCellClicked(0, 0, 0, 4, 4);
    EXPECT_EQ(Map().UnitAt(4, 4), 1);
    EXPECT_EQ(BattleUnitTable[1].invisibleTurns, 15);
    EXPECT_EQ(BattleUnitTable[1].watching, 0);
    EXPECT_FALSE(arrive->AwaitingPick());
    EXPECT_TRUE(Marked().empty());  // cleared at once
    // A second click before the next member's cells are marked is nobody's.
    arrive->OnCellClicked(0, 0, 0, 5, 5);
    EXPECT_EQ(Map().UnitAt(5, 5), 0);

    EXPECT_EQ(RunPhase(), "MM");  // slot 1 is empty, slot 2 waits
    ASSERT_TRUE(arrive->AwaitingPick());
    EXPECT_EQ(arrive->memberIndex, 2);
    EXPECT_EQ(MarkAt(4, 4), 0);  // taken now
    // A fight to the end with the enemy no one had found; its blow: damage, a critical roll.
    ScriptedRandom script{0, 0};
    arrive->OnCellClicked(0, 0, 0, 8, 8);
    EXPECT_TRUE(script.AllUsed());
    EXPECT_NE(hidden.destroyed, 0);
    EXPECT_EQ(Map().UnitAt(8, 8), 2);
    // Member 3 has arrived; the slots after it are empty; then the other squads.
    EXPECT_EQ(RunPhase(), std::string(13, 'M') + Groups(62) + "step");
    EXPECT_TRUE(Marked().empty());
    EXPECT_FALSE(arrive->AwaitingPick());
    // After the phase a click is nobody's either.
    arrive->OnCellClicked(0, 0, 0, 6, 6);
    EXPECT_EQ(Map().UnitAt(6, 6), 0);
    // One notice for each member that picked, with the member in the status panel.
    EXPECT_EQ(Notices(), (std::vector<std::string>{kPickNotice, kPickNotice}));
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));
}

// A member with nowhere to go is passed over without a notice.
TEST_F(ArriveWindowTest, AMemberWithoutACellIsPassedOver) {
    StartBattle(4, 4);  // cells 1-3 of rows 1-3 can be offered
    Mission(1, ArriveWindow::kPickedByPlayer);
    DueSquad(1, 1, {1});
    Waiting(1, kTestPlayerMachine);
    for (int y = 1; y <= 3; ++y) {
        for (int x = 1; x <= 3; ++x) Place(80 + x + 3 * y, kTestEnemyMachine, x, y);  // seen enemies everywhere
    }
    arrive->Start();
    EXPECT_EQ(RunPhase(), "G" + std::string(16, 'M') + Groups(62) + "step");
    EXPECT_FALSE(arrive->AwaitingPick());
    EXPECT_EQ(BattleUnitTable[1].appeared, 0);
    EXPECT_TRUE(Notices().empty());
}

// Picks for the last row of the table: the phase still ends once, after the members.
TEST_F(ArriveWindowTest, PicksInTheLastRowEndThePhaseOnce) {
    StartBattle();
    Mission(1, ArriveWindow::kPickedByPlayer);
    DueSquad(63, 1, {1});
    Waiting(1, kTestPlayerMachine);
    arrive->Start();
    EXPECT_EQ(RunPhase(), Groups(63) + "M");
    ASSERT_TRUE(arrive->AwaitingPick());
    EXPECT_EQ(arrive->squadCounter, 63);
    arrive->OnCellClicked(0, 0, 0, 3, 3);
    EXPECT_EQ(Map().UnitAt(3, 3), 1);
    EXPECT_EQ(RunPhase(), std::string(15, 'M') + "Gstep");
    EXPECT_EQ(arrive->squadCounter, 63);
    plat::PostMessage(arrive->Handle(), MSG_ARRIVE_GROUP);
    plat::PostMessage(arrive->Handle(), MSG_ARRIVE_UNIT);
    EXPECT_EQ(RunPhase(), "GM");
}

// The queue hands out what the window posts before the input that waits: after a pick, the
// posted 50005 runs before a second click already queued, so that click never meets the marks
// or the member of the pick before it.
class ClickTarget : public testsupport::RecordingWindow {
public:
    explicit ClickTarget(ArriveWindow& arrive) : m_arrive(arrive) {}
    plat::LRESULT WindowProc(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) override {
        if (message == plat::WM_LBUTTONDOWN) {
            seen.push_back({m_arrive.memberIndex, m_arrive.AwaitingPick()});
            m_arrive.OnCellClicked(0, 0, 0, plat::GetXLParam(lParam), plat::GetYLParam(lParam));
        }
        return testsupport::RecordingWindow::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<int, bool>> seen;  // member index and waiting at each click

private:
    ArriveWindow& m_arrive;
};

TEST_F(ArriveWindowTest, APostedNextMemberComesBeforeASecondQueuedClick) {
    StartBattle();
    Mission(1, ArriveWindow::kPickedByPlayer);
    DueSquad(1, 1, {1, 2});
    Waiting(1, kTestPlayerMachine);
    Waiting(2, kTestPlayerMachine);
    arrive->Start();
    EXPECT_EQ(RunPhase(), "GM");
    ASSERT_TRUE(arrive->AwaitingPick());
    ClickTarget target(*arrive);
    // A double click: both clicks wait in the queue at once.
    plat::QueueInputMessage({target.Handle(), plat::WM_LBUTTONDOWN, 0, plat::MakeLParam(3, 3), 0, {}});
    plat::QueueInputMessage({target.Handle(), plat::WM_LBUTTONDOWN, 0, plat::MakeLParam(5, 5), 0, {}});
    // The next message out of the queue, left in it or taken; the main window's ticks, which its
    // timer posts at any moment, are handled on the way.
    plat::MSG msg;
    const auto next = [&msg](plat::UINT remove) {
        while (plat::PeekMessage(&msg, 0, 0, 0, remove)) {
            if (msg.message != MSG_TICK) return true;
            if (remove == plat::PM_NOREMOVE) plat::PeekMessage(&msg, 0, 0, 0, plat::PM_REMOVE);
            plat::DispatchMessage(msg);
        }
        return false;
    };
    ASSERT_TRUE(next(plat::PM_REMOVE));
    EXPECT_EQ(msg.message, plat::WM_LBUTTONDOWN);
    plat::DispatchMessage(msg);
    EXPECT_EQ(Map().UnitAt(3, 3), 1);
    // Next out: the window's own 50005, not the second click.
    ASSERT_TRUE(next(plat::PM_NOREMOVE));
    EXPECT_EQ(msg.message, MSG_ARRIVE_UNIT);
    EXPECT_EQ(RunPhase(), "M");
    // The second click came, if at all, when member 2 had its own marks already, while its
    // notice showed (the notice's wait for a click drops the mouse messages still queued, so
    // whether it comes depends on the notice's ticks): it is not taken as member 2's pick, and
    // member 2 waits for one.
    ASSERT_GE(target.seen.size(), 1u);
    ASSERT_LE(target.seen.size(), 2u);
    EXPECT_EQ(target.seen[0], std::make_pair(0, true));
    if (target.seen.size() == 2) EXPECT_EQ(target.seen[1], std::make_pair(1, false));
    EXPECT_EQ(Map().UnitAt(5, 5), 0);
    EXPECT_TRUE(arrive->AwaitingPick());
    EXPECT_EQ(arrive->memberIndex, 1);
    EXPECT_EQ(MarkAt(3, 3), 0);
    EXPECT_EQ(MarkAt(5, 5), 1);
}

// An enemy window that writes down each arrival's act and what the map held at that moment.
class RecordingEnemyWindow : public EnemyWindow {
public:
    int ActOnArrival(UnitRecord& unit) override {
        const int n = static_cast<int>(&unit - &BattleUnitTable[0]);
        acts.push_back({n, TheTacticalMap().UnitAt(unit.cellX, unit.cellY), TheTacticalMap().UnitAt(6, 6)});
        return answer;
    }
    struct Act {
        int unit;
        int onItsCell;
        int onNextCell;  // the cell (6, 6) of the squad's next member
        bool operator==(const Act&) const = default;
    };
    std::vector<Act> acts;
    int answer = 1;
};

TEST_F(ArriveWindowTest, EnemyArrivalsTakeTheirCellsAndActOneAfterAnother) {
    StartBattle();
    // The window of the game: before any enemy phase no arrival acts.
    DueSquad(8, 0, {90});
    Waiting(90, kTestEnemyMachine, 3, 3);
    EXPECT_EQ(mw->m_enemyWindow->ActOnArrival(BattleUnitTable[90]), 0);
    arrive->PlaceEnemyArrivals();
    EXPECT_EQ(Map().UnitAt(3, 3), 90);
    EXPECT_FALSE(ControllerGotAStep());  // the controller posts after the enemy's arrivals itself

    auto* recording = new RecordingEnemyWindow();
    ASSERT_TRUE(recording->Create(mw));
    EnemyWindow* game = mw->m_enemyWindow;
    mw->m_enemyWindow = recording;
    Map().SetGround(9, 9, 10, kClosedKind);
    DueSquad(9, 0, {91, 92, 93, 94}).concealedArrival = 1;
    Waiting(91, kTestEnemyMachine, 5, 5);
    Waiting(92, kTestEnemyMachine, 6, 6);
    Waiting(93, kTestEnemyMachine, 9, 9);  // closed to it
    Waiting(94, kTestEnemyMachine, 3, 3);  // taken by unit 90
    Squad(10, {95}, 1);                    // waits
    Waiting(95, kTestEnemyMachine, 7, 7);
    arrive->PlaceEnemyArrivals();
    using Act = RecordingEnemyWindow::Act;
    EXPECT_EQ(recording->acts, (std::vector<Act>{{91, 91, 0}, {92, 92, 92}}));
    EXPECT_EQ(BattleUnitTable[91].invisibleTurns, 15);
    EXPECT_EQ(BattleUnitTable[92].invisiblePower, 15);
    EXPECT_EQ(BattleUnitTable[93].appeared, 0);
    EXPECT_EQ(BattleUnitTable[94].appeared, 0);
    EXPECT_EQ(Map().UnitAt(7, 7), 0);
    mw->m_enemyWindow = game;
    plat::SendMessage(recording->Handle(), plat::WM_CLOSE);
}

// The hidden windows: their names, a close from the queue, the owner's pointer cleared with it,
// and messages to a closed window dropped.
TEST_F(ArriveWindowTest, HiddenWindowsForgetThemselvesWhenClosed) {
    StartBattle();
    EXPECT_STREQ(arrive->Name(), "ArriveWindow");
    EXPECT_STREQ(animation->Name(), "AnimationWindow");
    EXPECT_STREQ(player->Name(), "PlayerWindow");
    EXPECT_STREQ(enemy->Name(), "EnemyWindow");
    const plat::HWND handle = arrive->Handle();
    EXPECT_EQ(plat::WindowFromHandle(handle)->Parent(), mw->Handle());
    plat::PostMessage(handle, plat::WM_CLOSE);
    plat::PostMessage(handle, MSG_ARRIVE_GROUP);
    EXPECT_EQ(RunPhase(), "");  // the 50004 after the close never reaches anyone
    EXPECT_FALSE(plat::IsWindow(handle));
    EXPECT_EQ(mw->m_arriveWindow, nullptr);
    EXPECT_FALSE(plat::PostMessage(handle, MSG_ARRIVE_GROUP));
    // The battle services find no window now and do nothing.
    TheBattleServices().startArrivals();
    EXPECT_FALSE(ControllerGotAStep());
}

// The player's turn waits for the player and hands the cycle back at its end; the enemy's turn
// ends at once in this form of the window.
TEST_F(ArriveWindowTest, ThePlayersAndTheEnemysTurnsHandTheCycleBack) {
    StartBattle();
    player->StartTurn();
    EXPECT_EQ(player->phaseActive, 1);
    EXPECT_FALSE(ControllerGotAStep());
    player->pendingCommand = 1000;
    player->EndPhase();  // a command waits: the phase does not end
    EXPECT_FALSE(ControllerGotAStep());
    player->pendingCommand = 0;
    player->EndPhase();
    EXPECT_EQ(player->phaseActive, 0);
    EXPECT_TRUE(ControllerGotAStep());
    player->EndPhase();  // once ended, a second end does nothing
    EXPECT_FALSE(ControllerGotAStep());
    enemy->StartPhase();
    EXPECT_TRUE(ControllerGotAStep());
}

}  // namespace
