// The host services of the scenario callback table, as the battle set-up fills them into the
// main window. Each reaches the battle through the main window (g_mainWindow).
#pragma once

#include "app/ScenarioCallbackTable.h"

// Fills every service the game has; the others stay empty.
void FillScenarioCallbackTable(ScenarioCallbackTable& table);
