#include "battle/rules/HideCost.h"

#include <algorithm>

#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"

namespace {

constexpr int kBaseCost = 9;
constexpr int kLeastCost = 3;
constexpr int kEffectDoubleCost = 26;
constexpr int kEffectHalfCost = 27;

}  // namespace

int HideCost(const CUnitData& units, const UnitRecord& unit) {
    int cost = std::max(kBaseCost - units.PairStatAgiSen(unit) / 10, kLeastCost);
    const CellState* state = TheTacticalMap().StateAt(unit.cellX, unit.cellY);
    const int effect = state != nullptr ? state->effectType & 0xFF : 0;
    if (effect == kEffectDoubleCost) cost *= 2;
    if (effect == kEffectHalfCost) cost /= 2;
    return cost;
}
