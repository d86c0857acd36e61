#include "app/game/GameAssembly.h"

#include "campaign/ScenarioHookTable.h"

GameAssembly::GameAssembly() { InstallScenarioDirectHooks(); }
