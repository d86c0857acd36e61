// Full-size tactical maps for the benchmarks: open ground and the sample raid map.
#pragma once

#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitTables.h"
#include "tools/SampleMaps.h"

namespace bench {

// 50 x 50 cells of open ground (kind 1) at height 10.
inline TacticalMap OpenGround() {
    TacticalMap map;
    map.Allocate(50, 50);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) map.SetGround(x, y, 10, 1);
    }
    return map;
}

// The sample raid map (map 4) with its obstacles.
inline TacticalMap RaidMap() {
    const tools::MapImage image = tools::SampleTacticalMap(4);
    TacticalMap map;
    map.Allocate(image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto i = static_cast<std::size_t>(y * image.width + x);
            map.SetGround(x, y, image.heights[i], image.kinds[i]);
        }
    }
    for (const tools::MapObstacle& o : image.obstacles) *map.ObstacleCellAt(o.x, o.y) = {o.z, o.hp, o.type, o.fix};
    return map;
}

// Unit row n riding the machine on (x, y), taking part, arrived, seen, with the HP and AP given,
// and in the map's cell index.
inline UnitRecord& PutUnit(int n, std::uint8_t machine, int x, int y, int hp, int ap) {
    UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
    u = {};
    u.machineType = machine;
    u.inBattle = 1;
    u.appeared = 1;
    u.hp = static_cast<std::uint16_t>(hp);
    u.maxHp = static_cast<std::uint16_t>(hp);
    u.ap = static_cast<std::uint8_t>(ap);
    u.maxAp = static_cast<std::uint8_t>(ap);
    u.findState = 2;
    u.cellX = x;
    u.cellY = y;
    TheTacticalMap().SetUnitAt(x, y, static_cast<std::uint16_t>(n));
    return u;
}

}  // namespace bench
