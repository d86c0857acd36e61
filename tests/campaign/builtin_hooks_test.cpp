/*
 * Calls the built-in hooks of scenarios 3 and 4 through the table the game binds, with the unit,
 * squad and flag tables filled by hand and a fake host in place of the battle. A phase hook runs
 * its tests, which set rows of EventFlagTable, then plays the outcome's event through the host and
 * returns an end code, so a test can either preset a flag row or build the situation that raises
 * it. Flag rows and the host's records outlive a call, so loops reset those they read before each
 * case. The opening row is preset wherever a player phase should not play event 1.
 */
#include "campaign/BuiltInHooks.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "battle/rules/UnitTables.h"
#include "campaign/HookChecks.h"
#include "campaign/tables/CampaignState.h"
#include "campaign/tables/EventFlagTable.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/MachineTable.h"
#include "party/tables/SquadTable.h"
#include "party/tables/StockTable.h"
#include "tests/campaign/FakeScenarioHost.h"
#include "tests/campaign/SaveTestSupport.h"

namespace {

using scenariotest::FakeScenarioHost;

// A unit has no side of its own here: its knight number leads to a CharacterTable row, and that
// row's enemy field decides. The fixture marks row 200 as enemy and row 3 as not.
constexpr std::uint8_t kEnemyCharacter = 200;
constexpr std::uint8_t kPlayerCharacter = 3;

using PhaseHook = std::uint16_t (*)();

// The hooks as the game binds them.
const ScenarioHookTable& H() { return BuiltInScenarioHooks(); }

// Gives each test a small battle that goes on by itself: one living enemy in squad 8, two player
// units in squad 1, and no unit on any cell of the host. Without further set-up no outcome is due,
// so whatever a test sees comes from what it added.
class HookTest : public savetest::SaveTest {
protected:
    void SetUp() override {
        savetest::SaveTest::SetUp();
        // AddEnemy takes the first slot that holds 0, so the squads have to be empty before it
        // runs.
        SquadTable = {};
        CharacterTable[kEnemyCharacter].enemy = 1;
        CharacterTable[kPlayerCharacter].enemy = 0;
        // One living enemy, so that the annihilation test stays quiet unless a test wants it.
        AddEnemy(80, 8);
        // The player's first squad: units 1 and 4.
        SquadTable[1].members[0] = 4;
        // The lower unit number sits in the later slot on purpose of the speaker test: picking the
        // first member would give unit 4, picking the lowest gives unit 1.
        SquadTable[1].members[1] = 1;
        BattleUnitTable[1].knight = kPlayerCharacter;
        BattleUnitTable[4].knight = kPlayerCharacter;
    }

    // Makes the unit an enemy and puts it into the squad's first free slot. A full squad leaves
    // the unit outside without any report, and the unit's destroyed field is left as it was.
    void AddEnemy(std::uint8_t unit, std::size_t squad) {
        BattleUnitTable[unit].knight = kEnemyCharacter;
        for (std::uint8_t& slot : SquadTable[squad].members) {
            if (slot == 0) {
                slot = unit;
                return;
            }
        }
    }
    // An enemy unit standing on a cell.
    void EnemyAt(std::uint8_t unit, int x, int y) {
        // Squad 9 gets a further slot filled at each call, even for a unit already in it. Clearing
        // host.units takes units off the cells but not out of the squad; the loops below add at
        // most eight, which fits the 16 slots.
        AddEnemy(unit, 9);
        host.units[{x, y}] = unit;
    }
    static void SetFlags(std::initializer_list<int> rows) {
        for (int row : rows) SetHookFlag(row);
    }
    std::vector<int> Events() const {
        std::vector<int> events;
        for (const auto& e : host.events) events.push_back(e.event);
        return events;
    }
    // Entries are compared whole, so the cell belongs in the text asked for; each equal entry adds
    // 1.
    int Count(const std::string& entry) const {
        int n = 0;
        for (const std::string& e : host.log) n += e == entry;
        return n;
    }

