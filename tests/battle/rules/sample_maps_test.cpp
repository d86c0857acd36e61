// The sample data set's tactical maps, read back through the game's own loader: each is a
// complete battlefield, and maps 3 and 4 put the cells the built-in scenario rules name where
// those rules expect them.
#include "battle/rules/HexMap.h"
#include "battle/rules/MapFiles.h"
#include "battle/rules/TerrainTable.h"
#include "tests/support/InstallFolders.h"
#include "tests/support/battle/BattleMapFixture.h"
#include "tools/SampleMaps.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <vector>

namespace {

using testsupport::InstallFolders;
using tools::MapArea;
using tools::MapCell;

class SampleMapsTest : public ::testing::Test {
protected:
    void SetUp() override { tools::WriteSampleTacticalMaps(m_install.Path(InstallFolders::hdd)); }

    TacticalMap Load(int n) {
        TacticalMap map;
        testsupport::BoxRecorder boxes;
        EXPECT_EQ(LoadMapFiles(map, n), 1) << "map " << n;
        EXPECT_TRUE(boxes.texts.empty()) << "map " << n;
        return map;
    }

    InstallFolders m_install;
};

// A walker (movement class 0, move kind 0) can enter the cell.
bool Walkable(const TacticalMap& map, int x, int y) {
    return CHexMap(const_cast<TacticalMap*>(&map)).CellMoveCost(0, 0, map.IndexOf(x, y), -1) > 0;
}

// Cells a walker reaches from `from`; the cells in `open` count as passable (obstacles the
// scenario removes when the enemy comes near).
std::set<std::pair<int, int>> Reach(const TacticalMap& map, MapCell from, const std::vector<MapCell>& open) {
    const auto isOpen = [&](int x, int y) {
        for (const MapCell c : open) {
            if (c.x == x && c.y == y) return true;
        }
        return false;
    };
    std::set<std::pair<int, int>> seen{{from.x, from.y}};
    std::deque<plat::POINT> queue{{from.x, from.y}};
    while (!queue.empty()) {
        const plat::POINT c = queue.front();
        queue.pop_front();
        for (int d = 0; d < 6; ++d) {
            const plat::POINT n = hex::Neighbour(c, d);
            if (!map.Contains(n.x, n.y) || seen.count({n.x, n.y})) continue;
            if (!Walkable(map, n.x, n.y) && !isOpen(n.x, n.y)) continue;
            seen.insert({n.x, n.y});
            queue.push_back(n);
        }
    }
    return seen;
}

// The free cells (no standing obstacle, walkable) of an area.
std::vector<MapCell> FreeCells(const TacticalMap& map, const MapArea& area) {
    std::vector<MapCell> cells;
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            if (!map.Obstacle(x, y).Standing() && Walkable(map, x, y)) cells.push_back({x, y});
        }
    }
    return cells;
}

TEST_F(SampleMapsTest, EveryMapLoads) {
    for (int n : tools::SampleTacticalMapNumbers()) {
        const tools::MapImage image = tools::SampleTacticalMap(n);
        const TacticalMap map = Load(n);
        EXPECT_EQ(map.width, image.width) << n;
        EXPECT_EQ(map.height, image.height) << n;
        EXPECT_EQ(map.obstacleList.size(), image.obstacles.size()) << n;
    }
    EXPECT_EQ(tools::SampleTacticalMap(90).width, 16);
}

// Every full map is a whole battlefield: a closed edge, ground everywhere inside below the wall
// height, every terrain kind and every kind of obstacle.
TEST_F(SampleMapsTest, FullMapsUseEveryTerrainAndObstacle) {
    std::set<int> kinds = {0, 63, 40};
    for (int k = 1; k <= 19; ++k) kinds.insert(k);
    for (int n : {3, 4, 5}) {
        const TacticalMap map = Load(n);
        ASSERT_EQ(map.width, 50);
        ASSERT_EQ(map.height, 50);
        std::set<int> used;
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 50; ++x) {
                used.insert(map.TerrainKind(x, y));
                const bool edge = x == 0 || y == 0 || x == 49 || y == 49;
                if (edge) {
                    EXPECT_EQ(map.TerrainKind(x, y), 0) << n << ": " << x << "," << y;
                }
                EXPECT_GE(map.GroundHeight(x, y), 1) << n << ": " << x << "," << y;
                EXPECT_LT(int{map.GroundHeight(x, y)} + map.Obstacle(x, y).z, kWallHeight)
                    << n << ": " << x << "," << y;
            }
        }
        EXPECT_EQ(used, kinds) << "map " << n;
        std::set<int> types;
        bool raisedBridge = false;
        bool plankBridge = false;
        for (const std::int32_t i : map.obstacleList) {
            const ObstacleCell o = map.ObstacleAtIndex(i);
            EXPECT_TRUE(o.Standing()) << n;
            types.insert(o.type);
            raisedBridge |= o.type == kObstacleDeck && o.hp == kIndestructible && o.z > 0;
            plankBridge |= o.DamagedDeck();
        }
        // Map 4's gatehouse adds type 6.
        const std::set<int> expected = n == 4 ? std::set<int>{0, 1, 2, 3, 6} : std::set<int>{0, 1, 2, 3};
        EXPECT_EQ(types, expected) << "map " << n;
        EXPECT_TRUE(raisedBridge) << "map " << n;
        EXPECT_TRUE(plankBridge) << "map " << n;
    }
}

