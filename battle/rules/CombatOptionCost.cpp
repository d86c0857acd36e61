/*
 * Prices a combat option from the weapon's attack cost, changed first by the option's mode and
 * then by the effect on the unit's own cell. The result stays within one byte.
 */
#include "battle/rules/CombatOptionCost.h"

#include "battle/rules/AttackCost.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"

namespace {

constexpr int kModeAdded = 0;
constexpr int kModeMultiplied = 1;
constexpr int kModeFixed = 2;
constexpr int kEffectDoubleCost = 26;
constexpr int kEffectHalfCost = 27;

}  // namespace

int GetCombatOptionCost(const UnitRecord& unit, int slot, int type, int distance) {
    // A slot outside the weapon range gives a null weapon, which is passed on to GetAttackCost.
    const WeaponSlot* weapon =
        slot >= 0 && slot < UnitRecord::kWeaponSlots ? &unit.weapons[static_cast<std::size_t>(slot)] : nullptr;
    const int base = GetAttackCost(unit, weapon, distance);
    const CombatOptionRecord& option = BattleUnits().OptionOf(static_cast<std::size_t>(type));
    int cost = base;
    // With base 4 and option cost 3, the modes give 7, 12 and 3; an unknown mode keeps 4.
    switch (option.costMode) {
        case kModeAdded: cost = base + option.cost; break;
        case kModeMultiplied: cost = base * option.cost; break;
        case kModeFixed: cost = option.cost == kOptionCostAllPoints ? unit.pp : option.cost; break;
        default: break;
    }
    cost &= 0xFF;
    // An all-points price leaves here, so cell effects neither double nor halve it.
    if (option.cost == kOptionCostAllPoints) return cost;
    const CellState* state = TheTacticalMap().StateAt(unit.cellX, unit.cellY);
    const int effect = state != nullptr ? state->effectType & 0xFF : 0;
    if (effect == kEffectDoubleCost) cost = (cost * 2) & 0xFF;
    // Halving never makes a cost free: 1 stays 1 (and nothing costs less than it did).
    if (effect == kEffectHalfCost && cost > 1) cost /= 2;
    return cost;
}
