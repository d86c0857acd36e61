// What the developer console's unit commands do to a unit: refills, the ceilings, the wish, a
// hold, being found, and putting a unit onto a cell (moved, or revived with its loss marks gone).
#include <gtest/gtest.h>

#include "battle/rules/ConsoleUnitRules.h"
#include "battle/rules/Init.h"
#include "battle/rules/MagicCasting.h"
#include "battle/rules/UnitData.h"
#include "party/tables/CharacterTable.h"
#include "tests/support/battle/BattleFixture.h"

namespace {

using plat::POINT;
using testsupport::BattleFixture;
using testsupport::kTestEnemyMachine;
using testsupport::kTestPlayerMachine;

// Each test begins from unit 1 standing worn at (3, 3) with low points, used weapons and two
// conditions, calls one or two devconsole commands on it and reads the same record back. Expected
// values are either fixed numbers or worked out beforehand on a copy of the unit, so the command
// under test cannot disturb them. The placing test also checks the map and the character table,
// because a placed unit is recorded in its own fields and in the map's cell.
constexpr std::uint8_t kBow = 7;
constexpr std::uint8_t kArrows = 8;

class ConsoleUnitRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        MachineRecord& m = f.Machine(kTestPlayerMachine, 0, 0);
        m.supply = 300;
        m.hitPoints = 10;  // the machine's share of the hit points
        m.hpFactor = 30;
        m.basePp = 8;
        WeaponTable[kBow].durability = 9;
        WeaponTable[kBow].rounds = 6;
        WeaponTable[kBow].spellCharges = 2;
        WeaponTable[kArrows].rounds = 12;
        UnitRecord& u = f.Place(1, kTestPlayerMachine, 3, 3);
        // Each current value starts below what a refill gives, so a skipped one shows: AP 2 of 20,
        // PP 1 of 10, supply 5 of the machine's 300.
        u.hp = 40, u.ap = 2, u.maxAp = 20, u.pp = 1, u.maxPp = 10, u.supply = 5;
        // The slot's order is weapon, durability, attachment, rounds, with spell charges last.
        // Both bows start below the table's durability of 9, and only the second has an
        // attachment.
        u.weapons[0] = {kBow, 1, 0, 0, 1, 0, 0, 0};
        u.weapons[1] = {kBow, 3, kArrows, 1, 0, 0, 0, 0};
        u.asleep = 1;
        u.poisoned = 1;
        u.options[0].armed = 1;
    }
    const CUnitData& Units() const { return f.Control().Units(); }
    UnitRecord& U() { return f.Unit(1); }

    BattleFixture f;
};

}  // namespace

