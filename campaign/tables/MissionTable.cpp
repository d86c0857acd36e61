/*
 * Builds the default mission rows, which serve as the table's initial value and as its reset
 * state.
 */
#include "campaign/tables/MissionTable.h"

MissionRows BuiltInMissionTable() {
    MissionRows table = {};
    // Row 0 stays all zero.
    for (std::size_t row = 1; row < kMissionRows; ++row) {
        table[row].recordNumber = static_cast<std::uint32_t>(row);
        table[row].reserved4 = row <= 4 ? 1 : 0;
    }
    return table;
}

MissionRows MissionTable = BuiltInMissionTable();

void ResetMissionTable() { MissionTable = BuiltInMissionTable(); }
