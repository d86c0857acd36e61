/*
 * Pins the encoded bytes of the squad, stock and sortie pair records and the contents of the
 * built-in squad table. The encoding tests set chosen fields, encode the whole record and compare
 * it with a buffer that is zero elsewhere, so a value that lands in a wrong place fails as well as
 * one that is missing. The sortie pair table is global and reachable under two names, so the test
 * that writes to it resets it before ending.
 */
#include "party/tables/SortiePairTable.h"
#include "party/tables/SquadTable.h"
#include "party/tables/StockTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace {

// Lists the units of a squad in slot order. A 0 marks an empty slot and is skipped, so the result
// doesn't tell where a gap was.
std::vector<std::uint8_t> Members(const SquadRecord& squad) {
    std::vector<std::uint8_t> units;
    for (std::uint8_t u : squad.members) {
        if (u != 0) {
            units.push_back(u);
        }
    }
    return units;
}

// Narrows each number to a byte to match Members. Numbers must stay below 256, since 256 itself
// would wrap to 0, the mark of an empty slot.
std::vector<std::uint8_t> Units(std::initializer_list<int> units) {
    std::vector<std::uint8_t> out;
    for (int u : units) {
        out.push_back(static_cast<std::uint8_t>(u));
    }
    return out;
}

TEST(SquadTableTest, RecordFieldsLieAtTheirOffsets) {
    SquadRecord s;
    // Four different bytes reveal the byte order: 0x01020304 is written as 4, 3, 2, 1, lowest byte
    // first.
    s.notInPlay = 0x01020304;
    s.carried4 = 15;
    s.missionRow = 0xA1;
    s.wait = 0xA2;
    s.carried8 = 0xA3;
    s.concealedArrival = 1;
    s.startPoint = 7;
    s.members[0] = 0xB0;
    s.members[15] = 0xBF;
    // Offsets without an assignment below, such as 5 and 9 to 11, must be encoded as 0.
    std::vector<std::uint8_t> expected(SquadRecord::kWireSize, 0);
    expected[0] = 4;
    expected[1] = 3;
    expected[2] = 2;
    expected[3] = 1;
    expected[4] = 15;
    expected[6] = 0xA1;
    expected[7] = 0xA2;
    expected[8] = 0xA3;
    expected[12] = 1;
    expected[16] = 7;
    // The sixteen members start at 17, so the last one lies at 17 + 15 = 32.
    expected[17] = 0xB0;
    expected[32] = 0xBF;
    EXPECT_EQ(rec::Encode(s), expected);
}

// For squads 1 to 4, missionRow, wait and carried8 are all the squad number less one. startPoint
// doesn't follow such a rule: it goes 1, 2, 3 and then 0 for squad 4.
TEST(SquadTableTest, PlayerSquadsAreBuiltIn) {
    const SquadRows table = BuiltInSquadTable();
    struct Case {
        int squad, missionRow, wait, carried8, concealed, startPoint;
        std::vector<std::uint8_t> members;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 0, 1, Units({1, 4, 25, 28, 31, 34})},
        {2, 1, 1, 1, 0, 2, Units({7, 10})},
        {3, 2, 2, 2, 1, 3, Units({13, 16})},
        {4, 3, 3, 3, 0, 0, Units({19, 22})},
    };
    for (const Case& c : cases) {
        const SquadRecord& s = table[c.squad];
        EXPECT_EQ(s.notInPlay, 0) << c.squad;
        EXPECT_EQ(s.carried4, 15) << c.squad;
        EXPECT_EQ(s.missionRow, c.missionRow) << c.squad;
        EXPECT_EQ(s.wait, c.wait) << c.squad;
        EXPECT_EQ(s.carried8, c.carried8) << c.squad;
        EXPECT_EQ(s.concealedArrival, c.concealed) << c.squad;
        EXPECT_EQ(s.startPoint, c.startPoint) << c.squad;
        EXPECT_EQ(Members(s), c.members) << c.squad;
    }
    // Rows 5 to 7 stay in the table but are marked as not in play and have no members. Any nonzero
    // mark counts.
    for (int squad = 5; squad <= 7; ++squad) {
        EXPECT_NE(table[squad].notInPlay, 0) << squad;
        EXPECT_TRUE(Members(table[squad]).empty()) << squad;
    }
}

