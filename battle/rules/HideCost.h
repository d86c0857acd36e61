// What hiding costs a unit: the PP the attacked unit pays to conceal itself instead of taking the
// attack, the same rule as the hide action of the turns.
#pragma once

class CUnitData;
struct UnitRecord;

// 9 - the pair's Agi/Sen value / 10 (truncating), at least 3; doubled when the unit's cell
// carries cell effect 26, halved (truncating) when it carries 27.
int HideCost(const CUnitData& units, const UnitRecord& unit);
