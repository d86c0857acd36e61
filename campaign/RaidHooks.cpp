// Scenario 4, the raid: the watch count, the gates and the turn limit are checked in the
// enemy's phase; blowing up the village's east gate counts as the opening having been shown.
// A lost raid moves the campaign to place 99.
#include <array>

#include "campaign/BuiltInHooks.h"
#include "campaign/HookChecks.h"
#include "campaign/ScenarioHost.h"
#include "campaign/tables/CampaignState.h"

namespace {

constexpr std::uint8_t kPlaceAfterDefeat = 99;

constexpr std::array<HookOutcome, 2> kPlayerPhaseOutcomes = {{
    {hook_flag::kBeaten, hook_event::kBeaten, 2},
    {hook_flag::kAnnihilated, hook_event::kAnnihilated, 1},
}};

constexpr std::array<HookOutcome, 4> kEnemyPhaseOutcomes = {{
    {hook_flag::kBeaten, hook_event::kBeaten, 2},
    {hook_flag::kWatched, hook_event::kWatched, 2},
    {hook_flag::kTurnLimit, hook_event::kTurnLimit, 1},
    {hook_flag::kAnnihilated, hook_event::kAnnihilated, 1},
}};

std::uint16_t InitHook(MainWindow* mainWindow) { return InitScenario(mainWindow, kRaidScenario); }

std::uint16_t PlayerPhaseHook() {
    BeatenTest();
    AnnihilationTest();
    PlayOpeningOnce();
    return FirstOutcome(kPlayerPhaseOutcomes);
}

std::uint16_t EnemyPhaseHook() {
    BeatenTest();
    AnnihilationTest();
    TurnLimitTest();
    WatchCount(raid::WatchCells());
    GateSweep(raid::GateCells(), true);
    return FirstOutcome(kEnemyPhaseOutcomes);
}

// The east gate: columns 34-36 of rows 17-19, and the cell (37, 18).
std::uint16_t ObstacleHook(plat::POINT cell) {
    const bool inGate = cell.x >= 34 && cell.x < 37 && cell.y >= 17 && cell.y < 20;
    if (inGate || (cell.x == 37 && cell.y == 18)) SetHookFlag(hook_flag::kOpening);
    return 0;
}

plat::POINT TargetPointHook(plat::POINT* out, int, int index) {
    return TargetPointOf(raid::TargetPoints(), out, index);
}

std::uint8_t MissionResultHook(int won) {
    if (won == 0) CurrentPlace = kPlaceAfterDefeat;
    return 0;
}

void UnitDestroyedHook(const UnitRecord*) {}

}  // namespace

void AddRaidHooks(ScenarioHookTable& t) {
    constexpr std::size_t n = kRaidScenario;
    AddQuietHooks(t, kRaidScenario);
    t.init[n] = InitHook;
    t.playerPhase[n] = PlayerPhaseHook;
    t.enemyPhase[n] = EnemyPhaseHook;
    t.obstacle[n] = ObstacleHook;
    t.targetPoint[n] = TargetPointHook;
    t.missionResult[n] = MissionResultHook;
    t.unitDestroyed[n] = UnitDestroyedHook;
}
