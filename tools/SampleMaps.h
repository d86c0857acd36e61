// The sample data set's tactical maps ("data\map%02d.atr" and ".btm"):
//   map 90  a 16 x 12 skirmish field for tests: hill, stream with a bridge, wood, wall, hut
//   map 3   the drill ground (50 x 50): a palisaded training yard in the west with barricades,
//           a river with a stone bridge, a ford and a plank bridge, hills in the north-east, a
//           lake in the south-east, woods, farmland and a ruined watchtower
//   map 4   the raid (50 x 50): a village of houses in the west centre, a river across the north
//           with two bridges, a walled fort in the east with a gatehouse, a wooded hill in the
//           south-east, a pond and marsh in the south-west
//   map 5   the mountain pass (50 x 50): two ridges with a pass between them, a mountain lake,
//           a ruined castle on a spur and a stream
// Every full map uses every terrain kind of the built-in table (1-19 and 40, 0 around the edge,
// 63 for cliffs) and obstacles of every type (0 solid, 1 low, 3 decks and bridges, 2 other; the
// raid's gatehouse is of type 6).
//
// The cells that the built-in scenario rules of scenarios 3 and 4 name (the watched area, the
// barricades and houses they remove, the points the enemy heads for, the fort's gate) are laid
// out here as those rules expect them; SampleMapFeatures lists them with the areas where each
// side's units can be put down.
#pragma once

#include <vector>

#include "tools/MapCanvas.h"
#include "tools/MapFileWriter.h"

namespace tools {

// A rectangle of cells, both corners included.
struct MapArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct SampleMapFeatures {
    std::vector<MapCell> watchArea;     // cells the scenario watches for enemy units
    std::vector<MapCell> gates;         // obstacles the scenario removes (damageable, standing)
    std::vector<MapCell> targetPoints;  // where the enemy is sent (open, passable cells)
    std::vector<MapCell> fortGate;      // scenario 4: the gatehouse whose removal the scenario notes
    std::vector<MapArea> playerAreas;   // open ground for the player's units
    std::vector<MapArea> enemyAreas;    // open ground for the enemy's units
};

// The numbers of the sample maps, and each map; an unknown number gives an empty map.
std::vector<int> SampleTacticalMapNumbers();
MapImage SampleTacticalMap(int n);
// What the scenario rules of maps 3 and 4 rely on; empty lists for the other maps.
SampleMapFeatures SampleMapFeaturesOf(int n);

// Writes every sample map below root.
void WriteSampleTacticalMaps(const std::filesystem::path& root);

}  // namespace tools
