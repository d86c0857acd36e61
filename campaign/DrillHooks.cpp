// Scenario 3, the drill: the watch count and the gates are checked in the player's phase, the
// turn limit in the enemy's. A won drill pays out experience and affinity; a machine lost in it
// comes back to the stock.
#include <algorithm>
#include <array>

#include "battle/rules/UnitTables.h"
#include "campaign/BuiltInHooks.h"
#include "campaign/HookChecks.h"
#include "campaign/ScenarioHost.h"
#include "party/tables/CharacterRules.h"
#include "party/tables/MachineTable.h"
#include "party/tables/SquadTable.h"
#include "party/tables/StockTable.h"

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

// Every attribute's experience still to be counted in, for a knight or partner of the drill.
constexpr std::uint16_t kDrillExperience = 800;

void RewardCharacter(std::uint8_t row) { CharacterTable[row].pendingExperience.fill(kDrillExperience); }

// A won drill: the knight and partner of every member of squads 1-3 get the drill's experience
// (set, not added) and one level of affinity. The empty row 0 (a free triple, a knight without
// a partner) is never written.
std::uint8_t MissionResultHook(int won) {
    if (won == 0) return 0;
    for (std::size_t squad = 1; squad <= 3; ++squad) {
        for (std::uint8_t unit : SquadTable[squad].members) {
            if (unit == 0) continue;
            const std::uint8_t knight = BattleUnitTable[unit].knight;
            if (knight == 0 || knight >= kCharacterRows) continue;
            const std::uint8_t partner = PartnerOf(knight);
            RewardCharacter(knight);
            if (partner != 0) RewardCharacter(partner);
            AddAffinityByRow(knight, 1);
            AddAffinityByRow(partner, 1);
        }
    }
    return 0;
}

// A player's machine destroyed in the drill comes back to the stock, past the stock cap but
// not past the count's byte.
void UnitDestroyedHook(const UnitRecord* copy) {
    if (copy == nullptr) return;
    const std::uint8_t machine = copy->machineType;
    if (machine == 0 || machine >= kMachineRows || MachineTable[machine].side != 0) return;
    std::uint8_t& count = StockTable.machines[machine];
    count = static_cast<std::uint8_t>(std::min(count + 1, 0xFF));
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
    t.missionResult[n] = MissionResultHook;
    t.unitDestroyed[n] = UnitDestroyedHook;
}
