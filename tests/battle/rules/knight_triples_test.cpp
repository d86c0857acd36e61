/*
 * Finds the triple a knight fights in and the squad that holds this triple, starting from a
 * character row. Either member of a pair leads to the same answer: rows 1 and 17 both give triple
 * 4 and squad 2. The result is 0 when nothing matches. The lookups read shared tables, which the
 * fixture resets before and after each test.
 */
#include "battle/rules/KnightTriples.h"

#include <gtest/gtest.h>

#include "battle/rules/UnitTables.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/SquadTable.h"

namespace {

class KnightTriplesTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        ResetUnitTables();
        ResetCharacterTable();
        SquadTable = {};
    }
};

TEST_F(KnightTriplesTest, TheTripleAndSquadOfAPairGivenByEitherMember) {
    BattleUnitTable[4].knight = 1;
    BattleUnitTable[34].knight = 3;
    BattleUnitTable[37].knight = 2;  // past the twelfth triple
    SquadTable[2].members[5] = 4;
    SquadTable[4].members[15] = 34;
    SquadTable[5].members[0] = 37;  // not a player squad
    struct Case {
        std::uint8_t row;
        int triple;
        int squad;
    };
    const Case cases[] = {
        {1, 4, 2}, {17, 4, 2}, {3, 34, 4}, {19, 34, 4}, {2, 0, 0}, {0, 0, 0}, {44, 0, 0}, {5, 0, 0}, {255, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TripleOfKnight(c.row), c.triple) << int(c.row);
        EXPECT_EQ(SquadOfKnight(c.row), c.squad) << int(c.row);
    }
}

TEST_F(KnightTriplesTest, RowZeroNeverMatchesAFreeTriple) {
    SquadTable[1].members[0] = 1;  // a slot naming a free triple (knight byte 0)
    EXPECT_EQ(TripleOfKnight(0), 0);
    EXPECT_EQ(SquadOfKnight(0), 0);
    CharacterTable[1].partner = 0;
    EXPECT_EQ(TripleOfKnight(17), 0) << "a partner without knight";
    EXPECT_EQ(SquadOfKnight(17), 0);
}

// Knight 2 stands in two triples. Row 7 beats row 10, and squad 1 beats squad 3 although its
// member sits in a later slot.
TEST_F(KnightTriplesTest, TheFirstMatchingSquadAndTripleWin) {
    BattleUnitTable[10].knight = 2;
    BattleUnitTable[7].knight = 2;
    SquadTable[3].members[0] = 10;
    SquadTable[1].members[9] = 7;
    EXPECT_EQ(TripleOfKnight(2), 7);
    EXPECT_EQ(SquadOfKnight(2), 1);
    // Main rows are three apart: 1 + 3 x 11 = 34.
    EXPECT_EQ(TripleMainRow(0), 1);
    EXPECT_EQ(TripleMainRow(11), 34);
}

}  // namespace
