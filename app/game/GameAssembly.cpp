#include "app/game/GameAssembly.h"

#include "app/game/ConsoleConnections.h"
#include "battle/rules/SceneMapView.h"
#include "campaign/ScenarioHookTable.h"

GameAssembly::GameAssembly() {
    InstallScenarioDirectHooks();
    InstallBattleSceneServices();  // the battle map's scene reads the battle through these
    InstallConsoleServices();      // and the developer console the battle, campaign and party
}
