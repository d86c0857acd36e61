/*
 * Compares the map's cell index with the unit rows in both directions and describes the first
 * mismatch as text. Debug builds print that text and abort, while builds with NDEBUG skip the
 * comparison altogether.
 */
#include "battle/rules/CellIndexCheck.h"

#include <cstdio>
#include <cstdlib>

#include "battle/rules/UnitData.h"

namespace {

std::string Cell(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

}  // namespace

std::string CellIndexFault(const TacticalMap& map, const CUnitData& units) {
    const BattleUnitRows& rows = *units.Tables().units;
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const int n = map.UnitAt(x, y);
            if (n == 0) continue;
            if (n >= static_cast<int>(rows.size()))
                return "the index at " + Cell(x, y) + " names unit " + std::to_string(n);
            const UnitRecord& u = rows[static_cast<std::size_t>(n)];
            // Only the position is compared here, not whether the unit counts as on the map.
            if (u.cellX != x || u.cellY != y) {
                return "the index at " + Cell(x, y) + " shows unit " + std::to_string(n) + ", which stands on " +
                       Cell(u.cellX, u.cellY);
            }
        }
    }
    // Starts at 1 because 0 in the index means an empty cell. This pass finds what the first
    // cannot: a unit standing on (3,4) while the index holds 0 there, a cell the first pass skips.
    for (std::size_t n = 1; n < rows.size(); ++n) {
        const UnitRecord& u = rows[n];
        if (units.IsOnMap(u) != 0 && map.UnitAt(u.cellX, u.cellY) != n) {
            return "unit " + std::to_string(n) + " stands on " + Cell(u.cellX, u.cellY) +
                   " but the index there shows " + std::to_string(map.UnitAt(u.cellX, u.cellY));
        }
    }
    return {};
}

void CheckCellIndex(const TacticalMap& map, const CUnitData& units) {
#ifndef NDEBUG
    const std::string fault = CellIndexFault(map, units);
    if (!fault.empty()) {
        std::fprintf(stderr, "cell index: %s\n", fault.c_str());
        std::abort();
    }
#else
    (void)map;
    (void)units;
#endif
}
