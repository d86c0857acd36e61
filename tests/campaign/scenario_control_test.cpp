/*
 * Checks how the hooks of a scenario get from a lookup table into the global battle services, and
 * when they leave them again. A ScenarioControl offers bindScenarioHooks while it lives; a bind
 * asks the init hook first and then fills the nine hook entries together or leaves them empty. The
 * tests use either the built-in table or TestTable, whose functions for scenario 1 give
 * recognisable answers. Refusals are read from the notices of the fake host. The last test covers
 * the direct hooks, which work from CurrentScenario without a control.
 */
#include "campaign/ScenarioControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/rules/BattleServices.h"
#include "campaign/tables/CampaignState.h"
#include "campaign/tables/EventFlagTable.h"
#include "tests/campaign/FakeScenarioHost.h"
#include "tests/campaign/SaveTestSupport.h"

namespace {

// Follows the library's file name in an expected notice, so the tests join it to "scnNN.dll".
const std::string kCannotLoad = "\x82\xAA\x83\x8D\x81\x5B\x83\x68\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";
const std::string kWrongNumber =
    "\x83\x56\x83\x69\x83\x8A\x83\x49\x94\xD4\x8D\x86\x82\xAA\x88\xD9\x8F\xED\x82\xC5\x82\xB7";

// Hooks of a test scenario 1 that record their calls.
std::vector<std::string> g_calls;
// What TestInit answers to the next bind. SetUp puts it back to 1, the answer that binds without a
// notice.
std::uint16_t g_initAnswer = 1;

std::uint16_t TestInit(MainWindow*) { return g_initAnswer; }
const char* TestCommandText(UnitRecord*) { return "scenario command"; }
int TestBattleStart() {
    g_calls.push_back("start");
    return 0;
}
std::uint16_t TestPlayerPhase() {
    g_calls.push_back("player");
    return 1;
}
std::uint16_t TestEnemyPhase() {
    g_calls.push_back("enemy");
    return 2;
}
std::uint16_t TestObstacle(plat::POINT cell) {
    g_calls.push_back("obstacle " + std::to_string(cell.x) + "," + std::to_string(cell.y));
    return 2;
}
std::uint16_t TestUnitCommand(UnitRecord*) { return 1; }
// The added 10 shows that the argument came through: retreat 1 gives 11.
std::uint16_t TestBattleEnd(int retreat) { return static_cast<std::uint16_t>(retreat + 10); }
// A sum of the three numbers, so a dropped argument changes the answer: 3, 4 and stage 1 give 8.
std::uint16_t TestCellCommand(UnitRecord*, int x, int y, int stage) {
    return static_cast<std::uint16_t>(x + y + stage);
}
// Hands the point back both through out and as the result, so that a test can check the two ways
// separately.
plat::POINT TestTargetPoint(plat::POINT* out, int list, int index) {
    *out = {list, index};
    return *out;
}

// Fills slot 1 alone. Another scenario number, such as 2, therefore finds no hooks and serves as
// the failing bind.
ScenarioHookTable TestTable() {
    ScenarioHookTable t;
    t.init[1] = TestInit;
    t.commandText[1] = TestCommandText;
    t.battleStart[1] = TestBattleStart;
    t.playerPhase[1] = TestPlayerPhase;
    t.enemyPhase[1] = TestEnemyPhase;
    t.obstacle[1] = TestObstacle;
    t.unitCommand[1] = TestUnitCommand;
    t.battleEnd[1] = TestBattleEnd;
    t.cellCommand[1] = TestCellCommand;
    t.targetPoint[1] = TestTargetPoint;
    return t;
}

// Whether every bound hook entry of the battle services is filled (all: true) or empty.
bool HookEntriesAre(bool filled) {
    // The init hook is not in this list, as the bind itself consumes its answer. A mixture of
    // filled and empty entries gives false for either argument, which is how a half-finished bind
    // is caught.
    const BattleServices& s = TheBattleServices();
    const bool entries[] = {
        static_cast<bool>(s.battleStartHook), static_cast<bool>(s.playerPhaseHook),
        static_cast<bool>(s.enemyPhaseHook),  static_cast<bool>(s.obstacleHook),
        static_cast<bool>(s.battleEndHook),   static_cast<bool>(s.commandTextHook),
        static_cast<bool>(s.unitCommandHook), static_cast<bool>(s.cellCommandHook),
        static_cast<bool>(s.targetPointHook),
    };
    for (bool e : entries) {
        if (e != filled) return false;
    }
    return true;
}

class ScenarioControlTest : public savetest::SaveTest {
protected:
    void SetUp() override {
        savetest::SaveTest::SetUp();
        g_calls.clear();
        g_initAnswer = 1;
    }
    // The services are global, so they are emptied here before the base class cleans up; otherwise
    // hooks from this test would still be set in the next one.
    void TearDown() override {
        TheBattleServices() = BattleServices{};
        savetest::SaveTest::TearDown();
    }
    scenariotest::FakeScenarioHost host;
};

TEST_F(ScenarioControlTest, BuiltInHooksBindForScenariosThreeAndFourOnly) {
    struct Case {
        int scenario;
        int result;
        std::vector<std::string> notices;
    };
    // The library name carries two digits even for numbers that do not fit: 200 is reported as
    // scn00.dll and -1 as scn01.dll. Both are refused like any scenario without hooks.
    const Case cases[] = {
        {0, 0, {"scn00.dll" + kCannotLoad}},
        {2, 0, {"scn02.dll" + kCannotLoad}},
        {3, 1, {}},
        {4, 1, {}},
        {5, 0, {"scn05.dll" + kCannotLoad}},
        {7, 0, {"scn07.dll" + kCannotLoad}},
        {43, 0, {"scn43.dll" + kCannotLoad}},
        {200, 0, {"scn00.dll" + kCannotLoad}},
        {-1, 0, {"scn01.dll" + kCannotLoad}},
    };
    for (const Case& c : cases) {
        // A new control for each case, so a refused scenario cannot look bound through what an
        // earlier case left behind.
        ScenarioControl control(nullptr);
        host.notices.clear();
        EXPECT_EQ(control.BindScenarioHooks(c.scenario), c.result) << c.scenario;
        EXPECT_EQ(host.notices, c.notices) << c.scenario;
        EXPECT_TRUE(HookEntriesAre(c.result == 1)) << c.scenario;
        EXPECT_EQ(control.m_playerPhaseHook != nullptr, c.result == 1) << c.scenario << ": nothing half bound";
    }
}

TEST_F(ScenarioControlTest, InitHookAnswerDecidesTheBind) {
    const ScenarioHookTable table = TestTable();
    struct Case {
        std::uint16_t answer;
        int result;
        std::vector<std::string> notices;
    };
    // An init answer of 0 refuses the scenario without a notice, unlike a missing hook. Answers 2
    // and 3 bind as 1 does but also report the number.
    const Case cases[] = {
        {1, 1, {}},
        {0, 0, {}},
        {2, 1, {kWrongNumber}},
        {3, 1, {kWrongNumber}},
    };
    for (const Case& c : cases) {
        ScenarioControl control(nullptr, table);
        // Has to be set before the bind, which is when TestInit is called.
        g_initAnswer = c.answer;
        host.notices.clear();
        EXPECT_EQ(control.BindScenarioHooks(1), c.result) << c.answer;
        EXPECT_EQ(host.notices, c.notices) << c.answer;
        EXPECT_TRUE(HookEntriesAre(c.result == 1)) << c.answer;
    }
}

TEST_F(ScenarioControlTest, AnyMissingHookRefusesTheScenario) {
    // Each of the ten bound slots in turn left empty.
    for (int missing = 0; missing < 10; ++missing) {
        // A full table again each round, so that exactly one slot is empty and the refusal can be
        // put down to it.
        ScenarioHookTable table = TestTable();
        switch (missing) {
            // Init counts as a required slot too, although it has no entry in the battle services;
            // that makes ten slots for nine entries.
            case 0: table.init[1] = nullptr; break;
            case 1: table.commandText[1] = nullptr; break;
            case 2: table.battleStart[1] = nullptr; break;
            case 3: table.playerPhase[1] = nullptr; break;
            case 4: table.enemyPhase[1] = nullptr; break;
            case 5: table.obstacle[1] = nullptr; break;
            case 6: table.unitCommand[1] = nullptr; break;
            case 7: table.battleEnd[1] = nullptr; break;
            case 8: table.cellCommand[1] = nullptr; break;
            case 9: table.targetPoint[1] = nullptr; break;
        }
        ScenarioControl control(nullptr, table);
        host.notices.clear();
        EXPECT_EQ(control.BindScenarioHooks(1), 0) << missing;
        EXPECT_EQ(host.notices, std::vector<std::string>{"scn01.dll" + kCannotLoad}) << missing;
        EXPECT_TRUE(HookEntriesAre(false)) << missing;
    }
}

TEST_F(ScenarioControlTest, BattleServicesReachTheBoundHooksWhileTheControlLives) {
    const ScenarioHookTable table = TestTable();
    EXPECT_FALSE(TheBattleServices().bindScenarioHooks);
    {
        ScenarioControl control(nullptr, table);
        BattleServices& s = TheBattleServices();
        ASSERT_TRUE(s.bindScenarioHooks);
        EXPECT_TRUE(HookEntriesAre(false)) << "nothing is bound before the map is loaded";
        ASSERT_EQ(s.bindScenarioHooks(1), 1);
        s.battleStartHook();
        EXPECT_EQ(s.playerPhaseHook(), 1);
        EXPECT_EQ(s.enemyPhaseHook(), 2);
        EXPECT_EQ(s.obstacleHook({35, 18}), 2);
        EXPECT_EQ(s.battleEndHook(1), 11);
        EXPECT_STREQ(s.commandTextHook(nullptr), "scenario command");
        EXPECT_EQ(s.unitCommandHook(nullptr), 1);
        EXPECT_EQ(s.cellCommandHook(nullptr, 3, 4, 1), 8);
        plat::POINT out{};
        EXPECT_EQ(s.targetPointHook(&out, 1, 7), (plat::POINT{1, 7}));
        EXPECT_EQ(out, (plat::POINT{1, 7}));
        // The hooks that answer with a plain value record nothing, so the log holds these four in
        // the order they were called.
        EXPECT_EQ(g_calls, (std::vector<std::string>{"start", "player", "enemy", "obstacle 35,18"}));

        EXPECT_EQ(s.bindScenarioHooks(2), 0) << "scenario 2 of the test table has no hooks";
        EXPECT_TRUE(HookEntriesAre(false)) << "a failed bind leaves nothing of the last one";
        ASSERT_EQ(s.bindScenarioHooks(1), 1);
        // OnClose drops the bound hooks but leaves bindScenarioHooks in place, so the same control
        // can bind again. The bind after it is left standing on purpose: the end of the scope has
        // to be what clears it.
        control.OnClose();
        EXPECT_TRUE(HookEntriesAre(false));
        EXPECT_EQ(control.m_initHook, nullptr);
        ASSERT_EQ(s.bindScenarioHooks(1), 1);
    }
    EXPECT_FALSE(TheBattleServices().bindScenarioHooks);
    EXPECT_TRUE(HookEntriesAre(false)) << "the hooks go with the control";
}

TEST_F(ScenarioControlTest, DirectHooksFallBackToDefaultsWithoutHooks) {
    InstallScenarioDirectHooks();
    const BattleServices& s = TheBattleServices();
    for (int scenario : {0, 1, 2, 5, 43, 126, 255}) {
        CurrentScenario = static_cast<std::uint8_t>(scenario);
        CurrentPlace = 3;
        // Taken after CurrentScenario and CurrentPlace are written, so those two writes cannot
        // count as a change made by a hook.
        const std::vector<std::uint8_t> before = savetest::TablesSnapshot();
        EXPECT_EQ(CallSortieCheckHook(), 1) << scenario;
        EXPECT_EQ(s.sortieCheckHook(), 1) << scenario;
        EXPECT_EQ(CallMissionResultHook(0), 0) << scenario;
        EXPECT_EQ(CallMissionResultHook(1), 0) << scenario;
        UnitRecord unit{};
        unit.machineType = 8;
        CallUnitDestroyedHook(&unit);
        s.unitDestroyedHook(&unit);
        EXPECT_EQ(savetest::TablesSnapshot(), before) << scenario << ": nothing changed";
    }
    for (int scenario : {3, 4}) {
        CurrentScenario = static_cast<std::uint8_t>(scenario);
        EXPECT_EQ(s.sortieCheckHook(), 1) << scenario;
    }
    // The raid's result hook also returns 0, the same as the default, so the return value cannot
    // show that it ran. CurrentPlace going from 3 to 99 does.
    CurrentScenario = 4;
    CurrentPlace = 3;
    EXPECT_EQ(CallMissionResultHook(0), 0);
    EXPECT_EQ(CurrentPlace, 99) << "the direct lookup reaches the raid's result";
}

}  // namespace
