// The hooks of the two scenarios that have them: scenario 3, a drill, and scenario 4, a raid.
// Both are lost when the player's squads are beaten or when enough enemy units have stood in a
// watched area, and won when every enemy is destroyed or the turn limit is reached. Enemy
// units next to a marked gate break it open. Their state is in EventFlagTable.
#pragma once

#include <span>

#include "campaign/ScenarioHookTable.h"
#include "platform/Types.h"

inline constexpr int kDrillScenario = 3;
inline constexpr int kRaidScenario = 4;

// The fixed cells the hooks look at; the tactical maps 3 and 4 are drawn to fit them.
namespace drill {
std::span<const plat::POINT> WatchCells();    // 53 cells
std::span<const plat::POINT> GateCells();     // 21 cells
std::span<const plat::POINT> TargetPoints();  // 16 points, both lists
}  // namespace drill

namespace raid {
std::span<const plat::POINT> WatchCells();    // 73 cells
std::span<const plat::POINT> GateCells();     // 23 cells
std::span<const plat::POINT> TargetPoints();  // 16 points, both lists
}  // namespace raid

// Fill entry 3, entry 4 of every column of the table.
void AddDrillHooks(ScenarioHookTable& table);
void AddRaidHooks(ScenarioHookTable& table);

// The hooks that do nothing of their own, shared by both scenarios.
void AddQuietHooks(ScenarioHookTable& table, int scenario);
