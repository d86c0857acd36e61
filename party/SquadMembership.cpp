#include "party/SquadMembership.h"

#include <algorithm>
#include <functional>

#include "battle/rules/KnightTriples.h"
#include "battle/rules/UnitTables.h"
#include "party/tables/CharacterRules.h"
#include "party/tables/TableRow.h"

namespace {

// The SquadTable row of a record, or -1 for a record that is not one of its rows.
int SquadNumberOf(const SquadRecord& squad) {
    const std::less<const SquadRecord*> before;
    if (before(&squad, SquadTable.data()) || !before(&squad, SquadTable.data() + SquadTable.size())) {
        return -1;
    }
    return static_cast<int>(&squad - SquadTable.data());
}

int FirstFreeTriple() {
    for (int i = 0; i < kPlayerTriples; ++i) {
        if (BattleUnitTable[TripleMainRow(i)].knight == 0) {
            return TripleMainRow(i);
        }
    }
    return 0;
}

}  // namespace

int AddToSquad(SquadRecord& squad, std::uint8_t row) {
    const std::uint8_t knight = KnightOfPair(row);
    if (knight == 0) {
        return kSquadAdded;
    }
    if (SquadOfKnight(knight) != 0) {
        return kSquadAlreadyIn;
    }
    if (TripleOfKnight(knight) != 0) {
        return kSquadKnightHoldsTriple;
    }
    const int triple = FirstFreeTriple();
    if (triple == 0) {
        return kSquadNoFreeTriple;
    }
    auto slot = std::find(squad.members.begin(), squad.members.end(), 0);
    if (slot == squad.members.end()) {
        return kSquadFull;
    }
    // Only rows up to 64 hold set-ups; any knight's triple carries the knight's row, so that the
    // triple stays taken (row 64 never had its knight byte written at start).
    BattleUnitTable[triple] = RowOf(KnightUnitTable, knight);
    BattleUnitTable[triple].knight = knight;
    *slot = static_cast<std::uint8_t>(triple);
    return kSquadAdded;
}

int AddToSquadNumber(std::uint8_t squad, std::uint8_t row) {
    SquadRecord* s = WritableRowOf(SquadTable, squad);
    return s != nullptr ? AddToSquad(*s, row) : kSquadAdded;
}

void RemoveFromSquad(SquadRecord& squad, std::uint8_t row) {
    const std::uint8_t knight = KnightOfPair(row);
    const int number = SquadNumberOf(squad);
    if (knight == 0 || number < 0 || SquadOfKnight(knight) != number) {
        return;
    }
    const int triple = TripleOfKnight(knight);
    if (triple == 0) {
        return;
    }
    std::replace(squad.members.begin(), squad.members.end(), static_cast<std::uint8_t>(triple), std::uint8_t{0});
    BattleUnitTable[triple].knight = 0;
}

void RemoveFromSquadNumber(std::uint8_t squad, std::uint8_t row) {
    if (SquadRecord* s = WritableRowOf(SquadTable, squad)) {
        RemoveFromSquad(*s, row);
    }
}
