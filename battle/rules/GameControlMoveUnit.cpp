// Moving units cell by cell and the cell effects they enter; units in the map's cell index:
// moving a number into a cell, placing a unit near its cell, taking it off the map.
#include <algorithm>

#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/CellIndexCheck.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "render/QZDraw.h"

namespace {

constexpr int kPlaceRadius = 20;
// "敵ユニットを発見@$c": the player's notice when a move discovered an enemy.
constexpr char kTextEnemyFound[] = "\x93\x47\x83\x86\x83\x6a\x83\x62\x83\x67\x82\xf0\x94\xad\x8c\xa9\x40\x24\x63";
constexpr std::int16_t kDiscoveryMark = 2;
constexpr unsigned kDiscoveryWaitMs = 250;
// AP a close combat takes when the step into the enemy cost nothing (flight).
constexpr int kMeleeApWithoutStep = 4;
// Magic id of the paralysis cloud, whose immunity mask protects a machine class.
constexpr int kParalyzeCroud = 32;
constexpr std::uint8_t kSilverShield = 2;

void ShowStatusPanel() {
    if (TheBattleServices().showStatusPanel) TheBattleServices().showStatusPanel();
}

void Wait(unsigned ms) {
    if (g_draw != nullptr) g_draw->Wait(ms);
}

void RebuildUnitMarkers() {
    if (TheBattleServices().rebuildUnitMarkers) TheBattleServices().rebuildUnitMarkers();
}

// A cell the unit can be put on: on the map, empty, and open to its machine for a combat move.
bool FreeAndOpen(const CUnitData& units, const UnitRecord& unit, plat::POINT cell) {
    TacticalMap& map = TheTacticalMap();
    const int index = map.IndexOf(cell.x, cell.y);
    if (index < 0 || map.UnitAt(cell.x, cell.y) != 0) return false;
    const MachineRecord& machine = units.TypeOf(unit);
    return CHexMap(&map).CellMoveCost(machine.moveClass, kMoveCombat, index, machine.attribute) != 0;
}

// The first free open cell within 20 steps of the unit's cell, in the order of CellsWithin.
bool FindFreeCellNear(const CUnitData& units, const UnitRecord& unit, plat::POINT& found) {
    const std::unique_ptr<CCellList> near =
        CHexMap(&TheTacticalMap()).CellsWithin(unit.cellX, unit.cellY, kPlaceRadius);
    for (const CellRecord* r : near->Records()) {
        if (FreeAndOpen(units, unit, r->Point())) {
            found = r->Point();
            return true;
        }
    }
    return false;
}

}  // namespace

std::uint16_t GameControl::SetUnitCell(UnitRecord* unit, plat::POINT cell, std::uint16_t restore) {
    TacticalMap& map = TheTacticalMap();
    if (unit) {
        const std::uint16_t before = map.UnitAt(cell.x, cell.y);
        map.SetUnitAt(unit->cellX, unit->cellY, restore);
        unit->cellX = cell.x;
        unit->cellY = cell.y;
        map.SetUnitAt(cell.x, cell.y, static_cast<std::uint16_t>(Units().UnitNumber(*unit)));
        return before;
    }
    // The unit left sharing the cell is destroyed. The cell goes back to `restore` first, so
    // that what the destroyed unit held or carried is set down around it, never under it.
    const std::uint16_t victim = map.UnitAt(cell.x, cell.y);
    map.SetUnitAt(cell.x, cell.y, restore);
    BattleUnitRows& rows = *Units().Tables().units;
    if (victim != 0 && victim != restore && victim < rows.size()) DestroyUnit(rows[victim], 1);
    return 0;
}

int GameControl::PlaceUnitNear(UnitRecord& unit, int search, int fight, int fightToEnd) {
    const CUnitData& units = Units();
    if (units.IsOnMapActive(unit) == 0) return 0;
    TacticalMap& map = TheTacticalMap();
    const auto number = static_cast<std::uint16_t>(units.UnitNumber(unit));
    const plat::POINT own{unit.cellX, unit.cellY};
    const std::uint16_t occupant = map.UnitAt(own.x, own.y);
    BattleUnitRows& rows = *units.Tables().units;
    int placed = 0;
    plat::POINT free{};
    if (FreeAndOpen(units, unit, own)) {
        map.SetUnitAt(own.x, own.y, number);
        unit.appeared = 1;
        placed = 1;
    } else if (search != 0) {
        if (FindFreeCellNear(units, unit, free)) {
            map.SetUnitAt(free.x, free.y, number);
            unit.cellX = free.x;
            unit.cellY = free.y;
            unit.appeared = 1;
            placed = 1;
        }
    } else if (fight != 0 && occupant != 0 && occupant < rows.size()) {
        unit.appeared = 1;
        StartMelee(unit, rows[occupant], fightToEnd);
        if (units.IsOnMap(unit) != 0) {
            if (map.UnitAt(own.x, own.y) == 0) {
                map.SetUnitAt(own.x, own.y, number);
                placed = 1;
            } else if (FindFreeCellNear(units, unit, free)) {
                // Both came out of the fight standing: the cell stays its occupant's.
                map.SetUnitAt(free.x, free.y, number);
                unit.cellX = free.x;
                unit.cellY = free.y;
                placed = 1;
            }
        }
    }
    RebuildUnitMarkers();
    return placed;
}

