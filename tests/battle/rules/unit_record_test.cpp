/*
 * Pins down the byte layout of the unit record and the start-up numbering of the knight unit
 * table. One group of tests goes through rec::Decode and rec::Encode: a round trip over all bytes,
 * a refusal of short input, single fields written and looked for at their offsets, and named
 * fields read back from a pattern. Writing and reading are checked apart because a round trip
 * alone would also pass with two fields of equal size swapped. The table test works on global
 * tables and resets them before and after its changes.
 */
#include "battle/rules/UnitRecord.h"
#include "battle/rules/UnitTables.h"

#include <gtest/gtest.h>

#include "tests/party/tables/RecordLayout.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Gives neighbouring bytes different values, so a field read one byte off shows. Since 37 is odd,
// no value repeats within 256 consecutive bytes.
std::vector<std::uint8_t> PatternBytes(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The cast keeps the low eight bits: index 0 gives 11, index 1 gives 48, and index 7 gives
        // 270, stored as 14.
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    return bytes;
}

// Every byte, reserved ones included, survives a read and a write: the field list covers the
// whole record with no gap.
TEST(UnitRecordTest, EveryByteSurvivesDecodeAndEncode) {
    // The pattern fills flags with values other than 0 and 1. They have to come back unchanged, so
    // decoding must not reduce a four-byte flag to true or false.
    const std::vector<std::uint8_t> bytes = PatternBytes(UnitRecord::kWireSize);
    UnitRecord unit;
    // An assertion, since encoding a record that was not decoded would say nothing about the
    // layout.
    ASSERT_TRUE(rec::Decode(bytes, unit));
    EXPECT_EQ(rec::Encode(unit), bytes);
}

TEST(UnitRecordTest, ShortInputIsRefusedAndLeavesTheRecord) {
    UnitRecord unit;
    // A full decode would put 48 here and 11 into machineType. Finding 9 and 0 afterwards shows
    // that the length is checked before the first field is written.
    unit.knight = 9;
    // One byte short is the closest miss, so it catches a length check that is off by one.
    const std::vector<std::uint8_t> bytes = PatternBytes(UnitRecord::kWireSize - 1);
    EXPECT_FALSE(rec::Decode(bytes, unit));
    EXPECT_EQ(unit.knight, 9);
    EXPECT_EQ(unit.machineType, 0);
}

