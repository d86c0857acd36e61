// What the developer console's stock and character commands do to the party's tables: single
// pieces within their ids, whole kinds granted by their own rules, the kept copy of the first
// character rows, and the knights' levels and affinity by knight number.
#include "party/ConsoleParty.h"

#include <gtest/gtest.h>

#include <cstring>

#include "party/tables/CharacterTable.h"
#include "party/tables/CombatOptionTable.h"
#include "party/tables/GrowthItemTable.h"
#include "party/tables/MachineTable.h"
#include "party/tables/NameTables.h"
#include "party/tables/StockTable.h"
#include "party/tables/WeaponTable.h"

namespace {

// The commands write to global tables, and filling a kind changes grant flags and stock caps as
// well as the counts. The tables are therefore restored both before and after each test.
class ConsolePartyTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        // The kept copy lives outside the tables, so restoring them would not remove it, and a
        // later test could pop rows pushed by an earlier one.
        devconsole::DropKeptCharacters();
        ResetCharacterTable();
        StockTable = {};
        MachineTable = BuiltInMachineTable();
        WeaponTable = BuiltInWeaponTable();
        CombatOptionTable = BuiltInCombatOptionTable();
        GrowthItemTable = BuiltInGrowthItemTable();
    }
};

}  // namespace

TEST_F(ConsolePartyTest, OnePieceMoreWithinEachKindsIds) {
    const struct {
        ConsoleStock kind;
        int id;
        bool added;
        // Null marks an id that must be refused; such an id has no counter of its own to point at,
        // and id 0 means no piece.
        const std::uint8_t* count;
    } cases[] = {
        {ConsoleStock::Machine, 127, true, &StockTable.machines[127]},
        {ConsoleStock::Machine, 128, false, nullptr},
        {ConsoleStock::Machine, 0, false, nullptr},
        {ConsoleStock::Weapon, 1, true, &StockTable.weapons[1]},
        {ConsoleStock::CombatOption, 31, true, &StockTable.options[31]},
        {ConsoleStock::CombatOption, 32, false, nullptr},
        {ConsoleStock::GrowthItem, 63, true, &StockTable.growthItems[63]},
        {ConsoleStock::GrowthItem, 64, false, nullptr},
    };
    for (const auto& c : cases) {
        // A refused id must leave the whole stock as it was, so a write to a neighbouring counter
        // is caught too.
        const StockRecord before = StockTable;
        EXPECT_EQ(devconsole::AddStock(c.kind, c.id), c.added) << c.id;
        if (c.count) {
            EXPECT_EQ(*c.count, 1) << c.id;
        } else {
            EXPECT_EQ(StockTable, before) << c.id;
        }
    }
    StockTable.weapons[2] = 255;
    // A full counter still reports success although nothing is added; an 8-bit 255 + 1 would
    // otherwise become 0 and lose the whole stock.
    EXPECT_TRUE(devconsole::AddStock(ConsoleStock::Weapon, 2));
    EXPECT_EQ(StockTable.weapons[2], 255);  // never wraps to none
}

TEST_F(ConsolePartyTest, FillingAKindGrantsOnlyWhatItsRuleAllows) {
    // Machines: the player's with a picture.
    devconsole::FillStock(ConsoleStock::Machine);
    int granted = 0;
    for (std::size_t id = 1; id < 128; ++id) {
        const MachineRecord& m = MachineTable[id];
        const bool grant = m.side == 0 && m.picture != 0;
        EXPECT_EQ(StockTable.machines[id], grant ? 1 : 0) << id;
        if (!grant) continue;
        ++granted;
        EXPECT_EQ(m.grantFlag, 1);
        EXPECT_EQ(m.stockCap, 1);
    }
    // Without this the loop would also pass on a table in which no machine meets the rule.
    EXPECT_GT(granted, 0);
    EXPECT_EQ(StockTable.machines[0], 0);

    // Weapons: a real name and not too heavy.
    WeaponTable[5].weight = 99;
    // Weapon 5 was just given weight 99, the first weight that is refused, since the rule asks for
    // less than 99.
    devconsole::FillStock(ConsoleStock::Weapon);
    EXPECT_EQ(StockTable.weapons[5], 0);
    granted = 0;
    for (std::size_t id = 1; id < 128; ++id) {
        // A name of two bytes or fewer counts as no real name, so its weapon is left out whatever
        // it weighs.
        const bool grant = std::strlen(WeaponName(id)) > 2 && WeaponTable[id].weight < 99;
        EXPECT_EQ(StockTable.weapons[id], grant ? 16 : 0) << id;
        // The cap has to rise along with the count of 16, and a machine differs in getting one
        // piece and a cap of 1.
        if (grant) EXPECT_EQ(WeaponTable[id].stockCap, 16);
        granted += grant;
    }
    EXPECT_GT(granted, 0);

    // Combat options that exist, and every growth item.
    CombatOptionTable[3] = {};
    // Option 3 was blanked beforehand, so it stands for an option that does not exist: it must get
    // neither pieces nor a grant flag.
    devconsole::FillStock(ConsoleStock::CombatOption);
    EXPECT_EQ(StockTable.options[3], 0);
    EXPECT_EQ(CombatOptionTable[3].grantFlag, 0);
    devconsole::FillStock(ConsoleStock::GrowthItem);
    // Growth items have no rule of their own, so ids 1 to 63 are all granted; the loop starts at 1
    // because id 0 stays empty.
    for (std::size_t id = 1; id < 64; ++id) {
        EXPECT_EQ(StockTable.growthItems[id], 16) << id;
        EXPECT_EQ(GrowthItemTable[id].stockCap, 16);
        EXPECT_EQ(GrowthItemTable[id].grantFlag, 1);
    }
    EXPECT_EQ(StockTable.growthItems[0], 0);
}

