/*
 * Builds the knights' set-ups for a new game by decoding each starting machine's default row, then
 * holds the two global tables. Resetting rebuilds the knights' table, so row numbers written by
 * SetKnightUnitRowNumbers do not survive it.
 */
#include "battle/rules/UnitTables.h"

#include "party/tables/MachineDefaultTable.h"
#include "party/tables/StartingParty.h"

KnightUnitRows BuiltInKnightUnitTable() {
    KnightUnitRows table = {};
    for (const StartingSetUp& s : StartingSetUps()) {
        UnitRecord& setUp = table[s.knight];
        rec::Decode(MachineDefaultRowOf(s.machine), setUp);
        // Written after the decode, so this number stands whatever the machine's row put there.
        setUp.knight = s.knight;
        for (std::size_t slot = 0; slot < s.options.size(); ++slot) {
            setUp.options[slot].option = s.options[slot];
        }
    }
    return table;
}

BattleUnitRows BattleUnitTable = {};
KnightUnitRows KnightUnitTable = BuiltInKnightUnitTable();

void SetKnightUnitRowNumbers() {
    for (std::size_t row = 1; row <= 63; ++row) {
        KnightUnitTable[row].knight = static_cast<std::uint8_t>(row);
    }
}

void ResetUnitTables() {
    BattleUnitTable = {};
    KnightUnitTable = BuiltInKnightUnitTable();
}
