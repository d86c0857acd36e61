#include "battle/rules/BattleBlock.h"

#include "platform/LittleEndian.h"

using namespace battleblock;

unsigned BattleBlock::UnitAt(std::size_t i) const { return le::Get16(&cellIndex[i * kCellIndexEntryBytes + 2]); }

void BattleBlock::SetUnitAt(std::size_t i, unsigned unit) {
    le::Put16(&cellIndex[i * kCellIndexEntryBytes + 2], static_cast<std::uint16_t>(unit));
}

namespace {

BattleBlockFault CheckCellIndex(std::span<const std::uint8_t> index) {
    for (std::size_t i = 0; i < kCells; ++i) {
        if (le::Get16(&index[i * kCellIndexEntryBytes + 2]) > kMaxUnitNumber) {
            return BattleBlockFault::unitNumberTooLarge;
        }
    }
    return BattleBlockFault::none;
}

}  // namespace

BattleBlockFault ParseBattleBlock(std::span<const std::uint8_t> bytes, int width, int height, BattleBlock& out) {
    if (width <= 0 || height <= 0 || static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > kCells) {
        return BattleBlockFault::mapTooLarge;
    }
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
    if (count > static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return BattleBlockFault::tooManyObstacles;
    }

    std::vector<BattleBlockObstacle> obstacles(count);
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint8_t* r = &bytes[kFixedBytes + k * kObstacleRecordBytes];
        obstacles[k] = {r[0], r[1], r[2], r[3], r[4], r[5]};
        if (r[0] >= width || r[1] >= height) {
            return BattleBlockFault::obstacleOutsideMap;
        }
    }

    out.cellIndex.assign(bytes.begin(), bytes.begin() + kCellIndexBytes);
    out.cellStates.assign(bytes.begin() + kCellIndexBytes, bytes.begin() + kCountOffset);
    out.obstacles = std::move(obstacles);
    return BattleBlockFault::none;
}

std::vector<std::uint8_t> EncodeBattleBlock(const BattleBlock& block) {
    std::vector<std::uint8_t> out;
    out.reserve(kFixedBytes + block.obstacles.size() * kObstacleRecordBytes);
    out.insert(out.end(), block.cellIndex.begin(), block.cellIndex.end());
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
        default: return "BTM file is broken.";
    }
}
