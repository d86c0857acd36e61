/*
 * Converts the battle map's state to and from the byte block kept in a save. Saving goes through
 * CaptureBattleBlock and EncodeBattleBlock; loading goes through ParseBattleBlock, which does the
 * checking, and then ApplyBattleBlock, which relies on it. In between, BattleBlock keeps the cells
 * as raw stored bytes and the obstacles as records. The block does not store the map's size, so
 * the width and height given to the parser must be those of the map it is applied to.
 */
#include "battle/rules/BattleBlock.h"

#include <algorithm>

#include "battle/rules/TacticalMap.h"
#include "platform/LittleEndian.h"
#include "platform/RecordCodec.h"

using namespace battleblock;

static_assert(kCells == static_cast<std::size_t>(kMapCells), "a block holds every cell of the largest map");

// The + 2 skips the reserved word: entry 10 starts at byte 40 and its unit number is in bytes 42
// and 43.
unsigned BattleBlock::UnitAt(std::size_t i) const { return le::Get16(&cellIndex[i * kCellIndexEntryBytes + 2]); }

void BattleBlock::SetUnitAt(std::size_t i, unsigned unit) {
    le::Put16(&cellIndex[i * kCellIndexEntryBytes + 2], static_cast<std::uint16_t>(unit));
}

namespace {

// Checks all 2,500 entries, also those past the end of a smaller map, so the span must hold the
// full 10,000 bytes.
BattleBlockFault CheckCellIndex(std::span<const std::uint8_t> index) {
    for (std::size_t i = 0; i < kCells; ++i) {
        if (le::Get16(&index[i * kCellIndexEntryBytes + 2]) > kMaxUnitNumber) {
            return BattleBlockFault::unitNumberTooLarge;
        }
    }
    return BattleBlockFault::none;
}

}  // namespace

BattleBlockFault CheckBattleBlockFits(const BattleBlock& block, int width, int height) {
    // The signs are tested before the casts, because two negative sides would wrap to a small
    // product: -50 by -50 would come out as 2,500 and pass.
    if (width <= 0 || height <= 0 || static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > kCells) {
        return BattleBlockFault::mapTooLarge;
    }
    if (block.obstacles.size() > static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return BattleBlockFault::tooManyObstacles;
    }
    for (const BattleBlockObstacle& o : block.obstacles) {
        // Column and row are unsigned bytes, so only the upper bounds need a test.
        if (o.column >= width || o.row >= height) return BattleBlockFault::obstacleOutsideMap;
    }
    return BattleBlockFault::none;
}

BattleBlockFault ParseBattleBlock(std::span<const std::uint8_t> bytes, int width, int height, BattleBlock& out) {
    if (width <= 0 || height <= 0 || static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > kCells) {
        return BattleBlockFault::mapTooLarge;
    }
    // The length tests rise in order, so the fault names the first part that is cut: 50,000 bytes
    // gives cellStatesCut and 100,001 gives countCut. They must come before the count is read.
    if (bytes.size() < kCellIndexBytes) {
        return BattleBlockFault::cellIndexCut;
    }
    if (bytes.size() < kCountOffset) {
        return BattleBlockFault::cellStatesCut;
    }
    if (bytes.size() < kFixedBytes) {
        return BattleBlockFault::countCut;
    }
    const std::size_t count = le::Get16(&bytes[kCountOffset]);
    // The length must match exactly: 3 obstacles need 100,020 bytes. A 16-bit count keeps this sum
    // far from overflowing.
    const std::size_t expected = kFixedBytes + count * kObstacleRecordBytes;
    if (bytes.size() < expected) {
        return BattleBlockFault::recordsCut;
    }
    if (bytes.size() > expected) {
        return BattleBlockFault::trailingBytes;
    }
    if (const BattleBlockFault f = CheckCellIndex(bytes.first(kCellIndexBytes)); f != BattleBlockFault::none) {
        return f;
    }
    BattleBlock block;
    block.obstacles.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint8_t* r = &bytes[kFixedBytes + k * kObstacleRecordBytes];
        // The braces follow the member order of BattleBlockObstacle, so reordering its fields
        // would change how a record is read.
        block.obstacles[k] = {r[0], r[1], r[2], r[3], r[4], r[5]};
    }
    if (const BattleBlockFault f = CheckBattleBlockFits(block, width, height); f != BattleBlockFault::none) {
        return f;
    }
    block.cellIndex.assign(bytes.begin(), bytes.begin() + kCellIndexBytes);
    block.cellStates.assign(bytes.begin() + kCellIndexBytes, bytes.begin() + kCountOffset);
    // The block is built in a local and moved out only after the last check, which keeps `out`
    // untouched by a refusal.
    out = std::move(block);
    return BattleBlockFault::none;
}

