// The enemy AI's geometry and cost estimates: what an attack or a spell costs the unit, whether
// a weapon slot can fire, the straight-line tests over the map's heights, cover and clouds, and
// the areas around a cell that a line from its centre reaches. They read the battle state and
// change nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/rules/CellList.h"
#include "platform/Types.h"

struct MagicRecord;
struct UnitRecord;
struct WeaponRecord;

// Every AI cost is kept within 0-255 without wrapping: a sum or a doubling past 255 stays 255,
// so a dear act never looks cheap.
inline constexpr int kAiCostCap = 255;

// The AI's AP estimate of a spell: the unit's part bonus (sorcery or divine) plus its machine's
// magic-cost base (at least 1), plus the spell's AP cost; doubled on a cell with effect 26,
// halved on 27. It asks for more than a cast takes.
int AiMagicCost(const UnitRecord& unit, const MagicRecord& record);
// The AP cost of an attack with weapon slot `slot` at a distance (the attack rules' cost).
int AiAttackCost(const UnitRecord& unit, int slot, int distance);
// 1 when weapon slot `slot` can fire now (the attack rules' readiness test).
int IsWeaponUsable(const UnitRecord& unit, int slot);

// Point i of the straight line between two points of the doubled-column grid.
plat::POINT LineStepPoint(plat::POINT from, plat::POINT to, int i);
// The height line from one cell to another at an eye height, in one variant.
int IsHeightLineClear(plat::POINT from, plat::POINT to, int eyeHeight, int variant);
// A line of fire: the line stays above every cell it crosses, and the cover and clouds it passes
// add up to at most the tolerance (reaching it only on the target cell).
int HasLineOfFire(plat::POINT from, plat::POINT to, int tolerance, int eyeHeight, int variant);
// The weapon of the slot reaches the cell: within its ranges and a line of fire in either
// variant at the unit's eye height.
int InRangeAndVisible(const UnitRecord& unit, int slot, int x, int y);
// The unit's eye above its cell (6 for flying machines, else 1); 1 without a unit.
int AiEyeHeight(const UnitRecord* unit);

// The cells within the weapon's area radius (AiWeaponArea) or n (AiAreaAround) of (x, y), in
// ring order, that a height line from the centre reaches in either variant at the unit's eye.
std::unique_ptr<CCellList> AiWeaponArea(const UnitRecord* unit, const WeaponRecord& weapon, int x, int y);
std::unique_ptr<CCellList> AiAreaAround(const UnitRecord* unit, int x, int y, int n);

// One byte of a terrain kind's attribute row: group 0-10 starts at byte 3, 9, 15, 21, 24, 27,
// 30, 33, 6, 12 or 18; items 0-2 the bytes from there, item 3 whether the first is set.
int TerrainAttrByte(int group, int item, int terrainKind);