TEST_F(ConsolePartyTest, TheKeptCopyHoldsTheFirstTwentyThreeRowsOnly) {
    EXPECT_FALSE(devconsole::PopCharacters());
    // Rows 22 and 23 lie on either side of the copy's end, as 23 rows counted from 0 end with row
    // 22.
    CharacterTable[22].affinity = 3;
    CharacterTable[23].affinity = 3;
    devconsole::PushCharacters();
    CharacterTable[22].affinity = 6;
    CharacterTable[23].affinity = 6;
    devconsole::PushCharacters();  // replaces the first copy
    CharacterTable[22].affinity = 1;
    CharacterTable[23].affinity = 1;
    EXPECT_TRUE(devconsole::PopCharacters());
    // The 6 comes from the second push; a 3 would mean that the first copy had been kept.
    EXPECT_EQ(CharacterTable[22].affinity, 6);
    EXPECT_EQ(CharacterTable[23].affinity, 1);  // beyond the copy: untouched
    EXPECT_FALSE(devconsole::PopCharacters());  // the copy was dropped
}

TEST_F(ConsolePartyTest, KnightsByNumberAndTheirLevelsAndAffinity) {
    // Knight numbers run without gaps but the rows do not: numbers 0 to 6 are rows 1 to 7, and 7
    // to 12 are rows 17 to 22.
    const int rows[] = {1, 2, 3, 4, 5, 6, 7, 17, 18, 19, 20, 21, 22};
    for (int k = 0; k < devconsole::kConsoleKnights; ++k) EXPECT_EQ(devconsole::KnightRow(k), rows[k]);
    // Row 0 is the answer for a number outside the list, so callers can test for it before
    // touching the table.
    EXPECT_EQ(devconsole::KnightRow(13), 0);
    EXPECT_EQ(devconsole::KnightRow(-1), 0);

    EXPECT_TRUE(devconsole::SetKnight(7, ConsoleKnightChange::Levels, 0, 20));
    EXPECT_EQ(CharacterTable[17].levels, (std::array<std::uint8_t, 6>{20, 20, 20, 20, 20, 20}));
    // Setting a level also sets its experience, and both totals tested here equal three times the
    // cube of the level: 3 x 8000 = 24000 for level 20 and 3 x 64 = 192 for level 4.
    EXPECT_EQ(CharacterTable[17].experience[4], 24000);
    EXPECT_TRUE(devconsole::SetKnight(7, ConsoleKnightChange::Attribute, 2, 4));
    EXPECT_EQ(CharacterTable[17].levels[2], 4);
    EXPECT_EQ(CharacterTable[17].experience[2], 192);
    EXPECT_TRUE(devconsole::SetKnight(0, ConsoleKnightChange::Affinity, 0, 9));
    // Too high an affinity is cut to 7 and still counts as success, unlike a level of 21 below,
    // which is refused.
    EXPECT_EQ(CharacterTable[1].affinity, 7);
    // Taken after the accepted changes, so the three refusals below are compared with the edited
    // rows.
    const CharacterRows before = CharacterTable;
    EXPECT_FALSE(devconsole::SetKnight(13, ConsoleKnightChange::Levels, 0, 5));
    EXPECT_FALSE(devconsole::SetKnight(0, ConsoleKnightChange::Levels, 0, 21));
    // The six attributes have indexes 0 to 5, so 6 is the first one refused.
    EXPECT_FALSE(devconsole::SetKnight(0, ConsoleKnightChange::Attribute, 6, 5));
    EXPECT_EQ(CharacterTable, before);

    ConsoleKnight k;
    ASSERT_TRUE(devconsole::GetKnight(7, k));
    EXPECT_EQ(k.levels[2], 4);
    EXPECT_EQ(k.experience[0], 24000);
    // The row holds a name number, not text; GetKnight has to look the text up.
    EXPECT_EQ(k.name, CharacterName(CharacterTable[17].name));
    EXPECT_FALSE(devconsole::GetKnight(13, k));
}
