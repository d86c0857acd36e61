/*
 * Pins the byte layout of the save image and the way it is built from and applied to the global
 * tables. The image is a 48-byte header followed by a body of 169397 bytes, stored complemented,
 * whose 16-bit sum over the plain bytes stands in the header. BuildSaveBlock gathers the tables
 * into a block, and ApplySaveBlock checks the header and sum before it writes them back. The tests
 * read fixed offsets through small helpers, so a change in a record's size or order shows up as a
 * moved byte. A test that edits the body must also correct the sum, while header words can be
 * changed freely.
 */
#include "campaign/SaveImage.h"
#include "platform/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/campaign/SaveTestSupport.h"

namespace {

using savetest::SaveTest;

// Reads a little-endian word byte by byte, whatever the byte order of the machine. The caller
// makes sure that at + 1 lies inside the block.
std::uint16_t U16(const SaveBlock& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }

// The bytes are widened to unsigned before the shift, since a top byte of 0x80 or more shifted by
// 24 would not fit a signed int.
std::uint32_t U32(const SaveBlock& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

void PutU16(SaveBlock& b, std::size_t at, std::uint16_t v) { le::Put16(b.data() + at, v); }

// The plain (not complemented) body byte at an absolute offset of the image.
std::uint8_t Plain(const SaveBlock& b, std::size_t at) { return static_cast<std::uint8_t>(~b[at]); }

// Undoes the complement from the end of the header to the end of the block. The result is the
// image's body only when nothing has been appended to the block.
std::vector<std::uint8_t> PlainBody(const SaveBlock& b) {
    std::vector<std::uint8_t> body;
    for (std::size_t i = save_header::kEnd; i < b.size(); ++i) {
        body.push_back(Plain(b, i));
    }
    return body;
}

// Stores a plain body byte and keeps the sum right, as a writer of an image would.
void SetPlainByte(SaveBlock& b, std::size_t at, std::uint8_t plain) {
    // Has to be taken before the byte is overwritten. It may be negative; the cast below wraps
    // modulo 65536, just as the sum does: a sum of 1 with a byte going from 5 to 2 becomes 0xFFFE.
    const int delta = plain - Plain(b, at);
    b[at] = static_cast<std::uint8_t>(~plain);
    PutU16(b, save_header::kSum, static_cast<std::uint16_t>(U16(b, save_header::kSum) + delta));
}

TEST_F(SaveTest, NewGameImageHasItsHeaderAndAValidSum) {
    const SaveBlock block = BuildSaveBlock(kSaveKindField);
    ASSERT_EQ(block.size(), 169445u);
    EXPECT_EQ(SaveBlockSize(), 169445);
    EXPECT_EQ(U16(block, 0), 0x3000);
    EXPECT_EQ(U32(block, 36), 169445u);
    EXPECT_EQ(U16(block, 40), 0);
    EXPECT_EQ(SaveBlockKind(block), 0);
    // Title, resume word and the reserved header bytes are left zero.
    for (std::size_t at : {2u, 20u, 33u, 34u, 35u, 42u, 43u, 46u, 47u}) {
        EXPECT_EQ(block[at], 0) << "header byte " << at;
    }
    const std::vector<std::uint8_t> body = PlainBody(block);
    // 169445 bytes of image less the 48 of the header.
    ASSERT_EQ(body.size(), 169397u);
    std::uint32_t sum = 0;
    for (std::uint8_t byte : body) {
        sum += byte;
    }
    // The sum is added up here independently and cut to 16 bits, then compared with both the
    // stored word and SaveBodySum, so an error shared by those two would still be seen.
    EXPECT_EQ(U16(block, 44), sum & 0xFFFF);
    EXPECT_EQ(SaveBodySum(body), sum & 0xFFFF);
    // Stored complemented: the zero free-triple count is 0xFF on disk.
    EXPECT_EQ(block[48], 0xFF);
    EXPECT_TRUE(notices.empty());
}

// The kind is the header word at 40: 0 for a field save, 1 for a battle save.
TEST_F(SaveTest, BattleImageCarriesKindOne) {
    const SaveBlock block = BuildSaveBlock(kSaveKindBattle);
    EXPECT_EQ(U16(block, 40), 1);
    EXPECT_EQ(SaveBlockKind(block), 1);
}

// The built-in tables as they reach the new-game image.
TEST_F(SaveTest, NewGameImageHoldsTheBuiltInTables) {
    // Offsets below are written as table start + row * row size + field. For squad 1, 41530 + 1 *
    // 36 + 17 + 2 skips squad 0, then the 17 bytes before the members, then two members.
    const SaveBlock block = BuildSaveBlock(kSaveKindField);
    EXPECT_EQ(Plain(block, 2787 + 1 * 64 + 0), 1);    // character 1: face 1
    EXPECT_EQ(Plain(block, 2787 + 1 * 64 + 48), 17);  // ... partner 17
    EXPECT_EQ(Plain(block, 2787 + 229 * 64 + 48), 228);
    EXPECT_EQ(Plain(block, 40459 + 1 * 3 + 2), 1);  // reserved rows 1-7 {0, 1}
    EXPECT_EQ(Plain(block, 40459 + 8 * 3 + 2), 0);
    EXPECT_EQ(Plain(block, 41530 + 1 * 36 + 17 + 2), 25);  // squad 1, third member
    EXPECT_EQ(Plain(block, 127802 + 126 * 8), kScenarioSelectable);
    EXPECT_EQ(Plain(block, 127802 + 127 * 8 + 1), kNoMoveLimit);
    EXPECT_EQ(Plain(block, 127802 + 1 * 8 + 2), 3);      // mark "P"
    EXPECT_EQ(Plain(block, 131282 + 2 * 144 + 112), 3);  // place 2 unlocks scenario 3
    EXPECT_EQ(Plain(block, 131282 + 3 * 144 + 140), 85);
    // A two-byte value, low byte first: 351 is 0x015F, so 0x5F lies at 128 and 0x01 at 129.
    EXPECT_EQ(Plain(block, 131282 + 1 * 144 + 128), 351 & 0xFF);
    EXPECT_EQ(Plain(block, 131282 + 1 * 144 + 129), 351 >> 8);
    // Knight bytes of the rows without a starting set-up are set by the main window at start.
    EXPECT_EQ(Plain(block, 19107 + 1 * 328 + 1), 1);
    EXPECT_EQ(Plain(block, 19107 + 7 * 328 + 1), 0);
    // Fills in rows such as 7, which was 0 above, with their own number. Row 63 is the last one
    // numbered, and row 64 keeps 0. The image already built is a copy and doesn't follow, hence
    // the second build.
    SetKnightUnitRowNumbers();
    const SaveBlock numbered = BuildSaveBlock(kSaveKindField);
    EXPECT_EQ(Plain(numbered, 19107 + 1 * 328 + 1), 1);
    EXPECT_EQ(Plain(numbered, 19107 + 7 * 328 + 1), 7);
    EXPECT_EQ(Plain(numbered, 19107 + 63 * 328 + 1), 63);
    EXPECT_EQ(Plain(numbered, 19107 + 64 * 328 + 1), 0);
}

// The new game's party: the knights' set-ups and what the party owns, as built in.
TEST_F(SaveTest, NewGameImageHoldsTheStartingParty) {
    const SaveBlock block = BuildSaveBlock(kSaveKindField);
    // The decoder expects plain bytes, so the body is copied without its header and complemented
    // back first.
    std::vector<std::uint8_t> plain(block.begin() + save_offset::kBody, block.end());
    for (std::uint8_t& b : plain) {
        b = static_cast<std::uint8_t>(~b);
    }
    SaveBody body;
    // Decoding into a separate body lets whole tables be compared without applying the image to
    // the global ones.
    ASSERT_TRUE(rec::Decode(plain, body));
    EXPECT_EQ(body.knightUnits, BuiltInKnightUnitTable());
    EXPECT_EQ(body.stock, BuiltInStockTable());
    EXPECT_EQ(body.characters, BuiltInCharacterTable());
    EXPECT_EQ(Plain(block, 19107 + 1 * 328 + 0), 8) << "knight 1 rides machine 8";
    EXPECT_EQ(Plain(block, 19107 + 2 * 328 + 0), 9);
    EXPECT_EQ(Plain(block, 19107 + 1 * 328 + 83), 3) << "with the machine's default weapon";
    // Stock starts at 67 with one count byte for each weapon, so this is weapon 122. The spare
    // machine's count lies 128 bytes in, plus its number 8.
    EXPECT_EQ(Plain(block, 67 + 122), 6) << "and six quivers of arrows in stock";
    EXPECT_EQ(Plain(block, 67 + 128 + 8), 1) << "a spare machine 8";

    // Built and applied over other tables, the image gives every table back byte for byte.
    const std::vector<std::uint8_t> saved = savetest::TablesSnapshot();
    savetest::ChangeEveryTable();
    // These two are cleared as well, so the starting party seen at the end can only have come from
    // the image.
    KnightUnitTable = {};
    StockTable = {};
    ASSERT_EQ(ApplySaveBlock(block), 1);
    EXPECT_EQ(savetest::TablesSnapshot(), saved);
    EXPECT_EQ(KnightUnitTable, BuiltInKnightUnitTable());
}

// A distinctive value in each table lands where the image layout puts it.
TEST_F(SaveTest, TablesLieAtTheirOffsetsInTheImage) {
    // One value to store and the plain bytes expected for it. Wider values are listed low byte
    // first, so 0x01020304 becomes 4, 3, 2, 1.
    struct Case {
        const char* field;
        std::function<void()> set;
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
    };
    // Many tables are probed at both their first and last row: the first fixes where the table
    // starts, and the last fixes the row size and count. WinTable[128] at 169441 takes the last
    // four bytes, ending exactly at 169445.
    const Case cases[] = {
        {"FreeTripleCount", [] { FreeTripleCount = 0xA1; }, 48, {0xA1}},
        {"CurrentPlace", [] { CurrentPlace = 0xA2; }, 49, {0xA2}},
        {"reserved word 50", [] { g_saveReservedWord50 = 0x01020304; }, 50, {4, 3, 2, 1}},
        {"CurrentScenario", [] { CurrentScenario = 0xA3; }, 54, {0xA3}},
        {"reserved word 55", [] { g_saveReservedWord55 = 0x05060708; }, 55, {8, 7, 6, 5}},
        {"TurnNumber", [] { TurnNumber = 0x0A0B0C0D; }, 59, {0x0D, 0x0C, 0x0B, 0x0A}},
        {"random state", [] { g_randomState = 0xBEEF; }, 63, {0xEF, 0xBE, 0, 0}},
        {"StockTable weapons[0]", [] { StockTable.weapons[0] = 0xA4; }, 67, {0xA4}},
        {"StockTable options[1]", [] { StockTable.options[1] = 0xA5; }, 67 + 321, {0xA5}},
        {"StockTable growth supply[63]",
         [] { StockTable.growthItemSupply[63] = 0x11223344; },
         67 + 2716,
         {0x44, 0x33, 0x22, 0x11}},
        {"CharacterTable[0].face", [] { CharacterTable[0].face = 0xA6; }, 2787, {0xA6}},
        {"CharacterTable[254].reserved62[1]", [] { CharacterTable[254].reserved62[1] = 0xA7; }, 19106, {0xA7}},
        {"KnightUnitTable[0].machineType", [] { KnightUnitTable[0].machineType = 0xA8; }, 19107, {0xA8}},
        {"KnightUnitTable[64].hp", [] { KnightUnitTable[64].hp = 0x1234; }, 19107 + 64 * 328 + 20, {0x34, 0x12}},
        {"SortiePairTable[0]",
         [] {
             SortiePairTable[0] = {0xA9, 0xAA};
         },
         40427,
         {0xA9, 0xAA}},
        {"SortiePairTable[15].partner", [] { SortiePairTable[15].partner = 0xAB; }, 40458, {0xAB}},
        {"reserved 17x3 row 16",
         [] {
             // A word and a byte packed into three bytes without padding, so row 16 starts 48
             // bytes into the table.
             g_reservedTable3[16] = {0x0102, 0x03};
         },
         40459 + 48,
         {2, 1, 3}},
        {"reserved 34x14 row 1",
         [] {
             // Three four-byte values and a two-byte one make a row of 14 bytes, again without
             // padding.
             g_reservedTable14[1] = {1, 2, 3, 0x0405};
         },
         40510 + 14,
         {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 5, 4}},
        {"reserved 17x32 last byte", [] { g_reservedTable32[16][31] = 0xAC; }, 41529, {0xAC}},
        {"SquadTable[0].notInPlay", [] { SquadTable[0].notInPlay = 0x01020304; }, 41530, {4, 3, 2, 1}},
        {"SquadTable[63].members[15]", [] { SquadTable[63].members[15] = 0xAD; }, 41530 + 63 * 36 + 32, {0xAD}},
        {"BattleUnitTable[0].machineType", [] { BattleUnitTable[0].machineType = 0xAE; }, 43834, {0xAE}},
        {"BattleUnitTable[255].magic[21]",
         [] { BattleUnitTable[255].magic[21] = 0xAF; },
         43834 + 255 * 328 + 325,
         {0xAF}},
        {"ScenarioProgressTable[128]", [] { ScenarioProgressTable[128].state = 0xB0; }, 127802 + 128 * 8, {0xB0}},
        {"MissionTable[0].recordNumber",
         [] { MissionTable[0].recordNumber = 0x0B0C0D0E; },
         128834,
         {0x0E, 0x0D, 0x0C, 0x0B}},
        {"MissionTable[16].arrivalPoints[15].y",
         [] { MissionTable[16].arrivalPoints[15].y = -2; },
         128834 + 16 * 144 + 140,
         {0xFE, 0xFF, 0xFF, 0xFF}},
        {"PlaceTable[0].nameIndex", [] { PlaceTable[0].nameIndex = 0xB1; }, 131282, {0xB1}},
        {"PlaceTable[255].pictureNumber",
         [] { PlaceTable[255].pictureNumber = 0xB2; },
         131282 + 255 * 144 + 141,
         {0xB2}},
        {"EventFlagTable[0].complete",
         [] { EventFlagTable[0].complete = 0x0F0E0D0C; },
         168146,
         {0x0C, 0x0D, 0x0E, 0x0F}},
        {"EventFlagTable[64].counter2",
         [] { EventFlagTable[64].counter2 = 0x1234; },
         168146 + 64 * 12 + 8,
         {0x34, 0x12}},
        {"DomainTable",
         [] {
             // Three single bytes that end at 168929, exactly where WinTable begins.
             DomainTable = {0xB3, 0xB4, 0xB5};
         },
         168926,
         {0xB3, 0xB4, 0xB5}},
        {"WinTable[0]", [] { WinTable[0] = 0x01020304; }, 168929, {4, 3, 2, 1}},
        {"WinTable[128]", [] { WinTable[128] = 0xA1B2C3D4; }, 169441, {0xD4, 0xC3, 0xB2, 0xA1}},
    };
    for (const Case& c : cases) {
        // Undoes what the previous case stored, so each comparison starts from the same tables.
        ResetSaveBodyTables();
        // Gives the word at 63 a known value in every case, also after the one that stores 0xBEEF.
        g_randomState = 1;
        const SaveBlock before = BuildSaveBlock(kSaveKindField);
        c.set();
        const SaveBlock after = BuildSaveBlock(kSaveKindField);
        for (std::size_t i = 0; i < c.bytes.size(); ++i) {
            EXPECT_EQ(Plain(after, c.offset + i), c.bytes[i]) << c.field << " byte " << i;
        }
        // Nothing else in the body moved.
        std::size_t changedElsewhere = 0;
        // Starts behind the header, because the sum there rightly changes along with the value.
        // Comparing the stored bytes is enough, as complementing keeps equal bytes equal and
        // different ones different.
        for (std::size_t at = save_header::kEnd; at < after.size(); ++at) {
            const bool inside = at >= c.offset && at < c.offset + c.bytes.size();
            changedElsewhere += !inside && before[at] != after[at];
        }
        EXPECT_EQ(changedElsewhere, 0u) << c.field;
    }
}

TEST_F(SaveTest, BuildingCopiesTheGeneratorStateIntoTheRefillSeed) {
    g_randomState = 0x1234;
    // All bits are set beforehand, so the check shows that the upper half is cleared too and not
    // merely that the low word is replaced.
    g_stockRefillSeed = 0xFFFFFFFF;
    const SaveBlock block = BuildSaveBlock(kSaveKindField);
    EXPECT_EQ(g_stockRefillSeed, 0x1234u);
    // Building reads the generator without advancing it, so saving doesn't alter the random
    // numbers that follow.
    EXPECT_EQ(g_randomState, 0x1234);
    EXPECT_EQ(Plain(block, 63), 0x34);
    EXPECT_EQ(Plain(block, 64), 0x12);
}

TEST_F(SaveTest, ApplyingRestoresEveryTableAndBothGenerators) {
    g_randomState = 0x2468;
    const std::vector<std::uint8_t> saved = savetest::TablesSnapshot();
    const SaveBlock block = BuildSaveBlock(kSaveKindField);

    savetest::ChangeEveryTable();
    g_stockRefillSeed = 99;
    // Guards the test itself: if the tables had not changed, the equality after applying would
    // prove nothing.
    ASSERT_NE(savetest::TablesSnapshot(), saved);

    ASSERT_EQ(ApplySaveBlock(block), 1);
    EXPECT_EQ(savetest::TablesSnapshot(), saved);
    EXPECT_EQ(g_randomState, 0x2468);
    EXPECT_EQ(g_stockRefillSeed, 0x2468u);
    EXPECT_TRUE(notices.empty());
}

// All 32 bits of the stored state seed the stock refills; the low 16 the game's generator.
TEST_F(SaveTest, AppliedRandomWordSplitsIntoSeedAndState) {
    SaveBlock block = BuildSaveBlock(kSaveKindField);
    // The helper corrects the sum with each byte; a bare write would have the block refused as
    // damaged. The four bytes are stored low first and together form 0x12345678.
    SetPlainByte(block, 63, 0x78);
    SetPlainByte(block, 64, 0x56);
    SetPlainByte(block, 65, 0x34);
    SetPlainByte(block, 66, 0x12);
    ASSERT_EQ(ApplySaveBlock(block), 1);
    EXPECT_EQ(g_stockRefillSeed, 0x12345678u);
    EXPECT_EQ(g_randomState, 0x5678);
}

// The caller's block is decoded into a copy, so applying it leaves it as it was.
TEST_F(SaveTest, ApplyingLeavesTheBlockUnchanged) {
    const SaveBlock block = BuildSaveBlock(kSaveKindField);
    const SaveBlock copy = block;
    ASSERT_EQ(ApplySaveBlock(block), 1);
    EXPECT_EQ(block, copy);
    // Works a second time only because the first call didn't undo the complement in the caller's
    // bytes, which would have broken the sum.
    EXPECT_EQ(ApplySaveBlock(block), 1);
}

TEST_F(SaveTest, NewerVersionsAreAccepted) {
    SaveBlock block = BuildSaveBlock(kSaveKindField);
    // The version needs no new sum, since it lies in the header. The check is a lower bound, so
    // anything from 0x3000 up to the largest word passes.
    PutU16(block, 0, 0x3001);
    EXPECT_EQ(ApplySaveBlock(block), 1);
    PutU16(block, 0, 0xFFFF);
    EXPECT_EQ(ApplySaveBlock(block), 1);
    EXPECT_TRUE(notices.empty());
}

// A battle block after the image is not the image's business.
TEST_F(SaveTest, BytesAfterTheImageAreIgnored) {
    CurrentScenario = 4;
    SaveBlock block = BuildSaveBlock(kSaveKindBattle);
    block.resize(block.size() + 100002, 0x5A);
    // Set to something other than the saved 4, so the final check shows that the image was really
    // applied and not just accepted.
    CurrentScenario = 0;
    ASSERT_EQ(ApplySaveBlock(block), 1);
    EXPECT_EQ(CurrentScenario, 4);
}

TEST_F(SaveTest, HeaderWordsOfAShortBlockAreAbsent) {
    // One byte short of the 48-byte header. The readers then return no value, even for words that
    // would still lie inside the block.
    const SaveBlock tooShort(47, 0);
    EXPECT_FALSE(SaveBlockKind(tooShort).has_value());
    EXPECT_FALSE(SaveBlockResumeWord(tooShort).has_value());
    EXPECT_FALSE(SaveBlockVersion(tooShort).has_value());
    SaveBlock block = BuildSaveBlock(kSaveKindField);
    // Written into the finished block at 42, after the sum was computed.
    SetSaveResumeWord(block, kResumeFromSquadScreen);
    EXPECT_EQ(SaveBlockResumeWord(block), 1);
    EXPECT_EQ(U16(block, 42), 1);
    EXPECT_EQ(ApplySaveBlock(block), 1);  // the header is not part of the sum
}

TEST_F(SaveTest, TitleIsBlankPaddedAndCutOnACharacterBoundary) {
    struct Case {
        const char* what;
        std::string name;
        std::string stored;  // the 31 title bytes
    };
    // Its second byte is also the code of the letter A, so cutting between the two would leave a
    // lone lead byte in front of whatever follows.
    const std::string kana = "\x83\x41";  // one two-byte character
    std::string fifteenKana;
    for (int i = 0; i < 15; ++i) {
        fifteenKana += kana;
    }
    // The field holds 31 bytes. One letter and 15 two-byte characters fill it exactly, and the
    // 16th is dropped. Without the letter, 16 characters need 32 bytes, so the last one is dropped
    // whole: 15 take 30 bytes and a blank fills the odd one. The row with the zero byte passes its
    // length of 5, because the literal alone would already end at the zero.
    const Case cases[] = {
        {"short", "Place", "Place" + std::string(26, ' ')},
        {"exactly 31", std::string(31, 'x'), std::string(31, 'x')},
        {"too long", std::string(40, 'y'), std::string(31, 'y')},
        {"two-byte at the edge", "a" + fifteenKana + kana, "a" + fifteenKana},
        {"two-byte split at 31", fifteenKana + kana, fifteenKana + " "},
        {"ends at a zero byte", std::string("ab\0cd", 5), "ab" + std::string(29, ' ')},
        {"empty", "", std::string(31, ' ')},
    };
    for (const Case& c : cases) {
        SaveBlock block = BuildSaveBlock(kSaveKindField);
        SetSaveTitle(block, c.name);
        // Bytes 2 to 32 are the title, and byte 33 stays zero behind it.
        EXPECT_EQ(std::string(block.begin() + 2, block.begin() + 33), c.stored) << c.what;
        EXPECT_EQ(block[33], 0) << c.what;
        // The size and kind that follow the title must be untouched, even by a name longer than
        // the field.
        EXPECT_EQ(U32(block, 36), 169445u) << c.what;
        EXPECT_EQ(U16(block, 40), 0) << c.what;
    }
}

}  // namespace
