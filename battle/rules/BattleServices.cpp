/*
 * Holds the service table in a function-local static, built on first use.
 */
#include "battle/rules/BattleServices.h"

BattleServices& TheBattleServices() {
    static BattleServices services;
    return services;
}
