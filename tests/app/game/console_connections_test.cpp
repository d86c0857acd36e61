// The developer console on a battle of the sample data: the command lines reach the battle's
// units, map, the campaign words, the stock and the knights through the services the game
// assembly installs, and the unit dump lists the battle's own units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "app/game/GameAssembly.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/PlayerWindow.h"
#include "campaign/tables/CampaignState.h"
#include "campaign/tables/EventFlagTable.h"
#include "campaign/tables/ScenarioProgressTable.h"
#include "drawlib/ConsoleLine.h"
#include "party/ConsoleParty.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/StockTable.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/UserFiles.h"
#include "render/ConsoleCommands.h"
#include "render/DebugConsole.h"
#include "tests/app/game/EventRecordingHost.h"
#include "tests/support/FileBytes.h"
#include "tests/support/app/SampleGame.h"
#include "tools/FileRegistry.h"

namespace {

// Runs a line through the game's command table as the draw library does.
int RunLine(const std::string& line) {
    // The first word picks the command and the rest are its arguments: "unit max 5" splits into
    // three words, so the handler of "unit" gets a count of 2 and {"max", "5", nullptr}.
    const std::vector<std::string> words = draw::SplitConsoleLine(line);
    for (const ConsoleCommandEntry& c : ConsoleCommandTable()) {
        if (words.empty() || !draw::SameConsoleWord(c.word, words[0])) continue;
        std::vector<const char*> args;
        // These pointers borrow the text held in words, so words must stay alive and unchanged
        // until the handler returns.
        for (std::size_t i = 1; i < words.size(); ++i) args.push_back(words[i].c_str());
        // The closing null is not part of the count passed on, which is why the count comes from
        // words and not from args.
        args.push_back(nullptr);
        return c.handler(static_cast<int>(words.size() - 1), args.data());
    }
    // An empty line or an unknown command gives -1, which matches neither the 1 nor the 0 the
    // tests expect from a handler, so a missing table entry can't pass for a refusal.
    return -1;
}

class ConsoleConnectionsTest : public testsupport::SampleGameTest {
protected:
    void SetUp() override {
        testsupport::SampleGameTest::SetUp();
        ASSERT_EQ(tools::RunWriters(tools::SampleWriters(), work.Path()), 0);
        ScenarioProgressTable = BuiltInScenarioProgressTable();
    }
    void TearDown() override {
        devconsole::DropKeptCharacters();
        testsupport::SampleGameTest::TearDown();
    }
    // The drill set up and waiting in the player's second turn.
    MainWindow& StartDrill() {
        MainWindow& mw = Start();
        plat::SendMessage(mw.Handle(), MSG_RESTORE_BATTLE, 3, 0);  // the first step has run
        // The first turn is passed at once (the enemy arrives in it); the second waits.
        TheBattleServices().startPlayerTurn = [this, &mw] {
            // The hook runs at the start of a player's turn. In turn 1 it posts the next battle
            // step, which is handled after the hook has returned; from turn 2 on it posts nothing,
            // so the battle stands still while a test changes units and map.
            if (mw.m_gameControl->turn >= 2) {
                waiting = true;
            } else {
                plat::PostMessage(mw.m_gameControl->Handle(), MSG_BATTLE_STEP, 0, 0);
            }
        };
        // An ASSERT can't be used in a function that returns a value, so a timeout is only
        // recorded here and the caller still gets the window.
        EXPECT_TRUE(game->RunUntil([this] { return waiting; }, std::chrono::seconds(30)));
        return mw;
    }
    // The first unit of a side standing on the map.
    static int FirstOnMap(bool player) {
        // Row 0 is skipped because 0 stands for "no unit", both in UnitAtCell and as this
        // function's own result when nothing is found.
        for (int n = 1; n < static_cast<int>(kBattleUnitRows); ++n) {
            const UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
            // A machineType of 0 marks an unused row. With player false this accepts a unit that
            // is not on the player's side.
            if (u.machineType != 0 && CallIsOnMap(u) && (IsPlayerSide(u) != 0) == player) return n;
        }
        return 0;
    }
    // Gives the two coordinates as console arguments, x before y.
    static std::string Cell(const UnitRecord& u) { return std::to_string(u.cellX) + " " + std::to_string(u.cellY); }

