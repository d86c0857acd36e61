// Golden lines of the stock lists, compared as CP932 bytes.
#include "party/StockLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/rules/UnitTables.h"
#include "party/StockRules.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/CombatOptionTable.h"
#include "party/tables/ItemTable.h"
#include "party/tables/MachineTable.h"
#include "party/tables/WeaponTable.h"
#include "platform/Encoding.h"

namespace {

// The lists hold CP932 bytes while the literals here are UTF-8, so each expected line is converted
// first. Columns count bytes, and a kanji or kana takes two: 長剣 fills 4 of the 22 bytes of the
// weapon name column, hence Spaces(18) behind it.
std::string Cp932(const std::string& utf8) { return plat::Utf8ToCp932(utf8); }
std::string Spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

class StockListsTest : public ::testing::Test {
protected:
    // Some tests write into the global tables, so they are rebuilt both before a test, for known
    // figures, and after it, so that no edited row reaches the next one.
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        ResetCharacterTable();
        MachineTable = BuiltInMachineTable();
        WeaponTable = BuiltInWeaponTable();
        ItemTable = BuiltInItemTable();
        CombatOptionTable = BuiltInCombatOptionTable();
    }
    StockRecord stock;
    std::vector<WeaponListEntry> entries;
    std::vector<std::string> lines;
};

TEST_F(StockListsTest, PlainWeaponLine) {
    stock.weapons[2] = 1;
    EXPECT_EQ(FormatWeaponList(stock, false, &entries, &lines), 1);
    // An entry pairs a weapon with its ammunition; the second number is 0 for a weapon listed by
    // itself.
    EXPECT_EQ(entries, (std::vector<WeaponListEntry>{{2, 0}}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], Cp932("長剣" + Spaces(18) +
                              " D0: 1-  1   5    7    2   3/ 15 -------- --  4 片手  --------------  2    1"));
}

// One bow with two kinds of arrow in stock gives two lines, and each kind of arrow then gets a
// line of its own under its own id, so three pieces of stock ids make four lines.
TEST_F(StockListsTest, ABowGetsALinePerKindOfArrowAndArrowsTheirOwnLine) {
    stock.weapons[18] = 1;
    stock.weapons[122] = 3;
    stock.weapons[124] = 1;
    EXPECT_EQ(FormatWeaponList(stock, false, &entries, &lines), 4);
    EXPECT_EQ(entries, (std::vector<WeaponListEntry>{{18, 122}, {18, 124}, {122, 0}, {124, 0}}));
    ASSERT_EQ(lines.size(), 4u);
    // The last column reads min(arrows 3, bows 1) / bows 1, so three arrows still show as 1/ 1.
    EXPECT_EQ(lines[0], Cp932("弓" + Spaces(20) +
                              " R0: 3-  6   0    8    0   6/ 30 矢(弓)   16 10 両手  --------------  2  1/ 1"));
    // Only the first line of a bow names it. The next kind of arrow leaves the 22 bytes of the
    // name column blank, so that the columns behind it still line up.
    EXPECT_EQ(lines[1],
              Cp932(Spaces(22) + " R0: 3-  6   5   10    0   6/ 30 鋼矢(弓) 12 11 両手  --------------  2  1/ 1"));
    EXPECT_EQ(lines[2], Cp932("矢(弓)" + Spaces(16) +
                              " R0: 1-  1   0    4    0   0/  0 -------- 16  2 背嚢  -------------- 10    3"));

    // The hands-only list keeps the bow and leaves out what a hand cannot hold.
    entries.clear();
    // A null output is skipped while the lines are still counted, so a caller may ask for the
    // entries alone.
    EXPECT_EQ(FormatWeaponList(stock, true, &entries, nullptr), 2);
    EXPECT_EQ(entries, (std::vector<WeaponListEntry>{{18, 122}, {18, 124}}));
}

