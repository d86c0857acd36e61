/*
 * Exercises the small rule queries over the global unit and squad tables, the tactical map, and
 * the two tables of functions through which the rules reach the windows. A test writes rows
 * straight into BattleUnitTable and SquadTable, mostly through PutUnit, then compares a query's
 * integer or pointer answer with the one worked out by hand. Helpers that call out through a
 * service are run first with nothing installed and then with recording lambdas, so that both the
 * silent path and the values passed on are pinned.
 */
#include "battle/rules/BattleQueries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitTables.h"
#include "party/tables/SquadTable.h"
#include "tests/support/app/SampleGame.h"
#include "tests/support/battle/BattleGlobals.h"
#include "tests/support/battle/BattleMapFixture.h"

namespace {

// The side follows from the machine type and not from the row number: unit 4 carrying machine 41
// counts as an enemy in the defeat test, although row 4 is a main row.
constexpr std::uint8_t kPlayerMachine = 8;
constexpr std::uint8_t kEnemyMachine = 41;

enum class State { onMap, waiting, destroyed, offMapAppeared };

// Resets the whole row first, so nothing of an earlier state survives. It writes the record only:
// the tactical map is not told that a unit stands on 5,5. An offMapAppeared unit differs from an
// onMap one just by keeping the reset cell.
void PutUnit(int n, std::uint8_t machine, State state) {
    UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
    u = {};
    u.machineType = machine;
    u.inBattle = 1;
    u.hp = 10;
    if (state == State::onMap || state == State::offMapAppeared) u.appeared = 1;
    if (state == State::onMap) u.cellX = u.cellY = 5;
    if (state == State::destroyed) {
        u.appeared = 1;
        u.destroyed = 1;
        u.hp = 0;
    }
}

class BattleQueriesTest : public ::testing::Test {
protected:
    testsupport::BattleGlobals globals;
};

// The defeat test over the player's squads: a main unit of the player side on the map keeps the
// squads in the battle; with the flag, so does any member still to arrive.
TEST_F(BattleQueriesTest, TheDefeatTest) {
    struct Member {
        int squad;
        int slot;
        int unit;
        std::uint8_t machine;
        State state;
    };
    struct Case {
        const char* name;
        std::vector<Member> members;
        int maximum;
        int flag;
        int beaten;
    };
    // The main rows used here are 1, 4, 7, 10 and 37, each one past a multiple of three; 2 and 11
    // are not main. The maximum is the highest number that may count, so 37 against 34 is passed
    // over and the side is beaten.
    const Case cases[] = {
        {"a main unit on the map", {{1, 0, 1, kPlayerMachine, State::onMap}}, 34, 1, 0},
        {"a main unit in squad 3", {{3, 15, 7, kPlayerMachine, State::onMap}}, 34, 0, 0},
        {"a second member on the map only", {{1, 0, 2, kPlayerMachine, State::onMap}}, 34, 0, 1},
        {"an enemy machine in a main row", {{1, 0, 4, kEnemyMachine, State::onMap}}, 34, 0, 1},
        {"a main unit above the maximum", {{1, 0, 37, kPlayerMachine, State::onMap}}, 34, 1, 1},
        {"a main unit still to arrive, flag set", {{2, 0, 10, kPlayerMachine, State::waiting}}, 34, 1, 0},
        {"a main unit still to arrive, no flag", {{2, 0, 10, kPlayerMachine, State::waiting}}, 34, 0, 1},
        {"a second member still to arrive", {{1, 1, 11, kPlayerMachine, State::waiting}}, 34, 1, 0},
        {"destroyed", {{1, 0, 1, kPlayerMachine, State::destroyed}}, 34, 1, 1},
        {"appeared but off the map", {{1, 0, 1, kPlayerMachine, State::offMapAppeared}}, 34, 1, 1},
        {"squad 4 is not the player's", {{4, 0, 1, kPlayerMachine, State::onMap}}, 34, 1, 1},
        {"no squads", {}, 34, 1, 1},
    };
    for (const Case& c : cases) {
        BattleUnitTable = {};
        SquadTable = {};
        for (const Member& m : c.members) {
            PutUnit(m.unit, m.machine, m.state);
            SquadTable[static_cast<std::size_t>(m.squad)].members[static_cast<std::size_t>(m.slot)] =
                static_cast<std::uint8_t>(m.unit);
        }
        EXPECT_EQ(CheckSortieSquads(c.maximum, c.flag), c.beaten) << c.name;
    }
    // A squad whose first word is set is not looked at.
    SquadTable = {};
    // The same unit and slot gave 0 in the first case above, so the answer 1 can come from
    // notInPlay alone.
    PutUnit(1, kPlayerMachine, State::onMap);
    SquadTable[1].members[0] = 1;
    SquadTable[1].notInPlay = 1;
    EXPECT_EQ(CheckSortieSquads(34, 1), 1);
}

// The lowest member of a squad by type, member 255 included.
TEST_F(BattleQueriesTest, TheLowestMemberOfASquad) {
    SquadRecord squad;
    // Zeros between the entries are empty slots and must not end the scan. 90 stands before 85, so
    // taking the first match instead of the lowest number would fail.
    squad.members = {0, 90, 255, 85, 0, 120};
    PutUnit(90, kEnemyMachine, State::waiting);
    PutUnit(255, kEnemyMachine, State::onMap);
    PutUnit(85, kEnemyMachine, State::destroyed);
    PutUnit(120, kEnemyMachine, State::onMap);
    // Type 0 takes every member and gives 85, the destroyed one. Type 1 leaves 120 and 255, the
    // two on the map, and gives 120. Types 3 and -1 match nobody and give 0.
    const struct {
        int type;
        int lowest;
    } cases[] = {{0, 85}, {1, 120}, {2, 85}, {3, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(LowestUnitInSquad(squad, c.type), c.lowest) << c.type;
    SquadRecord onlyTheLast;
    // 255 is both the highest unit number and in the last slot: a search that uses 255 to mean
    // nothing found, or stops before slot 15, would answer 0 here.
    onlyTheLast.members[15] = 255;
    for (const int type : {0, 1}) EXPECT_EQ(LowestUnitInSquad(onlyTheLast, type), 255) << type;
    EXPECT_EQ(LowestUnitInSquad(onlyTheLast, 2), 0);
    EXPECT_EQ(LowestUnitInSquad(SquadRecord{}, 0), 0);
}

// Cells and rows by number, with everything outside answered as nothing.
TEST_F(BattleQueriesTest, CellsAndRows) {
    TheTacticalMap() = testsupport::FlatMap(10, 8);
    TheTacticalMap().SetUnitAt(3, 2, 81);
    EXPECT_EQ(UnitAtCell(3, 2), 81);
    // The same two numbers swapped, which catches a mix-up of column and row.
    EXPECT_EQ(UnitAtCell(2, 3), 0);
    EXPECT_EQ(UnitAtCell(10, 2), 0);
    EXPECT_EQ(UnitAtCell(-1, 0), 0);
    SetCellMark(4, 4, 7);
    EXPECT_EQ(TheTacticalMap().StateAt(4, 4)->mark, 7);
    ClearCellMark(4, 4);
    EXPECT_EQ(TheTacticalMap().StateAt(4, 4)->mark, 0);
    SetCellMark(40, 4, 7);  // outside: nothing to write to
    EXPECT_EQ(UnitByNumber(0), &BattleUnitTable[0]);
    EXPECT_EQ(UnitByNumber(255), &BattleUnitTable[255]);
    EXPECT_EQ(UnitByNumber(256), nullptr);
    EXPECT_EQ(UnitByNumber(-1), nullptr);
    EXPECT_EQ(SquadRow(63), &SquadTable[63]);
    EXPECT_EQ(SquadRow(64), nullptr);
    PutUnit(9, kPlayerMachine, State::onMap);
    PutUnit(90, kEnemyMachine, State::waiting);
    EXPECT_EQ(IsUnitNumberOnMap(9), 1);
    EXPECT_EQ(IsUnitNumberOnMap(90), 0);
    EXPECT_EQ(IsUnitNumberOnMap(300), 0);
    EXPECT_EQ(IsPlayerSide(BattleUnitTable[9]), 1);
    EXPECT_EQ(IsPlayerSide(BattleUnitTable[90]), 0);
    EXPECT_EQ(GetTurnNumber(), 0);  // no battle runs
}

// The scroll and the minimap go to the battle's windows; without them nothing happens.
TEST_F(BattleQueriesTest, ScrollAndMinimapGoToTheBattlesWindows) {
    std::vector<std::string> calls;
    // These calls must come before the entries are filled, since they check that an empty entry is
    // skipped.
    CallScrollToCell(3, 4);
    UpdateAllFindStates();
    TheBattleServices().scrollToCell = [&](int x, int y) {
        calls.push_back("scroll " + std::to_string(x) + " " + std::to_string(y));
    };
    TheBattleServices().redrawMinimap = [&](int flag) { calls.push_back("minimap " + std::to_string(flag)); };
    CallScrollToCell(3, 4);
    UpdateAllFindStates();
    EXPECT_EQ(calls, (std::vector<std::string>{"scroll 3 4", "minimap 1"}));
}

// The two host services the queries call through the main window's table: they reach the entry
// with their values, and an empty entry destroys and notifies nothing.
std::vector<std::string> g_hostCalls;

class HostServicesTest : public testsupport::SampleGameTest {
protected:
    void TearDown() override {
        // Cleared before the base class takes its objects down, so the global does not outlive the
        // window it points to.
        g_mainWindow = nullptr;
        SampleGameTest::TearDown();
    }
    testsupport::BattleGlobals globals;
};

TEST_F(HostServicesTest, TheQueriesCallThemThroughTheMainWindowsTable) {
    PutUnit(9, kPlayerMachine, State::onMap);
    EXPECT_EQ(CallDestroyUnit(BattleUnitTable[9], 1), 0);  // no main window yet
    MainWindow& mw = Start();
    g_mainWindow = &mw;
    // Drops whatever entries Start() left, so that the next two calls meet a window with an empty
    // table, a different path from having no window.
    mw.m_callbacks = {};
    EXPECT_EQ(CallDestroyUnit(BattleUnitTable[9], 1), 0);
    CallCellNotify(1, 2, 3);
    // The lambdas capture nothing and write to g_hostCalls at namespace scope. The final
    // comparison covers the whole vector, so another test using it would have to clear it first.
    // The pointer difference gives 9 only if the table row itself is passed, not a copy.
    mw.m_callbacks.destroyUnit = [](UnitRecord* unit, int cascade) {
        g_hostCalls.push_back("destroy " + std::to_string(unit - &BattleUnitTable[0]) + " " + std::to_string(cascade));
        return 1;
    };
    mw.m_callbacks.ignore3 = [](int x, int y, int v) {
        g_hostCalls.push_back("notify " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(v));
    };
    EXPECT_EQ(CallDestroyUnit(BattleUnitTable[9], 1), 1);
    CallCellNotify(4, 5, 6);
    EXPECT_EQ(g_hostCalls, (std::vector<std::string>{"destroy 9 1", "notify 4 5 6"}));
}

}  // namespace
