// A knight's battle unit as a sortie makes it: the knight's set-up with its hit points, action
// points, points for the opponent's phase, supply and battle values computed from its machine,
// its items, the weight it carries and the pair values of the knight and its partner, and every
// battle state cleared. The start cell is left to the caller (it comes from the mission).
#pragma once

#include <cstdint>

#include "battle/rules/UnitRecord.h"

// Fills `unit` from KnightUnitTable row `knight` (a row past the set-ups gives an empty set-up
// ridden by that knight).
void BuildSortieUnit(UnitRecord& unit, std::uint8_t knight);
