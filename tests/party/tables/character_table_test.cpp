/*
 * Pins down how a character record is stored and what the built-in character table holds. The
 * first two tests encode and decode single records, which fixes the byte positions that saved data
 * depends on. The others read a fresh copy of the built-in table: the player's pairs, the
 * teachers, the enemy pairs, and the requirement that the remaining rows are zero. The last one
 * changes the global table and expects the reset to make it equal to that copy again.
 */
#include "party/tables/CharacterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace {

// Holds a constant copy made for each test, so the contents are checked without relying on the
// state of the global table.
class CharacterTableTest : public ::testing::Test {
protected:
    const CharacterRows table = BuiltInCharacterTable();
};

// Marks chosen fields with distinct values and compares the whole encoded record, so a moved field
// fails both at its old and at its new place. Setting the last element of an array pins its end:
// levels[5] at byte 10 puts levels at 5-10.
TEST_F(CharacterTableTest, RecordFieldsLieAtTheirOffsets) {
    CharacterRecord r;
    r.face = 0xA1;
    r.kind = 0xA2;
    r.levels[5] = 0xA3;
    r.experience[0] = 0x1234;
    r.pendingExperience[5] = 0xBEEF;
    r.affinity = 0xA4;
    // Four different bytes show the order: the field takes bytes 44-47, lowest first, as 04 03 02
    // 01.
    r.joined = 0x01020304;
    r.partner = 0xA5;
    r.destroyedToo = 0xA6;
    r.enemy = 1;
    r.growthItem = 0xA7;
    r.builtInValue = 0xA8;
    // Starts at zero, so fields left unset and gaps between fields must be written as zero.
    std::vector<std::uint8_t> expected(CharacterRecord::kWireSize, 0);
    expected[0] = 0xA1;
    expected[4] = 0xA2;
    expected[10] = 0xA3;
    expected[12] = 0x34;
    expected[13] = 0x12;
    expected[34] = 0xEF;
    expected[35] = 0xBE;
    expected[36] = 0xA4;
    expected[44] = 4;
    expected[45] = 3;
    expected[46] = 2;
    expected[47] = 1;
    expected[48] = 0xA5;
    expected[50] = 0xA6;
    expected[52] = 1;
    expected[60] = 0xA7;
    expected[61] = 0xA8;
    EXPECT_EQ(rec::Encode(r), expected);
}

// Bytes that belong to no meaningful field must survive too, or loading and saving a record would
// alter it.
TEST_F(CharacterTableTest, EveryByteOfARecordSurvivesDecodeAndEncode) {
    std::vector<std::uint8_t> bytes(CharacterRecord::kWireSize);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // 29 is odd, so the pattern does not repeat within 256 bytes and two swapped bytes would
        // show. It begins C3, DE.
        bytes[i] = static_cast<std::uint8_t>(0xC3 ^ (i * 29));
    }
    CharacterRecord r;
    ASSERT_TRUE(rec::Decode(bytes, r));
    EXPECT_EQ(rec::Encode(r), bytes);
}

// Spot-checks one knight, one partner and the spare, then the link that runs through all six
// pairs.
TEST_F(CharacterTableTest, PlayerRowsAreBuiltIn) {
    const CharacterRecord& knight = table[1];
    EXPECT_EQ(knight.face, 1);
    EXPECT_EQ(knight.name, 1);
    EXPECT_EQ(knight.gender, 1);
    EXPECT_EQ(knight.type, 2);
    EXPECT_EQ(knight.kind, kKindKnight);
    EXPECT_EQ(knight.levels, (std::array<std::uint8_t, 6>{12, 13, 14, 13, 11, 13}));
    EXPECT_EQ(knight.experience, (std::array<std::uint16_t, 6>{6310, 7740, 9178, 7247, 4112, 6755}));
    EXPECT_EQ(knight.affinity, 6);
    EXPECT_EQ(knight.joined, 1);
    EXPECT_EQ(knight.partner, 17);
    EXPECT_EQ(knight.enemy, 0);

    const CharacterRecord& partner = table[22];
    EXPECT_EQ(partner.kind, kKindPartner);
    EXPECT_EQ(partner.gender, 1);
    EXPECT_EQ(partner.type, 4);
    EXPECT_EQ(partner.levels, (std::array<std::uint8_t, 6>{10, 11, 17, 16, 15, 16}));
    EXPECT_EQ(partner.experience[5], 12533);
    EXPECT_EQ(partner.partner, 0);

    // Knight 1 names 17 and knight 6 names 22. The link runs one way: partner 22 above holds 0 in
    // its own partner byte.
    for (std::uint8_t row = 1; row <= 6; ++row) {
        EXPECT_EQ(table[row].partner, row + 16) << "row " << int(row);
        EXPECT_EQ(table[row].builtInValue, row) << "row " << int(row);
    }
    EXPECT_EQ(table[17].builtInValue, 0);

    const CharacterRecord& spare = table[16];
    EXPECT_EQ(spare.kind, kKindSpare);
    EXPECT_EQ(spare.face, 16);
    EXPECT_EQ(spare.joined, 0);
}

