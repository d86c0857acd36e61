#include "battle/rules/AttackCost.h"

#include <algorithm>

#include "battle/rules/BattleQueries.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"

namespace {

constexpr int kMostAttackCost = 255;

// The cost of a code at a distance; codes 21-26 are formulas (division truncating toward zero,
// so a distance below the formula's offset still counts as 0 steps).
int CostOfCode(int code, int d) {
    switch (code) {
        case 21: return d * 8;
        case 22: return (d - 2) / 2 + 3;
        case 23: return (d - 2) / 3 + 6;
        case 24: return (d - 2) / 4 + 8;
        case 25: return (d - 1) / 5 + 9;
        case 26: return (d - 2) / 5 + 11;
        default: return code;
    }
}

}  // namespace

int GetAttackCost(const UnitRecord& unit, const WeaponSlot* slot, int distance) {
    if (!slot) return 0;
    // A cost past 255 stays 255: wrapped, a far shot would come out cheap (or free).
    int cost = std::clamp(CostOfCode(BattleUnits().WeaponOf(slot->weapon).cost, distance), 0, kMostAttackCost);
    if (const CellState* state = TheTacticalMap().StateAt(unit.cellX, unit.cellY)) {
        const int effect = state->effectType & 0xFF;
        if (effect == 26) cost = std::min(cost * 2, kMostAttackCost);
        if (effect == 27) cost /= 2;
    }
    return cost;
}