std::vector<std::uint8_t> EncodeBattleBlock(const BattleBlock& block) {
    std::vector<std::uint8_t> out;
    out.reserve(kFixedBytes + block.obstacles.size() * kObstacleRecordBytes);
    out.insert(out.end(), block.cellIndex.begin(), block.cellIndex.end());
    // Pads a short array with zeros or cuts a long one, so the cell states start at byte 10,000;
    // the second resize fixes the count's place in the same way.
    out.resize(kCellIndexBytes, 0);
    out.insert(out.end(), block.cellStates.begin(), block.cellStates.end());
    out.resize(kCountOffset, 0);
    le::Append16(out, static_cast<std::uint16_t>(block.obstacles.size()));
    for (const BattleBlockObstacle& o : block.obstacles) {
        out.insert(out.end(), {o.column, o.row, o.z, o.type, o.hp, o.fix});
    }
    return out;
}

const char* BattleBlockFaultText(BattleBlockFault fault) {
    switch (fault) {
        case BattleBlockFault::none: return "";
        case BattleBlockFault::cellIndexCut:
        case BattleBlockFault::unitNumberTooLarge:
        case BattleBlockFault::mapTooLarge: return "TAC Read Error 1";
        case BattleBlockFault::cellStatesCut: return "TAC Read Error 2";
        // Every fault of the obstacle part ends here, and so would a new fault without a case of
        // its own.
        default: return "BTM file is broken.";
    }
}

BattleBlock CaptureBattleBlock(const TacticalMap& map) {
    BattleBlock block;
    // A map that is not loaded gives the default block: zeroed cells and no obstacles.
    if (!map.IsLoaded()) return block;
    for (std::size_t i = 0; i < kCells && i < map.cellIndex.size(); ++i) {
        const std::vector<std::uint8_t> entry = rec::Encode(map.cellIndex[i]);
        std::copy(entry.begin(), entry.end(),
                  block.cellIndex.begin() + static_cast<std::ptrdiff_t>(i * kCellIndexEntryBytes));
    }
    for (std::size_t i = 0; i < kCells && i < map.cellStates.size(); ++i) {
        const std::vector<std::uint8_t> state = rec::Encode(map.cellStates[i]);
        std::copy(state.begin(), state.end(),
                  block.cellStates.begin() + static_cast<std::ptrdiff_t>(i * kCellStateBytes));
    }
    for (const std::int32_t index : map.obstacleList) {
        if (!map.ContainsIndex(index)) continue;
        const ObstacleCell o = map.ObstacleAtIndex(index);
        // Splits the cell index back into its place: with width 40, index 85 is column 5, row 2.
        block.obstacles.push_back({static_cast<std::uint8_t>(index % map.width),
                                   static_cast<std::uint8_t>(index / map.width), o.z, o.type, o.hp, o.fix});
    }
    return block;
}

void ApplyBattleBlock(const BattleBlock& block, TacticalMap& map) {
    // The arrays get the full 2,500 cells even for a smaller map, because the loop decodes every
    // stored entry.
    map.cellIndex.assign(kCells, CellIndexEntry{});
    map.cellStates.assign(kCells, CellState{});
    for (std::size_t i = 0; i < kCells; ++i) {
        rec::Decode(std::span(block.cellIndex).subspan(i * kCellIndexEntryBytes, kCellIndexEntryBytes),
                    map.cellIndex[i]);
        rec::Decode(std::span(block.cellStates).subspan(i * kCellStateBytes, kCellStateBytes), map.cellStates[i]);
    }
    map.obstacles.assign(kCells, ObstacleCell{});
    // The grid and the list are emptied together and refilled from the same records, so they
    // agree; the list keeps the order it was saved in.
    map.obstacleList.clear();
    for (const BattleBlockObstacle& o : block.obstacles) {
        const int index = map.IndexOf(o.column, o.row);
        if (index < 0) continue;  // a block parsed for this map has none outside it
        // ObstacleCell takes hp before type, the reverse of the stored record.
        map.obstacles[static_cast<std::size_t>(index)] = ObstacleCell{o.z, o.hp, o.type, o.fix};
        map.obstacleList.push_back(index);
    }
}