    // Answers what the hooks ask about turn, cells and gates, and keeps what they did in events,
    // log and the call lists. The framework builds a new fixture for each test, so nothing
    // recorded carries over between tests.
    FakeScenarioHost host;
};

struct PriorityCase {
    const char* name;
    PhaseHook hook;
    std::vector<int> flags;  // preset flag rows (besides the opening, always shown)
    std::vector<int> events;
    // 0 lets the battle go on. In the cases below 1 goes with events 3 and 11, and 2 with events 2
    // and 10.
    std::uint16_t endCode;
};

// Flag rows and event numbers differ: row 4 plays event 2, row 5 event 3, row 9 event 11 and row
// 10 event 10. Just the first flag in the hook's order counts. The drill's enemy phase reads 4,
// then 9, then 5, so {9, 5} plays event 11 and returns 1, while {4, 9, 5} plays event 2 and
// returns 2. A flag the phase does not read changes nothing, even when it is set.
TEST_F(HookTest, PhaseChecksEndTheBattleInTheirOrderOfPriority) {
    const PriorityCase cases[] = {
        {"drill player: nothing", H().playerPhase[3], {}, {}, 0},
        {"drill player: enemies destroyed", H().playerPhase[3], {5}, {3}, 1},
        {"drill player: beaten", H().playerPhase[3], {4}, {2}, 2},
        {"drill player: beaten over destroyed", H().playerPhase[3], {4, 5}, {2}, 2},
        {"drill player: watch over beaten", H().playerPhase[3], {10, 4}, {10}, 2},
        {"drill player: watch over all", H().playerPhase[3], {10, 4, 5, 9}, {10}, 2},
        {"drill player: turn limit not read", H().playerPhase[3], {9}, {}, 0},
        {"drill enemy: nothing", H().enemyPhase[3], {}, {}, 0},
        {"drill enemy: enemies destroyed", H().enemyPhase[3], {5}, {3}, 1},
        {"drill enemy: turn limit over destroyed", H().enemyPhase[3], {9, 5}, {11}, 1},
        {"drill enemy: beaten over turn limit", H().enemyPhase[3], {4, 9, 5}, {2}, 2},
        {"drill enemy: watch not read", H().enemyPhase[3], {10}, {}, 0},
        {"raid player: nothing", H().playerPhase[4], {}, {}, 0},
        {"raid player: enemies destroyed", H().playerPhase[4], {5}, {3}, 1},
        {"raid player: beaten over destroyed", H().playerPhase[4], {4, 5}, {2}, 2},
        {"raid player: watch and turn limit not read", H().playerPhase[4], {10, 9}, {}, 0},
        {"raid enemy: beaten first", H().enemyPhase[4], {4, 10, 9, 5}, {2}, 2},
        {"raid enemy: then the watch", H().enemyPhase[4], {10, 9, 5}, {10}, 2},
        {"raid enemy: then the turn limit", H().enemyPhase[4], {9, 5}, {11}, 1},
        {"raid enemy: then the enemies destroyed", H().enemyPhase[4], {5}, {3}, 1},
        {"raid enemy: nothing", H().enemyPhase[4], {}, {}, 0},
    };
    for (const PriorityCase& c : cases) {
        ResetEventFlagTable();
        host.events.clear();
        // With this row clear, a player phase would play event 1 first and the expected lists
        // would not match.
        SetFlags({hook_flag::kOpening});
        for (int row : c.flags) SetHookFlag(row);
        EXPECT_EQ(c.hook(), c.endCode) << c.name;
        EXPECT_EQ(Events(), c.events) << c.name;
    }
}

TEST_F(HookTest, TheBeatenPartysEventIsSpokenByTheLowestUnitOfSquadOne) {
    for (PhaseHook hook : {H().playerPhase[3], H().enemyPhase[3], H().playerPhase[4], H().enemyPhase[4]}) {
        ResetEventFlagTable();
        host.events.clear();
        SetFlags({hook_flag::kOpening, hook_flag::kBeaten});
        EXPECT_EQ(hook(), 2);
        ASSERT_EQ(host.events.size(), 1u);
        // The pointer itself is compared, so the host must have been given the table's row and not
        // a copy of it.
        EXPECT_EQ(host.events[0].unit, &BattleUnitTable[1]);
    }
    // An empty first squad speaks through nobody rather than through the empty row 0.
    SquadTable[1].members = {};
    ResetEventFlagTable();
    host.events.clear();
    SetFlags({hook_flag::kOpening, hook_flag::kBeaten});
    EXPECT_EQ(H().playerPhase[3](), 2);
    ASSERT_EQ(host.events.size(), 1u);
    // The outcome still stands with no speaker: the end code is 2 and the event is played once.
    EXPECT_EQ(host.events[0].unit, nullptr);
}

// The first call finds the opening row clear, plays event 1, sets the row and still goes on to the
// outcome in the same call, which gives events 1 and 3. The second call finds the row set and
// plays nothing.
TEST_F(HookTest, OpeningIsPlayedAtTheFirstPlayerPhaseOnly) {
    for (PhaseHook hook : {H().playerPhase[3], H().playerPhase[4]}) {
        ResetEventFlagTable();
        host.events.clear();
        SetFlags({hook_flag::kAnnihilated});
        EXPECT_EQ(hook(), 1);
        EXPECT_EQ(Events(), (std::vector<int>{1, 3})) << "the opening comes before the outcome";
        EXPECT_TRUE(HookFlag(hook_flag::kOpening));
        host.events.clear();
        // The preset outcome would end the battle again at the second call. The living enemy of
        // the set-up keeps the hook's own test from setting the row anew.
        EventFlagTable[hook_flag::kAnnihilated].complete = 0;
        EXPECT_EQ(hook(), 0);
        EXPECT_TRUE(host.events.empty());
    }
    // The opening row is clear here, which would make a player phase play event 1.
    ResetEventFlagTable();
    host.events.clear();
    EXPECT_EQ(H().enemyPhase[3](), 0);
    EXPECT_EQ(H().enemyPhase[4](), 0);
    EXPECT_TRUE(host.events.empty()) << "the enemy phases never play the opening";
}

TEST_F(HookTest, BeatenAndAnnihilationTestsSetTheirFlags) {
    host.beaten = true;
    BeatenTest();
    EXPECT_TRUE(HookFlag(hook_flag::kBeaten));
    // One entry means that the host was asked exactly once, with these two arguments.
    EXPECT_EQ(host.sortieChecks, (std::vector<std::pair<int, int>>{{34, 1}}));

    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, bool>> members;  // enemy squad, destroyed
        bool annihilated;
    };
    const Case cases[] = {
        {"no enemy at all", {}, true},
        {"one alive", {{8, false}}, false},
        {"all destroyed", {{8, true}, {8, true}, {63, true}}, true},
        {"the last squad still alive", {{8, true}, {63, false}}, false},
    };
    // Annihilation means that no living enemy is left in any squad, so a battle with no enemy at
    // all counts too. One survivor in squad 63 is enough to prevent it, which shows that the scan
    // reaches that far.
    for (const Case& c : cases) {
        SquadTable = {};
        SquadTable[1].members[0] = 1;  // player members are not counted
        SquadTable[3].members[0] = 7;
        ResetEventFlagTable();
        std::uint8_t unit = 80;
        for (const auto& [squad, destroyed] : c.members) {
            AddEnemy(unit, squad);
            // Written in both cases because unit numbers are used again: unit 81 is destroyed in
            // the third case and must be alive in the fourth.
            BattleUnitTable[unit].destroyed = destroyed ? 1 : 0;
            ++unit;
        }
        AnnihilationTest();
        EXPECT_EQ(HookFlag(hook_flag::kAnnihilated), c.annihilated) << c.name;
    }
}