// A distinctive value in one field lands at the field's offset, least significant byte first.
TEST(UnitRecordTest, FieldsLieAtTheirOffsets) {
    struct Case {
        const char* field;
        std::function<void(UnitRecord&)> set;
        std::size_t offset;
        // The bytes expected from the offset on. Their count also states the width: hp takes two
        // bytes, and flags such as destroyed take four, so a 1 is stored as {1, 0, 0, 0}.
        std::vector<std::uint8_t> bytes;
    };
    // Slots are eight bytes apart. Weapons start at 83, so weapons[1].hand lies at 83 + 8 + 4 = 95
    // and weapons[9].spellCharges at 83 + 72 + 7 = 162. Options start at 256, so options[5].armed
    // lies at 256 + 40 + 4 = 300.
    const Case cases[] = {
        {"machineType", [](UnitRecord& u) { u.machineType = 0xA1; }, 0, {0xA1}},
        {"knight", [](UnitRecord& u) { u.knight = 0xA2; }, 1, {0xA2}},
        {"cellX", [](UnitRecord& u) { u.cellX = 0x11223344; }, 12, {0x44, 0x33, 0x22, 0x11}},
        {"cellY", [](UnitRecord& u) { u.cellY = -2; }, 16, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"hp", [](UnitRecord& u) { u.hp = 0xBEEF; }, 20, {0xEF, 0xBE}},
        {"maxHp", [](UnitRecord& u) { u.maxHp = 0x0102; }, 22, {0x02, 0x01}},
        {"supply", [](UnitRecord& u) { u.supply = 0xCAFE; }, 26, {0xFE, 0xCA}},
        {"optionPoints[2]", [](UnitRecord& u) { u.optionPoints[2] = 0xA3; }, 34, {0xA3}},
        {"destroyed", [](UnitRecord& u) { u.destroyed = 1; }, 40, {1, 0, 0, 0}},
        {"concealed", [](UnitRecord& u) { u.concealed = 0x01020304; }, 52, {4, 3, 2, 1}},
        {"findState", [](UnitRecord& u) { u.findState = 2; }, 64, {2}},
        {"alerted", [](UnitRecord& u) { u.alerted = 0x7F; }, 72, {0x7F, 0, 0, 0}},
        {"alertBehaviour", [](UnitRecord& u) { u.alertBehaviour = 0xA4; }, 79, {0xA4}},
        {"blockMask", [](UnitRecord& u) { u.blockMask = 31; }, 82, {31}},
        {"weapons[0].weapon", [](UnitRecord& u) { u.weapons[0].weapon = 0xA5; }, 83, {0xA5}},
        {"weapons[1].hand", [](UnitRecord& u) { u.weapons[1].hand = 2; }, 95, {2}},
        {"weapons[9].spellCharges", [](UnitRecord& u) { u.weapons[9].spellCharges = 0xA6; }, 162, {0xA6}},
        {"items[0]", [](UnitRecord& u) { u.items[0] = 0xA7; }, 163, {0xA7}},
        {"carriedUnit", [](UnitRecord& u) { u.carriedUnit = 0xA8; }, 169, {0xA8}},
        {"heldUnit", [](UnitRecord& u) { u.heldUnit = 0xA9; }, 170, {0xA9}},
        {"asleep", [](UnitRecord& u) { u.asleep = 1; }, 172, {1, 0, 0, 0}},
        {"paralysed", [](UnitRecord& u) { u.paralysed = 0xAA; }, 184, {0xAA}},
        {"cursed", [](UnitRecord& u) { u.cursed = 0x0A0B0C0D; }, 192, {0x0D, 0x0C, 0x0B, 0x0A}},
        {"turnFlag", [](UnitRecord& u) { u.turnFlag = 1; }, 196, {1, 0, 0, 0}},
        {"controlTurns", [](UnitRecord& u) { u.controlTurns = 0xAB; }, 204, {0xAB}},
        {"thirdMemberKind", [](UnitRecord& u) { u.thirdMemberKind = 2; }, 214, {2}},
        {"speed", [](UnitRecord& u) { u.speed = 1; }, 223, {1}},
        {"refusingMagic", [](UnitRecord& u) { u.refusingMagic = 5; }, 228, {5, 0, 0, 0}},
        {"statue", [](UnitRecord& u) { u.statue = 6; }, 232, {6, 0, 0, 0}},
        {"regenerating", [](UnitRecord& u) { u.regenerating = 7; }, 240, {7, 0, 0, 0}},
        {"secondMemberKind", [](UnitRecord& u) { u.secondMemberKind = 7; }, 248, {7}},
        {"dangerCallPower", [](UnitRecord& u) { u.dangerCallPower = 0xAC; }, 253, {0xAC}},
        {"options[0].option", [](UnitRecord& u) { u.options[0].option = 0xAD; }, 256, {0xAD}},
        {"options[5].armed", [](UnitRecord& u) { u.options[5].armed = 0x01020304; }, 300, {4, 3, 2, 1}},
        {"magic[0]", [](UnitRecord& u) { u.magic[0] = 0xAE; }, 304, {0xAE}},
        {"magic[12]", [](UnitRecord& u) { u.magic[12] = 0xAF; }, 316, {0xAF}},
        {"magic[21]", [](UnitRecord& u) { u.magic[21] = 0xB0; }, 325, {0xB0}},
    };
    for (const Case& c : cases) {
        UnitRecord unit;
        c.set(unit);
        const std::vector<std::uint8_t> bytes = rec::Encode(unit);
        // Checked before the contents, so that a wrong length is reported as such and not as a
        // misplaced field.
        ASSERT_EQ(bytes.size(), UnitRecord::kWireSize);
        // A default record encodes to zeros. Comparing against a zero buffer with one field filled
        // in therefore also catches a setter whose value spills into a neighbour.
        std::vector<std::uint8_t> expected(UnitRecord::kWireSize, 0);
        // Offset plus byte count must stay within the record size; std::copy does no check of its
        // own and would write past the buffer.
        std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(c.offset));
        EXPECT_EQ(bytes, expected) << c.field;
    }
}

