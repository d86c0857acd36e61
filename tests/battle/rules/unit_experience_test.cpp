/*
 * Checks how an experience credit travels from a unit to its characters. The unit's knight byte
 * leads to a character row, that row's partner byte leads to a second one, and the credit is added
 * to the pending experience of both. The manager and the tests share the fixture's tables, so a
 * test edits rows, calls a credit and reads the result back from the same rows. Side, member kind,
 * enemy flags and invalid row numbers decide who is left out.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "battle/rules/UnitData.h"
#include "tests/support/battle/UnitFixture.h"

namespace {

using Pending = std::array<std::uint16_t, 6>;  // Str, Agi, Wis, Pie, Spi, Sen

// Builds the whole chain that a credit follows: unit 1 on machine 8 names knight 1, and knight 1
// names partner 17. The tests break one link at a time.
class UnitExperienceTest : public ::testing::Test {
protected:
    UnitExperienceTest() : data(fx.Tables()) {
        fx.machines[8].side = 0;
        fx.machines[40].side = 1;
        fx.Character(1, {}, 6, kKindKnight, 17);
        fx.Character(17, {}, 6, kKindPartner);
        fx.Unit(1, 8, 1);
    }
    Pending PendingOf(int row) const { return fx.characters[row].pendingExperience; }

    testsupport::UnitTablesFixture fx;
    CUnitData data;
};

TEST_F(UnitExperienceTest, EachCreditAddsItsAmountsToKnightAndPartner) {
    struct Case {
        // The credits are const members although they change characters: what they write lies in
        // the tables, not in the manager.
        void (CUnitData::*gain)(const UnitRecord&) const;
        const char* name;
        Pending amounts;
    };
    const Case cases[] = {
        {&CUnitData::GainExpAgi6Spi3, "Agi6Spi3", {0, 6, 0, 0, 3, 0}},
        {&CUnitData::GainExpSen6, "Sen6", {0, 0, 0, 0, 0, 6}},
        {&CUnitData::GainExpSen3, "Sen3", {0, 0, 0, 0, 0, 3}},
        {&CUnitData::GainExpStr3, "Str3", {3, 0, 0, 0, 0, 0}},
        {&CUnitData::GainExpStrSpi3, "StrSpi3", {3, 0, 0, 0, 3, 0}},
        {&CUnitData::GainExpAgi3, "Agi3", {0, 3, 0, 0, 0, 0}},
        {&CUnitData::GainExpWisSpi3, "WisSpi3", {0, 0, 3, 0, 3, 0}},
        {&CUnitData::GainExpPieSpi3, "PieSpi3", {0, 0, 0, 3, 3, 0}},
        {&CUnitData::GainExpPie3, "Pie3", {0, 0, 0, 3, 0, 0}},
        {&CUnitData::GainExpSpi3, "Spi3", {0, 0, 0, 0, 3, 0}},
        {&CUnitData::GainExpSpi9, "Spi9", {0, 0, 0, 0, 9, 0}},
        {&CUnitData::GainExpSpi6, "Spi6", {0, 0, 0, 0, 6, 0}},
    };
    for (const Case& c : cases) {
        // The knight starts at 1 in each stat and the partner at 0, which tells adding from
        // overwriting. Agi6Spi3 must leave {1, 7, 1, 1, 4, 1} for the knight and {0, 6, 0, 0, 3,
        // 0} for the partner.
        fx.characters[1].pendingExperience = {1, 1, 1, 1, 1, 1};
        fx.characters[17].pendingExperience = {};
        (data.*c.gain)(fx.units[1]);
        Pending knight = c.amounts;
        for (auto& v : knight) {
            v = static_cast<std::uint16_t>(v + 1);
        }
        EXPECT_EQ(PendingOf(1), knight) << c.name;
        EXPECT_EQ(PendingOf(17), c.amounts) << c.name;
    }
}

TEST_F(UnitExperienceTest, WhoGainsNothing) {
    struct Case {
        const char* what;
        // A function and not a reference, so that a case's edits run after the reset in the loop.
        // The lambdas spell out their return type to hand back the table row itself; a copy would
        // have no row number and could not be recognised as a carried member.
        std::function<const UnitRecord&()> unit;
        Pending knight;
        Pending partner;
    };
    const Pending none = {};
    const Pending str3 = {3, 0, 0, 0, 0, 0};
    const Case cases[] = {
        {"a player unit", [&]() -> const UnitRecord& { return fx.units[1]; }, str3, str3},
        {"an enemy machine", [&]() -> const UnitRecord& { return fx.Unit(80, 40, 1); }, none, none},
        {"an Illusion",
         [&]() -> const UnitRecord& {
             fx.units[1].thirdMemberKind = 1;
             return fx.Unit(3, 8, 1);
         },
         none, none},
        {"a Wizard Eye",
         [&]() -> const UnitRecord& {
             fx.units[1].thirdMemberKind = 2;
             return fx.Unit(3, 8, 1);
         },
         none, none},
        {"a summoned member",
         [&]() -> const UnitRecord& {
             fx.units[1].secondMemberKind = 4;
             return fx.Unit(2, 8, 1);
         },
         none, none},
        {"a third row without a member", [&]() -> const UnitRecord& { return fx.Unit(6, 8, 1); }, str3, str3},
        {"an enemy knight, a player partner",
         [&]() -> const UnitRecord& {
             // The enemy flag is judged for each character alone: the knight is left out here
             // while the partner still gets 3 Str.
             fx.characters[1].enemy = 1;
             return fx.units[1];
         },
         none, str3},
        {"an enemy partner",
         [&]() -> const UnitRecord& {
             fx.characters[17].enemy = 1;
             return fx.units[1];
         },
         str3, none},
    };
    for (const Case& c : cases) {
        // The cases share rows 1 and 17. Without this reset the enemy flag of one case would still
        // shut out the knight in the next.
        fx.units[1].thirdMemberKind = 0;
        fx.units[1].secondMemberKind = 0;
        fx.characters[1].enemy = 0;
        fx.characters[17].enemy = 0;
        fx.characters[1].pendingExperience = {};
        fx.characters[17].pendingExperience = {};
        data.GainExpStr3(c.unit());
        EXPECT_EQ(PendingOf(1), c.knight) << c.what;
        EXPECT_EQ(PendingOf(17), c.partner) << c.what;
    }
}

// The empty row 0 never gains: not for a knight without partner, not for a unit without knight,
// and a knight byte of 255 names no one.
TEST_F(UnitExperienceTest, RowZeroAndRowsPastTheTableStayUntouched) {
    fx.characters[1].partner = 0;
    data.GainExpSpi9(fx.units[1]);
    EXPECT_EQ(PendingOf(1), (Pending{0, 0, 0, 0, 9, 0}));
    EXPECT_EQ(fx.characters[0], CharacterRecord{});

    fx.Unit(4, 8, 0);
    data.GainExpSpi9(fx.units[4]);
    // 255 lies past the character table. The credit must be dropped, not turned into a write to
    // row 0 or beyond the end.
    fx.Unit(7, 8, 255);
    data.GainExpSpi9(fx.units[7]);
    // A partner that names no one does not cost the knight the credit: Spi goes from 9 to 18.
    fx.characters[1].partner = 255;
    data.GainExpSpi9(fx.units[1]);
    EXPECT_EQ(fx.characters[0], CharacterRecord{});
    EXPECT_EQ(PendingOf(1), (Pending{0, 0, 0, 0, 18, 0}));
}

TEST_F(UnitExperienceTest, PendingExperienceStopsAtItsLargestValue) {
    // Index 4 is Spi. 65534 + 9 is 65543, which would wrap to 7 in sixteen bits, so the sum is
    // held at 65535.
    fx.characters[1].pendingExperience[4] = 65534;
    data.GainExpSpi9(fx.units[1]);
    EXPECT_EQ(PendingOf(1)[4], 65535);
}

}  // namespace
