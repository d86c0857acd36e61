#include "campaign/ScenarioHostServices.h"

#include "app/MainWindow.h"

namespace {

void ScenarioCbIgnore1(int) {}
void ScenarioCbIgnore3(int, int, int) {}
std::uint32_t ScenarioCbRandom() { return MainWindow::Random(); }
int ScenarioCbRollDice(int sides, int add, int count) { return MainWindow::RollDice(sides, add, count); }

}  // namespace

void FillScenarioCallbackTable(ScenarioCallbackTable& table) {
    table = ScenarioCallbackTable{};
    table.ignore1 = ScenarioCbIgnore1;
    table.ignore3 = ScenarioCbIgnore3;
    table.random = ScenarioCbRandom;
    table.rollDice = ScenarioCbRollDice;
}