// Unit numbers go up by three until 73, in the middle of squad 9, and by one from there on. Squad
// 23 is the last and has only three units.
TEST(SquadTableTest, EnemySquadsAreBuiltIn) {
    const SquadRows table = BuiltInSquadTable();
    EXPECT_EQ(Members(table[8]), Units({37, 40, 43, 46, 49, 52, 55, 58}));
    EXPECT_EQ(Members(table[9]), Units({61, 64, 67, 70, 73, 74, 75, 76}));
    EXPECT_EQ(Members(table[10]), Units({77, 78, 79, 80, 81, 82, 83, 84}));
    EXPECT_EQ(Members(table[22]), Units({173, 174, 175, 176, 177, 178, 179, 180}));
    EXPECT_EQ(Members(table[23]), Units({181, 182, 183}));
    for (int squad = 8; squad <= 23; ++squad) {
        // Gives 3 for squads 8 to 11, 0 for 12 to 14 and 1 for 15 to 23.
        const int wait = squad <= 11 ? 3 : squad <= 14 ? 0 : 1;
        EXPECT_EQ(table[squad].wait, wait) << squad;
        EXPECT_EQ(table[squad].notInPlay, 0) << squad;
    }
    // Squad numbers index the table directly and start at 1, so row 0 stays a default record, as
    // do the rows from 24 on.
    EXPECT_EQ(table[0], SquadRecord{});
    for (int squad = 24; squad < static_cast<int>(kSquadRows); ++squad) {
        EXPECT_EQ(table[squad], SquadRecord{}) << squad;
    }
}

TEST(StockTableTest, SectionsLieAtTheirOffsets) {
    struct Case {
        const char* field;
        std::function<void(StockRecord&)> set;
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
    };
    // The one-byte sections come first, then the supplies in the same order at four bytes each.
    // The offsets follow from the sizes: 128 weapon supplies from 544 take 512 bytes, so machine
    // supplies start at 1056 and element 1 lies at 1060. The last growth item supply is at 2464 +
    // 63 * 4 = 2716.
    const Case cases[] = {
        {"weapons[1]", [](StockRecord& s) { s.weapons[1] = 0xA1; }, 1, {0xA1}},
        {"machines[0]", [](StockRecord& s) { s.machines[0] = 0xA2; }, 128, {0xA2}},
        {"items[63]", [](StockRecord& s) { s.items[63] = 0xA3; }, 319, {0xA3}},
        {"options[0]", [](StockRecord& s) { s.options[0] = 0xA4; }, 320, {0xA4}},
        {"magic[0]", [](StockRecord& s) { s.magic[0] = 0xA5; }, 352, {0xA5}},
        {"growthItems[0]", [](StockRecord& s) { s.growthItems[0] = 0xA6; }, 480, {0xA6}},
        {"weaponSupply[0]", [](StockRecord& s) { s.weaponSupply[0] = 0x01020304; }, 544, {4, 3, 2, 1}},
        {"machineSupply[1]", [](StockRecord& s) { s.machineSupply[1] = 1; }, 1060, {1, 0, 0, 0}},
        {"itemSupply[0]", [](StockRecord& s) { s.itemSupply[0] = 2; }, 1568, {2, 0, 0, 0}},
        {"optionSupply[0]", [](StockRecord& s) { s.optionSupply[0] = 3; }, 1824, {3, 0, 0, 0}},
        {"magicSupply[0]", [](StockRecord& s) { s.magicSupply[0] = 4; }, 1952, {4, 0, 0, 0}},
        {"growthItemSupply[63]",
         [](StockRecord& s) { s.growthItemSupply[63] = 0xFFFFFFFE; },
         2716,
         {0xFE, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        // A fresh record for each case keeps the value set by the case before out of the
        // comparison.
        StockRecord stock;
        c.set(stock);
        std::vector<std::uint8_t> expected(StockRecord::kWireSize, 0);
        std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(c.offset));
        EXPECT_EQ(rec::Encode(stock), expected) << c.field;
    }
}

// Sixteen pairs of two bytes make 32, and pair i starts at 2 * i, so pair 15 fills bytes 30 and
// 31.
TEST(SortiePairTableTest, PairsAreTwoBytesKnightFirst) {
    SortiePairs pairs = {};
    pairs[0] = {1, 17};
    pairs[15] = {6, 22};
    std::vector<std::uint8_t> expected(32, 0);
    expected[0] = 1;
    expected[1] = 17;
    expected[30] = 6;
    expected[31] = 22;
    EXPECT_EQ(rec::Encode(pairs), expected);
    // The battle's return reads the same table under its other name.
    SortiePairTable[3] = {4, 20};
    // The write went through SortiePairTable, so reading it back here requires both names to share
    // one storage; a copy would still hold the old pair.
    EXPECT_EQ(SortieKnights[3], (SortiePair{4, 20}));
    // Clears the global table for whatever runs next, and the check after it shows that the reset
    // is seen under the other name too.
    ResetSortiePairTable();
    EXPECT_EQ(SortieKnights[3], SortiePair{});
}

}  // namespace
