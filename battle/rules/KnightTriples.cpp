/*
 * Both lookups reduce the given row to its knight, then scan for that knight byte and return the
 * first match.
 */
#include "battle/rules/KnightTriples.h"

#include "battle/rules/UnitTables.h"
#include "party/tables/CharacterRules.h"
#include "party/tables/SquadTable.h"

int SquadOfKnight(std::uint8_t row) {
    const std::uint8_t knight = KnightOfPair(row);
    if (knight == 0) {
        return 0;
    }
    for (int squad = 1; squad <= 4; ++squad) {
        for (std::uint8_t unit : SquadTable[squad].members) {
            // A member slot of 0 is empty, so row 0 of the unit table is not compared.
            if (unit != 0 && BattleUnitTable[unit].knight == knight) {
                return squad;
            }
        }
    }
    return 0;
}

int TripleOfKnight(std::uint8_t row) {
    const std::uint8_t knight = KnightOfPair(row);
    // Without this exit, 0 would match the first free triple.
    if (knight == 0) {
        return 0;
    }
    for (int i = 0; i < kPlayerTriples; ++i) {
        if (BattleUnitTable[TripleMainRow(i)].knight == knight) {
            return TripleMainRow(i);
        }
    }
    return 0;
}