TEST_F(StockListsTest, LaunchersWithoutTheirAmmunitionGetNoLine) {
    stock.weapons[18] = 2;   // a bow
    stock.weapons[20] = 1;   // a crossbow
    stock.weapons[125] = 5;  // bolts fit only the crossbow
    // Both bows drop out because no arrow is in stock. The two lines left are the crossbow with
    // its bolts and the bolts by themselves.
    EXPECT_EQ(FormatWeaponList(stock, false, &entries, &lines), 2);
    EXPECT_EQ(entries, (std::vector<WeaponListEntry>{{20, 125}, {125, 0}}));
    // min(bolts 5, crossbows 1) / crossbows 1
    EXPECT_EQ(lines[0], Cp932("弩" + Spaces(20) +
                              " R0: 2-  7  10   13    0   8/ 40 矢(弩)   12 11 両手  --------------  2  1/ 1"));
    // An empty stock gives 0, and both outputs may be null at once.
    EXPECT_EQ(FormatWeaponList(StockRecord{}, false, nullptr, nullptr), 0);
}

TEST_F(StockListsTest, CodeLettersNumbersCostCodesAndEnchantments) {
    // These edits reach column texts by way of the table: showsC puts a C where the range stands,
    // codeLetter 2 prints L and 3 prints S, and areaRadius is the digit behind the letter.
    WeaponTable[2].showsC = 1;
    WeaponTable[3].codeLetter = 2;
    WeaponTable[3].areaRadius = 3;
    WeaponTable[11].codeLetter = 3;
    WeaponTable[11].areaRadius = 12;  // above 9: shown as 0
    stock.weapons[2] = 1;
    stock.weapons[3] = 2;
    stock.weapons[5] = 1;  // 大剣: a technique, so the list shows the name of its (empty) spell
    stock.weapons[11] = 1;
    stock.weapons[62] = 1;  // 冥府の業火: cost code 26 of its minimum range 2
    stock.weapons[80] = 1;  // 紫玉の杖: carries ウィザードアロウ
    EXPECT_EQ(FormatWeaponList(stock, false, nullptr, &lines), 6);
    ASSERT_EQ(lines.size(), 6u);
    // Byte 22 is the first one past the name column, so the six bytes compared are the code
    // letter, its digit and the start of the range.
    EXPECT_EQ(lines[0].substr(22, 6), " D0: C");
    EXPECT_EQ(lines[1], Cp932("広刃剣" + Spaces(16) +
                              " L3: 1-  1   3    9    2   4/ 20 -------- --  6 片手  --------------  2    2"));
    EXPECT_EQ(lines[2], Cp932("大剣" + Spaces(18) +
                              " D0: 1-  1   0   13    3   5/ 25 -------- -- 12 両手  なし            2    1"));
    EXPECT_EQ(lines[3].substr(22, 6), " S0: 1");
    // Code 26 works out as (2 - 2) / 5 + 11 = 11, and the number after the slash is five times the
    // cost, 55.
    EXPECT_EQ(lines[4], Cp932("冥府の業火" + Spaces(12) +
                              " L2: 2-  7  15   14    0  11/ 55 -------- --  0 背嚢  -------------- 10    1"));
    EXPECT_EQ(lines[5], Cp932("紫玉の杖" + Spaces(14) +
                              " D0: 1-  1   0    2    1   3/ 15 -------- --  3 片手  ウィザードアロウ  2    1"));
}