// The lowest experience for a level is three times its cube: level 5 gives 375, level 10 gives
// 3000 and level 16 gives 12288. If a level here changes, its experience must change with it.
TEST_F(CharacterTableTest, TeachersHoldTheLowestExperienceOfTheirLevels) {
    const CharacterRecord& teacher = table[46];
    EXPECT_EQ(teacher.kind, kKindTeacher);
    EXPECT_EQ(teacher.face, 46);
    EXPECT_EQ(teacher.name, 46);
    EXPECT_EQ(teacher.type, 4);
    EXPECT_EQ(teacher.joined, 0);
    EXPECT_EQ(teacher.affinity, 0);
    EXPECT_EQ(teacher.levels, (std::array<std::uint8_t, 6>{5, 5, 16, 10, 12, 12}));
    EXPECT_EQ(teacher.experience, (std::array<std::uint16_t, 6>{375, 375, 12288, 3000, 5184, 5184}));
}

// An enemy partner sits directly before its knight, and the knight's partner byte names that row.
// Both share their levels, while type and affinity can differ, as the marked cases show.
TEST_F(CharacterTableTest, EnemyPairsShareTheirValuesExceptWhereTheKnightDiffers) {
    struct Case {
        int partnerRow;
        int knightFace, knightName;
        int partnerType, knightType;
        int partnerAffinity, knightAffinity;
        std::uint8_t firstLevel;
    };
    const Case cases[] = {
        {104, 148, 101, 4, 4, 3, 3, 10}, {136, 152, 92, 4, 3, 3, 3, 10},   // knight type 3
        {138, 152, 94, 4, 3, 5, 5, 14},                                    // knight type 3
        {224, 161, 115, 0, 0, 3, 3, 14}, {228, 166, 126, 4, 4, 3, 1, 12},  // knight affinity 1
    };
    for (const Case& c : cases) {
        const CharacterRecord& partner = table[c.partnerRow];
        const CharacterRecord& knight = table[c.partnerRow + 1];
        EXPECT_EQ(partner.kind, kKindPartner) << c.partnerRow;
        EXPECT_EQ(partner.face, 102) << c.partnerRow;
        EXPECT_EQ(partner.name, 70) << c.partnerRow;
        EXPECT_EQ(partner.partner, 0) << c.partnerRow;
        EXPECT_EQ(knight.kind, kKindKnight) << c.partnerRow;
        EXPECT_EQ(knight.face, c.knightFace) << c.partnerRow;
        EXPECT_EQ(knight.name, c.knightName) << c.partnerRow;
        EXPECT_EQ(knight.partner, c.partnerRow) << c.partnerRow;
        EXPECT_EQ(partner.type, c.partnerType) << c.partnerRow;
        EXPECT_EQ(knight.type, c.knightType) << c.partnerRow;
        EXPECT_EQ(partner.affinity, c.partnerAffinity) << c.partnerRow;
        EXPECT_EQ(knight.affinity, c.knightAffinity) << c.partnerRow;
        EXPECT_EQ(partner.levels[0], c.firstLevel) << c.partnerRow;
        EXPECT_EQ(knight.levels, partner.levels) << c.partnerRow;
        for (const CharacterRecord* r : {&partner, &knight}) {
            EXPECT_EQ(r->gender, 3) << c.partnerRow;
            EXPECT_EQ(r->enemy, 1) << c.partnerRow;
            EXPECT_EQ(r->joined, 0) << c.partnerRow;
            // Enemies also start at the lowest experience of their level, so level 10 needs 3000
            // and level 14 needs 8232.
            const unsigned level = r->levels[0];
            EXPECT_EQ(r->experience[0], 3 * level * level * level) << c.partnerRow;
        }
    }
}

// Only the listed rows hold anything; the rest of the table, row 0 included, is zero.
TEST_F(CharacterTableTest, UnlistedRowsAreZero) {
    std::set<int> listed = {1, 2, 3, 4, 5, 6, 16, 17, 18, 19, 20, 21, 22, 44, 45, 46, 47, 48};
    // Each number is the partner's row, and the knight's row after it is added in the loop. The 25
    // pairs make the 50 enemy rows counted at the end.
    for (int p : {104, 106, 108, 110, 116, 122, 124, 126, 128, 130, 136, 138, 140,
                  142, 146, 148, 212, 214, 216, 218, 220, 222, 224, 226, 228}) {
        listed.insert(p);
        listed.insert(p + 1);
    }
    int enemyRows = 0;
    for (int row = 0; row < static_cast<int>(kCharacterRows); ++row) {
        if (listed.count(row) == 0) {
            EXPECT_EQ(table[row], CharacterRecord{}) << "row " << row;
        }
        // Counted over the whole table, so a listed pair that lost its enemy flag would show up as
        // well.
        enemyRows += table[row].enemy != 0;
    }
    EXPECT_EQ(enemyRows, 50);
}

// Row 200 is empty in the built-in table, so the reset has to clear stray rows as well as refill
// the filled ones.
TEST_F(CharacterTableTest, ResetRestoresTheBuiltInTable) {
    CharacterTable[1].levels[0] = 20;
    CharacterTable[200].face = 9;
    ResetCharacterTable();
    EXPECT_EQ(CharacterTable, table);
}

}  // namespace
