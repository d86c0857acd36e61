// The tactical map of a battle: a grid of at most 50 x 50 hex cells in offset rows (odd rows are
// shifted half a cell to the right), each with a ground height, a terrain kind, an optional
// obstacle, the unit standing on it and its battle state. Cells are (x column, y row) from 0;
// the cell index is y * width + x.
//
// One map serves every battle (TheTacticalMap()); its arrays are replaced when a map is loaded
// and released when the battle ends. The per-cell arrays always hold kMapCells entries, the size
// of the largest map, so a save's battle block and the movement-cost map index them alike.
//
// Every per-cell read and write goes through one bounds check (Slot): a cell outside width x
// height, or any cell while no map is loaded, reads as "no cell": ground height 0, terrain kind
// 0 (impassable, blocks lines), no obstacle, no unit, and no battle state to write to.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/RecordCodec.h"

inline constexpr int kMaxMapSide = 50;
inline constexpr int kMapCells = kMaxMapSide * kMaxMapSide;
inline constexpr int kTerrainRows = 64;
inline constexpr int kTerrainRowBytes = 37;

// Sides of the sight entries and of a cell effect's owner.
inline constexpr int kSidePlayer = 0;
inline constexpr int kSideEnemy = 1;

// What one side sees of a cell.
struct SightEntry {
    static constexpr std::size_t kWireSize = 10;

    std::int16_t seen = 0;           // 0 a unit of the side sees the cell
    std::int16_t fullView = 0;       // 2 seen from close enough to find concealed units
    std::int16_t detectSeen = 0;     // 4 seen by a watcher with Detect Magic
    std::int16_t reserved = 0;       // 6
    std::int16_t watchStrength = 0;  // 8 best detection value among the watchers (low byte)

    bool operator==(const SightEntry&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.seen);
        v(r.fullView);
        v(r.detectSeen);
        v(r.reserved);
        v(r.watchStrength);
    }
};
static_assert(rec::CountedSize<SightEntry>() == SightEntry::kWireSize);

// The battle state of one cell; whole arrays of it are stored in a save's battle block.
struct CellState {
    static constexpr std::size_t kWireSize = 36;

    std::array<SightEntry, 2> sight = {};  // 0 by side: kSidePlayer, kSideEnemy
    std::int16_t effectType = 0;           // 20 magic id of the cell effect, 0 none (low byte)
    std::int16_t effectTurns = 0;          // 22 turns the effect still lasts
    std::uint8_t effectCost = 0;           // 24 AP cost of the spell that laid it
    std::uint8_t effectPower = 0;          // 25 the effect's strength
    std::int16_t effectStrength = 0;       // 26 remaining strength of a wall effect
    std::int16_t effectOwner = 0;          // 28 side that laid the effect
    std::int16_t reserved30 = 0;           // 30
    std::int16_t coverBonus = 0;           // 32 cover for a unit standing here (low byte)
    std::int16_t mark = 0;                 // 34 highlight: 0 none, 2 and 3 the target colours

    bool operator==(const CellState&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.sight);
        v(r.effectType);
        v(r.effectTurns);
        v(r.effectCost);
        v(r.effectPower);
        v(r.effectStrength);
        v(r.effectOwner);
        v(r.reserved30);
        v(r.coverBonus);
        v(r.mark);
    }
};
static_assert(rec::CountedSize<CellState>() == CellState::kWireSize);

// Obstacle types for movement: 0 solid, 1 passable for flying machines, 3 a bridge or deck; any
// other type is solid.
inline constexpr std::uint8_t kObstacleSolid = 0;
inline constexpr std::uint8_t kObstacleLow = 1;
inline constexpr std::uint8_t kObstacleDeck = 3;
// Durability of an obstacle that no damage removes.
inline constexpr std::uint8_t kIndestructible = 255;

// The obstacle of a cell. It counts only while hp is nonzero; z then adds to the ground height.
struct ObstacleCell {
    static constexpr std::size_t kWireSize = 4;

    std::uint8_t z = 0;     // 0 height above the ground
    std::uint8_t hp = 0;    // 1 0 none or destroyed, 1-254 can be damaged, 255 indestructible
    std::uint8_t type = 0;  // 2 kObstacleSolid, kObstacleLow, kObstacleDeck
    std::uint8_t fix = 0;   // 3 kept from the map file and in saves

    bool operator==(const ObstacleCell&) const = default;

    bool Standing() const { return hp != 0; }
    // A damaged deck moves like terrain row 40.
    bool DamagedDeck() const { return hp != 0 && hp != kIndestructible && z == 0 && type == kObstacleDeck; }

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.z);
        v(r.hp);
        v(r.type);
        v(r.fix);
    }
};
static_assert(rec::CountedSize<ObstacleCell>() == ObstacleCell::kWireSize);

// One entry of the cell-to-unit index.
struct CellIndexEntry {
    static constexpr std::size_t kWireSize = 4;

    std::uint16_t reserved = 0;  // 0 always 0
    std::uint16_t unit = 0;      // 2 unit number standing on the cell, 0 none

    bool operator==(const CellIndexEntry&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.reserved);
        v(r.unit);
    }
};
static_assert(rec::CountedSize<CellIndexEntry>() == CellIndexEntry::kWireSize);

// One row of the terrain attribute table: byte 0 the category, byte 1 the sight obstruction,
// byte 2 a second value, bytes 3-35 a triple of movement costs per movement class, byte 36 the
// row number.
using TerrainRow = std::array<std::uint8_t, kTerrainRowBytes>;

