/*
 * Turns the state of a battle into flags in EventFlagTable and those flags into the code that ends
 * the battle. The test functions set a flag when their condition holds and do not clear one, so a
 * result from an earlier phase still counts. FirstOutcome reads the flags afterwards, which means
 * a phase hook has to run its tests before asking for the outcome. Units and squads are read
 * straight from their tables, while cells, turns, obstacles and events go through ScenarioHost.
 */
#include "campaign/HookChecks.h"

#include "app/MainWindow.h"
#include "battle/rules/UnitTables.h"
#include "campaign/ScenarioHost.h"
#include "campaign/tables/EventFlagTable.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/SquadTable.h"

namespace {

// The sortie squads are tested up to the last main unit of the twelve player triples.
constexpr int kLastPlayerMainUnit = 34;
constexpr std::size_t kFirstEnemySquad = 8;
constexpr int kDirections = 6;

bool HasEnemyNear(plat::POINT gate) {
    ScenarioHost& host = TheScenarioHost();
    for (int direction = 0; direction < kDirections; ++direction) {
        const plat::POINT cell = host.Neighbour(gate, direction);
        if (IsEnemyUnit(host.UnitAtCell(cell.x, cell.y))) return true;
    }
    return IsEnemyUnit(host.UnitAtCell(gate.x, gate.y));
}

}  // namespace

bool HookFlag(int row) { return EventFlagTable[static_cast<std::size_t>(row)].complete != 0; }

void SetHookFlag(int row) { EventFlagTable[static_cast<std::size_t>(row)].complete = 1; }

bool IsEnemyUnit(int unit) {
    // Refused before the cast to an unsigned index; 0 is no unit, as in the empty member slots of
    // SquadTable.
    if (unit <= 0 || static_cast<std::size_t>(unit) >= kBattleUnitRows) return false;
    const std::size_t knight = BattleUnitTable[static_cast<std::size_t>(unit)].knight;
    return knight < kCharacterRows && CharacterTable[knight].enemy != 0;
}

void BeatenTest() {
    if (TheScenarioHost().CheckSortieSquads(kLastPlayerMainUnit, 1) != 0) SetHookFlag(hook_flag::kBeaten);
}

void AnnihilationTest() {
    int members = 0;
    int destroyed = 0;
    // The squad number alone decides who counts here, not IsEnemyUnit. With 5 members, 4 destroyed
    // leave the flag alone and 5 set it.
    for (std::size_t squad = kFirstEnemySquad; squad < kSquadRows; ++squad) {
        for (std::uint8_t unit : SquadTable[squad].members) {
            if (unit == 0) continue;
            ++members;
            if (BattleUnitTable[unit].destroyed != 0) ++destroyed;
        }
    }
    if (members == destroyed) SetHookFlag(hook_flag::kAnnihilated);
}

void WatchCount(std::span<const plat::POINT> cells) {
    ScenarioHost& host = TheScenarioHost();
    // A reference into the table, so the count carries over between calls and a unit that stays on
    // a cell is counted again on each call. Four enemies standing there for three calls give 4, 8
    // and 12, and the third call sets the flag.
    std::uint8_t& count = EventFlagTable[hook_flag::kOpening].counter0;
    for (const plat::POINT& cell : cells) {
        // The count only ever needs to reach the threshold; it stops at the byte's top.
        if (IsEnemyUnit(host.UnitAtCell(cell.x, cell.y)) && count < 0xFF) ++count;
    }
    if (count >= kWatchThreshold) SetHookFlag(hook_flag::kWatched);
}

void GateSweep(std::span<const plat::POINT> gates, bool dirtyPerGate) {
    ScenarioHost& host = TheScenarioHost();
    for (const plat::POINT& gate : gates) {
        // Durability 0 marks a gate that is already open, so repeated sweeps do not play its
        // animation again.
        if (host.ObstacleDurability(gate) == 0 || !HasEnemyNear(gate)) continue;
        host.ScrollToCell(gate);
        host.Wait(kGateWaitMs);
        host.SetObstacleDurability(gate, 0);
        host.PlayAnimation(kGateAnimation, gate);
        host.WaitAnimations();
        if (dirtyPerGate) host.MarkObjectsDirty();
    }
    // Reached even when no gate was broken.
    if (!dirtyPerGate) host.MarkObjectsDirty();
}

UnitRecord* LowestUnitOfFirstSquad() {
    const int unit = TheScenarioHost().LowestUnitInSquad(1, 0);
    if (unit <= 0 || static_cast<std::size_t>(unit) >= kBattleUnitRows) return nullptr;
    return &BattleUnitTable[static_cast<std::size_t>(unit)];
}

void PlayOpeningOnce() {
    if (HookFlag(hook_flag::kOpening)) return;
    TheScenarioHost().PlayEvent(hook_event::kOpening, nullptr);
    SetHookFlag(hook_flag::kOpening);
}

std::uint16_t FirstOutcome(std::span<const HookOutcome> outcomes) {
    // The order of the list is the priority. In the raid's enemy phase, beaten comes before the
    // turn limit, so with both flags set the end code is 2, not 1.
    for (const HookOutcome& outcome : outcomes) {
        if (!HookFlag(outcome.flag)) continue;
        UnitRecord* speaker = outcome.event == hook_event::kBeaten ? LowestUnitOfFirstSquad() : nullptr;
        TheScenarioHost().PlayEvent(outcome.event, speaker);
        return outcome.endCode;
    }
    return 0;
}

plat::POINT TargetPointOf(std::span<const plat::POINT> points, plat::POINT* out, int index) {
    plat::POINT point{};
    if (index >= 0 && static_cast<std::size_t>(index) < points.size()) point = points[static_cast<std::size_t>(index)];
    if (out != nullptr) *out = point;
    return point;
}

int LatchBattleStart() {
    EventFlagRecord& latch = EventFlagTable[hook_flag::kTurnLatch];
    // Later calls leave counter1 alone until the row is reset or loaded from a save.
    if (latch.complete == 0) {
        latch.counter1 = static_cast<std::uint16_t>(TheScenarioHost().TurnNumber());
        latch.complete = 1;
    }
    return 0;
}

void TurnLimitTest() {
    // Compares for equality, so the test has to run during turn 20 itself.
    if (TheScenarioHost().TurnNumber() == kTurnLimit) SetHookFlag(hook_flag::kTurnLimit);
}

std::uint16_t InitScenario(MainWindow* mainWindow, int scenario) {
    if (mainWindow != nullptr) g_mainWindow = mainWindow;
    return static_cast<std::uint16_t>(scenario);
}
