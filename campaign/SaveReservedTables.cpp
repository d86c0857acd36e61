/*
 * Builds the start values of three save tables, for program start and again on each reset.
 */
#include "campaign/SaveReservedTables.h"

ReservedRows3 BuiltInReservedTable3() {
    ReservedRows3 table = {};
    // Row 0 and rows 8-16 stay {0, 0}.
    for (std::size_t row = 1; row <= 7; ++row) {
        table[row] = {0, 1};
    }
    return table;
}

ReservedRows3 g_reservedTable3 = BuiltInReservedTable3();
ReservedRows14 g_reservedTable14 = {};
ReservedRows32 g_reservedTable32 = {};

void ResetSaveReservedTables() {
    g_reservedTable3 = BuiltInReservedTable3();
    g_reservedTable14 = {};
    g_reservedTable32 = {};
}