struct TacticalMap {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint32_t reserved = 0;
    std::vector<TerrainRow> terrainTable;   // kTerrainRows rows, a fresh copy at each load
    std::vector<CellIndexEntry> cellIndex;  // kMapCells entries, as every array below
    std::vector<std::uint8_t> heights;
    std::vector<std::uint8_t> terrainKinds;  // rows of terrainTable; 0 and 63 block sight
    std::vector<CellState> cellStates;
    std::vector<ObstacleCell> obstacles;
    std::vector<std::int32_t> obstacleList;  // cell indexes of the obstacles, map-bottom order

    // Gives the map the size w x h with every array fresh: heights and kinds 0, no units, zero
    // states and obstacles, an empty obstacle list and the built-in terrain table. Sizes outside
    // 1..50 give an empty map (nothing contained).
    void Allocate(int w, int h);
    // Frees every array and forgets the size: no cell is contained afterwards.
    void ReleaseArrays();
    bool IsLoaded() const { return width != 0 && height != 0; }

    bool Contains(int x, int y) const { return IndexOf(x, y) >= 0; }
    // y * width + x, or -1 for a cell outside the map.
    int IndexOf(int x, int y) const;
    bool ContainsIndex(int index) const { return index >= 0 && index < int{width} * int{height}; }

    // Per-cell reads; a cell outside the map reads as "no cell" (see above).
    std::uint8_t GroundHeight(int x, int y) const;
    std::uint8_t TerrainKind(int x, int y) const;
    std::uint8_t TerrainKindAt(int index) const;
    ObstacleCell Obstacle(int x, int y) const;
    ObstacleCell ObstacleAtIndex(int index) const;
    // Ground height plus the standing obstacle's z, as a byte (the sum wraps as the game's does).
    std::uint8_t TotalHeight(int x, int y) const;
    std::uint8_t TotalHeightAt(int index) const;
    std::uint16_t UnitAt(int x, int y) const;

    // What the line tests read of a cell, in one look: the total height (as TotalHeight), the
    // terrain kind and the obstacle; a cell outside the map is all zero.
    struct Surface {
        std::uint8_t height = 0;
        std::uint8_t kind = 0;
        ObstacleCell obstacle;
    };
    Surface SurfaceAt(int index) const;

    // Per-cell writes: nullptr or false for a cell outside the map.
    CellState* StateAt(int x, int y);
    const CellState* StateAt(int x, int y) const;
    CellState* StateAtIndex(int index);
    ObstacleCell* ObstacleCellAt(int x, int y);
    bool SetUnitAt(int x, int y, std::uint16_t unit);
    bool SetGround(int x, int y, std::uint8_t groundHeight, std::uint8_t terrainKind);

    // The terrain attribute row of a kind; an all-zero row (impassable, no obstruction) for a
    // kind the table does not hold.
    const TerrainRow& TerrainRowOf(int kind) const;
};

// The main window's map, the one every battle rule reads.
TacticalMap& TheTacticalMap();

// ---- the bounds check and the per-cell reads (inline: the geometry reads cells in its loops)

namespace tacticalmap {
// The element of a per-cell array for cell index i, or nullptr when i lies outside the map or
// the array does not hold it. V is a per-cell vector, const or not.
template <class V>
auto Slot(V& cells, const TacticalMap& map, int index) -> decltype(cells.data()) {
    if (!map.ContainsIndex(index) || static_cast<std::size_t>(index) >= cells.size()) return nullptr;
    return cells.data() + index;
}
}  // namespace tacticalmap

inline int TacticalMap::IndexOf(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return y * width + x;
}

inline std::uint8_t TacticalMap::GroundHeight(int x, int y) const {
    const std::uint8_t* h = tacticalmap::Slot(heights, *this, IndexOf(x, y));
    return h ? *h : 0;
}

inline std::uint8_t TacticalMap::TerrainKindAt(int index) const {
    const std::uint8_t* k = tacticalmap::Slot(terrainKinds, *this, index);
    return k ? *k : 0;
}

inline std::uint8_t TacticalMap::TerrainKind(int x, int y) const { return TerrainKindAt(IndexOf(x, y)); }

inline ObstacleCell TacticalMap::ObstacleAtIndex(int index) const {
    const ObstacleCell* o = tacticalmap::Slot(obstacles, *this, index);
    return o ? *o : ObstacleCell{};
}

inline ObstacleCell TacticalMap::Obstacle(int x, int y) const { return ObstacleAtIndex(IndexOf(x, y)); }

inline std::uint8_t TacticalMap::TotalHeight(int x, int y) const { return TotalHeightAt(IndexOf(x, y)); }

inline TacticalMap::Surface TacticalMap::SurfaceAt(int index) const {
    const std::uint8_t* h = tacticalmap::Slot(heights, *this, index);
    const std::uint8_t* k = tacticalmap::Slot(terrainKinds, *this, index);
    const ObstacleCell* o = tacticalmap::Slot(obstacles, *this, index);
    if (!h || !k || !o) return {};
    return {static_cast<std::uint8_t>(*h + (o->Standing() ? o->z : 0)), *k, *o};
}

inline std::uint8_t TacticalMap::TotalHeightAt(int index) const {
    const std::uint8_t* h = tacticalmap::Slot(heights, *this, index);
    if (!h) return 0;
    const ObstacleCell o = ObstacleAtIndex(index);
    return static_cast<std::uint8_t>(*h + (o.Standing() ? o.z : 0));
}
