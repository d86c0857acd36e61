/*
 * Forwards animation requests from the battle rules to the battle services, testing each entry
 * before calling it.
 */
#include "battle/rules/Animations.h"

#include "battle/rules/BattleServices.h"

void PlayAnimation(plat::POINT cell, UnitRecord* unit, int id, int delay, int sound) {
    BattleServices& services = TheBattleServices();
    // The mask wraps long delays: 300 is passed on as 44.
    if (services.playAnimation) services.playAnimation(cell.x, cell.y, unit, id, delay & 0xFF, sound);
}

void WaitAllAnimations() {
    BattleServices& services = TheBattleServices();
    if (services.waitAllAnimations) services.waitAllAnimations();
}
