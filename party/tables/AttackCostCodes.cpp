/*
 * Turns a cost code into AP. At a = 6, code 25 gives 5 / 5 + 9 = 10 in battle but 4 / 5 + 9 = 9 in
 * lists.
 */
#include "party/tables/AttackCostCodes.h"

std::uint8_t CostOfCode(std::uint8_t code, int a, CostCode25 reading) {
    int cost = code;
    switch (code) {
        case 21: cost = 8 * a; break;
        case 22: cost = (a - 2) / 2 + 3; break;
        case 23: cost = (a - 2) / 3 + 6; break;
        case 24: cost = (a - 2) / 4 + 8; break;
        case 25: cost = (reading == CostCode25::Battle ? a - 1 : a - 2) / 5 + 9; break;
        case 26: cost = (a - 2) / 5 + 11; break;
        default: break;
    }
    return static_cast<std::uint8_t>(cost & 0xFF);
}