    testsupport::EventRecordingHost host{TheScenarioHost()};
    GameAssembly parts;
    // Declared after parts because it refers to them: members are destroyed in reverse order, so
    // this one goes while parts still exists.
    ScopedGameParts installed{parts};
    bool waiting = false;
};

}  // namespace

TEST_F(ConsoleConnectionsTest, UnitLinesChangeTheBattlesUnitsAndTheirCells) {
    MainWindow& mw = StartDrill();
    ASSERT_NE(mw.m_gameControl, nullptr);
    ASSERT_NE(g_debugConsole, nullptr);
    const int own = FirstOnMap(true), enemy = FirstOnMap(false);
    ASSERT_NE(own, 0);
    ASSERT_NE(enemy, 0);
    UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(own)];
    UnitRecord& e = BattleUnitTable[static_cast<std::size_t>(enemy)];

    EXPECT_EQ(RunLine("unit max " + std::to_string(own)), 1);
    EXPECT_EQ(u.hp, 999);
    // The damage comes first, then the cell: 999 - 9 leaves the 990 that the dump is checked for
    // at the end.
    EXPECT_EQ(RunLine("unit dmg 9 " + Cell(u)), 1);
    EXPECT_EQ(u.hp, 990);
    EXPECT_EQ(RunLine("unit max " + std::to_string(enemy)), 0);  // the player's units only
    // The enemy is hidden by hand first, so that the values checked after the command can only
    // come from it.
    e.concealed = 1;
    e.findState = 0;
    EXPECT_EQ(RunLine("unit find"), 1);
    EXPECT_EQ(e.findState, 2);
    EXPECT_EQ(e.concealed, 0);

    // Onto a free cell of the map and back onto the enemy's cell with 0: the enemy is destroyed.
    int freeX = -1, freeY = -1;
    // Both loops test freeX, so the search stops at the first cell with neither a unit nor a
    // standing obstacle.
    for (int y = 0; y < TheTacticalMap().height && freeX < 0; ++y)
        for (int x = 0; x < TheTacticalMap().width && freeX < 0; ++x)
            if (UnitAtCell(x, y) == 0 && TheTacticalMap().Obstacle(x, y).hp == 0) freeX = x, freeY = y;
    ASSERT_GE(freeX, 0);
    // Saved before the move, because u refers to the live record and its cell changes with the
    // command.
    const int oldX = u.cellX, oldY = u.cellY;
    EXPECT_EQ(RunLine("unit post " + std::to_string(freeX) + " " + std::to_string(freeY) + " " + std::to_string(own)),
              1);
    EXPECT_EQ(UnitAtCell(freeX, freeY), own);
    EXPECT_EQ(UnitAtCell(oldX, oldY), 0);
    EXPECT_EQ(RunLine("unit post " + Cell(e) + " " + std::to_string(own)), 0);  // taken
    EXPECT_EQ(RunLine("unit post " + Cell(e) + " 0"), 1);
    EXPECT_NE(e.destroyed, 0);

    // The dump lists the unit as it stands now.
    EXPECT_EQ(RunLine("unit file"), 1);
    const std::vector<std::uint8_t> bytes = testsupport::FileBytes(plat::UserFilePath("_unit.txt"));
    const std::string text(bytes.begin(), bytes.end());
    char line[96];
    // The leading line break ties the match to the start of a line, and the padded widths must
    // agree with the dump's own format.
    std::snprintf(line, sizeof line, "\r\nid(%3d/%3d/", own, u.machineType);
    EXPECT_NE(text.find(line), std::string::npos);
    std::snprintf(line, sizeof line, "pos(%2d,%2d) find(1/%d) state(1/1/0) hp(990/999)", freeX, freeY, u.findState);
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(ConsoleConnectionsTest, MapLinesChangeSightAndObjectsOfTheLoadedMap) {
    MainWindow& mw = StartDrill();
    ASSERT_NE(mw.m_gameControl, nullptr);
    TacticalMap& map = TheTacticalMap();
    // Without a cell the command covers the map; with one, as in the third call below, it changes
    // that cell alone, which the still seen neighbour at (3, 2) proves.
    EXPECT_EQ(RunLine("dark set 0"), 1);
    EXPECT_EQ(map.StateAt(2, 2)->sight[kSidePlayer].seen, 0);
    EXPECT_EQ(RunLine("dark rev"), 1);
    EXPECT_EQ(map.StateAt(2, 2)->sight[kSidePlayer].seen, 1);
    EXPECT_EQ(RunLine("dark set 0 2 2"), 1);
    EXPECT_EQ(map.StateAt(2, 2)->sight[kSidePlayer].seen, 0);
    EXPECT_EQ(map.StateAt(3, 2)->sight[kSidePlayer].seen, 1);

    // The first object of the map's list that is not fixed falls and stands again.
    int x = -1, y = -1;
    for (std::int32_t index : map.obstacleList) {
        // A copy taken before the commands run. An object already at hp 0 is passed over, since
        // knocking it down would show no change.
        const ObstacleCell o = map.ObstacleAtIndex(index);
        if (o.fix == 0 && o.hp != 0) {
            // The list holds row-major indices: on a map 20 cells wide, index 45 is x = 5, y = 2.
            x = index % map.width, y = index / map.width;
            break;
        }
    }
    ASSERT_GE(x, 0) << "the drill's map has a loose object";
    const std::string cell = std::to_string(x) + " " + std::to_string(y);
    EXPECT_EQ(RunLine("obj set 0 " + cell), 1);
    EXPECT_EQ(map.Obstacle(x, y).hp, 0);
    // Standing the object up again gives it hp 1, whatever it had before it fell.
    EXPECT_EQ(RunLine("obj set 1 " + cell), 1);
    EXPECT_EQ(map.Obstacle(x, y).hp, 1);
    // The flag is the reverse of the argument: lock 0 sets it to 1.
    EXPECT_EQ(RunLine("view lock 0"), 1);
    EXPECT_EQ(mw.m_debugWheel, 1);
}

