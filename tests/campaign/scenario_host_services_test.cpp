/*
 * Checks the functions a scenario receives through ScenarioCallbackTable, and the game's own
 * ScenarioHost, against the classes that do the work. FillScenarioCallbackTable fills the table,
 * then a test calls a service and the matching game function with the same input and compares the
 * answers. The services act on global state such as the random state, the unit table and the
 * tactical map, so tests set that state up first. MapTest adds a small map for the services that
 * need one, and the last test runs a built-in hook on the real map.
 */
#include "campaign/ScenarioHostServices.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/MainWindow.h"
#include "app/Random.h"
#include "battle/rules/CellList.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "campaign/BuiltInHooks.h"
#include "campaign/HookChecks.h"
#include "campaign/ScenarioHost.h"
#include "campaign/tables/EventFlagTable.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/SquadTable.h"
#include "tests/campaign/SaveTestSupport.h"

namespace {

using savetest::SaveTest;

TEST_F(SaveTest, HostServicesForwardToTheMainWindowsRandomNumbers) {
    ScenarioCallbackTable table;
    FillScenarioCallbackTable(table);
    ASSERT_NE(table.random, nullptr);
    ASSERT_NE(table.rollDice, nullptr);
    g_randomState = 0x1234;
    std::vector<std::uint32_t> expected;
    for (int i = 0; i < 4; ++i) expected.push_back(MainWindow::Random());
    expected.push_back(static_cast<std::uint32_t>(MainWindow::RollDice(6, 1, 3)));
    // Back to the same start, so the services must draw the same numbers in the same order as the
    // direct calls above. A service with a generator of its own would differ.
    g_randomState = 0x1234;
    std::vector<std::uint32_t> got;
    for (int i = 0; i < 4; ++i) got.push_back(table.random());
    got.push_back(static_cast<std::uint32_t>(table.rollDice(6, 1, 3)));
    EXPECT_EQ(got, expected);
    // With no sides nothing random is added: 4 for each of 3 dice makes 12. A count of 0 gives 0
    // whatever is to be added.
    EXPECT_EQ(table.rollDice(0, 4, 3), 12) << "sides 0: add x count";
    EXPECT_EQ(table.rollDice(6, 1, 0), 0);
}

TEST_F(SaveTest, IgnoreServicesChangeNothing) {
    ScenarioCallbackTable table;
    FillScenarioCallbackTable(table);
    ASSERT_NE(table.ignore1, nullptr);
    ASSERT_NE(table.ignore3, nullptr);
    const std::vector<std::uint8_t> before = savetest::TablesSnapshot();
    // The random state is compared apart from the tables, since a service that drew a number would
    // shift later rolls.
    const std::uint32_t state = g_randomState;
    // 1 << 30 is large but can still be negated within int, as the call to ignore3 does.
    for (int v : {0, -1, 255, 1 << 30}) {
        table.ignore1(v);
        table.ignore3(v, -v, v);
    }
    EXPECT_EQ(savetest::TablesSnapshot(), before);
    EXPECT_EQ(g_randomState, state);
}

// At namespace scope, so that the lambda below can count in it without a capture.
int g_staleCalls = 0;

TEST_F(SaveTest, FillingReplacesTheServicesOfAnEarlierBattle) {
    ScenarioCallbackTable table;
    table.ignore1 = [](int) { ++g_staleCalls; };
    table.random = [] { return std::uint32_t{7}; };
    FillScenarioCallbackTable(table);
    table.ignore1(1);
    EXPECT_EQ(g_staleCalls, 0);
    // The earlier service would answer 7. Comparing with a direct draw from the same state shows
    // that the new one is in place.
    g_randomState = 0x1234;
    const std::uint32_t fresh = MainWindow::Random();
    g_randomState = 0x1234;
    EXPECT_EQ(table.random(), fresh);
}

// A 20 x 20 map of even ground for the services that read the game's map.
class MapTest : public SaveTest {
protected:
    // The map is the game's global one, so the base set-up comes first and TearDown releases the
    // arrays again before the base cleans up.
    void SetUp() override {
        SaveTest::SetUp();
        TacticalMap& map = TheTacticalMap();
        map.Allocate(20, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) map.SetGround(x, y, 10, 1);
        FillScenarioCallbackTable(table);
    }
    void TearDown() override {
        TheTacticalMap().ReleaseArrays();
        SaveTest::TearDown();
    }
    ScenarioCallbackTable table;
};

TEST_F(MapTest, GeometryServicesAnswerAsTheHexMap) {
    // (48, 48) lies outside the 20 x 20 map on purpose: neighbour, distance and direction are
    // plain geometry and do not ask the map.
    const plat::POINT cells[] = {{5, 5}, {6, 4}, {0, 0}, {48, 48}, {10, 3}};
    for (const plat::POINT a : cells) {
        for (int d = 0; d < 6; ++d) {
            plat::POINT out{-1, -1};
            // The service returns the pointer it was given, and for a null pointer it returns
            // null.
            EXPECT_EQ(table.neighbour(&out, a, d), &out);
            EXPECT_EQ(out, CHexMap::Neighbour(a, d)) << a.x << "," << a.y << " " << d;
        }
        for (const plat::POINT b : cells) {
            EXPECT_EQ(table.distance(a, b), CHexMap::Distance(a, b));
            EXPECT_EQ(table.direction(a.x, a.y, b.x, b.y), CHexMap::Direction(a.x, a.y, b.x, b.y));
        }
    }
    plat::POINT out{7, 7};
    table.neighbour(&out, {5, 5}, 6);
    EXPECT_EQ(out, (plat::POINT{7, 7})) << "a direction outside 0-5 writes nothing";
    EXPECT_EQ(table.neighbour(nullptr, {5, 5}, 1), nullptr);

    CCellList* within = table.cellsWithin(9, 9, 2, 1);
    const auto expected = CHexMap(&TheTacticalMap()).CellsWithin(9, 9, 2);
    ASSERT_NE(within, nullptr);
    ASSERT_EQ(within->GetSize(), expected->GetSize());
    // One cell, 6 around it and 12 in the next ring make 19. The fixed number keeps two equally
    // wrong lists from passing as equal.
    EXPECT_EQ(within->GetSize(), 19);
    for (int i = 0; i < within->GetSize(); ++i) EXPECT_EQ(*within->GetAt(i), *expected->GetAt(i)) << i;
    // The list belongs to the caller once the service returns it, and freeCellList is the way to
    // give it back.
    table.freeCellList(within);
}

TEST_F(MapTest, CellListServicesMakeFillAndFreeTheirLists) {
    CCellList* list = table.newCellList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Kind(), CCellList::kPoints);
    table.addCell(list, 3, 4);
    // Cells are stored as given, without a range check against the map.
    table.addCell(list, -1, 99);
    ASSERT_EQ(list->GetSize(), 2);
    EXPECT_EQ(list->GetAt(0)->Point(), (plat::POINT{3, 4}));
    EXPECT_EQ(list->GetAt(1)->Point(), (plat::POINT{-1, 99}));
    // A null list is accepted by both addCell and freeCellList, which then do nothing.
    table.addCell(nullptr, 1, 1);
    table.freeCellList(list);
    table.freeCellList(nullptr);
    // A list that only refers to records held elsewhere leaves them alone when it is freed.
    CCellList owner;
    owner.Add(8, 8);
    CCellList* shared = table.newCellList();
    // The record stays owned by the other list. Reading it after the free shows that only the list
    // itself went.
    shared->AddShared(owner.GetAt(0));
    table.freeCellList(shared);
    EXPECT_EQ(owner.GetAt(0)->Point(), (plat::POINT{8, 8}));
}

