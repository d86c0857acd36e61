#include "tools/SampleMaps.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace tools {
namespace {

using namespace terrain;
using obstacle::kDeck;
using obstacle::kIndestructible;
using obstacle::kLow;
using obstacle::kOther;
using obstacle::kSolid;

constexpr int kFullSide = 50;

std::vector<MapCell> Rows(std::initializer_list<std::pair<int, std::pair<int, int>>> rows,
                          std::initializer_list<MapCell> without = {}) {
    std::vector<MapCell> cells;
    for (const auto& [y, span] : rows) {
        for (int x = span.first; x <= span.second; ++x) {
            if (std::find(without.begin(), without.end(), MapCell{x, y}) == without.end()) cells.push_back({x, y});
        }
    }
    return cells;
}

// ---- map 3, the drill ground -------------------------------------------------------------------

SampleMapFeatures DrillFeatures() {
    SampleMapFeatures f;
    f.watchArea = Rows({{23, {6, 11}},
                        {24, {6, 11}},
                        {25, {6, 11}},
                        {26, {6, 12}},
                        {27, {6, 12}},
                        {28, {6, 12}},
                        {29, {6, 12}},
                        {30, {6, 12}}});
    f.gates = {{6, 23},  {7, 23}, {8, 23}, {10, 23}, {8, 24},  {11, 24}, {6, 25}, {9, 25}, {10, 25}, {7, 26}, {9, 26},
               {10, 26}, {6, 27}, {7, 27}, {11, 27}, {10, 28}, {12, 28}, {7, 29}, {8, 29}, {10, 29}, {11, 29}};
    f.targetPoints = {{9, 24}, {10, 24}, {9, 23}, {9, 22}, {8, 27}, {8, 26}, {7, 25}, {8, 25},
                      {9, 27}, {8, 26},  {8, 28}, {9, 29}, {9, 29}, {9, 27}, {8, 27}, {7, 28}};
    f.playerAreas = {{15, 17, 22, 34}};
    f.enemyAreas = {{33, 14, 46, 36}};
    return f;
}

MapImage DrillGround() {
    MapCanvas c(kFullSide, kFullSide, 3);
    c.Ground(10, 2, {kGrass, kGrass, kMeadow, kField, kGrass, kMeadow});
    // Hills: a high one in the north-east, a knoll in the east, a low rise in the south-west.
    c.Hill({38, 9}, 10, 22);
    c.Hill({44, 30}, 6, 12);
    c.Hill({9, 43}, 6, 9);
    c.Patch({30, 20}, 2.5, kBroken);
    c.Patch({12, 12}, 3, kBroken);
    c.Slopes(14, 18, 23, 28);
    // The north face of the high hill falls off in a cliff.
    for (int x = 33; x <= 43; ++x) c.SetKind(x, 2, kCliff);
    // Woods and farmland.
    c.Patch({18, 6}, 4, kWood);
    c.Patch({44, 22}, 3.5, kWood);
    c.Patch({16, 44}, 3, kWood);
    c.Patch({20, 41}, 3.5, kField);
    // The lake in the south-east with its marsh, and a swamp beside it.
    c.Water({{36, 43}}, 3.2, kLake, 6, kMarsh);
    c.Patch({30, 46}, 2.2, kSwamp);
    // The river from north to south, with a ford of shallow water in the middle.
    c.Water({{27, 0}, {25, 9}, {28, 19}, {26, 29}, {29, 39}, {27, 49}}, 1.05, kRiver, 6, kSand);
    c.ForEach([&](int x, int y) {
        if (y >= 24 && y <= 26 && c.KindAt(x, y) == kRiver) {
            c.SetKind(x, y, kShallow);
            c.SetHeight(x, y, 7);
        }
    });
    // A stone bridge in the north and a plank bridge in the south.
    c.Bridge({20, 12}, {34, 12}, 2, kIndestructible);
    c.Bridge({20, 37}, {34, 37}, 0, 90);

    // The training yard: flat ground inside a palisade, the drill square paved, barricades on
    // the square.
    const SampleMapFeatures f = DrillFeatures();
    for (int y = 22; y <= 31; ++y) {
        for (int x = 5; x <= 13; ++x) {
            c.SetKind(x, y, kYard);
            c.SetHeight(x, y, 10);
        }
    }
    for (const MapCell w : f.watchArea) c.SetKind(w.x, w.y, kPaved);
    for (int y = 20; y <= 33; ++y) {
        for (int x = 3; x <= 15; ++x) c.SetHeight(x, y, 10);
    }
    const std::vector<MapCell> openings = {{9, 21}, {10, 21}, {14, 25}, {14, 26}, {14, 27}, {8, 32}, {9, 32}};
    c.Wall({4, 21}, {14, 21}, 5, kSolid, kIndestructible, openings);
    c.Wall({4, 32}, {14, 32}, 5, kSolid, kIndestructible, openings);
    c.Wall({4, 21}, {4, 32}, 5, kSolid, kIndestructible, openings);
    c.Wall({14, 21}, {14, 32}, 5, kSolid, kIndestructible, openings);
    for (const MapCell t : {MapCell{4, 21}, MapCell{14, 21}, MapCell{4, 32}, MapCell{14, 32}}) {
        c.Put(t.x, t.y, 9, kSolid, kIndestructible);  // corner towers
    }
    for (const MapCell g : f.gates) c.Put(g.x, g.y, 3, kSolid, 60);

    // Roads: from the yard's east gate over the stone bridge to the east, and south over the
    // plank bridge.
    c.Road({{14, 26}, {19, 22}, {23, 14}, {26, 12}, {33, 12}, {41, 15}, {49, 17}}, 0.6, {kYard, kPaved});
    c.Road({{19, 22}, {21, 31}, {24, 37}, {31, 37}, {38, 35}, {49, 34}}, 0.6, {kYard, kPaved});
    c.Road({{9, 33}, {9, 40}, {3, 46}}, 0.5, {kYard, kPaved});
    // A hedge around the field, open at the road.
    c.Wall({16, 38}, {24, 38}, 2, kLow, 40, {{19, 38}, {20, 38}, {21, 38}});
    // Trees in the woods, boulders on the high hill.
    c.Scatter({18, 6}, 4, kWood, 0.15, 11, 5, kLow, 25);
    c.Scatter({44, 22}, 3.5, kWood, 0.15, 12, 5, kLow, 25);
    c.Scatter({16, 44}, 3, kWood, 0.15, 13, 5, kLow, 25);
    c.Scatter({38, 9}, 7, kRock, 0.2, 21, 3, kSolid, kIndestructible);
    // The ruined watchtower east of the river: its stump stands in rubble.
    c.Patch({35, 26}, 1.8, kRuin);
    c.Patch({35, 26}, 1.2, kRubble);
    c.Put(35, 26, 6, kOther, kIndestructible);
    c.Put(36, 25, 2, kSolid, 30);
    c.Border();
    return c.Image();
}

// ---- map 4, the raid ---------------------------------------------------------------------------

SampleMapFeatures RaidFeatures() {
    SampleMapFeatures f;
    f.watchArea = Rows({{24, {18, 22}},
                        {25, {17, 22}},
                        {26, {17, 23}},
                        {27, {17, 23}},
                        {28, {17, 23}},
                        {29, {17, 23}},
                        {30, {17, 24}},
                        {31, {17, 23}},
                        {32, {17, 24}},
                        {33, {18, 23}},
                        {34, {18, 23}}},
                       {{23, 27}});
    f.gates = {{19, 24}, {20, 24}, {21, 24}, {18, 25}, {18, 26}, {22, 26}, {17, 27}, {18, 27},
               {22, 27}, {20, 28}, {21, 28}, {23, 28}, {19, 29}, {22, 29}, {23, 29}, {23, 30},
               {17, 31}, {23, 32}, {18, 33}, {19, 33}, {20, 33}, {21, 33}, {22, 33}};
    f.targetPoints = {{20, 27}, {18, 29}, {19, 31}, {21, 31}, {19, 31}, {21, 31}, {20, 27}, {18, 29},
                      {21, 26}, {18, 28}, {21, 32}, {22, 30}, {21, 32}, {22, 30}, {21, 26}, {18, 28}};
    f.fortGate = {{34, 17}, {35, 17}, {36, 17}, {34, 18}, {35, 18}, {36, 18}, {37, 18}, {34, 19}, {35, 19}, {36, 19}};
    f.playerAreas = {{10, 19, 16, 37}};
    f.enemyAreas = {{38, 13, 44, 23}, {33, 27, 47, 31}};
    return f;
}

MapImage Raid() {
    MapCanvas c(kFullSide, kFullSide, 4);
    c.Ground(9, 2, {kGrass, kMeadow, kGrass, kField, kMeadow});
    c.Hill({40, 40}, 9, 20);
    c.Hill({7, 17}, 5, 7);
    c.Hill({41, 18}, 8, 3);
    c.Patch({30, 44}, 2, kBroken);
    c.Slopes(13, 17, 22, 27);
    for (int x = 36; x <= 44; ++x) c.SetKind(x, 47, kCliff);  // the hill's south face
    c.Patch({29, 37}, 3.5, kWood);
    c.Patch({6, 31}, 3, kWood);
    c.Patch({30, 15}, 2.5, kWood);
    // The river across the north, widening into a pool; a ford east of the pool.
    c.Water({{0, 7}, {10, 9}, {22, 5}, {33, 8}, {42, 10}, {49, 8}}, 1.1, kRiver, 5, kSand);
    c.Water({{22, 5}}, 2.4, kLake, 5, kSand);
    c.ForEach([&](int x, int y) {
        if (x >= 29 && x <= 31 && c.KindAt(x, y) == kRiver) {
            c.SetKind(x, y, kShallow);
            c.SetHeight(x, y, 6);
        }
    });
    c.Bridge({15, 4}, {15, 13}, 2, kIndestructible);
    c.Bridge({40, 6}, {40, 14}, 0, 80);
    // The pond and marsh in the south-west.
    c.Water({{8, 42}}, 2.2, kLake, 6, kMarsh);
    c.Patch({12, 45}, 2, kSwamp);
    c.Patch({4, 46}, 1.5, kMarsh);

    // The village: yards and a paved street, its houses standing where the raiders burn them.
    const SampleMapFeatures f = RaidFeatures();
    for (int y = 22; y <= 36; ++y) {
        for (int x = 15; x <= 26; ++x) {
            c.SetKind(x, y, kYard);
            c.SetHeight(x, y, 10);
        }
    }
    for (int x = 15; x <= 26; ++x) c.SetKind(x, 28, kPaved);
    for (int y = 22; y <= 36; ++y) c.SetKind(20, y, kPaved);
    for (const MapCell g : f.gates) c.Put(g.x, g.y, 5, kSolid, 80);
    c.Put(25, 26, 2, kOther, kIndestructible);                      // the well
    c.Wall({13, 23}, {13, 35}, 2, kLow, 40, {{13, 28}, {13, 29}});  // a fence before the fields
    c.Patch({11, 26}, 1.6, kRuin);                                  // a burnt-out farmstead
    c.SetKind(11, 26, kRubble);
    c.Put(10, 25, 2, kSolid, kIndestructible);

    // The fort: courtyard on a low rise, walls with corner towers, the keep, a gatehouse before
    // the west wall, a postern in the north wall and the main gate in the south wall.
    for (int y = 13; y <= 23; ++y) {
        for (int x = 38; x <= 44; ++x) {
            c.SetKind(x, y, kPaved);
            c.SetHeight(x, y, 12);
        }
    }
    for (int y = 12; y <= 24; ++y) {
        for (int x = 33; x <= 45; ++x) {
            if (x < 38 || x > 44 || y == 12 || y == 24) c.SetHeight(x, y, 12);
        }
    }
    const std::vector<MapCell> postern = {{41, 12}, {42, 12}};
    c.Wall({37, 12}, {45, 12}, 7, kSolid, kIndestructible, postern);
    c.Wall({37, 24}, {45, 24}, 7, kSolid, kIndestructible, {{41, 24}, {42, 24}});
    c.Wall({37, 12}, {37, 24}, 7, kSolid, kIndestructible);
    c.Wall({45, 12}, {45, 24}, 7, kSolid, kIndestructible);
    for (const MapCell t : {MapCell{37, 12}, MapCell{45, 12}, MapCell{37, 24}, MapCell{45, 24}}) {
        c.Put(t.x, t.y, 10, kSolid, kIndestructible);
    }
    for (const MapCell g : f.fortGate) c.Put(g.x, g.y, 6, obstacle::kCharge, 120);
    for (const MapCell k : {MapCell{42, 17}, MapCell{43, 17}, MapCell{42, 18}, MapCell{43, 18}, MapCell{42, 19}}) {
        c.Put(k.x, k.y, 12, kSolid, kIndestructible);
    }
    // Roads: north over the stone bridge, east to the gatehouse, from the postern over the
    // plank bridge, and south.
    const std::vector<std::uint8_t> keep = {kYard, kPaved};
    c.Road({{20, 22}, {17, 16}, {15, 12}, {15, 4}, {13, 0}}, 0.6, keep);
    c.Road({{26, 29}, {30, 25}, {33, 18}}, 0.6, keep);
    c.Road({{41, 11}, {40, 10}, {40, 4}, {44, 0}}, 0.6, keep);
    c.Road({{20, 36}, {21, 42}, {23, 49}}, 0.6, keep);
    c.Road({{41, 25}, {36, 29}, {27, 30}}, 0.6, keep);
    c.Scatter({29, 37}, 3.5, kWood, 0.18, 31, 5, kLow, 25);
    c.Scatter({6, 31}, 3, kWood, 0.18, 32, 5, kLow, 25);
    c.Scatter({40, 40}, 6, kRock, 0.2, 33, 3, kSolid, kIndestructible);
    c.Border();
    return c.Image();
}

// ---- map 5, the mountain pass --------------------------------------------------------------------

MapImage MountainPass() {
    MapCanvas c(kFullSide, kFullSide, 5);
    c.Ground(12, 2, {kGrass, kMeadow, kGrass, kBroken});
    for (const auto& [x, y, r, peak] :
         {std::tuple{10, 7, 9, 22}, std::tuple{23, 5, 10, 26}, std::tuple{37, 7, 9, 22}, std::tuple{12, 43, 9, 20},
          std::tuple{27, 45, 10, 24}, std::tuple{41, 42, 9, 20}}) {
        c.Hill({double(x), double(y)}, r, peak);
    }
    c.Hill({39, 20}, 5, 8);  // the spur of the castle
    c.Patch({20, 16}, 3, kWood);
    c.Patch({30, 33}, 3, kWood);
    c.Slopes(16, 21, 26, 34);
    for (int x = 18; x <= 28; ++x) c.SetKind(x, 11, kCliff);
    for (int x = 22; x <= 32; ++x) c.SetKind(x, 39, kCliff);
    // The mountain lake in the west and the stream it feeds.
    c.Water({{7, 25}}, 3.4, kLake, 8, kSand);
    c.Water({{10, 25}, {19, 27}, {29, 24}, {38, 27}, {49, 26}}, 0.75, kRiver, 8, kSand);
    c.ForEach([&](int x, int y) {
        if (x >= 24 && x <= 27 && c.KindAt(x, y) == kRiver) c.SetKind(x, y, kShallow);
    });
    c.Patch({14, 30}, 1.8, kMarsh);
    c.Patch({33, 29}, 1.5, kSwamp);
    c.Bridge({17, 23}, {17, 30}, 2, kIndestructible);
    c.Bridge({34, 22}, {34, 30}, 0, 70);
    // The ruined castle: broken walls around a courtyard of rubble.
    for (int y = 17; y <= 23; ++y) {
        for (int x = 36; x <= 42; ++x) c.SetKind(x, y, kRuin);
    }
    c.Patch({39, 20}, 1.6, kRubble);
    c.Wall({36, 17}, {42, 17}, 6, kSolid, 40, {{38, 17}, {39, 17}});
    c.Wall({36, 23}, {42, 23}, 6, kSolid, 40, {{40, 23}});
    c.Wall({36, 17}, {36, 23}, 6, kSolid, 40, {{36, 20}});
    c.Wall({42, 17}, {42, 23}, 6, kSolid, 40, {{42, 21}, {42, 22}});
    c.Put(39, 20, 4, kOther, kIndestructible);  // the old shrine
    c.Road({{0, 28}, {12, 29}, {17, 27}, {26, 22}, {36, 20}}, 0.6, {kRuin, kRubble});
    c.Road({{42, 20}, {49, 19}}, 0.6, {kRuin, kRubble});
    c.Patch({10, 36}, 2.5, kField);
    c.Wall({7, 34}, {13, 34}, 2, kLow, 40, {{10, 34}});
    c.Patch({44, 31}, 2, kYard);
    c.Patch({45, 31}, 0.9, kPaved);
    c.Put(45, 31, 5, kSolid, 90);  // a shepherd's hut
    c.Scatter({20, 16}, 3, kWood, 0.15, 51, 5, kLow, 25);
    c.Scatter({30, 33}, 3, kWood, 0.15, 52, 5, kLow, 25);
    c.Scatter({23, 5}, 6, kRock, 0.2, 53, 3, kSolid, kIndestructible);
    c.Border();
    return c.Image();
}

// ---- map 90, the small skirmish field for tests ----------------------------------------------------

MapImage SkirmishField() {
    MapCanvas c(16, 12, 90);
    c.Ground(8, 1, {kGrass, kMeadow});
    c.Hill({11, 3}, 4, 8);
    c.Slopes(11, 13, 15, 16);
    c.Water({{3, 0}, {5, 6}, {4, 11}}, 0.8, kRiver, 5, kSand);
    c.Bridge({2, 5}, {7, 5}, 2, kIndestructible);
    c.Patch({12, 9}, 2, kWood);
    c.Scatter({12, 9}, 2, kWood, 0.3, 91, 5, kLow, 25);
    c.Wall({8, 7}, {8, 9}, 4, kSolid, 100);
    c.Put(13, 6, 4, kSolid, 80);  // a hut
    c.Border();
    return c.Image();
}

}  // namespace

std::vector<int> SampleTacticalMapNumbers() { return {3, 4, 5, 90}; }

MapImage SampleTacticalMap(int n) {
    switch (n) {
        case 3: return DrillGround();
        case 4: return Raid();
        case 5: return MountainPass();
        case 90: return SkirmishField();
        default: return {};
    }
}

SampleMapFeatures SampleMapFeaturesOf(int n) {
    if (n == 3) return DrillFeatures();
    if (n == 4) return RaidFeatures();
    return {};
}

void WriteSampleTacticalMaps(const std::filesystem::path& root) {
    for (int n : SampleTacticalMapNumbers()) WriteMapFiles(root, n, SampleTacticalMap(n));
}

}  // namespace tools
