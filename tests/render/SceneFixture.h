// A battle for the scene objects' tests: a small tactical map and units of the test's own,
// handed to the render core through the scene services the battle set-up fills in the game.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "render/SceneServices.h"
#include "tests/drawlib/TestMap.h"
#include "tests/render/RecordingDraw.h"

namespace rendertest {

// A cell or colour as the recording library writes it.
inline std::string Hex(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", v);
    return text;
}

// The drawing library's test map with the cells' battle state the scene objects read too.
struct FakeMap : drawtest::TestMap {
    std::vector<std::uint8_t> cellStates;

    FakeMap(int w, int h, std::uint8_t ground = 2, std::uint8_t kind = 1)
        : TestMap(w, h, ground, kind),
          cellStates(static_cast<std::size_t>(w * h) * BattleMapView::kCellStateBytes, 0) {}
    void Obstacle(int x, int y, int z, int hp, int type, int fix = 0) { AddObstacle(x, y, z, hp, type, fix); }
    void CellState16(int x, int y, std::size_t offset, std::int16_t v) {
        std::memcpy(&cellStates[Index(x, y) * BattleMapView::kCellStateBytes + offset], &v, 2);
    }
    BattleMapView View() const {
        const draw::MapView d = TestMap::View();
        BattleMapView v;
        v.width = d.width;
        v.height = d.height;
        v.heights = d.heights;
        v.kinds = d.kinds;
        v.obstacles = d.obstacles;
        v.cellStates = cellStates.data();
        v.objectCells = d.objectCells;
        v.objectCount = d.objectCount;
        return v;
    }
};

struct FakeUnit {
    int parts = 0;
    UnitMarkerInfo info;
    UnitPlace place;
};

// The render core with a battle whose map and units the test sets.
class SceneTest : public RenderCoreTest {
protected:
    void SetUp() override {
        RenderCoreTest::SetUp();
        SceneServices& s = TheSceneServices();
        s.mapView = [this](BattleMapView& v) {
            if (!map) return false;
            v = map->View();
            return true;
        };
        s.unitsReady = [this] { return battle; };
        s.unitMarkInfo = [this](int unit, UnitMarkerInfo& info) {
            auto it = units.find(unit);
            if (it == units.end()) return 0;
            info = it->second.info;
            return it->second.parts;
        };
        s.unitPlace = [this](int unit, UnitPlace& place) {
            auto it = units.find(unit);
            if (it == units.end()) return false;
            place = it->second.place;
            return true;
        };
        s.effectOnSurface = [this](int spell) { return surfaceSpells.count(spell) > 0; };
    }
    void TearDown() override {
        TheSceneServices() = SceneServices{};
        RenderCoreTest::TearDown();
    }
    // The render core with a loaded map, ready for the test's own operations.
    CQZDraw* CreateWithMap(FakeMap m, int mapNo = 3) {
        map = std::make_unique<FakeMap>(std::move(m));
        CQZDraw* draw = Create();
        if (draw) {
            EXPECT_EQ(draw->Terrain().LoadMap(mapNo), 1);
        }
        lib.Clear();
        return draw;
    }

    std::unique_ptr<FakeMap> map;
    bool battle = false;
    std::map<int, FakeUnit> units;
    std::set<int> surfaceSpells;
};

}  // namespace rendertest