// Each check adds the number of enemies in the area to counter0 of the opening row. Two enemies
// give 2, 4, 6 and 8 without effect, then 10, which sets the watch flag and ends the battle within
// the same call. The third enemy and the player unit must not count, or the sum would reach 10
// earlier.
TEST_F(HookTest, WatchCountAddsUpOverPhaseChecksAndTriggersAtTen) {
    // Two enemies in the drill's watched area lose the battle at the fifth player phase.
    SetFlags({hook_flag::kOpening});
    EnemyAt(81, 6, 23 + 3);  // (6, 26)
    EnemyAt(82, 12, 30);
    EnemyAt(83, 13, 30);      // outside the area
    host.units[{7, 24}] = 1;  // a player unit in the area
    for (int check = 1; check <= 4; ++check) {
        EXPECT_EQ(H().playerPhase[3](), 0) << check;
        EXPECT_EQ(EventFlagTable[hook_flag::kOpening].counter0, 2 * check) << check;
    }
    EXPECT_EQ(H().playerPhase[3](), 2);
    EXPECT_EQ(EventFlagTable[hook_flag::kOpening].counter0, 10);
    EXPECT_EQ(Events(), (std::vector<int>{10}));

    struct Case {
        std::uint8_t before;
        int enemies;
        bool watched;
    };
    // The limit is 10 or more after adding: 7 + 2 = 9 stays below, 8 + 2 = 10 and 9 + 2 = 11
    // trigger. The counter is a byte held at 255, so 255 + 1 stays 255 and does not wrap to 0,
    // which would look like an area that was hardly entered.
    const Case cases[] = {{8, 1, false}, {7, 2, false}, {8, 2, true}, {9, 2, true}, {9, 0, false}, {255, 1, true}};
    for (const Case& c : cases) {
        ResetEventFlagTable();
        // Enemies left on their cells by the case before would be added to this one's count.
        host.units.clear();
        EventFlagTable[hook_flag::kOpening].counter0 = c.before;
        // Two enemies stand on (18, 24) and (19, 24), both in the raid's area.
        for (int e = 0; e < c.enemies; ++e) EnemyAt(static_cast<std::uint8_t>(90 + e), 18 + e, 24);
        WatchCount(raid::WatchCells());
        // The sum is an int, so 256 is seen as too large and cut to 255.
        const int expected = c.before + c.enemies > 255 ? 255 : c.before + c.enemies;
        EXPECT_EQ(EventFlagTable[hook_flag::kOpening].counter0, expected) << int(c.before) << "+" << c.enemies;
        EXPECT_EQ(HookFlag(hook_flag::kWatched), c.watched) << int(c.before) << "+" << c.enemies;
    }
}