TEST_F(ConsoleUnitRulesTest, SupplyRefillsThePointsAndOnlyWithBattleValuesThePools) {
    // Marker values that a call without battle values must leave as they are.
    U().optionPoints = {1, 2, 3};
    devconsole::SupplyUnit(Units(), U(), false);
    EXPECT_EQ(U().hp, 100);
    EXPECT_EQ(U().ap, 20);
    EXPECT_EQ(U().pp, 10);
    EXPECT_EQ(U().supply, 300);
    EXPECT_EQ(U().optionPoints, (std::array<std::uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(U().asleep, 1);  // conditions stay
    // Copied so that the expected pools are computed without touching the unit the second call
    // works on.
    UnitRecord recomputed = U();
    CInit::InitOptionPoints(recomputed, Units());
    devconsole::SupplyUnit(Units(), U(), true);
    EXPECT_EQ(U().optionPoints, recomputed.optionPoints);
}

TEST_F(ConsoleUnitRulesTest, MaximizeGivesTheCeilingsFreshWeaponsAndNoConditions) {
    devconsole::MaximizeUnit(Units(), U());
    EXPECT_EQ(U().hp, 999);
    EXPECT_EQ(U().maxHp, 999);
    EXPECT_EQ(U().ap, 255);
    EXPECT_EQ(U().maxPp, 255);
    // Far above the machine's 300, which is where a plain supply stops.
    EXPECT_EQ(U().supply, 9999);
    EXPECT_EQ(U().optionPoints, (std::array<std::uint8_t, 3>{99, 99, 99}));
    EXPECT_EQ(U().weapons[0], (WeaponSlot{kBow, 9, 0, 6, 1, 0, 0, 2}));
    // Rounds are 12 from the arrows and not the bow's own 6, while durability 9 and the 2 charges
    // still come from the bow.
    EXPECT_EQ(U().weapons[1], (WeaponSlot{kBow, 9, kArrows, 12, 0, 0, 0, 2}));  // the attachment's rounds
    EXPECT_EQ(U().weapons[2], WeaponSlot{});
    EXPECT_EQ(U().asleep, 0);
    EXPECT_EQ(U().poisoned, 0);
    EXPECT_EQ(U().options[0].armed, 0);
}

TEST_F(ConsoleUnitRulesTest, WishTakesTheUnitsOwnValuesAndAQuarterMorePoints) {
    // The expected values are taken from a copy freed of its conditions, since the wish ends them
    // too, and before the wish changes the unit.
    UnitRecord awake = U();
    magic::EndConditions(awake);
    const int maxAp = Units().MaxAP(awake), maxPp = Units().MaxPP(awake);
    // Multiplied before dividing: with a factor of 30, a value of 41 gives 1230 / 10 = 123.
    const int hp = std::clamp(Units().ValueStrSpi(awake) * Units().TypeOf(awake).hpFactor / 10, 0, 0xFFFF);
    ASSERT_GT(hp, 0);
    // Below 4 the whole-number quarter is 0, and the increase could not be seen.
    ASSERT_GT(maxAp, 4);
    ASSERT_GT(maxPp, 4);
    devconsole::WishUnit(Units(), U());
    EXPECT_EQ(U().maxHp, hp);
    EXPECT_EQ(U().hp, hp);
    // 20 becomes 25; 205 would become 256 and is held at 255.
    EXPECT_EQ(U().maxAp, std::min(maxAp + maxAp / 4, 255));
    EXPECT_EQ(U().ap, U().maxAp);
    EXPECT_EQ(U().maxPp, std::min(maxPp + maxPp / 4, 255));
    EXPECT_EQ(U().pp, U().maxPp);
    EXPECT_EQ(U().supply, 300);
    EXPECT_EQ(U().weapons[0].durability, 9);
    EXPECT_EQ(U().asleep, 0);
}

TEST_F(ConsoleUnitRulesTest, HoldPutsToSleepAndThePenaltyAlsoBinds) {
    // SetUp leaves the unit asleep, so it is woken first or the check would pass without the hold.
    U().asleep = 0;
    devconsole::HoldUnit(Units(), U(), false);
    EXPECT_EQ(U().asleep, 1);
    EXPECT_EQ(U().ap, 0);
    EXPECT_EQ(U().pp, 0);
    EXPECT_EQ(U().boundTurns, 0);
    devconsole::HoldUnit(Units(), U(), true);
    EXPECT_EQ(U().boundTurns, 15);
    EXPECT_NE(U().blockMask, 0);  // a bound unit cannot act
    U().concealed = 1;
    U().findState = 0;
    devconsole::FindUnit(U());
    EXPECT_EQ(U().concealed, 0);
    EXPECT_EQ(U().findState, 2);
}

TEST_F(ConsoleUnitRulesTest, PostMovesALivingUnitAndRevivesADestroyedOne) {
    EXPECT_TRUE(devconsole::PostUnit(Units(), U(), 6, 2));
    EXPECT_EQ((POINT{U().cellX, U().cellY}), (POINT{6, 2}));
    // The old cell must be emptied as well, or the map would show the unit twice.
    EXPECT_EQ(f.Map().UnitAt(3, 3), 0);
    EXPECT_EQ(f.Map().UnitAt(6, 2), 1);

    UnitRecord& other = f.Place(4, kTestEnemyMachine, 8, 8);
    EXPECT_FALSE(devconsole::PostUnit(Units(), U(), 8, 8));   // taken
    EXPECT_FALSE(devconsole::PostUnit(Units(), U(), 12, 2));  // outside the map
    EXPECT_EQ(f.Map().UnitAt(6, 2), 1);

    // A destroyed knight's unit: off the map, its knight and partner marked as lost.
    f.Map().SetUnitAt(8, 8, 0);
    other.destroyed = 1;
    other.knight = 2;
    // Knight 2 leads to partner 9, whose own loss mark must be cleared through this link.
    CharacterTable[2].partner = 9;
    CharacterTable[2].destroyed = 1;
    CharacterTable[2].destroyedToo = 1;
    CharacterTable[9].destroyedToo = 1;
    EXPECT_TRUE(devconsole::PostUnit(Units(), other, 1, 1));
    EXPECT_EQ(other.destroyed, 0);
    EXPECT_EQ(other.appeared, 1);
    EXPECT_EQ(f.Map().UnitAt(1, 1), 4);
    EXPECT_EQ(CharacterTable[2].destroyed, 0);
    EXPECT_EQ(CharacterTable[2].destroyedToo, 0);
    EXPECT_EQ(CharacterTable[9].destroyedToo, 0);
    EXPECT_EQ(f.IndexFault(), "");

    // A unit that has not arrived, or takes no part, is not put anywhere.
    UnitRecord& waiting = f.Waiting(5, kTestPlayerMachine);
    // The cell (2, 2) is on the map and free, so the refusal comes from the unit's state.
    EXPECT_FALSE(devconsole::PostUnit(Units(), waiting, 2, 2));
    EXPECT_EQ(f.Map().UnitAt(2, 2), 0);
}
