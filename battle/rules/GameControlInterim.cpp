// Members of the sight, movement and upkeep rules that the turn cycle calls, in the least form
// that lets a battle be set up and run until those rules are written. Each definition leaves
// this file when its area's own file defines the member (a second definition does not link):
//   ResetSight, UpdateFindState  nothing: no side sees anything, every find state stays as it is
//   PlaceUnitNear                the unit's own cell when free and open to it, else (with
//                                search) the first such cell within 20 steps; no close combat
//   TurnUpkeep, ProcessHeldUnits nothing: conditions and cell effects do not run out
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"

void GameControl::ResetSight(int side) { (void)side; }

int GameControl::UpdateFindState(UnitRecord& unit, int findRoll) {
    (void)unit;
    (void)findRoll;
    return 0;
}

namespace {

bool FreeAndOpen(const CHexMap& hex, const CUnitData& units, const UnitRecord& unit, int x, int y) {
    const TacticalMap& map = *hex.Map();
    const int index = map.IndexOf(x, y);
    if (index < 0 || map.UnitAt(x, y) != 0) return false;
    const MachineRecord& machine = units.TypeOf(unit);
    return hex.CellMoveCost(machine.moveClass, 0, index, machine.attribute) != 0;
}

}  // namespace

int GameControl::PlaceUnitNear(UnitRecord& unit, int search, int fight, int fightToEnd) {
    (void)fight;
    (void)fightToEnd;
    if (!Units().IsOnMapActive(unit)) return 0;
    if (TheBattleServices().rebuildUnitMarkers) TheBattleServices().rebuildUnitMarkers();
    TacticalMap& map = TheTacticalMap();
    const CHexMap hex(&map);
    const int number = Units().UnitNumber(unit);
    if (FreeAndOpen(hex, Units(), unit, unit.cellX, unit.cellY)) {
        map.SetUnitAt(unit.cellX, unit.cellY, static_cast<std::uint16_t>(number));
        unit.appeared = 1;
        return 1;
    }
    if (search == 0) return 0;
    const std::unique_ptr<CCellList> near = hex.CellsWithin(unit.cellX, unit.cellY, 20);
    for (const CellRecord* cell : near->Records()) {
        if (FreeAndOpen(hex, Units(), unit, cell->x, cell->y)) {
            map.SetUnitAt(cell->x, cell->y, static_cast<std::uint16_t>(number));
            unit.cellX = cell->x;
            unit.cellY = cell->y;
            unit.appeared = 1;
            return 1;
        }
    }
    return 0;
}

void GameControl::TurnUpkeep() {}

void GameControl::ProcessHeldUnits() {}
