// What a combat option costs: AP when the unit acts in its own side's turn, PP when it reacts in
// the other side's.
#pragma once

struct UnitRecord;

// The cost (0-255) of option `type` used with weapon slot `slot` (-1 for none) at a target
// `distance` hexes away: the weapon's attack cost (none: 0) combined with the option's cost value
// by its cost mode (0 added, 1 multiplied, 2 the value alone, where 15 is all the unit's PP; any
// other mode the attack cost alone); then, unless the value is 15, doubled on a cell carrying
// effect 26 and halved on one carrying effect 27, where a cost of 1 stays 1.
int GetCombatOptionCost(const UnitRecord& unit, int slot, int type, int distance);
