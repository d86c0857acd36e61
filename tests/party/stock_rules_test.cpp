/*
 * Checks the arithmetic that moves pieces between the stock and the knights' set-ups: a count may
 * grow only up to its cap less the pieces fitted, and stripping a set-up hands weapons,
 * ammunition, options and the machine back. The tests write set-ups and counts straight into the
 * global tables, call one rule, then compare both its return value and the stock it changed.
 * Because those tables are shared, the fixture resets them around every test, and loops whose
 * cases fit pieces reset them again for each case. Smaller rules for costs, opposed attributes,
 * experience, hit and power, and restocking are checked from plain case lists.
 */
#include "party/StockRules.h"

#include <gtest/gtest.h>

#include <functional>

#include "battle/rules/UnitTables.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/CombatOptionTable.h"
#include "party/tables/ItemTable.h"
#include "party/tables/MachineTable.h"
#include "party/tables/MagicTable.h"
#include "party/tables/WeaponTable.h"

namespace {

// Every table the rules read, back to its built-in state around each test.
class StockRulesTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // The set-ups and both stocks are emptied, so the fitted pieces a rule counts are exactly
    // those a test puts there. The other tables return to their built-in rows, whose caps the
    // expected results rely on.
    static void Reset() {
        KnightUnitTable = {};
        ResetCharacterTable();
        StockTable = {};
        WorkingStockTable = {};
        MachineTable = BuiltInMachineTable();
        WeaponTable = BuiltInWeaponTable();
        ItemTable = BuiltInItemTable();
        MagicTable = BuiltInMagicTable();
        CombatOptionTable = BuiltInCombatOptionTable();
    }
    // Fits a weapon straight into a stored set-up without touching the stock. The row's own knight
    // number is written too, since an edited record is matched to its row by that number. No
    // machine is set, and the weapon still counts: weapons, unlike items, options and magic, do
    // not depend on the machine's slots.
    static void FitWeapon(int knight, int slot, std::uint8_t weapon, std::uint8_t ammunition = 0) {
        KnightUnitTable[knight].knight = static_cast<std::uint8_t>(knight);
        KnightUnitTable[knight].weapons[slot].weapon = weapon;
        KnightUnitTable[knight].weapons[slot].attachment = ammunition;
    }
};

// Weapon 2 has the cap 3.
TEST_F(StockRulesTest, WeaponCountsStayWithinTheCapOverStockAndFittedPieces) {
    // Each result is stock + delta, held between 0 and what the cap leaves, cap - fitted. With one
    // piece fitted, 2 + 1 = 3 is held at 3 - 1 = 2. The limit works on losses as well: with three
    // fitted it is 0, so 2 - 1 also ends at 0.
    struct Case {
        const char* what;
        std::function<void()> fit;
        int stock;
        int delta;
        int result;
    };
    const Case cases[] = {
        {"a first piece", [] {}, 0, 1, 1},
        {"up to the cap", [] { FitWeapon(3, 4, 2); }, 1, 1, 2},
        {"a gain beyond the cap is lost", [] { FitWeapon(3, 4, 2); }, 2, 1, 2},
        {"stock beyond what the cap leaves drops to cap - fitted",
         [] {
             FitWeapon(3, 4, 2);
             FitWeapon(5, 9, 2);
         },
         2, 1, 1},
        {"a loss beyond the count leaves 0", [] {}, 2, -5, 0},
        {"more fitted than the cap leaves 0",
         [] {
             // Four fitted pieces exceed the cap, and 3 - 4 = -1 is taken as 0.
             for (int k = 1; k <= 4; ++k) FitWeapon(k, 0, 2);
         },
         0, 1, 0},
        {"knight 16 is counted",
         [] {
             // Rows 15 and 16 both count, leaving 3 - 2 = 1, so the piece gained is lost. The next
             // case fits the same two pieces in rows 17 and 18, where they use up none of the cap.
             FitWeapon(16, 0, 2);
             FitWeapon(15, 0, 2);
         },
         1, 1, 1},
        {"knight 17 is not",
         [] {
             FitWeapon(17, 0, 2);
             FitWeapon(18, 0, 2);
         },
         1, 1, 2},
        {"loaded ammunition is not a fitted weapon",
         [] {
             // Id 2 is placed in the ammunition byte on purpose: if that byte were counted as a
             // fitted weapon, the limit would be 1 and not 3.
             FitWeapon(1, 0, 18, 2);
             FitWeapon(2, 0, 18, 2);
         },
         2, 1, 3},
        {"a negative delta is not capped",
         [] {
             FitWeapon(1, 0, 2);
             FitWeapon(2, 0, 2);
             FitWeapon(3, 0, 2);
         },
         2, -1, 0},
    };
    for (const Case& c : cases) {
        // Reset has to come first, as it also empties StockTable and the set-ups left by the case
        // before.
        Reset();
        c.fit();
        StockTable.weapons[2] = static_cast<std::uint8_t>(c.stock);
        EXPECT_EQ(AdjustWeaponStockGlobal(2, c.delta, nullptr), c.result) << c.what;
        // The new count is both returned and stored, so the stock is checked as well as the return
        // value.
        EXPECT_EQ(StockTable.weapons[2], c.result) << c.what;
    }
}

