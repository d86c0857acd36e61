#include "battle/rules/GameControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PrivateMessages.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/UnitTables.h"
#include "party/tables/CharacterTable.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "tests/support/battle/BattleGlobals.h"

namespace {

constexpr std::uint8_t kPlayerMachine = 8;  // side 0
constexpr std::uint8_t kEnemyMachine = 41;  // side 1

// A controller without a main window, its turn cycle's services writing down what is called.
class GameControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::ResetMessageQueue();
        control = new GameControl(nullptr);
        handle = control->Handle();
        ASSERT_NE(handle, 0u);
    }
    void TearDown() override {
        if (plat::IsWindow(handle)) plat::SendMessage(handle, plat::WM_CLOSE);
        plat::ResetMessageQueue();
    }

    // Every entry of the turn cycle filled with a recorder.
    void RecordTheCycle() {
        BattleServices& s = TheBattleServices();
        s.fastForward = [this](int side) { calls.push_back("fastForward " + std::to_string(side)); };
        s.advanceTurn = [this](int side) {
            calls.push_back("advanceTurn " + std::to_string(side));
            return advanceAnswer;
        };
        s.startArrivals = [this] { calls.push_back("startArrivals"); };
        s.placeEnemyArrivals = [this] { calls.push_back("placeEnemyArrivals"); };
        s.startPlayerTurn = [this] { calls.push_back("startPlayerTurn"); };
        s.startEnemyPhase = [this] { calls.push_back("startEnemyPhase"); };
        s.battleStartHook = [this] {
            calls.push_back("battleStartHook");
            return 0;
        };
        s.playerPhaseHook = [this] {
            calls.push_back("playerPhaseHook");
            return 0;
        };
        s.enemyPhaseHook = [this] {
            calls.push_back("enemyPhaseHook");
            return 0;
        };
        s.showStatusPanel = [this] { calls.push_back("showStatusPanel"); };
        s.redrawMinimap = [this](int flag) { calls.push_back("redrawMinimap " + std::to_string(flag)); };
        s.rebuildUnitMarkers = [this] { calls.push_back("rebuildUnitMarkers"); };
    }

    // Whether the controller posted itself the next step (taken out of the queue).
    bool TookPostedStep() {
        plat::MSG msg;
        return plat::PeekMessage(&msg, control->Handle(), MSG_BATTLE_STEP, MSG_BATTLE_STEP, plat::PM_REMOVE);
    }

    testsupport::BattleGlobals globals;
    GameControl* control = nullptr;  // frees itself when its window is closed
    plat::HWND handle = 0;
    std::vector<std::string> calls;
    int advanceAnswer = 1;
};

// Each phase step from the phase before it: the phase it reaches, what it calls and whether it
// posts the next step itself (the windows of phases 2, 4 and 7 post it when they are done).
TEST_F(GameControlTest, EachStepRunsTheNextPhase) {
    RecordTheCycle();
    struct Case {
        int from;
        int to;
        std::vector<std::string> calls;
        bool postsItself;
    };
    const Case cases[] = {
        {7, 1, {"advanceTurn 0"}, true},
        {1, 2, {"startArrivals"}, false},
        {2, 3, {"rebuildUnitMarkers", "playerPhaseHook", "redrawMinimap 1"}, true},
        {3, 4, {"startPlayerTurn"}, false},
        {4, 5, {"enemyPhaseHook"}, true},
        {5, 6, {"placeEnemyArrivals"}, true},
        {6, 7, {"startEnemyPhase"}, false},
    };
    for (const Case& c : cases) {
        calls.clear();
        control->turn = 3;
        control->phase = static_cast<std::uint8_t>(c.from);
        EXPECT_EQ(control->StepPhase(0), 0);
        EXPECT_EQ(control->phase, c.to) << c.from;
        EXPECT_EQ(calls, c.calls) << c.from;
        EXPECT_EQ(TookPostedStep(), c.postsItself) << c.from;
        EXPECT_FALSE(TookPostedStep()) << c.from;  // never two steps at once
        EXPECT_EQ(control->turn, 3) << c.from;
    }
}

