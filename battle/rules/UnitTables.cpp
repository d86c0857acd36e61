#include "battle/rules/UnitTables.h"

BattleUnitRows BattleUnitTable = {};
KnightUnitRows KnightUnitTable = {};

void SetKnightUnitRowNumbers() {
    for (std::size_t row = 1; row <= 63; ++row) {
        KnightUnitTable[row].knight = static_cast<std::uint8_t>(row);
    }
}

void ResetUnitTables() {
    BattleUnitTable = {};
    KnightUnitTable = {};
}
