/*
 * Checks the battle block, a byte image of a tactical map's units, cell states and obstacles.
 * EncodeBattleBlock and ParseBattleBlock turn a BattleBlock into bytes and back;
 * CaptureBattleBlock and ApplyBattleBlock move the same data out of and into a TacticalMap, so a
 * saved battle goes through capture, encode, parse and apply. The first tests work on bytes, with
 * round trips, fixed offsets and damaged input; the later ones take a whole map along that path.
 * The fixed part has room for 2,500 cells whatever the map's size, and cells are numbered row *
 * width + column.
 */
#include "battle/rules/BattleBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/rules/TacticalMap.h"
#include "platform/LittleEndian.h"

namespace {

using namespace battleblock;

// A block of a 30 x 20 map with a few units, patterned cell states and three obstacles.
BattleBlock SampleBlock() {
    BattleBlock block;
    for (std::size_t i = 0; i < kCellStatesBytes; ++i) {
        // The cast keeps the low byte, so i = 9 gives 264 - 256 = 8. As 29 is odd, 256
        // neighbouring bytes all differ, and a shift by a few bytes shows.
        block.cellStates[i] = static_cast<std::uint8_t>(i * 29 + 3);
    }
    block.SetUnitAt(0, 1);
    block.SetUnitAt(5 * 30 + 7, 80);
    // Cell 599 is the map's last, and 255 is the largest unit number the parser accepts.
    block.SetUnitAt(19 * 30 + 29, 255);
    block.cellIndex[1] = 0x5A;  // the reserved word is kept as stored
    block.obstacles = {{1, 2, 3, 0, 255, 9}, {29, 19, 0, 3, 7, 0}, {12, 4, 6, 1, 40, 1}};
    return block;
}

TEST(BattleBlockTest, EncodeThenParseGivesTheSameBlock) {
    const BattleBlock block = SampleBlock();
    const std::vector<std::uint8_t> bytes = EncodeBattleBlock(block);
    ASSERT_EQ(bytes.size(), kFixedBytes + 3 * kObstacleRecordBytes);
    BattleBlock parsed;
    ASSERT_EQ(ParseBattleBlock(bytes, 30, 20, parsed), BattleBlockFault::none);
    EXPECT_EQ(parsed, block);
    EXPECT_EQ(EncodeBattleBlock(parsed), bytes);
}

// The stored layout: cell index, then cell states, then the count and the records with type
// before hp.
TEST(BattleBlockTest, StoredLayout) {
    const std::vector<std::uint8_t> bytes = EncodeBattleBlock(SampleBlock());
    // Cell 157 has its four bytes from offset 628; the reserved word comes first, so the unit
    // number is at 630.
    EXPECT_EQ(le::Get16(&bytes[(5 * 30 + 7) * 4 + 2]), 80);
    EXPECT_EQ(bytes[1], 0x5A);
    EXPECT_EQ(bytes[kCellIndexBytes], SampleBlock().cellStates[0]);
    EXPECT_EQ(bytes[kCellIndexBytes + 1234], SampleBlock().cellStates[1234]);
    // 10,000 bytes of cell index and 90,000 of cell states come before the count.
    EXPECT_EQ(le::Get16(&bytes[100000]), 3);
    const std::vector<std::uint8_t> second(bytes.begin() + 100002 + 6, bytes.begin() + 100002 + 12);
    EXPECT_EQ(second, (std::vector<std::uint8_t>{29, 19, 0, 3, 7, 0}));
}

// Every cut, a longer file and each bad value is refused with its own fault and box, and the
// output keeps what it held.
TEST(BattleBlockTest, DamagedBlocksAreRefusedWhole) {
    const std::vector<std::uint8_t> good = EncodeBattleBlock(SampleBlock());
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        int width;
        int height;
        BattleBlockFault fault;
        std::string box;
    };
    auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + n); };
    auto with = [&](std::size_t offset, std::uint8_t value) {
        std::vector<std::uint8_t> b = good;
        b[offset] = value;
        return b;
    };
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    std::vector<std::uint8_t> unit300 = good;
    le::Put16(&unit300[(3 * 30 + 3) * 4 + 2], 300);
    std::vector<std::uint8_t> unit256OffMap = good;
    // Cell 2499 lies past the map's 600 cells but inside the block's 2,500, and its unit number is
    // checked all the same.
    le::Put16(&unit256OffMap[2499 * 4 + 2], 256);
    std::vector<std::uint8_t> countTooLarge = good;
    le::Put16(&countTooLarge[100000], 601);
    // 601 is one more than 30 * 20. The added records are there in full, as zeros at column 0, row
    // 0, so that neither a short file nor a bad position can be the fault found.
    countTooLarge.resize(kFixedBytes + 601 * 6, 0);
    const std::size_t rec = kFixedBytes + 6;  // the second record

    // A column of 30 is refused at width 30 and accepted at width 31. 51 x 50 makes 2,550 cells,
    // 50 more than a block holds.
    const Case cases[] = {
        {"empty", {}, 30, 20, BattleBlockFault::cellIndexCut, "TAC Read Error 1"},
        {"cut in the cell index", cut(9999), 30, 20, BattleBlockFault::cellIndexCut, "TAC Read Error 1"},
        {"cell index only", cut(10000), 30, 20, BattleBlockFault::cellStatesCut, "TAC Read Error 2"},
        {"cut in the cell states", cut(99999), 30, 20, BattleBlockFault::cellStatesCut, "TAC Read Error 2"},
        {"no count", cut(100000), 30, 20, BattleBlockFault::countCut, "BTM file is broken."},
        {"half a count", cut(100001), 30, 20, BattleBlockFault::countCut, "BTM file is broken."},
        {"no records", cut(100002), 30, 20, BattleBlockFault::recordsCut, "BTM file is broken."},
        {"cut in the last record", cut(good.size() - 1), 30, 20, BattleBlockFault::recordsCut, "BTM file is broken."},
        {"a byte too many", longer, 30, 20, BattleBlockFault::trailingBytes, "BTM file is broken."},
        {"unit number 300", unit300, 30, 20, BattleBlockFault::unitNumberTooLarge, "TAC Read Error 1"},
        {"unit number 256 past the map", unit256OffMap, 30, 20, BattleBlockFault::unitNumberTooLarge,
         "TAC Read Error 1"},
        {"column at the width", with(rec, 30), 30, 20, BattleBlockFault::obstacleOutsideMap, "BTM file is broken."},
        {"row at the height", with(rec + 1, 20), 30, 20, BattleBlockFault::obstacleOutsideMap, "BTM file is broken."},
        {"inside a wider map", with(rec, 30), 31, 20, BattleBlockFault::none, ""},
        {"more obstacles than cells", countTooLarge, 30, 20, BattleBlockFault::tooManyObstacles, "BTM file is broken."},
        {"a map larger than a block", good, 51, 50, BattleBlockFault::mapTooLarge, "TAC Read Error 1"},
        {"a map of no cells", good, 0, 20, BattleBlockFault::mapTooLarge, "TAC Read Error 1"},
    };
    for (const Case& c : cases) {
        BattleBlock out;
        // Unit 42 marks the output, so a parser that wrote into it before finding the fault would
        // fail the comparison below.
        out.SetUnitAt(7, 42);
        const BattleBlock before = out;
        EXPECT_EQ(ParseBattleBlock(c.bytes, c.width, c.height, out), c.fault) << c.name;
        EXPECT_EQ(BattleBlockFaultText(c.fault), c.box) << c.name;
        if (c.fault != BattleBlockFault::none) {
            EXPECT_EQ(out, before) << c.name;
        }
    }
}

