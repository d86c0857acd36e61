/*
 * Prices an action as a base minus a tenth of a pair stat, then adjusts it by the effect on one
 * cell. The three public functions share that helper and differ in base, stat and whose cell is
 * read.
 */
#include "battle/rules/HideCost.h"

#include <algorithm>

#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"

namespace {

constexpr int kBaseCost = 9;
constexpr int kSearchBaseCost = 12;
constexpr int kLeastCost = 3;
constexpr int kEffectDoubleCost = 26;
constexpr int kEffectHalfCost = 27;

// base - value / 10, at least 3, doubled or halved by the cell's effect.
int PairActionCost(int base, int value, plat::POINT cell) {
    // The floor applies before the cell effect, so halving can go below it: value 70 gives 9 - 7 =
    // 2, raised to 3, then 3 / 2 = 1.
    int cost = std::max(base - value / 10, kLeastCost);
    // A cell without state counts as effect 0 and leaves the cost unchanged.
    const CellState* state = TheTacticalMap().StateAt(cell.x, cell.y);
    const int effect = state != nullptr ? state->effectType & 0xFF : 0;
    if (effect == kEffectDoubleCost) cost *= 2;
    if (effect == kEffectHalfCost) cost /= 2;
    return cost;
}

}  // namespace

int HideCost(const CUnitData& units, const UnitRecord& unit) {
    return PairActionCost(kBaseCost, units.PairStatAgiSen(unit), {unit.cellX, unit.cellY});
}

int DetectCost(const CUnitData& units, const UnitRecord& unit) {
    return PairActionCost(kBaseCost, units.PairStatSenWis(unit), {unit.cellX, unit.cellY});
}

int SearchCost(const CUnitData& units, const UnitRecord& unit, plat::POINT cell) {
    return PairActionCost(kSearchBaseCost, units.PairStatSenWis(unit), cell);
}