TEST_F(MapTest, UnitServicesAnswerAsTheUnitManager) {
    UnitRecord& unit = BattleUnitTable[81];
    unit.inBattle = 1;
    unit.appeared = 1;
    unit.hp = 30;
    unit.cellX = 5;
    unit.cellY = 6;
    // Needs inBattle and appeared set and destroyed clear; the steps below turn the last two round
    // one at a time. The unit was not entered in a map cell, so the answer comes from its record.
    EXPECT_EQ(table.isOnMap(&unit), 1);
    unit.appeared = 0;
    EXPECT_EQ(table.isOnMap(&unit), 0);
    unit.appeared = 1;
    unit.destroyed = 1;
    EXPECT_EQ(table.isOnMap(&unit), 0);
    UnitRecord loose = BattleUnitTable[81];
    // The copy was taken while the unit was destroyed. Clearing the flag leaves its address as the
    // one reason for the answer 0.
    loose.destroyed = 0;
    EXPECT_EQ(table.isOnMap(&loose), 0) << "a copy is no unit of the battle";
    EXPECT_EQ(table.isOnMap(nullptr), 0);
    // The members of a triple, against the unit manager's own answers.
    BattleUnitTable[1].thirdMemberKind = 1;
    BattleUnitTable[1].secondMemberKind = 2;
    const CUnitData units;
    // Adds up the unit manager's answers, because the comparisons alone would also pass if each
    // answer were 0.
    int carried = 0;
    // Rows 2 and 3 are the members of unit 1's triple, 5 and 6 those of unit 4's, which has no
    // kinds set here. 81 is no player row.
    for (std::size_t row : {2, 3, 5, 6, 81}) {
        for (int kind : {0, 1, 2}) {
            carried += units.IsCarriedA(BattleUnitTable[row], kind) + units.IsCarriedB(BattleUnitTable[row], kind);
            EXPECT_EQ(table.isCarriedA(&BattleUnitTable[row], kind), units.IsCarriedA(BattleUnitTable[row], kind));
            EXPECT_EQ(table.isCarriedB(&BattleUnitTable[row], kind), units.IsCarriedB(BattleUnitTable[row], kind));
        }
    }
    EXPECT_GT(carried, 0) << "the triple of unit 1 carries its members";
    EXPECT_EQ(table.isCarriedA(nullptr, 0), 0);
    EXPECT_EQ(table.isCarriedB(nullptr, 0), 0);
}