// With every service empty the cycle still runs: each phase posts its next step, and the turn
// start counts the turn itself.
TEST_F(GameControlTest, WithoutServicesEveryPhasePostsItsNextStep) {
    control->turn = 1;
    control->phase = 1;
    for (int step = 0; step < 14; ++step) {
        control->StepPhase(0);
        EXPECT_TRUE(TookPostedStep()) << step;
    }
    EXPECT_EQ(control->phase, 1);
    EXPECT_EQ(control->turn, 3);
}

// The first step of a new battle skips the empty turns, calls the turn latch once and runs the
// turn start at once; the steps after it do not repeat either.
TEST_F(GameControlTest, TheFirstStepOfANewBattle) {
    RecordTheCycle();
    TheBattleServices().advanceTurn = [this](int side) {
        calls.push_back("advanceTurn " + std::to_string(side));
        control->NextTurn();
        return 3;
    };
    UnitRecord& knight = BattleUnitTable[1];
    knight.machineType = kPlayerMachine;
    knight.knight = 1;
    knight.inBattle = 1;
    control->StepPhase(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"fastForward 0", "battleStartHook", "advanceTurn 0"}));
    EXPECT_GT(knight.hp, 0);  // the player units' start values
    EXPECT_EQ(knight.hp, knight.maxHp);
    EXPECT_GT(knight.ap, 0);
    EXPECT_EQ(control->phase, 1);
    EXPECT_EQ(control->turn, 1);
    EXPECT_TRUE(TookPostedStep());
    calls.clear();
    knight.hp = 1;
    control->StepPhase(0);
    EXPECT_EQ(calls, std::vector<std::string>{"startArrivals"});
    EXPECT_EQ(knight.hp, 1);  // given once only
}

// A restored battle resumes in the player's turn: the panel and the minimap are drawn again and
// the player's turn starts, with no turn counted and no points refilled.
TEST_F(GameControlTest, AResumeInThePlayersTurnStartsItAgain) {
    RecordTheCycle();
    UnitRecord& unit = BattleUnitTable[1];
    unit.machineType = kPlayerMachine;
    unit.ap = 2;
    unit.maxAp = 40;
    unit.supply = 100;
    control->turn = 7;
    control->phase = GameControl::kPhasePlayerTurn;
    control->StepPhase(1);
    EXPECT_EQ(control->phase, GameControl::kPhasePlayerTurn);
    EXPECT_EQ(control->turn, 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"showStatusPanel", "redrawMinimap 1", "startPlayerTurn"}));
    EXPECT_EQ(unit.ap, 2);
    EXPECT_EQ(unit.supply, 100);
    EXPECT_FALSE(TookPostedStep());
}

// A scenario check other than 1 or 2 lets the turn go on.
TEST_F(GameControlTest, AnotherCheckResultGoesOn) {
    for (const int answer : {0, 3, -1, 255}) {
        TheBattleServices().playerPhaseHook = [answer] { return answer; };
        TheBattleServices().enemyPhaseHook = [answer] { return answer; };
        for (const int from : {2, 4}) {
            control->turn = 2;
            control->phase = static_cast<std::uint8_t>(from);
            control->StepPhase(0);
            EXPECT_TRUE(TookPostedStep()) << answer << " " << from;
        }
    }
}

