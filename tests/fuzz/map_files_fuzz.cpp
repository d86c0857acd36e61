// The input is the pair of tactical map files: u16 n (little-endian), then n bytes of the
// attribute file "data\map01.atr", then the map-bottom file "data\map01.btm". A pair that loads
// must give a map the rules can index safely; a pair that does not must leave the map as it was.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "battle/rules/HexMap.h"
#include "battle/rules/MapFiles.h"
#include "platform/MessageBox.h"
#include "tests/fuzz/FuzzInstall.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckLoaded(TacticalMap& map) {
    Check(map.width >= 1 && map.width <= kMaxMapSide && map.height >= 1 && map.height <= kMaxMapSide);
    Check(map.terrainTable.size() == kTerrainRows);
    for (std::size_t a : {map.cellIndex.size(), map.heights.size(), map.terrainKinds.size(), map.cellStates.size(),
                          map.obstacles.size()}) {
        Check(a == kMapCells);
    }
    for (int i = 0; i < map.width * map.height; ++i)
        Check(map.terrainKinds[static_cast<std::size_t>(i)] < kTerrainRows);
    for (std::int32_t i : map.obstacleList) Check(map.ContainsIndex(i));
    // The rules walk the whole map: areas from a corner and the middle, every cell's cost.
    const CHexMap hexMap(&map);
    for (const plat::POINT c : {plat::POINT{1, 1}, plat::POINT{map.width / 2, map.height / 2}}) {
        const auto cells = hexMap.CellsWithin(c.x, c.y, 6);
        for (const CellRecord* r : cells->Records()) Check(r == cells->GetAt(0) || map.Contains(r->x, r->y));
    }
    for (int i = 0; i < map.width * map.height; ++i) {
        for (int movementClass : {0, 3, 5}) Check(hexMap.CellMoveCost(movementClass, 0, i, 2) < 256);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 16 * 1024) return 0;
    static const bool quiet = [] {
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, plat::UINT) { return plat::IDOK; });
        return true;
    }();
    (void)quiet;
    const std::size_t n = std::min<std::size_t>(data[0] | std::size_t{data[1]} << 8, size - 2);
    fuzzinstall::Put("data/map01.atr", data + 2, n);
    fuzzinstall::Put("data/map01.btm", data + 2 + n, size - 2 - n);

    TacticalMap map;
    map.Allocate(3, 2);
    map.SetGround(2, 1, 77, 5);
    if (LoadMapFiles(map, 1)) {
        CheckLoaded(map);
    } else {
        Check(map.width == 3 && map.height == 2 && map.GroundHeight(2, 1) == 77 && map.obstacleList.empty());
    }
    return 0;
}
