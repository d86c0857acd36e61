#include "campaign/ScenarioHostServices.h"

#include "app/MainWindow.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/CellList.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/UnitData.h"

namespace {

// The battle's hex map service, or one over the game's map when no battle set one up.
CHexMap BattleHexMap() {
    if (g_mainWindow != nullptr && g_mainWindow->m_hexMap != nullptr) return *g_mainWindow->m_hexMap;
    return CHexMap(&TheTacticalMap());
}

plat::POINT* ScenarioCbNeighbour(plat::POINT* out, plat::POINT cell, int direction) {
    if (out != nullptr && direction >= 0 && direction < hex::kDirections) *out = CHexMap::Neighbour(cell, direction);
    return out;
}

int ScenarioCbDistance(plat::POINT a, plat::POINT b) { return CHexMap::Distance(a, b); }

// The map's areas always pass the height line test, so the fourth value is not read.
CCellList* ScenarioCbCellsWithin(int x, int y, int n, int) { return BattleHexMap().CellsWithin(x, y, n).release(); }

int ScenarioCbScrollToCell(plat::POINT cell) {
    CallScrollToCell(cell.x, cell.y);
    return 0;
}

// The battle's placing rule; 0 without a battle.
int ScenarioCbPlaceUnitNear(UnitRecord* unit, int search, int melee, int meleeArgument) {
    GameControl* control = RunningGameControl();
    return control != nullptr && unit != nullptr ? control->PlaceUnitNear(*unit, search, melee, meleeArgument) : 0;
}

// The battle's sight rule; 0 (nothing found) without a battle.
int ScenarioCbUpdateSight(UnitRecord* unit, int redraw, int findRoll) {
    GameControl* control = RunningGameControl();
    return control != nullptr && unit != nullptr ? control->UpdateSight(*unit, redraw, findRoll) : 0;
}

int ScenarioCbDestroyUnit(UnitRecord* unit, int cascade) {
    GameControl* control = RunningGameControl();
    return control != nullptr && unit != nullptr ? control->DestroyUnit(*unit, cascade) : 0;
}

// The path over a move-cost map of the battle's fills; null without a battle or a map.
CCellList* ScenarioCbBuildPath(plat::POINT start, plat::POINT destination, int movementClass, int moveKind,
                               const void* moveCostMap) {
    GameControl* control = RunningGameControl();
    if (control == nullptr || moveCostMap == nullptr) return nullptr;
    return control
        ->BuildPath(start, destination, movementClass, moveKind, *static_cast<const MoveCostMap*>(moveCostMap))
        .release();
}

void ScenarioCbIgnore1(int) {}
void ScenarioCbIgnore3(int, int, int) {}

int ScenarioCbDirection(int x1, int y1, int x2, int y2) { return CHexMap::Direction(x1, y1, x2, y2); }

// The battle's unit manager, or one over the game's own tables when no battle set one up.
CUnitData BattleUnits() {
    if (g_mainWindow != nullptr && g_mainWindow->m_unitData != nullptr) return *g_mainWindow->m_unitData;
    return CUnitData();
}

int ScenarioCbIsCarriedA(UnitRecord* unit, int kind) {
    return unit != nullptr ? BattleUnits().IsCarriedA(*unit, kind) : 0;
}
int ScenarioCbIsCarriedB(UnitRecord* unit, int kind) {
    return unit != nullptr ? BattleUnits().IsCarriedB(*unit, kind) : 0;
}
int ScenarioCbIsOnMap(UnitRecord* unit) { return unit != nullptr ? BattleUnits().IsOnMap(*unit) : 0; }

std::uint32_t ScenarioCbRandom() { return MainWindow::Random(); }
int ScenarioCbRollDice(int sides, int add, int count) { return MainWindow::RollDice(sides, add, count); }

// The list frees the records it owns and leaves the ones it only refers to.
void ScenarioCbFreeCellList(CCellList* list) { delete list; }
CCellList* ScenarioCbNewCellList() { return new CCellList(CCellList::kPoints); }
void ScenarioCbAddCell(CCellList* list, int x, int y) {
    if (list != nullptr) list->Add(x, y);
}

}  // namespace

void FillScenarioCallbackTable(ScenarioCallbackTable& table) {
    table = ScenarioCallbackTable{};
    table.neighbour = ScenarioCbNeighbour;
    table.distance = ScenarioCbDistance;
    table.cellsWithin = ScenarioCbCellsWithin;
    table.ignore1 = ScenarioCbIgnore1;
    table.ignore3 = ScenarioCbIgnore3;
    table.direction = ScenarioCbDirection;
    table.isCarriedA = ScenarioCbIsCarriedA;
    table.isCarriedB = ScenarioCbIsCarriedB;
    table.isOnMap = ScenarioCbIsOnMap;
    table.scrollToCell = ScenarioCbScrollToCell;
    table.updateSight = ScenarioCbUpdateSight;
    table.placeUnitNear = ScenarioCbPlaceUnitNear;
    table.destroyUnit = ScenarioCbDestroyUnit;
    table.buildPath = ScenarioCbBuildPath;
    table.random = ScenarioCbRandom;
    table.rollDice = ScenarioCbRollDice;
    table.freeCellList = ScenarioCbFreeCellList;
    table.newCellList = ScenarioCbNewCellList;
    table.addCell = ScenarioCbAddCell;
}
