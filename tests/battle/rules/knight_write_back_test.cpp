#include "battle/rules/KnightWriteBack.h"

#include <gtest/gtest.h>

#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "party/tables/SortiePairTable.h"
#include "tests/support/battle/BattleGlobals.h"
#include "tests/support/battle/UnitFixture.h"

namespace {

// Tables of their own: weapon rows 20 and 21 (with fresh values), 30 an attachment, and machine
// 3 with 2 item, 3 option and 4 + 2 magic slots.
class KnightWriteBackTest : public ::testing::Test {
protected:
    void SetUp() override {
        WeaponRecord& sword = t.weapons[20];
        sword.durability = 40;
        sword.rounds = 31;
        sword.spellCharges = 0;
        WeaponRecord& bow = t.weapons[21];
        bow.durability = 25;
        bow.rounds = 5;
        bow.spellCharges = 3;
        t.weapons[30].rounds = 12;
        MachineRecord& m = t.machines[3];
        m.itemSlots = 2;
        m.optionSlots = 3;
        m.sorcerySlots = 4;
        m.divineSlots = 2;

        battle.machineType = 3;
        battle.knight = 2;
        battle.weapons[0] = {21, 3, 0, 0, 2, 5, 6, 0};   // the bow, worn, in the left hand
        battle.weapons[1] = {20, 9, 30, 1, 1, 0, 0, 7};  // the sword with an attachment, right hand
        battle.weapons[8] = {20, 1, 0, 0, 0, 4, 4, 1};   // slot 8 is kept as it is
        battle.items = {11, 12, 13, 14, 15, 16};
        for (std::size_t i = 0; i < battle.options.size(); ++i) {
            battle.options[i] = {static_cast<std::uint8_t>(20 + i), {}, 1};
        }
        for (std::size_t i = 0; i < battle.magic.size(); ++i) battle.magic[i] = static_cast<std::uint8_t>(100 + i);
        battle.hp = 33;
        knight.machineType = 3;
        knight.knight = 2;
        knight.items.fill(1);
        for (OptionSlot& o : knight.options) o = {2, {9, 9, 9}, 0};
        knight.magic.fill(2);
        knight.hp = 77;
    }

    testsupport::UnitTablesFixture t;
    UnitRecord battle;
    UnitRecord knight;
};

TEST_F(KnightWriteBackTest, AReturningUnitGivesItsSetUpFreshWeaponsInTheRightHands) {
    CUnitData units(t.Tables());
    WriteBackKnightUnit(battle, knight, units);
    // Slot 0 had the left hand: it changes places with the slot in the right hand.
    EXPECT_EQ(knight.weapons[0], (WeaponSlot{20, 40, 30, 12, 1, 0, 0, 0}));  // rounds of the attachment
    EXPECT_EQ(knight.weapons[1], (WeaponSlot{21, 25, 0, 5, 2, 0, 0, 3}));
    EXPECT_EQ(knight.weapons[8], battle.weapons[8]);  // slots 8 and 9 are not refreshed
    EXPECT_EQ(knight.items, (std::array<std::uint8_t, 6>{11, 12, 1, 1, 1, 1}));
    for (std::size_t i = 0; i < 6; ++i) {
        const OptionSlot want = i < 3 ? OptionSlot{battle.options[i].option, {}, 0} : OptionSlot{2, {9, 9, 9}, 0};
        EXPECT_EQ(knight.options[i], want) << i;
    }
    for (std::size_t i = 0; i < 22; ++i) {
        const bool copied = i < 4 || (i >= 12 && i < 14);
        EXPECT_EQ(knight.magic[i], copied ? battle.magic[i] : 2) << i;
    }
    EXPECT_EQ(knight.machineType, 3);
    EXPECT_EQ(knight.hp, 77);  // nothing else of the record changes
}

// A destroyed unit's knight loses the machine and the ids of what it carried, but keeps the
// other bytes of those slots.
TEST_F(KnightWriteBackTest, ADestroyedUnitLosesTheMachineAndWhatItCarried) {
    battle.destroyed = 1;
    CUnitData units(t.Tables());
    WriteBackKnightUnit(battle, knight, units);
    EXPECT_EQ(knight.machineType, 0);
    for (const WeaponSlot& s : knight.weapons) EXPECT_EQ(s.weapon, 0);
    EXPECT_EQ(knight.weapons[0].durability, 40);
    EXPECT_EQ(knight.weapons[0].attachment, 30);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(knight.options[i].option, 0) << i;
        EXPECT_EQ(knight.options[i].armed, 0) << i;
    }
    EXPECT_EQ(knight.options[3].option, 2);
    EXPECT_EQ(knight.items, (std::array<std::uint8_t, 6>{0, 0, 1, 1, 1, 1}));
    for (std::size_t i = 0; i < 22; ++i) {
        const bool cleared = i < 4 || (i >= 12 && i < 14);
        EXPECT_EQ(knight.magic[i], cleared ? 0 : 2) << i;
    }
}

// The hands are set only when a slot holds that hand; slot counts past the record's slots are
// held to them.
TEST_F(KnightWriteBackTest, HandsAndSlotCountsAtTheirLimits) {
    battle.weapons = {};
    battle.weapons[3] = {20, 1, 0, 0, 3, 0, 0, 0};  // both hands: no swap for either
    t.machines[3].optionSlots = 9;
    t.machines[3].itemSlots = 200;
    t.machines[3].sorcerySlots = 30;
    t.machines[3].divineSlots = 30;
    CUnitData units(t.Tables());
    WriteBackKnightUnit(battle, knight, units);
    EXPECT_EQ(knight.weapons[0].weapon, 0);
    EXPECT_EQ(knight.weapons[3].weapon, 20);
    EXPECT_EQ(knight.items, battle.items);
    EXPECT_EQ(knight.magic, battle.magic);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(knight.options[i].option, battle.options[i].option);
}

// The sortie's knights in order up to the first empty entry; a knight without a triple is left.
TEST(SortieWriteBackTest, EachSortiedKnightFromItsTriple) {
    testsupport::BattleGlobals globals;
    BattleUnitTable[1].knight = 2;  // the triple of knight 2 (main row 1)
    BattleUnitTable[1].machineType = 8;
    BattleUnitTable[1].options[0].option = 14;  // machine 8 has two option slots
    BattleUnitTable[4].knight = 3;
    BattleUnitTable[4].machineType = 8;
    BattleUnitTable[4].destroyed = 1;
    KnightUnitTable[2].machineType = 8;
    KnightUnitTable[3].machineType = 8;
    KnightUnitTable[5].machineType = 8;
    KnightUnitTable[6].machineType = 8;
    BattleUnitTable[7].knight = 6;  // after the end of the list
    BattleUnitTable[7].machineType = 8;
    BattleUnitTable[7].destroyed = 1;
    SortieKnights[0].knight = 2;
    SortieKnights[1].knight = 5;  // no triple
    SortieKnights[2].knight = 3;
    SortieKnights[3].knight = 0;
    SortieKnights[4].knight = 6;
    WriteBackSortieKnights(CUnitData{});
    EXPECT_EQ(KnightUnitTable[2].options[0].option, 14);
    EXPECT_EQ(KnightUnitTable[3].machineType, 0);  // destroyed
    EXPECT_EQ(KnightUnitTable[5].machineType, 8);
    EXPECT_EQ(KnightUnitTable[6].machineType, 8);  // not reached
}

}  // namespace