TEST_F(StockRulesTest, TheEditedRecordStandsInForItsOwnKnight) {
    FitWeapon(3, 0, 2);
    FitWeapon(3, 1, 2);
    // A copy: row 3 of the table goes on holding both weapons while the edited record holds none.
    UnitRecord edited = KnightUnitTable[3];
    edited.weapons[0].weapon = 0;
    edited.weapons[1].weapon = 0;
    WorkingStockTable.weapons[2] = 1;
    EXPECT_EQ(AdjustWeaponStock(WorkingStockTable, 2, +1, &edited), 2) << "the edited record fits none";
    // The call above stored its result, 2, so the count is set back to 1 before the next one.
    WorkingStockTable.weapons[2] = 1;
    // Without an edited record row 3 counts as stored: 3 - 2 leaves 1, and the piece gained is
    // lost.
    EXPECT_EQ(AdjustWeaponStock(WorkingStockTable, 2, +1, nullptr), 1) << "the stored set-up fits two";
    UnitRecord elsewhere = edited;
    elsewhere.knight = 20;  // outside the counted rows: counted neither for itself nor for row 3
    WorkingStockTable.weapons[2] = 1;
    EXPECT_EQ(AdjustWeaponStock(WorkingStockTable, 2, +1, &elsewhere), 1);
    EXPECT_EQ(StockTable.weapons[2], 0) << "only the given stock changes";
}

TEST_F(StockRulesTest, IdZeroAndIdsPastASectionChangeNothing) {
    // A count of 5 under id 0 shows that 0 is returned for a refused id, not the count found
    // there.
    StockTable.weapons[0] = 5;
    EXPECT_EQ(AdjustWeaponStockGlobal(0, 1, nullptr), 0);
    EXPECT_EQ(StockTable.weapons[0], 5);
    // The ids refused are the first ones past each section: 64 for items and growth items, 32 for
    // options. Weapons run to 127, so 200 lies outside as well.
    EXPECT_EQ(AdjustItemStockGlobal(64, 1, nullptr), 0);
    EXPECT_EQ(AdjustOptionStockGlobal(32, 1, nullptr), 0);
    EXPECT_EQ(AdjustGrowthItemStockGlobal(64, 1), 0);
    EXPECT_EQ(AdjustWeaponStockGlobal(200, 1, nullptr), 0);
    // The whole record is compared, so that a refused id cannot have written into a neighbouring
    // section unnoticed.
    EXPECT_EQ(StockTable, [] {
        StockRecord s;
        s.weapons[0] = 5;
        return s;
    }());
}