TEST_F(SampleMapsTest, ScenarioCellsAreWhereTheRulesExpectThem) {
    for (int n : {3, 4}) {
        const TacticalMap map = Load(n);
        const tools::SampleMapFeatures f = tools::SampleMapFeaturesOf(n);
        ASSERT_EQ(f.gates.size(), n == 3 ? 21u : 23u);
        ASSERT_EQ(f.watchArea.size(), n == 3 ? 53u : 73u);
        ASSERT_EQ(f.targetPoints.size(), 16u);
        for (const MapCell g : f.gates) {
            const ObstacleCell o = map.Obstacle(g.x, g.y);
            EXPECT_TRUE(o.hp >= 1 && o.hp <= 254) << n << " gate " << g.x << "," << g.y;
            EXPECT_NE(o.type, 6) << n << " gate " << g.x << "," << g.y;
        }
        const auto isGate = [&](MapCell c) {
            for (const MapCell g : f.gates) {
                if (g == c) return true;
            }
            return false;
        };
        for (const MapCell w : f.watchArea) {
            if (isGate(w)) continue;
            EXPECT_FALSE(map.Obstacle(w.x, w.y).Standing()) << n << " watched " << w.x << "," << w.y;
            EXPECT_TRUE(Walkable(map, w.x, w.y)) << n << " watched " << w.x << "," << w.y;
        }
        for (const MapCell t : f.targetPoints) {
            EXPECT_FALSE(map.Obstacle(t.x, t.y).Standing()) << n << " target " << t.x << "," << t.y;
            EXPECT_TRUE(Walkable(map, t.x, t.y)) << n << " target " << t.x << "," << t.y;
        }
        for (const MapCell g : f.fortGate) {
            const ObstacleCell o = map.Obstacle(g.x, g.y);
            EXPECT_TRUE(o.hp >= 1 && o.hp <= 254) << n << " fort gate " << g.x << "," << g.y;
            EXPECT_EQ(o.type, 6) << n << " fort gate " << g.x << "," << g.y;
        }
        EXPECT_EQ(f.fortGate.size(), n == 4 ? 10u : 0u);
    }
}

// Both sides have room to deploy, and walkers of either side reach every target point and
// every watched cell (the scenario removes the barricades in their way as they come), and each
// other.
TEST_F(SampleMapsTest, BothSidesCanReachTheScenarioCells) {
    for (int n : {3, 4}) {
        const TacticalMap map = Load(n);
        const tools::SampleMapFeatures f = tools::SampleMapFeaturesOf(n);
        std::vector<MapArea> areas = f.playerAreas;
        areas.insert(areas.end(), f.enemyAreas.begin(), f.enemyAreas.end());
        ASSERT_FALSE(f.playerAreas.empty());
        ASSERT_FALSE(f.enemyAreas.empty());
        for (const MapArea& area : areas) {
            const std::vector<MapCell> free = FreeCells(map, area);
            ASSERT_GE(free.size(), 24u) << "map " << n << " area at " << area.left << "," << area.top;
            const auto reach = Reach(map, free.front(), f.gates);
            for (const MapCell c : f.targetPoints)
                EXPECT_TRUE(reach.count({c.x, c.y})) << n << ": " << c.x << "," << c.y;
            for (const MapCell c : f.watchArea) EXPECT_TRUE(reach.count({c.x, c.y})) << n << ": " << c.x << "," << c.y;
            for (const MapArea& other : areas) {
                const MapCell c = FreeCells(map, other).back();
                EXPECT_TRUE(reach.count({c.x, c.y})) << n << ": area to area";
            }
            // Nearly all free cells of an area are reachable from its first one.
            int reached = 0;
            for (const MapCell c : free) reached += reach.count({c.x, c.y}) ? 1 : 0;
            EXPECT_GE(reached * 10, static_cast<int>(free.size()) * 9) << "map " << n;
        }
    }
}

}  // namespace
