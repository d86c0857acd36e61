// The scenario hooks: rules that belong to one scenario, as plain functions in a table with one
// entry per scenario number 0-4. Ten of them are bound into the scenario control when a battle
// is set up; the sortie check, the mission result and the unit-destroyed hook are looked up by
// CurrentScenario whenever they are needed. Scenarios without hooks (0-2, and any number past
// the table) get the defaults of the lookups below.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Types.h"

class MainWindow;
struct UnitRecord;

// A unit is its row of BattleUnitTable; a cell is {column, row}. End codes: 0 the battle goes
// on, 1 won, 2 lost.
using InitHookFn = std::uint16_t (*)(MainWindow* mainWindow);   // the scenario's own number
using CommandTextHookFn = const char* (*)(UnitRecord* unit);    // null: no scenario command
using BattleStartHookFn = int (*)();                            // result ignored
using PhaseHookFn = std::uint16_t (*)();                        // end code
using ObstacleHookFn = std::uint16_t (*)(plat::POINT cell);     // end code
using UnitCommandHookFn = std::uint16_t (*)(UnitRecord* unit);  // end code
using BattleEndHookFn = std::uint16_t (*)(int retreat);
using CellCommandHookFn = std::uint16_t (*)(UnitRecord* unit, int x, int y, int stage);
using TargetPointHookFn = plat::POINT (*)(plat::POINT* out, int list, int index);
using SortieCheckHookFn = int (*)();                    // nonzero: the sortie may start
using MissionResultHookFn = std::uint8_t (*)(int won);  // result code
using UnitDestroyedHookFn = void (*)(const UnitRecord* copy);

inline constexpr int kHookScenarios = 5;

template <class Fn>
using HookColumn = std::array<Fn, kHookScenarios>;

struct ScenarioHookTable {
    HookColumn<InitHookFn> init = {};                    // T0
    HookColumn<CommandTextHookFn> commandText = {};      // T1
    HookColumn<BattleStartHookFn> battleStart = {};      // T2
    HookColumn<PhaseHookFn> playerPhase = {};            // T3
    HookColumn<PhaseHookFn> enemyPhase = {};             // T4
    HookColumn<ObstacleHookFn> obstacle = {};            // T5
    HookColumn<UnitCommandHookFn> unitCommand = {};      // T6
    HookColumn<BattleEndHookFn> battleEnd = {};          // T7
    HookColumn<CellCommandHookFn> cellCommand = {};      // T8
    HookColumn<TargetPointHookFn> targetPoint = {};      // T9
    HookColumn<SortieCheckHookFn> sortieCheck = {};      // T10
    HookColumn<MissionResultHookFn> missionResult = {};  // T11
    HookColumn<UnitDestroyedHookFn> unitDestroyed = {};  // T12
};

// The hooks built into the game: scenario 3 (the drill) and scenario 4 (the raid).
const ScenarioHookTable& BuiltInScenarioHooks();

// Entry `scenario` of a column; null for a number past the table.
template <class Fn>
Fn HookEntry(const HookColumn<Fn>& column, int scenario) {
    return scenario >= 0 && scenario < kHookScenarios ? column[static_cast<std::size_t>(scenario)] : nullptr;
}

// The three hooks read by CurrentScenario, with their defaults for a scenario without them.
// The sortie check: 1 (allowed).
int CallSortieCheckHook();
// The mission result: 0 (the growth report comes next).
std::uint8_t CallMissionResultHook(int won);
// The unit-destroyed hook: nothing.
void CallUnitDestroyedHook(const UnitRecord* copy);

// Fills the battle services' unit-destroyed and sortie entries with the calls above; the game
// does it once at start.
void InstallScenarioDirectHooks();