// Machine 8 has the cap 3; machines are counted over knights 1-7 only.
TEST_F(StockRulesTest, MachinesAreCountedOverKnightsOneToSeven) {
    struct Case {
        const char* what;
        std::vector<int> riders;
        int stock;
        int result;
    };
    // Two riders leave 3 - 2 = 1, whatever the stock held before. In the last case only knight 7
    // counts, so the limit is 3 - 1 = 2 and the stock may go from 1 to 2.
    const Case cases[] = {
        {"two riders, none in stock", {1, 6}, 0, 1},
        {"two riders and one in stock: the gain is lost", {1, 6}, 1, 1},
        {"knight 8 rides outside the count", {7, 8}, 1, 2},
    };
    for (const Case& c : cases) {
        Reset();
        for (int k : c.riders) {
            KnightUnitTable[k].machineType = 8;
            KnightUnitTable[k].knight = static_cast<std::uint8_t>(k);
        }
        StockTable.machines[8] = static_cast<std::uint8_t>(c.stock);
        EXPECT_EQ(AdjustMachineStockGlobal(8, 1, nullptr), c.result) << c.what;
    }
    // No Reset follows the loop, so rows 7 and 8 still ride machine 8. The copy has knight 7's
    // number and stands in for that row in the count.
    UnitRecord dismounted = KnightUnitTable[7];
    dismounted.machineType = 0;
    StockTable.machines[8] = 1;
    EXPECT_EQ(AdjustMachineStockGlobal(8, 1, &dismounted), 2) << "the edited record rides nothing";
}

// Items, options and magic count only the slots the set-up's machine has.
TEST_F(StockRulesTest, ItemsOptionsAndMagicCountTheMachinesSlotsOnly) {
    MachineTable[8].itemSlots = 2;  // machine 8: 2 option slots, 8 + 8 magic slots
    // The caps are set by hand so that the gain of 2 meets the limit in each section.
    ItemTable[1].stockCap = 2;
    MagicTable[9].stockCap = 3;
    UnitRecord& setUp = KnightUnitTable[1];
    setUp.knight = 1;
    setUp.machineType = 8;
    setUp.items = {1, 0, 1, 0, 0, 0};  // the third byte is past the item slots
    setUp.options[0].option = 1;
    setUp.options[1].option = 1;
    setUp.options[2].option = 1;  // past the option slots
    // Magic lies in two groups, from byte 0 and from byte 12. With 8 slots in each, bytes 0 to 7
    // and 12 to 19 count, so of the four bytes set only 0 and 12 are fitted pieces.
    setUp.magic[0] = 9;
    setUp.magic[8] = 9;                                    // past the 8 sorcery slots
    setUp.magic[12] = 9;                                   // first divine slot
    setUp.magic[20] = 9;                                   // past the 8 divine slots
    EXPECT_EQ(AdjustItemStockGlobal(1, 2, nullptr), 1);    // cap 2 - fitted 1
    EXPECT_EQ(AdjustOptionStockGlobal(1, 2, nullptr), 1);  // cap 3 - fitted 2
    EXPECT_EQ(AdjustMagicStockGlobal(9, 2, nullptr), 1);   // cap 3 - fitted 2
    EXPECT_EQ(AdjustItemStockGlobal(2, 1, nullptr), 0) << "cap 0: never held";
    EXPECT_EQ(AdjustMagicStockGlobal(10, 1, nullptr), 0) << "magic is never held in the game's data";
}

TEST_F(StockRulesTest, GrowthItemsHaveNoFittedPart) {
    struct Case {
        int stock, delta, result;
    };
    // With no fitted part the limit is the cap itself, 7 for this item: 5 + 3 = 8 is held at 7,
    // and 2 - 5 stops at 0. Each case sets its own count, so no Reset is needed between them.
    const Case cases[] = {{0, 1, 1}, {5, 3, 7}, {7, 1, 7}, {2, -5, 0}, {6, -1, 5}};
    for (const Case& c : cases) {
        StockTable.growthItems[1] = static_cast<std::uint8_t>(c.stock);
        EXPECT_EQ(AdjustGrowthItemStockGlobal(1, c.delta), c.result) << c.stock << " + " << c.delta;
    }
    EXPECT_EQ(AdjustGrowthItemStockGlobal(3, 1), 0) << "no such growth item: cap 0";
}