// The counter starts one short of the limit. The player phase leaves it at 9 although an enemy is
// in the area; the enemy phase makes it 10 and loses the battle at once. The drill does this count
// in its player phase instead.
TEST_F(HookTest, RaidCountsTheWatchInTheEnemyPhase) {
    SetFlags({hook_flag::kOpening});
    EventFlagTable[hook_flag::kOpening].counter0 = 9;
    EnemyAt(81, 24, 32);
    EXPECT_EQ(H().playerPhase[4](), 0);
    EXPECT_EQ(EventFlagTable[hook_flag::kOpening].counter0, 9);
    EXPECT_EQ(H().enemyPhase[4](), 2);
    EXPECT_EQ(Events(), (std::vector<int>{10}));
}

TEST_F(HookTest, TurnLimitIsReachedAtTurnTwentyOfTheEnemyPhase) {
    for (PhaseHook hook : {H().enemyPhase[3], H().enemyPhase[4]}) {
        for (int turn : {19, 20, 21}) {
            // The flag set at turn 20 would otherwise still be read at turn 21 and end that check
            // too.
            ResetEventFlagTable();
            host.events.clear();
            host.turn = turn;
            // The turn is tested for equality: a check first made at turn 21 does not find the
            // limit reached.
            const bool limit = turn == 20;
            EXPECT_EQ(hook(), limit ? 1 : 0) << turn;
            EXPECT_EQ(HookFlag(hook_flag::kTurnLimit), limit) << turn;
            EXPECT_EQ(Events(), limit ? std::vector<int>{11} : std::vector<int>{}) << turn;
        }
    }
    host.turn = 20;
    ResetEventFlagTable();
    SetFlags({hook_flag::kOpening});
    EXPECT_EQ(H().playerPhase[3](), 0) << "the player phase does not look at the turn";
    EXPECT_FALSE(HookFlag(hook_flag::kTurnLimit));
}

