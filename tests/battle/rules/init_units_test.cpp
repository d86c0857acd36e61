// The battle-start values of the player units: which rows get them, and each value in its field.
#include "battle/rules/Init.h"
#include "tests/support/battle/UnitFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::uint8_t kMachine = 9;

// Every player row that could get values holds a unit of machine 9 with a knight whose pair
// values all differ, a few points and conditions left from the last battle, and takes part.
class InitUnitsTest : public ::testing::Test {
protected:
    InitUnitsTest() : data(fx.Tables()) {
        MachineRecord& m = fx.machines[kMachine];
        m.baseAp = 40;
        m.basePp = 25;
        m.sorcery = 7;
        m.divine = 11;
        m.hitPoints = 30;
        m.supply = 1234;
        m.hpFactor = 57;
        m.loadCapacity = 200;
        fx.Character(2, {10, 3, 14, 6, 18, 8}, 2);
        for (int row = 1; row <= 90; ++row) {
            UnitRecord& u = fx.Unit(row, kMachine, 2);
            u.inBattle = 1;
            u.blessBonus = 100;  // pair factor 100 without a partner: each pair value its base
            u.hp = 3;
            u.maxHp = 4;
            u.ap = 5;
            u.maxAp = 6;
            u.pp = 7;
            u.maxPp = 8;
            u.supply = 9;
            u.sorceryValue = 10;
            u.divineValue = 11;
            u.optionPoints = {12, 13, 14};
        }
    }

    testsupport::UnitTablesFixture fx;
    CUnitData data;
};

TEST_F(InitUnitsTest, MainUnitsAndSinglesGetTheirStartValues) {
    fx.units[4].inBattle = 0;  // a triple that stays behind
    fx.units[75].inBattle = 0;
    const std::vector<UnitRecord> before(fx.units.begin(), fx.units.end());
    CInit::InitBattleUnits(data);
    for (int row = 1; row <= 90; ++row) {
        const UnitRecord& u = fx.units[static_cast<std::size_t>(row)];
        const bool gets = row <= 79 && (row > 72 || (row - 1) % 3 == 0) && row != 4 && row != 75;
        if (!gets) {
            EXPECT_EQ(u, before[static_cast<std::size_t>(row)]) << "row " << row << " keeps its values";
            continue;
        }
        const int hp = data.ValueStrSpi(u) * 57 / 10;
        ASSERT_GT(hp, 0);
        EXPECT_EQ(u.maxHp, hp) << row;
        EXPECT_EQ(u.hp, hp) << row;
        EXPECT_EQ(u.maxAp, data.MaxAP(u)) << row;
        EXPECT_EQ(u.ap, u.maxAp) << row;
        EXPECT_EQ(u.maxPp, data.MaxPP(u)) << row;
        EXPECT_EQ(u.pp, u.maxPp) << row;
        EXPECT_EQ(u.supply, 1234) << row;
        EXPECT_EQ(u.sorceryValue, data.ValueWisSpi(u)) << row;
        EXPECT_EQ(u.divineValue, data.ValuePieSpi(u)) << row;
        const std::array<std::uint8_t, 3> pools = {static_cast<std::uint8_t>(data.PairStatStrAgi(u)),
                                                   static_cast<std::uint8_t>(data.PairStatSenStr(u)),
                                                   static_cast<std::uint8_t>(data.PairStatAgiStr(u))};
        EXPECT_EQ(u.optionPoints, pools) << row;
    }
    // The values differ from each other, so a value in the wrong field shows.
    const UnitRecord& first = fx.units[1];
    EXPECT_NE(first.maxAp, first.maxPp);
    EXPECT_NE(first.sorceryValue, first.divineValue);
    EXPECT_NE(first.optionPoints[0], first.optionPoints[1]);
    EXPECT_NE(first.optionPoints[1], first.optionPoints[2]);
}

TEST_F(InitUnitsTest, HitPointsStayWithinTheirField) {
    fx.machines[kMachine].hpFactor = 0xFFFF;
    CInit::InitBattleUnits(data);
    ASSERT_GT(data.ValueStrSpi(fx.units[1]) * 0xFFFF / 10, 0xFFFF);
    EXPECT_EQ(fx.units[1].maxHp, 0xFFFF);
    EXPECT_EQ(fx.units[1].hp, 0xFFFF);
    fx.machines[kMachine].hpFactor = 0;
    CInit::InitBattleUnits(data);
    EXPECT_EQ(fx.units[1].hp, 0);
}

}  // namespace