TEST_F(ConsoleConnectionsTest, CampaignStockAndKnightLinesReachTheirTables) {
    Start();
    // Start alone opens no battle, so the line that returns 1 in the drill is refused here.
    EXPECT_EQ(RunLine("unit find"), 0);  // no battle
    EXPECT_EQ(RunLine("flg set town 9"), 1);
    EXPECT_EQ(CurrentPlace, 9);
    EXPECT_EQ(RunLine("flg set dom 1 77"), 1);
    EXPECT_EQ(FactionValues[1], 77);
    EXPECT_EQ(RunLine("flg set win 128 200"), 1);
    EXPECT_EQ(VictoryFlags[128], 200u);
    // The row comes first, then the complete flag and the three counters; 300 and 400 would not
    // survive in a counter of one byte.
    EXPECT_EQ(RunLine("flg set eve 64 1 2 300 400"), 1);
    EXPECT_EQ(EventFlagTable[64].complete, 1u);
    EXPECT_EQ(EventFlagTable[64].counter0, 2);
    EXPECT_EQ(EventFlagTable[64].counter1, 300);
    EXPECT_EQ(EventFlagTable[64].counter2, 400);

    // The stock is compared with its earlier count, as the command adds one machine rather than
    // setting a number.
    const std::uint8_t before = StockTable.machines[5];
    EXPECT_EQ(RunLine("stk mac 5"), 1);
    EXPECT_EQ(StockTable.machines[5], before + 1);
    EXPECT_EQ(RunLine("stk mac 128"), 0);

    EXPECT_EQ(RunLine("char push"), 1);
    EXPECT_EQ(RunLine("char max 25"), 0);
    EXPECT_EQ(CharacterTable[22].affinity, 7);
    // The value comes before the knight: 12 is the level written, and 7 leads to row 17 of the
    // table.
    EXPECT_EQ(RunLine("char str 12 7"), 1);
    EXPECT_EQ(CharacterTable[17].levels[0], 12);
    EXPECT_EQ(RunLine("char pop"), 1);
    // Compares the whole table, so a change that the pop failed to undo shows up; this relies on
    // the table holding its built-in values when it was pushed.
    EXPECT_EQ(CharacterTable, BuiltInCharacterTable());
}