TEST_F(StockListsTest, CombatOptionLinesAndTheBarredRule) {
    stock.options[1] = 2;   // 強打: fire
    stock.options[14] = 3;  // 強射: general
    stock.options[19] = 1;  // 防壁 丙: earth
    UnitRecord unit;
    unit.knight = 1;       // type 2 (earth): the opposed attribute is water
    unit.machineType = 8;  // no attribute: general options only
    std::vector<std::uint8_t> ids;
    // Barred options are listed and counted like the others; they are marked, not left out.
    EXPECT_EQ(FormatCombatOptionList(&unit, stock, &ids, &lines), 3);
    // A barred option keeps its place in ids as kBarredOption, so an index into ids still matches
    // the same index into lines. In the text the star before the name marks it.
    EXPECT_EQ(ids, (std::vector<std::uint8_t>{kBarredOption, 14, kBarredOption}));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], Cp932(" 1*強打" + Spaces(22) + " 近接 火   7       4     2"));
    EXPECT_EQ(lines[1], Cp932(" 1 強射" + Spaces(22) + " 遠隔 汎用 10      4     3"));
    EXPECT_EQ(lines[2], Cp932(" 1*防壁 丙" + Spaces(19) + " 防御 地   3       4     1"));

    // Machine 11 (earth) with an earth knight: only water options are barred, so none is.
    struct Case {
        std::uint8_t knight;
        std::uint8_t machine;
        std::vector<std::uint8_t> ids;
    };
    // The knight's type decides what is barred once the machine has an attribute. The last case
    // shows it: on fire machine 9 the water knight loses the earth option, the opposite of water,
    // and keeps the fire one.
    const Case cases[] = {
        {1, 11, {1, 14, 19}},
        {3, 10, {kBarredOption, 14, 19}},  // wind knight on a wind machine: fire is barred
        {2, 9, {1, 14, 19}},               // fire knight on a fire machine: wind is barred
        {4, 9, {1, 14, kBarredOption}},    // water knight: earth is barred
    };
    for (const Case& c : cases) {
        unit.knight = c.knight;
        unit.machineType = c.machine;
        // The list is emptied between cases so that the comparison sees the ids of this call
        // alone.
        ids.clear();
        FormatCombatOptionList(&unit, stock, &ids, nullptr);
        EXPECT_EQ(ids, c.ids) << "knight " << int(c.knight) << " machine " << int(c.machine);
    }
}

TEST_F(StockListsTest, CombatOptionCostTextsAndTheValueClamp) {
    // The cost text follows costMode: 1 puts a star before the number and 0 a plus sign. With mode
    // 0 a cost of 15 is written as +全PP instead of a number.
    CombatOptionTable[1].costMode = 1;
    CombatOptionTable[14].cost = 15;
    CombatOptionTable[14].costMode = 0;
    CombatOptionTable[19].costMode = 0;
    // The limit of 10 applies to the base and not to the product: 5 is within it, and 5 x 3 = 15
    // is shown in full.
    CombatOptionTable[19].valueFactor = 3;
    stock.options[1] = 1;
    stock.options[14] = 1;
    stock.options[19] = 1;
    UnitRecord unit;
    unit.knight = 1;
    // An earth knight on an earth machine has only water barred, so none of the three lines
    // carries a star.
    unit.machineType = 11;
    MachineTable[11].itemSlots = 1;
    MachineTable[11].meleeOptionBase = 0;    // raised to 1
    MachineTable[11].rangedOptionBase = 20;  // held at 10
    unit.items = {1, 1, 0, 0, 0, 0};         // item 1: melee +1 (one slot only counts)
    FormatCombatOptionList(&unit, stock, nullptr, &lines);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], Cp932(" 1 強打" + Spaces(22) + " 近接 火   *7      1     1"));
    EXPECT_EQ(lines[1], Cp932(" 1 強射" + Spaces(22) + " 遠隔 汎用 +全PP   10     1"));
    // defence base 5: 5 x 3
    EXPECT_EQ(lines[2], Cp932(" 1 防壁 丙" + Spaces(19) + " 防御 地   +3     15     1"));
}

TEST_F(StockListsTest, GrowthItemLines) {
    stock.growthItems[1] = 2;
    stock.growthItems[31] = 1;
    // Growth items are listed by their count in ascending id. Id 31 gets its line although its
    // name reads なし, since the stock holds one of it.
    std::vector<std::uint8_t> ids;
    EXPECT_EQ(FormatGrowthItemList(stock, &ids, &lines), 2);
    EXPECT_EQ(ids, (std::vector<std::uint8_t>{1, 31}));
    ASSERT_EQ(lines.size(), 2u);
    // The name column is 20 bytes wide here, against 22 in the weapon list: nine characters take
    // 18 bytes and two spaces fill the rest. The last number is the count in stock.
    EXPECT_EQ(lines[0], Cp932("ラハシュスターの炎" + Spaces(2) + "   800     0     0     0     0     0   2"));
    EXPECT_EQ(lines[1], Cp932("なし" + Spaces(16) + "  1200   800     0     0   800     0   1"));
    EXPECT_EQ(FormatGrowthItemList(StockRecord{}, nullptr, nullptr), 0);
}

}  // namespace
