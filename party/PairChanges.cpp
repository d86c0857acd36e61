/*
 * Resolves either member to the knight, releases the set-up, then clears both pairing bytes.
 */
#include "party/PairChanges.h"

#include "battle/rules/UnitTables.h"
#include "party/StockRules.h"
#include "party/tables/CharacterRules.h"
#include "party/tables/TableRow.h"

int DissolvePair(std::uint8_t row) {
    const std::uint8_t knight = IsPartner(row) ? PartnerOf(row) : row;
    if (UnitRecord* setUp = WritableRowOf(KnightUnitTable, knight); setUp != nullptr && setUp->machineType != 0) {
        ReleaseUnitToStock(StockTable, setUp);
    }
    // The partner is looked up through the knight, so this comes before the knight's own pairing
    // is cleared.
    if (CharacterRecord* partner = WritableRowOf(CharacterTable, PartnerOf(knight))) {
        partner->partner = 0;
    }
    if (CharacterRecord* k = WritableRowOf(CharacterTable, knight)) {
        k->partner = 0;
    }
    return 1;
}
