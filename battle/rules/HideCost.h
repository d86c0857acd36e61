// What hiding and looking about cost a unit: the PP the attacked unit pays to conceal itself
// instead of taking the attack (the same rule as the hide action of the turns), the enemy's
// detect action and its search after running into an enemy.
#pragma once

#include "platform/Types.h"

class CUnitData;
struct UnitRecord;

// 9 - the pair's Agi/Sen value / 10 (truncating), at least 3; doubled when the unit's cell
// carries cell effect 26, halved (truncating) when it carries 27.
int HideCost(const CUnitData& units, const UnitRecord& unit);
// The same rule with the pair's Sen/Wis value.
int DetectCost(const CUnitData& units, const UnitRecord& unit);
// 12 - the pair's Sen/Wis value / 10, at least 3, doubled or halved by the effect of `cell`.
// The floor keeps a sharp unit's search from costing nothing (or wrapping to 255).
int SearchCost(const CUnitData& units, const UnitRecord& unit, plat::POINT cell);
