// The battle block of a save made during a battle: the map's state, stored right after the save
// image. Byte layout (little-endian):
//   0       10,000  the cell index: 2,500 entries of 4 bytes {u16 reserved, u16 unit number}
//   10,000  90,000  the 2,500 cell states of 36 bytes each
//   100,000 2       u16 n, the number of obstacles
//   100,002 6 x n   obstacle records {column, row, z, type, hp, fix}
// The block always holds 2,500 cells, the size of the largest map; a smaller map keeps its cells
// in the first width x height entries (index row x width + column) and leaves the rest zero.
//
// A save file is outside input, so a block is parsed and checked whole before anything of it is
// used: a block that is cut, too long, or names a cell outside the map or a unit number that no
// unit has is refused, and the caller changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct TacticalMap;

namespace battleblock {
inline constexpr std::size_t kCells = 2500;
inline constexpr std::size_t kCellIndexEntryBytes = 4;
inline constexpr std::size_t kCellStateBytes = 36;
inline constexpr std::size_t kCellIndexBytes = kCells * kCellIndexEntryBytes;  // 10,000
inline constexpr std::size_t kCellStatesBytes = kCells * kCellStateBytes;      // 90,000
inline constexpr std::size_t kCountOffset = kCellIndexBytes + kCellStatesBytes;
inline constexpr std::size_t kFixedBytes = kCountOffset + 2;  // 100,002
inline constexpr std::size_t kObstacleRecordBytes = 6;
inline constexpr unsigned kMaxUnitNumber = 255;
}  // namespace battleblock

static_assert(battleblock::kCellIndexBytes == 10000);
static_assert(battleblock::kCellStatesBytes == 90000);
static_assert(battleblock::kFixedBytes == 100002);

// One obstacle as the block stores it (the map-bottom file's order: type before hp).
struct BattleBlockObstacle {
    std::uint8_t column = 0;
    std::uint8_t row = 0;
    std::uint8_t z = 0;
    std::uint8_t type = 0;
    std::uint8_t hp = 0;
    std::uint8_t fix = 0;

    bool operator==(const BattleBlockObstacle&) const = default;
};

// A parsed block: the two cell arrays as stored (2,500 entries each) and the obstacles in file
// order.
struct BattleBlock {
    std::vector<std::uint8_t> cellIndex = std::vector<std::uint8_t>(battleblock::kCellIndexBytes, 0);
    std::vector<std::uint8_t> cellStates = std::vector<std::uint8_t>(battleblock::kCellStatesBytes, 0);
    std::vector<BattleBlockObstacle> obstacles;

    bool operator==(const BattleBlock&) const = default;

    // The unit number of entry i of the cell index (i below 2,500).
    unsigned UnitAt(std::size_t i) const;
    void SetUnitAt(std::size_t i, unsigned unit);
};

// Why a block was refused.
enum class BattleBlockFault {
    none,
    cellIndexCut,        // fewer than 10,000 bytes
    cellStatesCut,       // fewer than 100,000 bytes
    countCut,            // no obstacle count
    recordsCut,          // fewer obstacle records than the count says
    trailingBytes,       // bytes after the last record
    unitNumberTooLarge,  // a cell names a unit number above 255
    tooManyObstacles,    // more obstacles than the map has cells
    obstacleOutsideMap,  // a record's column or row lies outside the map
    mapTooLarge,         // the map has more cells than a block can hold
};

// Parses `bytes` (everything after the save image) for a map of the given size. Returns none and
// fills `out`, or the first fault found with `out` unchanged.
BattleBlockFault ParseBattleBlock(std::span<const std::uint8_t> bytes, int width, int height, BattleBlock& out);

// Whether a parsed block fits a map of this size: every obstacle inside it, no more obstacles
// than it has cells. None, or the fault.
BattleBlockFault CheckBattleBlockFits(const BattleBlock& block, int width, int height);

// The stored bytes of a block: 100,002 + 6 x obstacles.
std::vector<std::uint8_t> EncodeBattleBlock(const BattleBlock& block);

// The box a refused block shows: "TAC Read Error 1" for a damaged cell index, "TAC Read Error 2"
// for cut cell states, "BTM file is broken." for anything wrong in the obstacle part.
const char* BattleBlockFaultText(BattleBlockFault fault);

// The block of a loaded map: its cell index and cell states as they are, and one record per
// entry of its obstacle list, in list order.
BattleBlock CaptureBattleBlock(const TacticalMap& map);

// Puts a block parsed for this map's size into the map: the cell index and the cell states, and
// the obstacles and the obstacle list rebuilt from the records (every other cell without one).
void ApplyBattleBlock(const BattleBlock& block, TacticalMap& map);