// The refill at a side's turn start, one unit at a time.
TEST_F(GameControlTest, RefillOfOneUnit) {
    struct Case {
        const char* name;
        std::uint8_t machine;
        int ownSide;
        std::uint8_t ap, maxAp, pp, maxPp;
        std::uint16_t supply;
        std::uint8_t wantAp, wantPp;
        std::uint16_t wantSupply;
        bool gainsAgi;  // the knight gains Agi and Spi experience (low AP)
        bool gainsSen;  // the knight gains Sen experience (low PP)
        bool optionsCleared;
    };
    const Case cases[] = {
        {"low AP, small supply", kPlayerMachine, 0, 3, 40, 9, 20, 10, 13, 9, 0, true, false, true},
        {"AP above its maximum", kPlayerMachine, 0, 45, 40, 9, 20, 5, 40, 9, 5, false, false, true},
        {"full", kPlayerMachine, 0, 40, 40, 9, 20, 5, 40, 9, 5, false, false, true},
        {"just enough AP for no gain", kPlayerMachine, 0, 4, 40, 0, 20, 100, 40, 0, 64, false, false, true},
        {"the other side refills PP", kPlayerMachine, 1, 3, 40, 1, 20, 50, 3, 20, 31, false, true, false},
        {"no supply left", kPlayerMachine, 0, 10, 40, 0, 0, 0, 10, 0, 0, false, false, true},
        {"an enemy in its own turn", kEnemyMachine, 1, 5, 30, 0, 10, 100, 30, 0, 75, false, false, true},
        {"an enemy in the player's turn", kEnemyMachine, 0, 5, 30, 2, 10, 100, 5, 10, 92, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterTable = BuiltInCharacterTable();
        UnitRecord& unit = BattleUnitTable[1];
        unit = {};
        unit.machineType = c.machine;
        unit.knight = 1;
        unit.ap = c.ap;
        unit.maxAp = c.maxAp;
        unit.pp = c.pp;
        unit.maxPp = c.maxPp;
        unit.supply = c.supply;
        unit.turnFlag = 1;
        unit.options[0].armed = 1;
        unit.options[5].armed = 7;
        const CharacterRecord before = CharacterTable[1];
        control->RefillUnit(unit, c.ownSide);
        EXPECT_EQ(unit.ap, c.wantAp);
        EXPECT_EQ(unit.pp, c.wantPp);
        EXPECT_EQ(unit.supply, c.wantSupply);
        EXPECT_EQ(unit.turnFlag, 0);
        EXPECT_EQ(unit.options[0].armed == 0 && unit.options[5].armed == 0, c.optionsCleared);
        const CharacterRecord& after = CharacterTable[1];
        EXPECT_EQ(after.pendingExperience[1] > before.pendingExperience[1], c.gainsAgi);  // Agi
        EXPECT_EQ(after.pendingExperience[4] > before.pendingExperience[4], c.gainsAgi);  // Spi
        EXPECT_EQ(after.pendingExperience[5] > before.pendingExperience[5], c.gainsSen);  // Sen
    }
}

// The refill runs over every unit 1-255 whatever its state and names the lowest player unit on
// the map; the turn start then looks at it.
TEST_F(GameControlTest, TheRefillCoversEveryUnitAndFindsThePlayersFirstUnitOnTheMap) {
    TheTacticalMap().Allocate(20, 20);
    for (int n : {1, 4, 200, 255}) {
        UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
        u.machineType = n < 80 ? kPlayerMachine : kEnemyMachine;
        u.maxAp = 10;
        u.supply = 10;
        u.destroyed = n == 255;
    }
    BattleUnitTable[4].inBattle = BattleUnitTable[4].appeared = 1;
    BattleUnitTable[4].hp = 5;
    BattleUnitTable[4].cellX = BattleUnitTable[4].cellY = 6;
    EXPECT_EQ(control->RefillPoints(0), 4);
    for (int n : {1, 4}) EXPECT_EQ(BattleUnitTable[static_cast<std::size_t>(n)].ap, 10) << n;
    EXPECT_EQ(BattleUnitTable[200].ap, 0);
    EXPECT_EQ(control->RefillPoints(1), 4);
    for (int n : {200, 255}) EXPECT_EQ(BattleUnitTable[static_cast<std::size_t>(n)].ap, 10) << n;
}

// The movement fills' queue: 512 nodes, none queued, every bucket empty.
TEST_F(GameControlTest, TheQueueStartsWithEveryNodeFree) {
    EXPECT_EQ(control->moveQueue.Capacity(), MoveQueue::kInitialNodes);
    EXPECT_EQ(control->moveQueue.Queued(), 0u);
    for (int b = 0; b < MoveQueue::kBuckets; ++b) EXPECT_TRUE(control->moveQueue.IsEmpty(b)) << b;
    EXPECT_EQ(control->phase, 0);
    EXPECT_EQ(control->turn, 0);
    EXPECT_EQ(control->scenario, 0);
}

// The window frees itself when it is closed; a step posted before is dropped.
TEST_F(GameControlTest, AClosedControllerGetsNoMoreSteps) {
    const plat::HWND h = handle;
    plat::PostMessage(h, MSG_BATTLE_STEP, 0, 0);
    plat::SendMessage(h, plat::WM_CLOSE);
    EXPECT_FALSE(plat::IsWindow(h));
    plat::MSG msg;
    EXPECT_FALSE(plat::PeekMessage(&msg, h, 0, 0, plat::PM_REMOVE));
}

}  // namespace
