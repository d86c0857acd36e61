// The AP cost of a weapon attack, which every attack, combat option and reaction pays.
#pragma once

struct UnitRecord;
struct WeaponSlot;

// The AP cost (0-255) of firing the weapon in `slot` of `unit` at a target `distance` hexes
// away: the weapon's cost byte, or for the codes 21-26 a formula of the distance; doubled on a
// cell carrying effect 26 and halved on one carrying effect 27 (the attacker's cell); a cost past
// 255 stays 255. 0 without a slot.
int GetAttackCost(const UnitRecord& unit, const WeaponSlot* slot, int distance);
