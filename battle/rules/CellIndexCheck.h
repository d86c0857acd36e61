// The agreement of the map's cell index with the units: each unit number in the index names a
// unit whose cell is that cell, and each unit on the map is in the index at its cell. It holds
// whenever no move is under way (a moving unit may share a cell with the unit it passes).
#pragma once

#include <string>

#include "battle/rules/TacticalMap.h"

class CUnitData;

// The first disagreement, described; empty when the index and the units agree.
std::string CellIndexFault(const TacticalMap& map, const CUnitData& units);

// In debug builds, stops the program on a disagreement, naming it; nothing otherwise.
void CheckCellIndex(const TacticalMap& map, const CUnitData& units);
