// The built-in terrain attribute table, copied into a tactical map at each load, and the layout
// of its rows.
#pragma once

#include <array>

#include "battle/rules/TacticalMap.h"

// Byte positions in a terrain row.
inline constexpr int kTerrainCategory = 0;     // a machine moves one point cheaper on its own
inline constexpr int kTerrainObstruction = 1;  // sight obstruction added in line tests
inline constexpr int kTerrainValue2 = 2;
inline constexpr int kTerrainRowNumber = 36;
// The category that is never favoured.
inline constexpr int kTerrainNeverFavoured = 4;
// The row whose costs a damaged deck takes.
inline constexpr int kTerrainDamagedDeckRow = 40;
// The row whose costs a raised deck or low obstacle lends to a cell that is closed by terrain.
inline constexpr int kTerrainPlainRow = 1;

// Movement classes of MachineTable byte 10; 3 and 4 fly.
inline constexpr int kMovementClasses = 11;
inline constexpr int kClassFlying = 3;
inline constexpr int kClassFloating = 4;

// The first of the three cost bytes (move kinds 0, 1, 2) of a movement class in a terrain row,
// or -1 for a class outside 0-10. The triples are not in class order.
int TerrainTripleOffset(int movementClass);

// 64 rows: rows 1-19 and 40 filled, every other row all zero but for its row number.
const std::array<TerrainRow, kTerrainRows>& DefaultTerrainTable();