TEST_F(StockRulesTest, UnequippingReturnsWeaponsAmmunitionAndOptionsButNotItemsOrMagic) {
    UnitRecord unit;
    unit.knight = 1;
    unit.machineType = 8;
    // The weapon is the first byte and its ammunition the third. The others get values of their
    // own so that the check below can see them kept.
    unit.weapons[3] = WeaponSlot{18, 2, 122, 16, 0, 1, 2, 3};
    unit.items[0] = 5;
    unit.options[1].option = 4;
    unit.magic[12] = 62;
    StockRecord stock;
    // The pieces go into the stock passed in, while the fitted ones are still counted over the
    // global set-ups, which are empty here.
    EXPECT_EQ(UnequipWeapon(stock, &unit, 3), 1);
    EXPECT_EQ(unit.weapons[3], (WeaponSlot{0, 2, 0, 16, 0, 1, 2, 3})) << "the other bytes stay";
    EXPECT_EQ(stock.weapons[18], 1);
    EXPECT_EQ(stock.weapons[122], 1);
    EXPECT_EQ(UnequipWeapon(stock, &unit, 3), 0) << "now empty";
    // A slot past the last one and a null record are refused with 0, just like an empty slot.
    EXPECT_EQ(UnequipWeapon(stock, &unit, 10), 0);
    EXPECT_EQ(UnequipWeapon(stock, nullptr, 0), 0);

    // A return of 1 says that the slot was emptied, not that the stock grew: items[5] stays 0.
    // Machine 8 has no item slot, yet the byte is cleared, because this call does not look at the
    // machine's slots.
    EXPECT_EQ(UnequipItem(stock, &unit, 0), 1);
    EXPECT_EQ(unit.items[0], 0);
    EXPECT_EQ(UnequipItem(stock, &unit, 0), 0);
    EXPECT_EQ(stock.items[5], 0);

    EXPECT_EQ(UnequipOption(stock, &unit, 1), 1);
    EXPECT_EQ(unit.options[1].option, 0);
    EXPECT_EQ(stock.options[4], 1);
    EXPECT_EQ(UnequipOption(stock, &unit, 6), 0);

    EXPECT_EQ(UnequipMagic(stock, &unit, 12), 1) << "slot 12 is the first of the second group";
    EXPECT_EQ(unit.magic[12], 0);
    EXPECT_EQ(stock.magic[62], 0);
    EXPECT_EQ(UnequipMagic(stock, &unit, 22), 0);

    unit.options[0].option = 1;
    // This form takes no stock and returns the option to the global StockTable, so the local
    // record above plays no part.
    EXPECT_EQ(UnequipOptionToStock(&unit, 0), 1);
    EXPECT_EQ(StockTable.options[1], 1);
}

TEST_F(StockRulesTest, ReleasingASetUpStripsItAndReturnsTheMachine) {
    UnitRecord unit;
    // A set-up without a machine is refused before anything moves, and the stock stays empty.
    EXPECT_EQ(ReleaseUnitToStock(StockTable, &unit), 0) << "no machine";
    EXPECT_EQ(ReleaseUnitToStock(StockTable, nullptr), 0);
    EXPECT_EQ(StockTable, StockRecord{});

    unit.knight = 1;
    unit.machineType = 8;
    unit.weapons[0] = WeaponSlot{2, 2, 0, 31, 1, 0, 0, 0};
    unit.weapons[1] = WeaponSlot{18, 2, 122, 16, 2, 0, 0, 0};
    unit.weapons[9].weapon = 30;
    unit.items[0] = 1;  // machine 8 has no item slot: the byte stays
    unit.options[0].option = 1;
    unit.options[1].option = 4;
    unit.options[2].option = 7;  // past the two option slots: stays
    for (std::size_t i = 0; i < unit.magic.size(); ++i) {
        // Every byte gets a distinct value other than 0, so a byte left alone can be told from a
        // cleared one: byte 20 must still read 21.
        unit.magic[i] = static_cast<std::uint8_t>(i + 1);
    }
    KnightUnitTable[1] = unit;
    // The stored row itself is released, so its pieces pass from the fitted side of the cap to the
    // stock side. The machine's slots decide which items, options and magic are stripped, so its
    // type has to be read before it is cleared.
    EXPECT_EQ(ReleaseUnitToStock(StockTable, &KnightUnitTable[1]), 1);
    const UnitRecord& r = KnightUnitTable[1];
    EXPECT_EQ(r.machineType, 0);
    for (int s = 0; s < UnitRecord::kWeaponSlots; ++s) {
        EXPECT_EQ(r.weapons[s].weapon, 0) << s;
        EXPECT_EQ(r.weapons[s].attachment, 0) << s;
    }
    EXPECT_EQ(r.items[0], 1);
    EXPECT_EQ(r.options[0].option, 0);
    EXPECT_EQ(r.options[1].option, 0);
    // An option past the machine's slots is neither cleared here nor added to the stock, as the
    // count of option 7 below shows.
    EXPECT_EQ(r.options[2].option, 7);
    // The first group (8 slots), then bytes 0 up to 8 + 12: bytes 20 and 21 stay.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(r.magic[i], 0) << i;
    }
    EXPECT_EQ(r.magic[20], 21);
    EXPECT_EQ(r.magic[21], 22);
    EXPECT_EQ(StockTable.weapons[2], 1);
    EXPECT_EQ(StockTable.weapons[18], 1);
    EXPECT_EQ(StockTable.weapons[122], 1);
    EXPECT_EQ(StockTable.weapons[30], 1);
    EXPECT_EQ(StockTable.options[1], 1);
    EXPECT_EQ(StockTable.options[4], 1);
    EXPECT_EQ(StockTable.options[7], 0);
    EXPECT_EQ(StockTable.machines[8], 1);
    EXPECT_EQ(StockTable.magic, (std::array<std::uint8_t, 128>{})) << "magic never goes back";
}