// The sweep asks for neighbours 0 to 5 and stops at the first that holds an enemy, so the
// directions asked for show where it stopped. The gate's own cell comes last: an enemy standing on
// it opens the gate after all six neighbours were asked for. With enemies on two neighbours it
// stops at direction 1, and the gate opens once.
TEST_F(HookTest, GateSweepLooksAtTheNeighboursInOrderThenAtTheGate) {
    const plat::POINT gate[] = {{10, 10}};
    struct Case {
        const char* name;
        std::vector<plat::POINT> enemies;
        std::vector<int> directions;  // neighbours looked at
        bool opened;
    };
    const Case cases[] = {
        {"none near", {}, {0, 1, 2, 3, 4, 5}, false},
        {"first neighbour", {{11, 10}}, {0}, true},
        {"fourth neighbour", {{9, 10}}, {0, 1, 2, 3}, true},
        {"two neighbours", {{11, 11}, {9, 9}}, {0, 1}, true},
        {"on the gate", {{10, 10}}, {0, 1, 2, 3, 4, 5}, true},
        {"two cells away", {{12, 10}}, {0, 1, 2, 3, 4, 5}, false},
    };
    for (const Case& c : cases) {
        host.units.clear();
        host.log.clear();
        host.neighbourCalls.clear();
        // Durability 40 is a closed gate and 0 an open one. It is set again for each case because
        // an opened gate stays at 0.
        host.gates = {{{10, 10}, 40}};
        std::uint8_t unit = 81;
        for (const plat::POINT& e : c.enemies) EnemyAt(unit++, e.x, e.y);
        GateSweep(gate, true);
        std::vector<int> directions;
        for (const auto& call : host.neighbourCalls) {
            EXPECT_EQ(call.cell, (plat::POINT{10, 10})) << c.name;
            directions.push_back(call.direction);
        }
        EXPECT_EQ(directions, c.directions) << c.name;
        // The whole log is compared, so the order is fixed too: the view moves and waits, the
        // durability is 0 before the animation starts, and the objects are marked after it ends. A
        // gate that stays closed leaves no entry at all.
        const std::vector<std::string> opening = {"scroll (10,10)",       "wait 250",        "durability (10,10) 0",
                                                  "animation 19 (10,10)", "wait animations", "objects dirty"};
        EXPECT_EQ(host.log, c.opened ? opening : std::vector<std::string>{}) << c.name;
        EXPECT_EQ((host.gates[{10, 10}]), c.opened ? 0 : 40) << c.name;
    }
    // A player unit next to the gate does not open it.
    host.units = {{{11, 10}, 1}};
    host.log.clear();
    host.gates = {{{10, 10}, 40}};
    GateSweep(gate, true);
    EXPECT_TRUE(host.log.empty());
}

TEST_F(HookTest, OpenGatesStayOpenAndEachScenarioRebuildsTheObstaclesItsWay) {
    // Enemies next to two gates of each scenario, a third gate already open.
    struct Case {
        const char* name;
        PhaseHook hook;
        std::vector<plat::POINT> gates;
        // The raid marks the objects once for each gate it opens, so two gates give 2 and none
        // gives 0. The drill marks them once for each check, so it gives 1 in both calls.
        int dirtyWithTwoOpened;
        int dirtyWithNone;
    };
    const Case cases[] = {
        {"drill, player phase", H().playerPhase[3], {{8, 24}, {12, 28}, {7, 29}}, 1, 1},
        {"raid, enemy phase", H().enemyPhase[4], {{20, 24}, {23, 32}, {17, 31}}, 2, 0},
    };
    for (const Case& c : cases) {
        ResetEventFlagTable();
        SetFlags({hook_flag::kOpening});
        host.units.clear();
        host.log.clear();
        host.gates.clear();
        host.gates[{c.gates[0].x, c.gates[0].y}] = 5;
        host.gates[{c.gates[1].x, c.gates[1].y}] = 5;
        host.gates[{c.gates[2].x, c.gates[2].y}] = 0;
        // One enemy beside the first gate, one on the second and one beside the third cover both
        // ways to open a gate, and an open gate with an enemy near it.
        EnemyAt(81, c.gates[0].x + 1, c.gates[0].y);
        EnemyAt(82, c.gates[1].x, c.gates[1].y);
        EnemyAt(83, c.gates[2].x - 1, c.gates[2].y);
        // The end code is ignored; the log alone is judged here.
        c.hook();
        EXPECT_EQ(Count("animation 19 " + FakeScenarioHost::Cell(c.gates[0])), 1) << c.name;
        EXPECT_EQ(Count("animation 19 " + FakeScenarioHost::Cell(c.gates[1])), 1) << c.name;
        EXPECT_EQ(Count("animation 19 " + FakeScenarioHost::Cell(c.gates[2])), 0) << c.name;
        EXPECT_EQ(Count("objects dirty"), c.dirtyWithTwoOpened) << c.name;
        // The next check finds both gates open: nothing happens to them again.
        host.log.clear();
        c.hook();
        EXPECT_EQ(Count("wait 250"), 0) << c.name;
        EXPECT_EQ(Count("objects dirty"), c.dirtyWithNone) << c.name;
    }
}

// The row's complete field serves as the latch: the call at turn 3 sets it and stores 3 in
// counter1, and the call at turn 5 finds it set and leaves the 3 alone. The hook returns 0 both
// times.
TEST_F(HookTest, TurnLatchRecordsTheFirstTurnOnly) {
    for (int (*hook)() : {H().battleStart[3], H().battleStart[4]}) {
        ResetEventFlagTable();
        host.turn = 3;
        EXPECT_EQ(hook(), 0);
        host.turn = 5;
        EXPECT_EQ(hook(), 0);
        EXPECT_EQ(EventFlagTable[hook_flag::kTurnLatch].complete, 1u);
        EXPECT_EQ(EventFlagTable[hook_flag::kTurnLatch].counter1, 3);
    }
}

