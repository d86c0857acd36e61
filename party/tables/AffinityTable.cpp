/*
 * Looks up pair compatibility in a fixed table; the bounds check comes first because the array's
 * indexing makes none.
 */
#include "party/tables/AffinityTable.h"

// Rows 8-22 are all zero.
const AffinityRows AffinityTable = {{
#include "party/tables/AffinityRows.inc"
}};

int AffinityEntry(std::size_t knightRow, std::size_t partnerRow) {
    if (knightRow >= kAffinityRows || partnerRow >= kAffinityRows) {
        return kDefaultAffinity;
    }
    return AffinityTable[knightRow][partnerRow];
}
