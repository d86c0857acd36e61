#include "battle/rules/TacticalMap.h"

#include "battle/rules/TerrainTable.h"

namespace {

// The one bounds check of the map: the element of a per-cell array for cell index i, or nullptr
// when i lies outside the map or the array does not hold it.
// V is a per-cell vector, const or not.
template <class V>
auto Slot(V& cells, const TacticalMap& map, int index) -> decltype(cells.data()) {
    if (!map.ContainsIndex(index) || static_cast<std::size_t>(index) >= cells.size()) return nullptr;
    return cells.data() + index;
}

const TerrainRow kNoTerrain{};

}  // namespace

void TacticalMap::Allocate(int w, int h) {
    ReleaseArrays();
    if (w < 1 || w > kMaxMapSide || h < 1 || h > kMaxMapSide) return;
    width = static_cast<std::uint16_t>(w);
    height = static_cast<std::uint16_t>(h);
    const auto& defaults = DefaultTerrainTable();
    terrainTable.assign(defaults.begin(), defaults.end());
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

int TacticalMap::IndexOf(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return y * width + x;
}

std::uint8_t TacticalMap::GroundHeight(int x, int y) const {
    const std::uint8_t* h = Slot(heights, *this, IndexOf(x, y));
    return h ? *h : 0;
}

std::uint8_t TacticalMap::TerrainKind(int x, int y) const { return TerrainKindAt(IndexOf(x, y)); }

std::uint8_t TacticalMap::TerrainKindAt(int index) const {
    const std::uint8_t* k = Slot(terrainKinds, *this, index);
    return k ? *k : 0;
}

ObstacleCell TacticalMap::Obstacle(int x, int y) const { return ObstacleAtIndex(IndexOf(x, y)); }

ObstacleCell TacticalMap::ObstacleAtIndex(int index) const {
    const ObstacleCell* o = Slot(obstacles, *this, index);
    return o ? *o : ObstacleCell{};
}

std::uint8_t TacticalMap::TotalHeight(int x, int y) const {
    const ObstacleCell o = Obstacle(x, y);
    return static_cast<std::uint8_t>(GroundHeight(x, y) + (o.Standing() ? o.z : 0));
}

std::uint16_t TacticalMap::UnitAt(int x, int y) const {
    const CellIndexEntry* e = Slot(cellIndex, *this, IndexOf(x, y));
    return e ? e->unit : 0;
}

CellState* TacticalMap::StateAt(int x, int y) { return Slot(cellStates, *this, IndexOf(x, y)); }

const CellState* TacticalMap::StateAt(int x, int y) const { return Slot(cellStates, *this, IndexOf(x, y)); }

CellState* TacticalMap::StateAtIndex(int index) { return Slot(cellStates, *this, index); }

ObstacleCell* TacticalMap::ObstacleCellAt(int x, int y) { return Slot(obstacles, *this, IndexOf(x, y)); }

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
    if (!h || !k) return false;
    *h = groundHeight;
    *k = terrainKind;
    return true;
}

const TerrainRow& TacticalMap::TerrainRowOf(int kind) const {
    if (kind < 0 || static_cast<std::size_t>(kind) >= terrainTable.size()) return kNoTerrain;
    return terrainTable[static_cast<std::size_t>(kind)];
}

TacticalMap& TheTacticalMap() {
    static TacticalMap map;
    return map;
}