// The hook returns the point and also writes it through the pointer, which may be null. Index 15
// still gives a point of the list, while 16 and -1 give (0, 0) instead of reading outside it.
TEST_F(HookTest, TargetPointsComeFromTheFixedLists) {
    struct Case {
        plat::POINT (*hook)(plat::POINT*, int, int);
        int list;
        int index;
        plat::POINT point;
    };
    const Case cases[] = {
        {H().targetPoint[3], 0, 0, {9, 24}},   {H().targetPoint[3], 1, 0, {9, 24}},
        {H().targetPoint[3], 0, 3, {9, 22}},   {H().targetPoint[3], 1, 15, {7, 28}},
        {H().targetPoint[4], 0, 0, {20, 27}},  {H().targetPoint[4], 1, 8, {21, 26}},
        {H().targetPoint[4], 0, 15, {18, 28}}, {H().targetPoint[4], 0, 16, {0, 0}},
        {H().targetPoint[3], 0, -1, {0, 0}},
    };
    for (const Case& c : cases) {
        // A start value that no case expects shows that the hook writes the point even when it is
        // (0, 0).
        plat::POINT out{-7, -7};
        EXPECT_EQ(c.hook(&out, c.list, c.index), c.point) << c.index;
        EXPECT_EQ(out, c.point) << c.index;
    }
    EXPECT_EQ(H().targetPoint[4](nullptr, 0, 1), (plat::POINT{18, 29}));
}

// The counts catch a lost or added cell; the pairs of cells below check places where an area ends,
// such as (12, 26) inside the drill's and (12, 25) outside.
TEST_F(HookTest, FixedCellListsHoldTheirCells) {
    EXPECT_EQ(drill::WatchCells().size(), 53u);
    EXPECT_EQ(raid::WatchCells().size(), 73u);
    EXPECT_EQ(drill::GateCells().size(), 21u);
    EXPECT_EQ(raid::GateCells().size(), 23u);
    auto has = [](std::span<const plat::POINT> cells, plat::POINT p) {
        for (const plat::POINT& c : cells) {
            if (c == p) return true;
        }
        return false;
    };
    EXPECT_TRUE(has(drill::WatchCells(), {12, 26}));
    EXPECT_FALSE(has(drill::WatchCells(), {12, 25}));
    EXPECT_TRUE(has(raid::WatchCells(), {23, 26}));
    EXPECT_FALSE(has(raid::WatchCells(), {23, 27}));
    EXPECT_TRUE(has(raid::WatchCells(), {24, 32}));
    EXPECT_FALSE(has(raid::WatchCells(), {17, 33}));
}

// The answer is in the opening row of the flags, since the hook returns 0 for cells inside and
// outside alike. The area is no plain rectangle: x = 37 belongs to it in row 18 but not in rows 17
// and 19. The drill's hook leaves the flag clear for the same cells.
TEST_F(HookTest, RaidGateTestCoversTheEastGate) {
    const std::pair<plat::POINT, bool> cases[] = {
        {{34, 17}, true},  {{36, 19}, true},  {{35, 18}, true},  {{37, 18}, true},  {{33, 18}, false},
        {{37, 17}, false}, {{37, 19}, false}, {{35, 20}, false}, {{35, 16}, false}, {{38, 18}, false},
    };
    for (const auto& [cell, opens] : cases) {
        ResetEventFlagTable();
        EXPECT_EQ(H().obstacle[4](cell), 0);
        EXPECT_EQ(HookFlag(hook_flag::kOpening), opens) << cell.x << "," << cell.y;
        ResetEventFlagTable();
        EXPECT_EQ(H().obstacle[3](cell), 0);
        EXPECT_FALSE(HookFlag(hook_flag::kOpening));
    }
}