TEST(UnitTablesTest, StartUpNumbersKnightRowsOneToSixtyThree) {
    // The tables are global, so changes left by another test are removed first.
    ResetUnitTables();
    // Marks the rows on either side of the numbered range. Both values must survive, which proves
    // that numbering starts at row 1 and stops after row 63.
    KnightUnitTable[0].knight = 0xEE;
    KnightUnitTable[64].knight = 0xDD;
    SetKnightUnitRowNumbers();
    EXPECT_EQ(KnightUnitTable[0].knight, 0xEE);
    EXPECT_EQ(KnightUnitTable[64].knight, 0xDD);
    const KnightUnitRows builtIn = BuiltInKnightUnitTable();
    for (std::size_t row = 1; row <= 63; ++row) {
        EXPECT_EQ(KnightUnitTable[row].knight, row) << "row " << row;
        // The expected row is the built-in one with its knight byte replaced. Comparing whole
        // records shows that the other fields were not touched.
        UnitRecord numbered = builtIn[row];
        numbered.knight = static_cast<std::uint8_t>(row);
        EXPECT_EQ(KnightUnitTable[row], numbered) << "only the knight byte changes, row " << row;
    }
    // Takes the marks out again for the tests that follow, and shows that a reset restores row 64
    // too.
    ResetUnitTables();
    EXPECT_EQ(KnightUnitTable[64].knight, 0);
    EXPECT_EQ(BattleUnitTable[255], UnitRecord{});
}

}  // namespace