// An empty obstacle list is a valid block of exactly 100,002 bytes.
TEST(BattleBlockTest, NoObstacles) {
    BattleBlock block = SampleBlock();
    block.obstacles.clear();
    const std::vector<std::uint8_t> bytes = EncodeBattleBlock(block);
    EXPECT_EQ(bytes.size(), kFixedBytes);
    BattleBlock parsed;
    // The block does not store the map's size; the caller gives it, and 50 x 50 = 2,500 cells is
    // all that a block can hold.
    EXPECT_EQ(ParseBattleBlock(bytes, 50, 50, parsed), BattleBlockFault::none);
    EXPECT_TRUE(parsed.obstacles.empty());
}

}  // namespace

namespace {

// A 30 x 20 map in battle: units on cells, cell effects, sight, marks and three obstacles.
TacticalMap BattleMap() {
    TacticalMap map;
    map.Allocate(30, 20);
    map.SetUnitAt(3, 4, 1);
    map.SetUnitAt(29, 19, 255);
    for (int i = 0; i < 30 * 20; i += 7) {
        CellState& s = *map.StateAtIndex(i);
        s.sight[0].seen = 1;
        // The indexes reach 595, more than one byte holds, so both bytes of the strength must
        // survive.
        s.sight[1].watchStrength = static_cast<std::int16_t>(i);
        s.effectType = i % 3 == 0 ? 13 : 0;
        s.effectTurns = 2;
        s.mark = 3;
    }
    const struct {
        int x, y;
        ObstacleCell o;
    } obstacles[] = {{6, 5, {4, 200, 3, 1}}, {0, 0, {9, 255, 0, 0}}, {29, 19, {0, 7, 6, 2}}};
    // An obstacle is kept in two places, its cell and the list of cell indexes. The list becomes
    // 156, 0, 599, which is not in rising order, so the order itself must survive the block too.
    for (const auto& o : obstacles) {
        *map.ObstacleCellAt(o.x, o.y) = o.o;
        map.obstacleList.push_back(map.IndexOf(o.x, o.y));
    }
    return map;
}

// A map saved in a battle block and put back into a map loaded from the same files gives the
// same cell index, cell states, obstacles and obstacle list.
TEST(BattleBlockMapTest, AMapSurvivesTheBlock) {
    const TacticalMap saved = BattleMap();
    const BattleBlock block = CaptureBattleBlock(saved);
    ASSERT_EQ(block.obstacles.size(), 3u);
    EXPECT_EQ(block.obstacles[0], (BattleBlockObstacle{6, 5, 4, 3, 200, 1}));  // type before hp
    EXPECT_EQ(block.UnitAt(4 * 30 + 3), 1u);

    BattleBlock parsed;
    ASSERT_EQ(ParseBattleBlock(EncodeBattleBlock(block), 30, 20, parsed), BattleBlockFault::none);
    TacticalMap restored;
    restored.Allocate(30, 20);
    restored.SetUnitAt(10, 10, 80);  // what the map files' state held is replaced
    *restored.ObstacleCellAt(1, 1) = {1, 1, 0, 0};
    // 31 is the index of column 1, row 1, so the old obstacle stands in both its cell and the
    // list, and applying the block must clear both.
    restored.obstacleList = {31};
    ApplyBattleBlock(parsed, restored);
    EXPECT_EQ(restored.cellIndex, saved.cellIndex);
    EXPECT_EQ(restored.cellStates, saved.cellStates);
    EXPECT_EQ(restored.obstacles, saved.obstacles);
    EXPECT_EQ(restored.obstacleList, saved.obstacleList);
    EXPECT_EQ(EncodeBattleBlock(CaptureBattleBlock(restored)), EncodeBattleBlock(block));
}

// A map that was never allocated has no cells, yet its encoded block keeps the full fixed size,
// with no records after the count.
TEST(BattleBlockMapTest, NoMapGivesAnEmptyBlock) {
    const BattleBlock block = CaptureBattleBlock(TacticalMap{});
    EXPECT_EQ(block, BattleBlock{});
    EXPECT_EQ(EncodeBattleBlock(block).size(), kFixedBytes);
}

}  // namespace