TEST_F(HookTest, WonDrillSetsExperienceAndRaisesAffinityOfEveryPair) {
    // Restores the pairs and affinities of the start, and drops the enemy mark the set-up put on a
    // row.
    ResetCharacterTable();
    SquadTable = {};
    struct Member {
        std::size_t squad;
        std::uint8_t unit;
        std::uint8_t knight;
    };
    // Knight 1 (partner 17), a free triple, knight 5 without its partner, knight 3 (partner 19)
    // at the affinity cap.
    const Member members[] = {{1, 1, 1}, {1, 4, 0}, {2, 7, 5}, {3, 10, 3}};
    for (const Member& m : members) {
        // The members land in slots 1, 4, 7 and 10 with slot 0 empty, so a hook that stopped at
        // the first empty slot would reward nobody.
        SquadTable[m.squad].members[m.unit % 16] = m.unit;
        BattleUnitTable[m.unit].knight = m.knight;
    }
    // Knight 5 is rewarded alone, and row 21 must keep its affinity of 6.
    CharacterTable[5].partner = 0;
    CharacterTable[3].affinity = 7;
    CharacterTable[19].affinity = 7;
    // The reward replaces these values and is not added to them: 900 goes down to 800, and 65535
    // becomes 800 without overflowing.
    CharacterTable[1].pendingExperience = {100, 0, 900, 5, 0, 65535};
    const CharacterRows before = CharacterTable;

    EXPECT_EQ(H().missionResult[3](0), 0);
    EXPECT_EQ(CharacterTable, before) << "a lost drill gives nothing";

    EXPECT_EQ(H().missionResult[3](1), 0);
    const std::array<std::uint16_t, 6> drill = {800, 800, 800, 800, 800, 800};
    struct Expect {
        std::size_t row;
        bool rewarded;
        std::uint8_t affinity;
    };
    // A rewarded row gains one point of affinity up to 7, so 6 becomes 7 and the rows already at 7
    // stay. Rows 21 and 2 have no part in the squads and keep 6.
    const Expect expected[] = {
        {1, true, 7}, {17, true, 7}, {5, true, 7}, {3, true, 7}, {19, true, 7}, {21, false, 6}, {2, false, 6},
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(CharacterTable[e.row].pendingExperience == drill, e.rewarded) << e.row;
        EXPECT_EQ(CharacterTable[e.row].affinity, e.affinity) << e.row;
    }
    EXPECT_EQ(CharacterTable[0], CharacterRecord{}) << "the empty row stays empty";
}

TEST_F(HookTest, DrillReturnsADestroyedPlayerMachineToTheStock) {
    // The cases rest on these two table rows: side 0 is what makes a machine return to the stock.
    ASSERT_EQ(MachineTable[8].side, 0);
    ASSERT_NE(MachineTable[40].side, 0);
    struct Case {
        std::uint8_t machine;
        std::uint8_t before;
        std::uint8_t after;
    };
    // The count goes up by one and is held at 255, where a byte would wrap to 0. Machine 40 is not
    // of side 0, and machine 0 means no machine, so their counts stay.
    const Case cases[] = {{8, 3, 4}, {8, 0, 1}, {8, 255, 255}, {40, 2, 2}, {0, 9, 9}};
    for (const Case& c : cases) {
        StockTable.machines[c.machine] = c.before;
        UnitRecord copy{};
        copy.machineType = c.machine;
        H().unitDestroyed[3](&copy);
        EXPECT_EQ(StockTable.machines[c.machine], c.after) << int(c.machine) << " from " << int(c.before);
    }
    // A null unit has to be accepted without effect.
    H().unitDestroyed[3](nullptr);
    // The raid returns nothing; the lookup by the current scenario reaches the drill's hook.
    StockTable.machines[8] = 3;
    UnitRecord copy{};
    copy.machineType = 8;
    H().unitDestroyed[4](&copy);
    EXPECT_EQ(StockTable.machines[8], 3);
    // CallUnitDestroyedHook takes the hook from CurrentScenario, so the scenario must be set
    // before the call.
    CurrentScenario = 3;
    CallUnitDestroyedHook(&copy);
    EXPECT_EQ(StockTable.machines[8], 4);
}

// The argument is 1 for a won mission and 0 for a lost one. A win leaves CurrentPlace alone, so
// the 3 survives the first call.
TEST_F(HookTest, LostRaidLeavesTheCampaignAtPlaceNinetyNine) {
    CurrentPlace = 3;
    EXPECT_EQ(H().missionResult[4](1), 0);
    EXPECT_EQ(CurrentPlace, 3);
    EXPECT_EQ(H().missionResult[4](0), 0);
    EXPECT_EQ(CurrentPlace, 99);
}

}  // namespace
