/*
 * Builds one constant hook table on first use and answers three hook calls from it by
 * CurrentScenario. The lookup happens on each call, so a change of scenario takes effect at once
 * without a new bind.
 */
#include "campaign/ScenarioHookTable.h"

#include "battle/rules/BattleServices.h"
#include "campaign/BuiltInHooks.h"
#include "campaign/HookChecks.h"
#include "campaign/tables/CampaignState.h"

namespace {

const char* NoCommandText(UnitRecord*) { return nullptr; }
std::uint16_t NoUnitCommand(UnitRecord*) { return 0; }
std::uint16_t NoBattleEnd(int) { return 0; }
std::uint16_t NoCellCommand(UnitRecord*, int, int, int) { return 0; }
int SortieAllowed() { return 1; }

ScenarioHookTable BuildBuiltInHooks() {
    // Columns start null, and what neither call sets stays null.
    ScenarioHookTable table;
    AddDrillHooks(table);
    AddRaidHooks(table);
    return table;
}

}  // namespace

// The scenario must be 0-4, as the index is not checked. The init, player phase, enemy phase,
// obstacle and target point columns stay untouched, and ScenarioControl refuses the scenario until
// those are set too.
void AddQuietHooks(ScenarioHookTable& t, int scenario) {
    const auto n = static_cast<std::size_t>(scenario);
    t.commandText[n] = NoCommandText;
    t.battleStart[n] = LatchBattleStart;
    t.unitCommand[n] = NoUnitCommand;
    t.battleEnd[n] = NoBattleEnd;
    t.cellCommand[n] = NoCellCommand;
    t.sortieCheck[n] = SortieAllowed;
}

const ScenarioHookTable& BuiltInScenarioHooks() {
    static const ScenarioHookTable table = BuildBuiltInHooks();
    return table;
}

int CallSortieCheckHook() {
    const SortieCheckHookFn hook = HookEntry(BuiltInScenarioHooks().sortieCheck, CurrentScenario);
    return hook != nullptr ? hook() : 1;
}

std::uint8_t CallMissionResultHook(int won) {
    const MissionResultHookFn hook = HookEntry(BuiltInScenarioHooks().missionResult, CurrentScenario);
    return hook != nullptr ? hook(won) : 0;
}

void CallUnitDestroyedHook(const UnitRecord* copy) {
    const UnitDestroyedHookFn hook = HookEntry(BuiltInScenarioHooks().unitDestroyed, CurrentScenario);
    if (hook != nullptr) hook(copy);
}

void InstallScenarioDirectHooks() {
    BattleServices& services = TheBattleServices();
    // The lambdas capture nothing, so no object has to outlive them.
    services.sortieCheckHook = [] { return CallSortieCheckHook(); };
    services.unitDestroyedHook = [](const UnitRecord* copy) { CallUnitDestroyedHook(copy); };
}