TEST_F(StockRulesTest, AttackCostByCode) {
    // Codes 21 to 26 are worked out from a; the others tried, 0, 5, 20 and 27, are the cost
    // itself. Code 21 gives 8 x a kept to one byte: 40 x 8 = 320 leaves 64. Code 22 with a = 1
    // gives -1 / 2 = 0, so 3 and not 2.
    struct Case {
        int code;
        int a;
        int cost;
    };
    // One code a line.
    // clang-format off
    const Case cases[] = {
        {21, 1, 8},  {21, 40, 320 % 256}, {22, 1, 3}, {22, 2, 3},   {22, 7, 5},  // (a - 2) / 2 + 3, truncating toward
                                                                                 // zero
        {23, 1, 6},  {23, 8, 8},          {24, 1, 8}, {24, 10, 10}, {25, 1, 9},  {25, 6, 9},
        {25, 7, 10},  // (a - 2) / 5 + 9: a = 6 gives 9
        {26, 1, 11}, {26, 12, 13},        {5, 9, 5},  {0, 3, 0},    {20, 3, 20}, {27, 3, 27},
    };
    // clang-format on
    for (const Case& c : cases) {
        WeaponRecord w;
        w.cost = static_cast<std::uint8_t>(c.code);
        EXPECT_EQ(WeaponCostByCode(w, c.a), c.cost) << "code " << c.code << " a " << c.a;
    }
    // Weapon 0, the empty slot, costs nothing. The other two look the code up in the weapon's row:
    // a plain 3 for weapon 2, whatever a is.
    EXPECT_EQ(WeaponCostOf(0, 5), 0);
    EXPECT_EQ(WeaponCostOf(2, 5), 3);
    EXPECT_EQ(WeaponCostOf(62, 5), (5 - 2) / 5 + 11) << "a breath of code 26";
}

TEST_F(StockRulesTest, ReverseAttributesAndExperienceToTheNextLevel) {
    // Codes 0 and 3 are opposites, as are 1 and 2. The other codes tried, 255 among them, give 4,
    // which is also its own opposite.
    const std::pair<int, int> opposites[] = {{0, 3}, {3, 0}, {1, 2}, {2, 1}, {4, 4}, {5, 4}, {6, 4}, {255, 4}};
    for (const auto& [code, reverse] : opposites) {
        EXPECT_EQ(ReverseAttributeCode(code), reverse) << code;
    }
    struct Case {
        int level;
        std::uint16_t experience;
        std::uint16_t missing;
    };
    // The next level needs 3 x (level + 1) cubed: at level 5 that is 3 x 216 = 648, so 100 leaves
    // 548 missing. Experience beyond the need gives 0 and not a negative, and level 20 misses
    // nothing because it is the last.
    const Case cases[] = {
        {19, 0, 3 * 20 * 20 * 20},
        {20, 0, 0},
        {20, 65535, 0},
        {5, 100, 3 * 216 - 100},
        {5, 648, 0},
        {5, 700, 0},
        {0, 0, 3},
        {12, 6310, 3 * 13 * 13 * 13 - 6310},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExpToNextLevel(c.level, c.experience), c.missing) << c.level << " " << c.experience;
    }
}