namespace {

// Every named field of the record, read from a pattern, shows the bytes at its offset.
TEST(UnitRecordTest, EveryNamedFieldLiesAtItsOffset) {
    using R = UnitRecord;
    // Each entry ties a member to its offset, and an array element to its index and offset. When a
    // field is added or moved in the record, this list has to follow, because the round trip test
    // would not notice two exchanged fields.
    std::vector<layout::Field<R>> fields = {
        FIELD(R, machineType, 0),
        FIELD(R, knight, 1),
        FIELD(R, cellX, 12),
        FIELD(R, cellY, 16),
        FIELD(R, hp, 20),
        FIELD(R, maxHp, 22),
        FIELD(R, ap, 24),
        FIELD(R, maxAp, 25),
        FIELD(R, supply, 26),
        FIELD(R, pp, 28),
        FIELD(R, maxPp, 29),
        FIELD(R, sorceryValue, 30),
        FIELD(R, divineValue, 31),
        ELEMENT(R, optionPoints, 0, 32),
        ELEMENT(R, optionPoints, 2, 34),
        FIELD(R, blessed, 35),
        FIELD(R, blessBonus, 36),
        FIELD(R, destroyed, 40),
        FIELD(R, inBattle, 44),
        FIELD(R, appeared, 48),
        FIELD(R, concealed, 52),
        FIELD(R, invisibleTurns, 56),
        FIELD(R, invisiblePower, 57),
        FIELD(R, watching, 60),
        FIELD(R, findState, 64),
        FIELD(R, reserved68, 68),
        FIELD(R, alerted, 72),
        FIELD(R, savedBehaviour, 76),
        FIELD(R, behaviour, 78),
        FIELD(R, alertBehaviour, 79),
        ELEMENT(R, enemyPhaseValues, 0, 80),
        ELEMENT(R, enemyPhaseValues, 1, 81),
        FIELD(R, blockMask, 82),
        ELEMENT(R, items, 0, 163),
        ELEMENT(R, items, 5, 168),
        FIELD(R, carriedUnit, 169),
        FIELD(R, heldUnit, 170),
        FIELD(R, asleep, 172),
        FIELD(R, poisoned, 176),
        FIELD(R, poisonPower, 180),
        FIELD(R, paralysed, 184),
        FIELD(R, boundTurns, 185),
        FIELD(R, boundPower, 186),
        FIELD(R, petrifiedTurns, 187),
        FIELD(R, frozen, 188),
        FIELD(R, confusedTurns, 189),
        FIELD(R, cursed, 192),
        FIELD(R, turnFlag, 196),
        FIELD(R, punished, 200),
        FIELD(R, controlTurns, 204),
        FIELD(R, controlPower, 205),
        FIELD(R, shieldKind, 206),
        FIELD(R, shieldTurns, 207),
        FIELD(R, shieldPower, 208),
        FIELD(R, holyShieldKind, 209),
        FIELD(R, holyShieldTurns, 210),
        FIELD(R, holyShieldPower, 211),
        FIELD(R, webTurns, 212),
        FIELD(R, webPower, 213),
        FIELD(R, thirdMemberKind, 214),
        FIELD(R, thirdMemberTurns, 215),
        FIELD(R, mirageTurns, 216),
        FIELD(R, miragePower, 217),
        FIELD(R, mirageImages, 218),
        FIELD(R, resistTurns, 219),
        FIELD(R, resistPower, 220),
        FIELD(R, windTurns, 221),
        FIELD(R, windPower, 222),
        FIELD(R, speed, 223),
        FIELD(R, speedTurns, 224),
        FIELD(R, speedPower, 225),
        FIELD(R, refusingMagic, 228),
        FIELD(R, statue, 232),
        FIELD(R, distortionTurns, 236),
        FIELD(R, silenceTurns, 237),
        FIELD(R, silencePower, 238),
        FIELD(R, regenerating, 240),
        FIELD(R, regenerationPower, 244),
        FIELD(R, secondMemberKind, 248),
        FIELD(R, secondMemberActive, 249),
        FIELD(R, detectKind, 250),
        FIELD(R, detectTurns, 251),
        FIELD(R, dangerCallTurns, 252),
        FIELD(R, dangerCallPower, 253),
        ELEMENT(R, magic, 0, 304),
        ELEMENT(R, magic, 11, 315),
        ELEMENT(R, magic, 12, 316),
        ELEMENT(R, magic, 21, 325),
    };
    // The weapon and option slots, field by field, in the first and the last slot.
    struct SlotField {
        const char* name;
        // Counted from the start of the slot, not of the record; the loop below adds the slot's
        // own position.
        std::size_t offset;
        std::size_t width;
        // Returns long long, so one getter type serves fields of different widths.
        std::function<long long(const WeaponSlot&)> get;
    };
    const SlotField weaponFields[] = {
        {"weapon", 0, 1, [](const WeaponSlot& s) { return s.weapon; }},
        {"durability", 1, 1, [](const WeaponSlot& s) { return s.durability; }},
        {"attachment", 2, 1, [](const WeaponSlot& s) { return s.attachment; }},
        {"ammunition", 3, 1, [](const WeaponSlot& s) { return s.ammunition; }},
        {"hand", 4, 1, [](const WeaponSlot& s) { return s.hand; }},
        {"enchantTurns", 5, 1, [](const WeaponSlot& s) { return s.enchantTurns; }},
        {"enchantPower", 6, 1, [](const WeaponSlot& s) { return s.enchantPower; }},
        {"spellCharges", 7, 1, [](const WeaponSlot& s) { return s.spellCharges; }},
    };
    // The first slot fixes where the array starts, and the last one fixes the distance between
    // slots: slot 9 begins at 83 + 72 = 155 and ends at 162, right before the items at 163.
    for (int slot : {0, 9}) {
        for (const SlotField& f : weaponFields) {
            // The lambda takes the slot number and the getter by value because it runs later,
            // inside ExpectLayout, when the loop variables are gone.
            fields.push_back({f.name, 83 + 8 * static_cast<std::size_t>(slot) + f.offset, f.width, false,
                              [slot, get = f.get](const R& r) { return get(r.weapons[slot]); }});
        }
    }
    for (int slot : {0, 5}) {
        // Slot 5 starts at 256 + 40 = 296, so its armed field fills bytes 300 to 303 and the magic
        // bytes follow at 304.
        const std::size_t at = 256 + 8 * static_cast<std::size_t>(slot);
        fields.push_back({"option", at, 1, false, [slot](const R& r) { return r.options[slot].option; }});
        // The armed field starts four bytes into the slot. The three bytes after the option number
        // belong to no field listed here; the round trip test covers them.
        fields.push_back({"armed", at + 4, 4, true, [slot](const R& r) { return r.options[slot].armed; }});
    }
    // Runs once the list is complete, so plain fields, weapon slots and option slots are checked
    // together.
    layout::ExpectLayout<R>(fields);
}

}  // namespace
