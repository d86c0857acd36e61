/*
 * Connects the render core to the battle by filling callbacks in the shared SceneServices object.
 * The map view borrows the TacticalMap's arrays instead of copying them, so its pointers are good
 * only until the map is loaded anew or released.
 */
#include "battle/rules/SceneMapView.h"

#include "app/MainWindow.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitTables.h"
#include "party/tables/MagicTable.h"
#include "render/SceneServices.h"

// The view hands the arrays over as bytes in the records' own layout.
static_assert(sizeof(ObstacleCell) == BattleMapView::kObstacleBytes && alignof(ObstacleCell) == 1);
static_assert(sizeof(CellState) == BattleMapView::kCellStateBytes);
// The obstacle list is handed over by casting its pointer, which needs words of equal size.
static_assert(sizeof(std::int32_t) == sizeof(std::uint32_t));

namespace {

constexpr int kLastSpell = 98;

}  // namespace

bool ViewOfTacticalMap(const TacticalMap& map, BattleMapView& view) {
    const std::size_t cells = static_cast<std::size_t>(map.width) * map.height;
    // The arrays are checked against the map's own cells: a 20 x 30 map needs 600 entries in each.
    if (!map.IsLoaded() || map.heights.size() < cells || map.terrainKinds.size() < cells ||
        map.obstacles.size() < cells || map.cellStates.size() < cells)
        return false;
    view.width = map.width;
    view.height = map.height;
    view.heights = map.heights.data();
    view.kinds = map.terrainKinds.data();
    view.obstacles = reinterpret_cast<const std::uint8_t*>(map.obstacles.data());
    view.cellStates = reinterpret_cast<const std::uint8_t*>(map.cellStates.data());
    // The list holds cell indexes, never negative; signed and unsigned words read alike.
    view.objectCells = reinterpret_cast<const std::uint32_t*>(map.obstacleList.data());
    view.objectCount = static_cast<std::uint32_t>(map.obstacleList.size());
    return true;
}

void InstallBattleSceneServices() {
    SceneServices& s = TheSceneServices();
    s.mapView = [](BattleMapView& view) { return ViewOfTacticalMap(TheTacticalMap(), view); };
    // The tests run left to right, so a missing window answers false before its members are read.
    s.unitsReady = [] { return g_mainWindow && g_mainWindow->m_gameControl && g_mainWindow->m_unitData; };
    s.unitPlace = [](int unit, UnitPlace& place) {
        // Unit 0 stands for no unit, so the valid rows start at 1.
        if (unit < 1 || unit >= static_cast<int>(kBattleUnitRows)) return false;
        const UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(unit)];
        place = {u.cellX, u.cellY, u.destroyed != 0};
        return true;
    };
    s.effectOnSurface = [](int spell) {
        // The range test comes first so that MagicRow is asked only for spells 1 to 98. Bit 0 of
        // codeLetter decides: 3 passes, 2 does not.
        return spell >= 1 && spell <= kLastSpell && (MagicRow(static_cast<std::size_t>(spell)).codeLetter & 1) != 0;
    };
}