TEST_F(MapTest, GameHostReadsAndChangesTheGamesMap) {
    TacticalMap& map = TheTacticalMap();
    ScenarioHost& host = TheScenarioHost();
    map.SetUnitAt(5, 6, 81);
    map.ObstacleCellAt(3, 3)->hp = 7;
    EXPECT_EQ(host.UnitAtCell(5, 6), 81);
    // The same numbers swapped, to catch x and y being exchanged on the way to the map.
    EXPECT_EQ(host.UnitAtCell(6, 5), 0);
    // Cells outside the map read as empty, so callers need no range check of their own.
    EXPECT_EQ(host.UnitAtCell(-1, 60), 0);
    EXPECT_EQ(host.ObstacleDurability({3, 3}), 7);
    host.SetObstacleDurability({3, 3}, 0);
    EXPECT_EQ(map.Obstacle(3, 3).hp, 0);
    host.SetObstacleDurability({30, 30}, 9);  // outside the map: nothing
    EXPECT_EQ(host.ObstacleDurability({30, 30}), 0);
    EXPECT_EQ(host.Neighbour({4, 5}, 0), CHexMap::Neighbour({4, 5}, 0));
}

TEST_F(MapTest, DrillBreaksTheGateAnEnemyStandsNextToOnTheGamesMap) {
    TacticalMap& map = TheTacticalMap();
    // The 20 x 20 map of the fixture is too small for gates such as (11, 24) and for the knight at
    // (40, 40). It has to be replaced before the gates get their durability.
    map.Allocate(50, 50);
    for (const plat::POINT gate : drill::GateCells()) map.ObstacleCellAt(gate.x, gate.y)->hp = 5;
    SquadTable = {};
    // Unit 81 becomes an enemy in steps: squad 8 lists it, its knight is character 200, and that
    // character carries the enemy flag.
    SquadTable[8].members[0] = 81;
    // The party is on the map, so the drill is not lost to the beaten test.
    SquadTable[1].members[0] = 1;
    UnitRecord& knight = BattleUnitTable[1];
    knight.machineType = 8;
    knight.inBattle = knight.appeared = 1;
    knight.hp = 10;
    knight.cellX = knight.cellY = 40;
    map.SetUnitAt(40, 40, 1);
    BattleUnitTable[81].knight = 200;
    CharacterTable[200].enemy = 1;
    // Two steps from every gate but (11, 24), whose lower-right neighbour on its even row is (11, 25).
    map.SetUnitAt(11, 25, 81);
    // Makes sure of the layout first; if the neighbour rule changed, the gate checks below would
    // fail for a reason that has nothing to do with the hook.
    ASSERT_EQ(CHexMap::Neighbour({11, 24}, 3), (plat::POINT{11, 25}));
    // Set before the hook runs, so the phase starts with the opening already done. The same row's
    // counter0 is read at the end.
    EventFlagTable[hook_flag::kOpening].complete = 1;
    EXPECT_EQ(BuiltInScenarioHooks().playerPhase[3](), 0);
    for (const plat::POINT gate : drill::GateCells()) {
        // (11, 24) is at distance 1 and drops from 5 to 0; a gate two or more steps away must keep
        // its 5.
        const bool nextToEnemy = CHexMap::Distance(gate, {11, 25}) <= 1;
        EXPECT_EQ(map.Obstacle(gate.x, gate.y).hp, nextToEnemy ? 0 : 5) << gate.x << "," << gate.y;
    }
    EXPECT_EQ(EventFlagTable[hook_flag::kOpening].counter0, 1) << "the enemy stands in the watched area";
}

}  // namespace
