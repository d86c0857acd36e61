/*
 * Checks how a knight's stored set-up is turned into a unit at the start of a battle.
 * BuildSortieUnit carries the set-up row over, works out points from the machine, the load and the
 * values the knight shares with a partner, and clears states left from earlier fighting. The tests
 * change the global set-up and character tables, build into a local record and compare its fields.
 * Both tables count, because the partner is found through the character row.
 */
#include "party/SortieUnit.h"

#include <gtest/gtest.h>

#include "battle/rules/UnitTables.h"
#include "party/tables/CharacterTable.h"

namespace {

class SortieUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetUnitTables();
        ResetCharacterTable();
    }
    // The tests edit the global tables directly, so the same reset runs afterwards to keep those
    // edits from reaching other tests.
    void TearDown() override { SetUp(); }
};

// Knight 1 and partner 17 have the pair values StrSpi 35, AgiSpi 35, SenAgi 35, WisSpi 36,
// PieSpi 35, StrAgi 35, SenStr 35 and AgiStr 35; knight 1 rides machine 8 (HP share 20, factor
// 20, AP 0, PP 10, supply 300, sorcery 8, divine 8, load 18) with weapons of weight 6 and 6.
TEST_F(SortieUnitTest, TheKnightsSetUpBecomesAFreshBattleUnit) {
    UnitRecord unit;
    BuildSortieUnit(unit, 1);
    EXPECT_EQ(unit.machineType, 8);
    EXPECT_EQ(unit.knight, 1);
    // The pair value is added to the machine's share before the factor is applied in tenths: 55 x
    // 20 / 10 = 110.
    EXPECT_EQ(unit.hp, (20 + 35) * 20 / 10);
    EXPECT_EQ(unit.maxHp, unit.hp);
    // The weapons weigh 6 + 6 = 12 of the 18 allowed, so no load penalty is taken from AP or PP
    // here.
    EXPECT_EQ(unit.ap, 35);
    EXPECT_EQ(unit.maxAp, 35);
    EXPECT_EQ(unit.pp, 10 + 35);
    EXPECT_EQ(unit.maxPp, 45);
    EXPECT_EQ(unit.supply, 300);
    EXPECT_EQ(unit.sorceryValue, 8 + 36);
    EXPECT_EQ(unit.divineValue, 8 + 35);
    EXPECT_EQ(unit.optionPoints, (std::array<std::uint8_t, 3>{35, 35, 35}));
    EXPECT_EQ(unit.inBattle, 1);
    EXPECT_EQ(unit.weapons[0].weapon, KnightUnitTable[1].weapons[0].weapon);
    EXPECT_EQ(unit.magic, KnightUnitTable[1].magic);
}

TEST_F(SortieUnitTest, HandsLoadPenaltyAndAKnightWithoutPartner) {
    // The penalty is the square of the excess load: 24 - 18 = 6 gives 36, 28 gives 10 x 10 = 100
    // and 30 gives 12 x 12 = 144.
    KnightUnitTable[1].weapons[2].weapon = 5;        // weight 12: 24 of 18 costs 36 points
    KnightUnitTable[1].weapons[9].weapon = 2;        // slot 9 carries weight too here: 28, 100 points
    KnightUnitTable[1].weapons[9].attachment = 122;  // and its ammunition: 30, 144 points
    UnitRecord unit;
    BuildSortieUnit(unit, 1);
    // The hand follows from the slot: slot 0 gets 1, slot 1 gets 2 and slot 2 gets 0.
    EXPECT_EQ(unit.weapons[0].hand, 1);
    EXPECT_EQ(unit.weapons[1].hand, 2);
    EXPECT_EQ(unit.weapons[2].hand, 0);
    EXPECT_EQ(unit.ap, 0) << "a penalty above the points gives 0";
    EXPECT_EQ(unit.pp, 0);
    KnightUnitTable[1].weapons[9] = WeaponSlot{};
    BuildSortieUnit(unit, 1);
    // With slot 9 empty the load is 24 again, and 35 AP less 36 still stops at 0 while PP keeps 9.
    EXPECT_EQ(unit.ap, 0);
    EXPECT_EQ(unit.pp, 45 - 36);

    CharacterTable[1].partner = 0;
    // Emptying slot 2 brings the load back to 12, so the lower points below come from the missing
    // partner alone.
    KnightUnitTable[1].weapons[2] = WeaponSlot{};
    BuildSortieUnit(unit, 1);
    EXPECT_EQ(unit.hp, 20 * 20 / 10) << "no pair values without a partner";
    EXPECT_EQ(unit.ap, 0);
    EXPECT_EQ(unit.pp, 10);
}

TEST_F(SortieUnitTest, BattleStatesAreClearedButNotEverything) {
    UnitRecord& setUp = KnightUnitTable[2];
    setUp.destroyed = 1;
    setUp.appeared = 1;
    setUp.watching = 1;
    setUp.findState = 2;
    setUp.blockMask = 63;
    setUp.heldUnit = 90;
    setUp.speed = 1;
    setUp.speedTurns = 3;
    setUp.webTurns = 2;
    setUp.dangerCallPower = 5;
    setUp.weapons[3].enchantTurns = 4;
    setUp.weapons[3].enchantPower = 6;
    setUp.concealed = 1;  // not among the states a sortie clears
    UnitRecord unit;
    BuildSortieUnit(unit, 2);
    EXPECT_EQ(unit.destroyed, 0);
    EXPECT_EQ(unit.appeared, 0);
    EXPECT_EQ(unit.watching, 0);
    EXPECT_EQ(unit.findState, 0);
    EXPECT_EQ(unit.blockMask, 0);
    EXPECT_EQ(unit.heldUnit, 0);
    EXPECT_EQ(unit.speed, 0);
    EXPECT_EQ(unit.speedTurns, 0);
    EXPECT_EQ(unit.webTurns, 0);
    EXPECT_EQ(unit.dangerCallPower, 0);
    EXPECT_EQ(unit.weapons[3].enchantTurns, 0);
    // Only the turns of an enchantment are cleared; its power stays in the slot.
    EXPECT_EQ(unit.weapons[3].enchantPower, 6);
    EXPECT_EQ(unit.concealed, 1);
    EXPECT_EQ(unit.inBattle, 1);
}

TEST_F(SortieUnitTest, AKnightPastTheSetUpRowsRidesNothing) {
    UnitRecord unit;
    // There is no set-up row to carry over, so the unit gets its knight number but no machine and
    // no HP.
    BuildSortieUnit(unit, 200);
    EXPECT_EQ(unit.knight, 200);
    EXPECT_EQ(unit.machineType, 0);
    EXPECT_EQ(unit.hp, 0);
}

}  // namespace