void GameControl::RemoveFromCell(UnitRecord& unit) {
    if (!hex::InUsableArea({unit.cellX, unit.cellY})) return;
    const CUnitData& units = Units();
    TacticalMap& map = TheTacticalMap();
    const std::uint16_t number = static_cast<std::uint16_t>(units.UnitNumber(unit));
    if (number == passingMover && passedUnit != 0 && map.UnitAt(unit.cellX, unit.cellY) == number) {
        // A mover falls on the cell of the unit it passes: that unit gets the cell back.
        map.SetUnitAt(unit.cellX, unit.cellY, passedUnit);
        passedUnit = 0;
    }
    const std::uint16_t inIndex = map.UnitAt(unit.cellX, unit.cellY);
    // A unit that shares its cell (it was passing another) cannot set anything down there.
    const bool cellTaken = inIndex != 0 && inIndex != number;
    if (inIndex == number) map.SetUnitAt(unit.cellX, unit.cellY, 0);
    BattleUnitRows& rows = *units.Tables().units;
    auto setDown = [&](std::uint8_t& link, int fight) {
        if (link == 0 || link >= rows.size()) return;
        UnitRecord& other = rows[link];
        link = 0;
        other.cellX = unit.cellX;
        other.cellY = unit.cellY;
        const int placed = cellTaken ? PlaceUnitNear(other, 1, 0, 0) : PlaceUnitNear(other, 0, fight, fight);
        if (placed != 0) {
            UpdateFindState(other, 1);
        } else {
            DestroyUnit(other, 1);
        }
    };
    setDown(unit.heldUnit, 0);
    // The carried unit fights whoever took the cell (the held unit just set down) to the end.
    setDown(unit.carriedUnit, 1);
    unit.cellX = 0;
    unit.cellY = 0;
    if (TheBattleServices().redrawMinimap) TheBattleServices().redrawMinimap(1);
}

void GameControl::MoveUnit(UnitRecord& unit, int moveKind, plat::POINT destination, const MoveCostMap& costMap,
                           MoveResult* result) {
    const CUnitData& units = Units();
    TacticalMap& map = TheTacticalMap();
    BattleUnitRows& rows = *units.Tables().units;
    const bool flight = moveKind == kMoveFlight;
    const std::unique_ptr<CCellList> path =
        BuildPath({unit.cellX, unit.cellY}, destination, units.TypeOf(unit).moveClass, moveKind, costMap);
    if (!path) return;
    if (flight) unit.ap = static_cast<std::uint8_t>(std::max(unit.ap - path->GetAt(path->GetSize() - 1)->cost, 0));
    unit.refusingMagic = 0;
    unit.statue = 0;
    units.StatusFlags(unit);
    stopMove = 0;
    const auto number = static_cast<std::uint16_t>(units.UnitNumber(unit));
    passedUnit = 0;
    passingMover = number;
    int prevCost = 0;
    int discovered = 0;
    int reacted = 0;
    const int last = path->GetSize() - 1;
    for (int i = 0; i <= last; ++i) {
        const CellRecord& step = *path->GetAt(i);
        const plat::POINT cell = step.Point();
        if (stopMove != 0) break;
        if (g_mainWindow != nullptr) g_mainWindow->PumpMessages();
        const int stepCost = ((step.cost & 0xFF) - prevCost) & 0xFF;
        prevCost = step.cost & 0xFF;
        if (unit.ap < stepCost && !flight) break;
        switch (moveKind) {
            case kMoveCombat:
                unit.watching = 0;
                unit.concealed = 0;
                break;
            case kMovePatrol:
                unit.watching = 1;
                unit.concealed = 0;
                break;
            case kMoveAlert: unit.watching = 0; break;
            default: unit.concealed = 0; break;
        }
        const std::uint16_t occupant = map.UnitAt(cell.x, cell.y);
        UnitRecord* other = occupant != 0 && occupant < rows.size() ? &rows[occupant] : nullptr;
        if (other && units.IsEnemySide(*other) != units.IsEnemySide(unit) && (!flight || i == last)) {
            MeleeAtStep(unit, *other, cell, stepCost, flight, result);
            break;
        }
        const bool occupied = occupant != 0;
        passedUnit = SetUnitCell(&unit, cell, passedUnit);
        discovered |= UpdateSight(unit, 1, 0);
        UpdateFindState(unit, 1);
        if (!flight) unit.ap = static_cast<std::uint8_t>(std::max(unit.ap - stepCost, 0));
        ShowStatusPanel();
        if (TheBattleServices().rebuildUnitMarkers) TheBattleServices().rebuildUnitMarkers();
        if (ApplyCellEffect(unit, cell.x, cell.y, result) != 0 && !occupied) break;
        if (!occupied && ReactionFire(unit, moveKind + 1) != 0) {
            if (result) result->reacted = 1;
            reacted = 1;
        }
        if (units.IsOnMap(unit) == 0) break;
        if (discovered != 0) {
            if (result) result->discovered = 1;
            if (phase == kPhasePlayerTurn) {
                ShowNotice(kTextEnemyFound);
            } else {
                SetCellMark(unit.cellX, unit.cellY, kDiscoveryMark);
                CallCellNotify(unit.cellX, unit.cellY, 1);
                CallScrollToCell(unit.cellX, unit.cellY);
                ClearCellMark(unit.cellX, unit.cellY);
                Wait(kDiscoveryWaitMs);
            }
            if (flight) discovered = reacted = 0;
        }
        if ((unit.blockMask == 1 || unit.blockMask == 2) && !occupied) break;
        if (!flight && !occupied && (discovered != 0 || reacted != 0)) break;
    }
    if (passedUnit != 0) {
        // Cut short on the cell of the unit it passes: the mover is destroyed and the passed unit
        // gets its cell back.
        const std::uint16_t passed = passedUnit;
        passedUnit = 0;
        SetUnitCell(nullptr, {unit.cellX, unit.cellY}, passed);
    }
    passingMover = 0;
    ShowStatusPanel();
    CheckCellIndex(map, units);
}

