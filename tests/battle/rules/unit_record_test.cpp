#include "battle/rules/UnitRecord.h"
#include "battle/rules/UnitTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

std::vector<std::uint8_t> PatternBytes(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    return bytes;
}

// Every byte, reserved ones included, survives a read and a write: the field list covers the
// whole record with no gap.
TEST(UnitRecordTest, EveryByteSurvivesDecodeAndEncode) {
    const std::vector<std::uint8_t> bytes = PatternBytes(UnitRecord::kWireSize);
    UnitRecord unit;
    ASSERT_TRUE(rec::Decode(bytes, unit));
    EXPECT_EQ(rec::Encode(unit), bytes);
}

TEST(UnitRecordTest, ShortInputIsRefusedAndLeavesTheRecord) {
    UnitRecord unit;
    unit.knight = 9;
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
        std::vector<std::uint8_t> bytes;
    };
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
        ASSERT_EQ(bytes.size(), UnitRecord::kWireSize);
        std::vector<std::uint8_t> expected(UnitRecord::kWireSize, 0);
        std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(c.offset));
        EXPECT_EQ(bytes, expected) << c.field;
    }
}

TEST(UnitTablesTest, StartUpNumbersKnightRowsOneToSixtyThree) {
    ResetUnitTables();
    KnightUnitTable[0].knight = 0xEE;
    KnightUnitTable[64].knight = 0xDD;
    SetKnightUnitRowNumbers();
    EXPECT_EQ(KnightUnitTable[0].knight, 0xEE);
    EXPECT_EQ(KnightUnitTable[64].knight, 0xDD);
    for (std::size_t row = 1; row <= 63; ++row) {
        EXPECT_EQ(KnightUnitTable[row].knight, row) << "row " << row;
        EXPECT_EQ(KnightUnitTable[row].machineType, 0) << "row " << row;
    }
    ResetUnitTables();
    EXPECT_EQ(KnightUnitTable[64].knight, 0);
    EXPECT_EQ(BattleUnitTable[255], UnitRecord{});
}

}  // namespace
