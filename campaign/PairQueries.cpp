/*
 * Answers pair questions from CharacterTable, where the link is read from the knight's row, so
 * going from partner to knight takes a search.
 */
#include "campaign/PairQueries.h"

#include <cstddef>

#include "party/tables/CharacterTable.h"

namespace {
bool InTable(int row) { return row >= 0 && static_cast<std::size_t>(row) < kCharacterRows; }
}  // namespace

bool IsKnightRow(int row) { return InTable(row) && CharacterTable[static_cast<std::size_t>(row)].kind <= 1; }

bool IsPartnerRow(int row) {
    return InTable(row) && CharacterTable[static_cast<std::size_t>(row)].kind == kKindPartner;
}

int PartnerOfRow(int row) {
    if (row <= 0 || !InTable(row)) return 0;
    if (IsKnightRow(row)) return CharacterTable[static_cast<std::size_t>(row)].partner;
    if (!IsPartnerRow(row)) return 0;
    // Starts at 1 because 0 is the answer for no pair; the first match wins.
    for (std::size_t k = 1; k < kCharacterRows; ++k) {
        if (CharacterTable[k].kind <= 1 && CharacterTable[k].partner == row) return static_cast<int>(k);
    }
    return 0;
}
