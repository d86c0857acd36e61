// The host services that reach the running battle's controller: paths, sight and destroying a
// unit, called through the callback table as scenario code calls them.
#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/UnitTables.h"
#include "campaign/ScenarioHostServices.h"
#include "platform/Messages.h"
#include "tests/support/app/SampleGame.h"
#include "tests/support/battle/BattleFixture.h"

namespace {

using plat::POINT;

class ScenarioHostBattleTest : public testsupport::SampleGameTest {};

TEST_F(ScenarioHostBattleTest, PathSightAndDestructionReachTheRunningController) {
    MainWindow& w = Start();
    ScenarioCallbackTable table;
    FillScenarioCallbackTable(table);
    {
        testsupport::BattleFixture f;
        UnitRecord& u = f.Place(1, testsupport::kTestPlayerMachine, 2, 5);
        UnitRecord& enemy = f.Place(90, testsupport::kTestEnemyMachine, 5, 5);
        enemy.findState = 0;
        const std::unique_ptr<MoveCostMap> costs = f.Control().ComputeMoveCosts(u, kMoveCombat);

        // Without a running battle the services answer as empty ones.
        EXPECT_EQ(table.buildPath({2, 5}, {4, 5}, 0, kMoveCombat, costs.get()), nullptr);
        EXPECT_EQ(table.updateSight(&u, 0, 0), 0);
        EXPECT_EQ(enemy.findState, 0);

        // As the battle set-up does: the global copy of the main window, its controller.
        g_mainWindow = &w;
        w.m_gameControl = &f.Control();
        CCellList* path = table.buildPath({2, 5}, {4, 5}, 0, kMoveCombat, costs.get());
        ASSERT_NE(path, nullptr);
        ASSERT_EQ(path->GetSize(), 2);
        EXPECT_EQ(path->GetAt(0)->Point(), (POINT{3, 5}));
        EXPECT_EQ(path->GetAt(1)->cost, 8);
        table.freeCellList(path);
        EXPECT_EQ(table.buildPath({2, 5}, {4, 5}, 0, kMoveCombat, nullptr), nullptr);

        EXPECT_EQ(table.updateSight(&u, 0, 0), 1) << "the enemy three cells away is found";
        EXPECT_EQ(enemy.findState, 2);
        EXPECT_EQ(table.destroyUnit(&enemy, 1), 0);
        EXPECT_EQ(enemy.destroyed, 1);
        EXPECT_EQ(f.Map().UnitAt(5, 5), 0);
        EXPECT_EQ(table.updateSight(nullptr, 0, 0), 0);
        EXPECT_EQ(table.destroyUnit(nullptr, 1), 0);
        w.m_gameControl = nullptr;
        g_mainWindow = nullptr;
    }
}

}  // namespace