TEST_F(StockRulesTest, WeaponSlotValuesOfAKnightsSetUp) {
    struct Case {
        const char* what;
        std::uint8_t knight, machine, weapon, ammunition;
        int hit, power;
    };
    // Hit adds the pair's value, the machine's, the weapon's and the ammunition's. Power halves
    // each dice number by itself before adding: for the steel arrows 5 / 2 three times is 6, where
    // 15 / 2 would give 7. The crossbow leaves the machine's dice and bonus out of its power but
    // keeps the machine's hit.
    const Case cases[] = {
        // pair 1/17 Str/Agi 35; machine 8: melee hit 50, dice 3, bonus 5; 長剣 hit 5, dice 4, bonus 5
        {"sword", 1, 8, 2, 0, 35 + 50 + 5, 4 / 2 + 3 / 2 + 5 + 5},
        // pair 3/19 Sen/Str 38; machine 10: ranged hit 40, dice 5, bonus 5; 弓 hit 0, range 6, dice 5,
        // bonus 2; 矢(弓) hit 0, dice 4, bonus 2
        {"bow", 3, 10, 18, 122, 38 + 40 + 0 + 0, 5 / 2 + 4 / 2 + 5 / 2 + 5 + 2 + 2},
        // 鋼矢(弓) hit 5, dice 5, bonus 4
        {"bow with steel arrows", 3, 10, 18, 124, 38 + 40 + 0 + 5, 2 + 5 / 2 + 2 + 5 + 4 + 2},
        // 弩 hit 10, range 7 (loses 1), dice 8, bonus 4; 矢(弩) dice 4, bonus 3: no machine terms
        {"crossbow", 3, 10, 20, 125, 38 + 40 + 9 + 0, 8 / 2 + 4 / 2 + 3 + 4},
        {"no machine", 1, 0, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        UnitRecord unit;
        unit.knight = c.knight;
        unit.machineType = c.machine;
        unit.weapons[4].weapon = c.weapon;
        unit.weapons[4].attachment = c.ammunition;
        // Starting from -1 shows that both outputs are written even when the answer is 0, as it is
        // without a machine or without a record.
        int hit = -1;
        int power = -1;
        WeaponSlotValues(&unit, 4, hit, power);
        EXPECT_EQ(hit, c.hit) << c.what;
        EXPECT_EQ(power, c.power) << c.what;
    }
    int hit = -1;
    int power = -1;
    WeaponSlotValues(nullptr, 0, hit, power);
    EXPECT_EQ(hit, 0);
    EXPECT_EQ(power, 0);
}

}  // namespace

namespace {

// If the count and the pieces in use together fall short of the target, the count is set to the
// target itself, though to no more than cap - in use and never below 0; otherwise it stays. With 1
// in stock and 1 in use, 2 is short of 3, so the count becomes 3, within 5 - 1 = 4. With 2 in
// stock the target is met and 2 stays.
TEST(StockRefill, ARestockNeverSetsMoreThanTheCapLeaves) {
    struct Case {
        int count, inUse, target, cap;
        int result;
    };
    const Case cases[] = {
        {0, 0, 3, 5, 3},                   // set, not added
        {1, 1, 3, 5, 3}, {2, 1, 3, 5, 2},  // already at the target with the pieces in use
        {4, 0, 3, 5, 4},                   // more than the target: kept
        {0, 3, 5, 4, 1},                   // the cap leaves one beside the three in use
        {0, 0, 2, 0, 0},                   // cap 0: nothing is created
        {0, 6, 9, 4, 0},                   // more in use than the cap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RefilledCount(c.count, c.inUse, c.target, c.cap), c.result)
            << c.count << " + " << c.inUse << " to " << c.target << " cap " << c.cap;
    }
}

}  // namespace
