/*
 * Checks how knights enter and leave squads and how a pair is dissolved, by comparing the linked
 * global tables after each call. A squad slot holds the number of a battle unit, not of a knight.
 * Each knight in a squad takes a group of three units, starting at 1, 4, 7 and so on, and the
 * knight byte in the first of them marks the group as taken. A character row may name the knight
 * or the partner. Dissolving a pair works on the stored set-up instead and gives its machine and
 * weapons back to stock.
 */
#include "party/SquadMembership.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "battle/rules/UnitTables.h"
#include "party/PairChanges.h"
#include "party/StockRules.h"
#include "party/tables/CharacterTable.h"

namespace {

class SquadMembershipTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        ResetUnitTables();
        KnightUnitTable = {};  // set-ups of this test's own
        // Has to follow the blanking above, which also erased the knight byte that tells whose
        // set-up a row is.
        SetKnightUnitRowNumbers();
        ResetCharacterTable();
        SquadTable = {};
        StockTable = {};
        // Machine and HP give knight 1 a set-up that differs from a blank row, so that copying it
        // can be seen.
        KnightUnitTable[1].machineType = 8;
        KnightUnitTable[1].hp = 111;
    }
};

TEST_F(SquadMembershipTest, AKnightJoinsTheFirstFreeTripleAndTheFirstEmptySlot) {
    EXPECT_EQ(AddToSquadNumber(1, 1), kSquadAdded);
    EXPECT_EQ(SquadTable[1].members[0], 1);
    EXPECT_EQ(BattleUnitTable[1], KnightUnitTable[1]) << "the whole set-up is copied";
    EXPECT_EQ(AddToSquadNumber(1, 18), kSquadAdded) << "a partner stands for its knight";
    // Row 18 leads to knight 2, who gets the second group of three, and 4 is its first unit.
    EXPECT_EQ(SquadTable[1].members[1], 4);
    EXPECT_EQ(BattleUnitTable[4].knight, 2);
}

TEST_F(SquadMembershipTest, RefusalsInTheirOrderChangeNothing) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::uint8_t row;
        int code;
    };
    // The last two cases return kSquadAdded although nothing is added, so that code alone does not
    // prove that a knight joined.
    const Case cases[] = {
        {"already in a squad", [] { AddToSquadNumber(4, 1); }, 1, kSquadAlreadyIn},
        {"already in a squad, named by the partner", [] { AddToSquadNumber(2, 1); }, 17, kSquadAlreadyIn},
        {"holds a triple without a squad", [] { BattleUnitTable[7].knight = 3; }, 3, kSquadKnightHoldsTriple},
        {"every triple taken, room in the squad",
         [] {
             // Marks the first unit of all twelve groups, 1, 4 and so on to 34, while squad 1
             // itself stays empty.
             for (int t = 1; t <= 34; t += 3) BattleUnitTable[t].knight = 100;
         },
         5, kSquadNoFreeTriple},
        {"a full squad",
         [] { std::fill(SquadTable[1].members.begin(), SquadTable[1].members.end(), std::uint8_t{70}); }, 5,
         kSquadFull},
        {"a partner without knight", [] { CharacterTable[6].partner = 0; }, 22, kSquadAdded},
        {"row 0", [] {}, 0, kSquadAdded},
    };
    for (const Case& c : cases) {
        Reset();
        c.setUp();
        // Copied after the case's own preparation, so only changes made by the call under test
        // count.
        const SquadRows squads = SquadTable;
        const BattleUnitRows units = BattleUnitTable;
        EXPECT_EQ(AddToSquadNumber(1, c.row), c.code) << c.what;
        EXPECT_EQ(SquadTable, squads) << c.what;
        EXPECT_EQ(BattleUnitTable, units) << c.what;
    }
    Reset();
    EXPECT_EQ(AddToSquadNumber(64, 1), kSquadAdded) << "no squad 64";
    EXPECT_EQ(BattleUnitTable[1].knight, 0);
}

TEST_F(SquadMembershipTest, AKnightWhoseRowHadNoKnightByteStillTakesItsTriple) {
    CharacterTable[64].kind = kKindKnight;  // row 64's set-up never got its knight byte
    EXPECT_EQ(AddToSquadNumber(2, 64), kSquadAdded);
    // The copied set-up has 0 in its knight byte, so the number must be written after the copy.
    // Otherwise the group would still look free and the next knight would overwrite unit 1.
    EXPECT_EQ(BattleUnitTable[1].knight, 64) << "the triple is taken";
    EXPECT_EQ(AddToSquadNumber(2, 3), kSquadAdded);
    EXPECT_EQ(SquadTable[2].members[1], 4) << "the next knight gets the next triple";
}

TEST_F(SquadMembershipTest, RemovingLeavesAGapThatTheNextAdditionFills) {
    AddToSquadNumber(1, 1);
    AddToSquadNumber(1, 2);
    RemoveFromSquadNumber(2, 1);  // not this squad
    EXPECT_EQ(SquadTable[1].members[0], 1);
    RemoveFromSquadNumber(1, 17);
    EXPECT_EQ(SquadTable[1].members[0], 0);
    EXPECT_EQ(SquadTable[1].members[1], 4) << "the slots are not moved up";
    EXPECT_EQ(BattleUnitTable[1].knight, 0) << "the triple is free";
    EXPECT_EQ(AddToSquadNumber(1, 5), kSquadAdded);
    // This 1 is the unit number again, now held by knight 5, who took over both the freed slot and
    // the freed group.
    EXPECT_EQ(SquadTable[1].members[0], 1);
    EXPECT_EQ(BattleUnitTable[1].knight, 5);
    SquadRecord copy = SquadTable[1];
    // The copy has the same members as squad 1 but is not a row of SquadTable, so removing from it
    // must not free the unit.
    RemoveFromSquad(copy, 5);
    EXPECT_EQ(BattleUnitTable[1].knight, 5) << "a copy of a squad holds no one";
}

TEST_F(SquadMembershipTest, DissolvingAPairReleasesTheSetUpAndClearsBothPartnerBytes) {
    KnightUnitTable[1].weapons[0].weapon = 2;
    KnightUnitTable[1].weapons[1].weapon = 30;
    // Row 17 is the partner of knight 1, and the set-up released is the knight's.
    EXPECT_EQ(DissolvePair(17), 1) << "by the partner";
    EXPECT_EQ(CharacterTable[1].partner, 0);
    EXPECT_EQ(KnightUnitTable[1].machineType, 0);
    EXPECT_EQ(KnightUnitTable[1].weapons[0].weapon, 0);
    EXPECT_EQ(StockTable.weapons[2], 1);
    EXPECT_EQ(StockTable.weapons[30], 1);
    EXPECT_EQ(StockTable.machines[8], 1);

    // Knight 2's blanked set-up has machine 0, which must not be counted back into stock;
    // comparing the whole array shows that only machine 8 was returned.
    EXPECT_EQ(DissolvePair(2), 1) << "a knight without machine";
    EXPECT_EQ(CharacterTable[2].partner, 0);
    EXPECT_EQ(StockTable.machines, (std::array<std::uint8_t, 128>{[] {
                  std::array<std::uint8_t, 128> m{};
                  m[8] = 1;
                  return m;
              }()}));
    EXPECT_EQ(DissolvePair(0), 1);
    EXPECT_EQ(DissolvePair(200), 1);
    // Row 0 stands for no character, so clearing partner bytes must leave it blank.
    EXPECT_EQ(CharacterTable[0], CharacterRecord{});
}

}  // namespace
