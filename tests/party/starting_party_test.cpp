// The party a new game starts with is one the rules accept: every set-up is a machine its knight
// may ride, fitted the way the unit screen fits it, within the caps, the load and the slots, and
// ready for a sortie.
#include <gtest/gtest.h>

#include <set>

#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "party/StockLists.h"
#include "party/StockRules.h"
#include "party/tables/CharacterRules.h"
#include "party/tables/MachineDefaultTable.h"
#include "party/tables/MachineTable.h"
#include "party/tables/StartingParty.h"
#include "party/tables/WeaponFitting.h"
#include "party/tables/WeaponTable.h"

namespace {

class StartingPartyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetUnitTables();
        ResetCharacterTable();
        ResetStockTable();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(StartingPartyTest, EveryPlayerKnightRidesItsMachineWithItsDefaultSetUp) {
    std::set<int> knights;
    for (const StartingSetUp& s : StartingSetUps()) {
        knights.insert(s.knight);
        const UnitRecord& u = KnightUnitTable[s.knight];
        EXPECT_EQ(u.machineType, s.machine);
        EXPECT_EQ(u.knight, s.knight);
        const std::vector<std::uint8_t> bytes = rec::Encode(u);
        const MachineDefaultRow& defaults = MachineDefaultRowOf(s.machine);
        // Weapons and magic come from the machine's default row.
        EXPECT_TRUE(std::equal(defaults.begin() + unit_bytes::kWeapons, defaults.begin() + unit_bytes::kItems,
                               bytes.begin() + unit_bytes::kWeapons))
            << "knight " << int(s.knight);
        EXPECT_TRUE(
            std::equal(defaults.begin() + unit_bytes::kMagic, defaults.end(), bytes.begin() + unit_bytes::kMagic))
            << "knight " << int(s.knight);
        EXPECT_NE(u.weapons[0].weapon, 0) << "a weapon in hand";
        EXPECT_EQ(PartnerOf(s.knight), s.knight + 16) << "the knight has its partner";
    }
    EXPECT_EQ(knights, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(KnightUnitTable[7], UnitRecord{});
    EXPECT_EQ(KnightUnitTable[0], UnitRecord{});
}

// A count that a zero change leaves as it is lies within its cap with the fitted pieces.
TEST_F(StartingPartyTest, StockAndFittedPiecesKeepWithinEveryCap) {
    StockRecord probe = StockTable;
    for (int id = 1; id < 128; ++id) {
        const auto i = static_cast<std::uint8_t>(id);
        EXPECT_EQ(AdjustWeaponStock(probe, i, 0, nullptr), StockTable.weapons[id]) << "weapon " << id;
        EXPECT_EQ(AdjustMachineStock(probe, i, 0, nullptr), StockTable.machines[id]) << "machine " << id;
        EXPECT_EQ(AdjustMagicStock(probe, i, 0, nullptr), StockTable.magic[id]) << "magic " << id;
        if (id < 64) {
            EXPECT_EQ(AdjustItemStock(probe, i, 0, nullptr), StockTable.items[id]) << "item " << id;
            EXPECT_EQ(AdjustGrowthItemStock(probe, i, 0), StockTable.growthItems[id]) << "growth item " << id;
        }
        if (id < 32) {
            EXPECT_EQ(AdjustOptionStock(probe, i, 0, nullptr), StockTable.options[id]) << "option " << id;
        }
    }
    EXPECT_EQ(probe, StockTable);
    // And a piece beyond the cap is refused: machine 8 is at its cap of 3.
    EXPECT_EQ(AdjustMachineStock(probe, 8, 1, nullptr), 1);
}

TEST_F(StartingPartyTest, SetUpsFitTheirKnightsAndMachines) {
    CUnitData data;
    for (const StartingSetUp& s : StartingSetUps()) {
        const UnitRecord& u = KnightUnitTable[s.knight];
        const MachineRecord& m = MachineRow(s.machine);
        const std::string who = "knight " + std::to_string(s.knight);
        // A machine of the party's own, not of the opposed attribute.
        EXPECT_GE(s.machine, 8) << who;
        EXPECT_EQ(m.side, 0) << who;
        EXPECT_NE(m.attribute, ReverseAttributeCode(CharacterRow(s.knight).type)) << who;

        // Weapons as the unit screen fits them, held ones holdable, launchers with their ammunition.
        int load = 0;
        for (int slot = 0; slot < UnitRecord::kWeaponSlots; ++slot) {
            const WeaponSlot& w = u.weapons[slot];
            const WeaponEntryBytes fitted = FittedWeaponEntry(slot, w.weapon, w.attachment);
            EXPECT_EQ(rec::Encode(w), std::vector<std::uint8_t>(fitted.begin(), fitted.end()))
                << who << " slot " << slot;
            if (w.weapon == 0) {
                continue;
            }
            const WeaponRecord& row = WeaponRow(w.weapon);
            load += row.weight + (w.attachment != 0 && row.durability != 0 ? WeaponRow(w.attachment).weight : 0);
            if (slot <= 1) {
                EXPECT_NE(row.handUse, 0) << who << " slot " << slot;
            }
            if (row.kind == kWeaponBow) {
                EXPECT_EQ(WeaponRow(w.attachment).kind, kWeaponArrow) << who;
            }
        }
        EXPECT_LE(load, m.loadCapacity) << who;

        // Options within the machine's slots and none barred for this knight on this machine.
        StockRecord offered;
        for (int slot = 0; slot < UnitRecord::kOptionSlots; ++slot) {
            if (u.options[slot].option != 0) {
                EXPECT_LT(slot, m.optionSlots) << who;
                offered.options[u.options[slot].option] = 1;
            }
        }
        std::vector<std::uint8_t> ids;
        FormatCombatOptionList(&u, offered, &ids, nullptr);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), kBarredOption), 0) << who;

        // A sortie would give the unit hit points and action points: the machine's share plus the
        // pair values.
        const std::uint8_t partner = PartnerOf(s.knight);
        const int hp = (m.hitPoints + KnightPairStatStrSpi(partner, s.knight)) * m.hpFactor / 10;
        const int ap = m.baseAp + KnightPairStatAgiSpi(partner, s.knight);
        EXPECT_GT(hp, 60) << who;
        EXPECT_GT(ap, 25) << who;
        EXPECT_EQ(data.MaxAP(u), ap) << who << ": no load penalty";
    }
}

}  // namespace
