/*
 * Pins the byte positions of the columns in six master-table records: machine, weapon, item,
 * growth item, magic and combat option. Each layout test hands layout::ExpectLayout a list pairing
 * record fields with expected offsets, so a column that moves fails under its own test. The item
 * record gets a second test, because its columns can also be read by number, and that path is
 * compared with the raw bytes it was decoded from. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "party/tables/CombatOptionTable.h"
#include "party/tables/GrowthItemTable.h"
#include "party/tables/ItemTable.h"
#include "party/tables/MachineTable.h"
#include "party/tables/MagicTable.h"
#include "party/tables/WeaponTable.h"
#include "tests/party/tables/RecordLayout.h"

namespace {

// Offsets are written out because they can't be found by counting fields: side follows nameIndex
// after four bytes, attribute to effectBase go up one by one from 8 to 37, and later steps are of
// one, two or four. A column inserted in the middle therefore shifts each offset listed after it.
TEST(MasterRecordLayout, MachineColumnsLieAtTheirOffsets) {
    using R = MachineRecord;
    layout::ExpectLayout<R>({
        FIELD(R, nameIndex, 0),         FIELD(R, side, 4),
        FIELD(R, attribute, 8),         FIELD(R, machineClass, 9),
        FIELD(R, moveClass, 10),        FIELD(R, itemSlots, 11),
        FIELD(R, optionSlots, 12),      FIELD(R, sorcerySlots, 13),
        FIELD(R, divineSlots, 14),      FIELD(R, baseAp, 15),
        FIELD(R, basePp, 16),           FIELD(R, watch, 17),
        FIELD(R, concealment, 18),      FIELD(R, sorcery, 19),
        FIELD(R, divine, 20),           FIELD(R, repair, 21),
        FIELD(R, hitPoints, 22),        FIELD(R, meleeHit, 23),
        FIELD(R, meleeDice, 24),        FIELD(R, meleeBonus, 25),
        FIELD(R, meleeOptionBase, 26),  FIELD(R, rangedHit, 27),
        FIELD(R, rangedDice, 28),       FIELD(R, rangedBonus, 29),
        FIELD(R, rangedOptionBase, 30), FIELD(R, evasion, 31),
        FIELD(R, armour, 32),           FIELD(R, defenceOptionBase, 33),
        FIELD(R, resistance, 34),       FIELD(R, magicArmour, 35),
        FIELD(R, insight, 36),          FIELD(R, effectBase, 37),
        FIELD(R, repairValue, 39),      FIELD(R, supply, 40),
        FIELD(R, hpFactor, 42),         FIELD(R, loadCapacity, 44),
        FIELD(R, grantFlag, 48),        FIELD(R, stockCap, 52),
        FIELD(R, picture, 53),
    });
}

// The one-byte steps break off in three places: kind at 1 is followed by showsC at 4, which is
// followed by voice at 8, and technique at 29 is followed by grantFlag at 32.
TEST(MasterRecordLayout, WeaponColumnsLieAtTheirOffsets) {
    using R = WeaponRecord;
    layout::ExpectLayout<R>({
        FIELD(R, id, 0),           FIELD(R, kind, 1),        FIELD(R, showsC, 4),        FIELD(R, voice, 8),
        FIELD(R, codeLetter, 9),   FIELD(R, areaRadius, 10), FIELD(R, reliability, 11),  FIELD(R, durability, 12),
        FIELD(R, initialHand, 13), FIELD(R, handUse, 14),    FIELD(R, minRange, 15),     FIELD(R, maxRange, 16),
        FIELD(R, cost, 17),        FIELD(R, weight, 18),     FIELD(R, lineOfFire, 19),   FIELD(R, rounds, 20),
        FIELD(R, hit, 21),         FIELD(R, damageDice, 22), FIELD(R, damageBonus, 23),  FIELD(R, handValueA, 24),
        FIELD(R, handValueB, 25),  FIELD(R, spell, 26),      FIELD(R, spellCharges, 27), FIELD(R, spellPower, 28),
        FIELD(R, technique, 29),   FIELD(R, grantFlag, 32),  FIELD(R, stockCap, 36),
    });
}

// Columns 1 to 17 are consecutive single bytes, so a column's offset is also the number that
// Column takes. Moving one of them changes what the by-number test below reads.
TEST(MasterRecordLayout, ItemColumnsLieAtTheirOffsetsWithTheirSigns) {
    using R = ItemRecord;
    layout::ExpectLayout<R>({
        FIELD(R, id, 0),
        FIELD(R, meleeOption, 1),
        FIELD(R, rangedOption, 2),
        FIELD(R, defenceOption, 3),
        FIELD(R, resistance, 4),
        FIELD(R, magicArmour, 5),
        FIELD(R, detection, 6),
        FIELD(R, watch, 7),
        FIELD(R, sight, 8),
        FIELD(R, concealment, 9),
        FIELD(R, sorcery, 10),
        FIELD(R, sorceryBonus, 11),
        FIELD(R, divine, 12),
        FIELD(R, divineBonus, 13),
        FIELD(R, repair, 14),
        FIELD(R, repairValue, 15),
        FIELD(R, loadCapacity, 16),
        FIELD(R, hitPoints, 17),
        FIELD(R, grantFlag, 20),
        FIELD(R, stockCap, 24),
    });
}

// The item sums read columns 1-17 by number: each number reads its own byte with its own sign.
TEST(MasterRecordLayout, ItemColumnByNumberReadsThatByte) {
    const std::vector<std::uint8_t> bytes = layout::Pattern(ItemRecord::kWireSize);
    ItemRecord item;
    // Stops the test at once on failure, since the comparisons below mean nothing for an item that
    // was not filled from the pattern.
    ASSERT_TRUE(rec::Decode(bytes, item));
    for (int byte = 1; byte <= 17; ++byte) {
        // Signed columns are the three option values (1 to 3), sorceryBonus (11), divineBonus (13)
        // and repairValue (15). The sign matters from 0x80 up: a byte 0xFF counts as -1 in these
        // and as 255 in the others.
        const bool isSigned = byte <= 3 || byte == 11 || byte == 13 || byte == 15;
        EXPECT_EQ(item.Column(byte), layout::ValueAt(bytes, byte, 1, isSigned)) << "column " << byte;
    }
    // Numbers on either side of the range give 0, not a neighbouring byte: column 0 would be the
    // id, and 18 lies between hitPoints at 17 and grantFlag at 20.
    EXPECT_EQ(item.Column(0), 0);
    EXPECT_EQ(item.Column(18), 0);
}

// The six amounts are two bytes apart, so amounts[i] lies at 2 + 2 * i: the last one, i = 5, is at
// 12 and ends where affinity begins at 14. Each element has its own entry, so a wrong stride shows
// even when the first element is right.
TEST(MasterRecordLayout, GrowthItemColumnsLieAtTheirOffsets) {
    using R = GrowthItemRecord;
    layout::ExpectLayout<R>({
        FIELD(R, id, 0),
        ELEMENT(R, amounts, 0, 2),
        ELEMENT(R, amounts, 1, 4),
        ELEMENT(R, amounts, 2, 6),
        ELEMENT(R, amounts, 3, 8),
        ELEMENT(R, amounts, 4, 10),
        ELEMENT(R, amounts, 5, 12),
        FIELD(R, affinity, 14),
        FIELD(R, emotion, 15),
        FIELD(R, sensitivity, 16),
        FIELD(R, consumed, 20),
        FIELD(R, grantFlag, 24),
        FIELD(R, stockCap, 28),
    });
}

// Here level comes after stockCap, at 29, so grantFlag and stockCap don't close the record as they
// do in the weapon, item and growth item lists.
TEST(MasterRecordLayout, MagicColumnsLieAtTheirOffsets) {
    using R = MagicRecord;
    layout::ExpectLayout<R>({
        FIELD(R, id, 0),
        FIELD(R, attribute, 2),
        FIELD(R, magicClass, 3),
        FIELD(R, apCost, 4),
        FIELD(R, supplyCost, 6),
        FIELD(R, duration, 8),
        FIELD(R, range, 9),
        FIELD(R, codeLetter, 10),
        FIELD(R, reachCode, 11),
        FIELD(R, animation, 12),
        FIELD(R, targetKind, 13),
        FIELD(R, effectCode, 14),
        FIELD(R, reaction, 16),
        FIELD(R, immunity, 20),
        FIELD(R, grantFlag, 24),
        FIELD(R, stockCap, 28),
        FIELD(R, level, 29),
    });
}

// grantFlag and stockCap are one byte apart here, at 14 and 15, while the other five records keep
// them four apart. Code that handles several records can't assume one distance between the two.
TEST(MasterRecordLayout, CombatOptionColumnsLieAtTheirOffsets) {
    using R = CombatOptionRecord;
    layout::ExpectLayout<R>({
        FIELD(R, id, 0),
        FIELD(R, category, 1),
        FIELD(R, weaponKind, 3),
        FIELD(R, attribute, 4),
        FIELD(R, cost, 5),
        FIELD(R, costMode, 6),
        FIELD(R, valueFactor, 7),
        FIELD(R, level, 8),
        FIELD(R, animation, 9),
        FIELD(R, timing, 11),
        FIELD(R, hitPenalty, 12),
        FIELD(R, extraRounds, 13),
        FIELD(R, grantFlag, 14),
        FIELD(R, stockCap, 15),
    });
}

}  // namespace
