/*
 * Resets one cell's effect fields and cover together, so no old cost or owner outlives the effect
 * type.
 */
#include "battle/rules/CellEffects.h"

#include "battle/rules/TacticalMap.h"

void ClearCellEffect(int cellIndex) {
    CellState* state = TheTacticalMap().StateAtIndex(cellIndex);
    if (state == nullptr) return;
    state->effectType = 0;
    state->effectTurns = 0;
    state->effectCost = 0;
    state->effectPower = 0;
    state->effectStrength = 0;
    state->effectOwner = 0;
    state->coverBonus = 0;
}
