// Scenario 3, the drill: the watch count and the gates are checked in the player's phase, the
// turn limit in the enemy's. A won drill pays out experience and affinity; a machine lost in it
// comes back to the stock.
#include <array>

#include "campaign/BuiltInHooks.h"
#include "campaign/HookChecks.h"
#include "campaign/ScenarioHost.h"

namespace {

constexpr std::array<HookOutcome, 3> kPlayerPhaseOutcomes = {{
    {hook_flag::kWatched, hook_event::kWatched, 2},
    {hook_flag::kBeaten, hook_event::kBeaten, 2},
    {hook_flag::kAnnihilated, hook_event::kAnnihilated, 1},
}};

constexpr std::array<HookOutcome, 3> kEnemyPhaseOutcomes = {{
    {hook_flag::kBeaten, hook_event::kBeaten, 2},
    {hook_flag::kTurnLimit, hook_event::kTurnLimit, 1},
    {hook_flag::kAnnihilated, hook_event::kAnnihilated, 1},
}};

std::uint16_t InitHook(MainWindow* mainWindow) { return InitScenario(mainWindow, kDrillScenario); }

std::uint16_t PlayerPhaseHook() {
    BeatenTest();
    AnnihilationTest();
    WatchCount(drill::WatchCells());
    GateSweep(drill::GateCells(), false);
    PlayOpeningOnce();
    return FirstOutcome(kPlayerPhaseOutcomes);
}

std::uint16_t EnemyPhaseHook() {
    BeatenTest();
    AnnihilationTest();
    TurnLimitTest();
    return FirstOutcome(kEnemyPhaseOutcomes);
}

std::uint16_t ObstacleHook(plat::POINT) { return 0; }

plat::POINT TargetPointHook(plat::POINT* out, int, int index) {
    return TargetPointOf(drill::TargetPoints(), out, index);
}

}  // namespace

void AddDrillHooks(ScenarioHookTable& t) {
    constexpr std::size_t n = kDrillScenario;
    AddQuietHooks(t, kDrillScenario);
    t.init[n] = InitHook;
    t.playerPhase[n] = PlayerPhaseHook;
    t.enemyPhase[n] = EnemyPhaseHook;
    t.obstacle[n] = ObstacleHook;
    t.targetPoint[n] = TargetPointHook;
}