void GameControl::MeleeAtStep(UnitRecord& unit, UnitRecord& enemy, plat::POINT cell, int stepCost, bool flight,
                              MoveResult* result) {
    const CUnitData& units = Units();
    std::uint16_t moved = 0;
    const bool wasPassing = passedUnit != 0;
    if (wasPassing) {
        // It cannot step back: it takes the enemy's place in the index, the passed unit its own.
        moved = SetUnitCell(&unit, cell, passedUnit);
        passedUnit = 0;
    }
    if (StartMelee(unit, enemy, flight || wasPassing ? 1 : 0) != 0) {
        unit.ap = static_cast<std::uint8_t>(std::max(unit.ap - (stepCost != 0 ? stepCost : kMeleeApWithoutStep), 0));
        if (units.IsOnMap(enemy) == 0) {
            if (units.IsOnMap(unit) != 0) {
                SetUnitCell(&unit, cell, moved);
                UpdateSight(unit, 1, 0);
            }
        } else {
            SetUnitCell(&enemy, cell, 0);
            if (wasPassing && units.IsOnMap(unit) != 0 && PlaceUnitNear(unit, 1, 0, 0) == 0) {
                // Both stood after the fight and the enemy keeps its cell; with no free cell
                // near, the mover is lost.
                DestroyUnit(unit, 1);
            }
        }
    }
    if (result) result->closeCombat = 1;
    ShowStatusPanel();
}

int GameControl::ApplyCellEffect(UnitRecord& unit, int x, int y, MoveResult* result) {
    const CUnitData& units = Units();
    const CellState* state = TheTacticalMap().StateAt(x, y);
    if (!state) return 0;
    const int hpBefore = unit.hp;
    const int power = state->effectPower;
    UnitRecord& caster = (*units.Tables().units)[0];
    switch (state->effectType & 0xFF) {
        case 13: ApplyPoison(caster, unit, power); break;
        case 23:
            ApplyStoneVise(caster, unit, power, 1, 1);
            if (TheBattleServices().waitAllAnimations) TheBattleServices().waitAllAnimations();
            break;
        case 24: ApplyColdStorm(caster, unit, power); break;
        case 30: ApplyWallOfFlame(caster, unit, power); break;
        case 31: ApplyWallOfColdStorm(caster, unit, power); break;
        case kParalyzeCroud: {
            const bool immune = ((units.MagicOf(kParalyzeCroud).immunity >> units.TypeOf(unit).machineClass) & 1) != 0;
            if (!immune && unit.refusingMagic == 0 && unit.distortionTurns == 0 &&
                unit.holyShieldKind != kSilverShield && unit.paralysed == 0 && unit.boundTurns == 0) {
                InflictParalysis(caster, unit);
            }
            break;
        }
        case 40: ApplyAbsoluteZero(caster, unit, power); break;
        default: break;
    }
    if (unit.destroyed != 0) DestroyUnit(unit, 1);
    if (units.IsOnMap(unit) != 0 && unit.hp == hpBefore) return 0;
    if (result) result->cellEffect = 1;
    return 1;
}
