/*
 * Creates and frees the map's arrays and gives checked access to single cells. The cell accessors
 * turn (x, y) into an index with IndexOf, which is -1 outside the map, and Slot turns that into a
 * pointer or nullptr, so one null test covers both a bad cell and an unloaded map.
 */
#include "battle/rules/TacticalMap.h"

#include "battle/rules/TerrainTable.h"

namespace {

using tacticalmap::Slot;

// TerrainRowOf returns a reference, so its fallback row has to outlive the call.
const TerrainRow kNoTerrain{};

}  // namespace

void TacticalMap::Allocate(int w, int h) {
    ReleaseArrays();
    // The old arrays are already gone here, so a refused size leaves an empty map, not the
    // previous one.
    if (w < 1 || w > kMaxMapSide || h < 1 || h > kMaxMapSide) return;
    width = static_cast<std::uint16_t>(w);
    height = static_cast<std::uint16_t>(h);
    const auto& defaults = DefaultTerrainTable();
    terrainTable.assign(defaults.begin(), defaults.end());
    // Full-size arrays are made whatever the map's size; a 20 x 30 map uses the first 600 of 2500
    // entries.
    cellIndex.assign(kMapCells, CellIndexEntry{});
    heights.assign(kMapCells, 0);
    terrainKinds.assign(kMapCells, 0);
    cellStates.assign(kMapCells, CellState{});
    obstacles.assign(kMapCells, ObstacleCell{});
}

void TacticalMap::ReleaseArrays() {
    width = 0;
    height = 0;
    // Swapping with empty vectors gives the memory back, as freeing the arrays did.
    std::vector<std::uint8_t>().swap(heights);
    std::vector<std::uint8_t>().swap(terrainKinds);
    std::vector<CellIndexEntry>().swap(cellIndex);
    std::vector<TerrainRow>().swap(terrainTable);
    std::vector<CellState>().swap(cellStates);
    std::vector<ObstacleCell>().swap(obstacles);
    std::vector<std::int32_t>().swap(obstacleList);
}

std::uint16_t TacticalMap::UnitAt(int x, int y) const {
    const CellIndexEntry* e = Slot(cellIndex, *this, IndexOf(x, y));
    return e ? e->unit : 0;
}

CellState* TacticalMap::StateAt(int x, int y) { return Slot(cellStates, *this, IndexOf(x, y)); }

const CellState* TacticalMap::StateAt(int x, int y) const { return Slot(cellStates, *this, IndexOf(x, y)); }

CellState* TacticalMap::StateAtIndex(int index) { return Slot(cellStates, *this, index); }

ObstacleCell* TacticalMap::ObstacleCellAt(int x, int y) { return Slot(obstacles, *this, IndexOf(x, y)); }

// Only this cell is written: moving a unit also takes a call with 0 for the cell it leaves.
bool TacticalMap::SetUnitAt(int x, int y, std::uint16_t unit) {
    CellIndexEntry* e = Slot(cellIndex, *this, IndexOf(x, y));
    if (!e) return false;
    e->unit = unit;
    return true;
}

bool TacticalMap::SetGround(int x, int y, std::uint8_t groundHeight, std::uint8_t terrainKind) {
    const int index = IndexOf(x, y);
    std::uint8_t* h = Slot(heights, *this, index);
    std::uint8_t* k = Slot(terrainKinds, *this, index);
    // Both slots are checked before either is written, so a cell never gets a new height with its
    // old kind.
    if (!h || !k) return false;
    *h = groundHeight;
    *k = terrainKind;
    return true;
}

// The reference points into terrainTable and is invalid after the next Allocate or ReleaseArrays.
const TerrainRow& TacticalMap::TerrainRowOf(int kind) const {
    if (kind < 0 || static_cast<std::size_t>(kind) >= terrainTable.size()) return kNoTerrain;
    return terrainTable[static_cast<std::size_t>(kind)];
}

TacticalMap& TheTacticalMap() {
    static TacticalMap map;
    return map;
}
