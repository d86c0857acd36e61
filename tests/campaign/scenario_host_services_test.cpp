#include "campaign/ScenarioHostServices.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/MainWindow.h"
#include "app/Random.h"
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
    g_randomState = 0x1234;
    std::vector<std::uint32_t> got;
    for (int i = 0; i < 4; ++i) got.push_back(table.random());
    got.push_back(static_cast<std::uint32_t>(table.rollDice(6, 1, 3)));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(table.rollDice(0, 4, 3), 12) << "sides 0: add x count";
    EXPECT_EQ(table.rollDice(6, 1, 0), 0);
}

TEST_F(SaveTest, IgnoreServicesChangeNothing) {
    ScenarioCallbackTable table;
    FillScenarioCallbackTable(table);
    ASSERT_NE(table.ignore1, nullptr);
    ASSERT_NE(table.ignore3, nullptr);
    const std::vector<std::uint8_t> before = savetest::TablesSnapshot();
    const std::uint32_t state = g_randomState;
    for (int v : {0, -1, 255, 1 << 30}) {
        table.ignore1(v);
        table.ignore3(v, -v, v);
    }
    EXPECT_EQ(savetest::TablesSnapshot(), before);
    EXPECT_EQ(g_randomState, state);
}

int g_staleCalls = 0;

TEST_F(SaveTest, FillingReplacesTheServicesOfAnEarlierBattle) {
    ScenarioCallbackTable table;
    table.ignore1 = [](int) { ++g_staleCalls; };
    table.random = [] { return std::uint32_t{7}; };
    FillScenarioCallbackTable(table);
    table.ignore1(1);
    EXPECT_EQ(g_staleCalls, 0);
    g_randomState = 0x1234;
    const std::uint32_t fresh = MainWindow::Random();
    g_randomState = 0x1234;
    EXPECT_EQ(table.random(), fresh);
}

}  // namespace
