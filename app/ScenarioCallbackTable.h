// The nineteen host services through which scenario code and a few battle routines (the enemy
// AI, the reaction dialogs) reach the map, the units and the random numbers. The main window
// holds the table (m_callbacks); every battle set-up fills it anew. Each service finds the
// battle objects through the main window and forwards to the service it is named after.
//
// An entry may be empty (its service is not there): a caller then does without, answering
// what the entry's comment says an empty entry answers. A unit is its row of BattleUnitTable,
// a cell {column, row}; a cell list returned by a service belongs to the caller, who frees it
// with freeCellList.
#pragma once

#include <cstdint>

#include "platform/Types.h"

class CCellList;
struct UnitRecord;

struct ScenarioCallbackTable {
    // The neighbouring cell in direction 0-5, written to *out; returns out. Empty: *out unchanged.
    plat::POINT* (*neighbour)(plat::POINT* out, plat::POINT cell, int direction) = nullptr;
    // Hex distance of two cells. Empty: 0.
    int (*distance)(plat::POINT a, plat::POINT b) = nullptr;
    // A new list of the cells within n steps of (x, y), the centre first, each reached by a
    // height line from the centre (the fourth value is not read). Empty: null.
    CCellList* (*cellsWithin)(int x, int y, int n, int lineFlag) = nullptr;
    // Do nothing, whatever the arguments.
    void (*ignore1)(int) = nullptr;
    void (*ignore3)(int, int, int) = nullptr;
    // Centres the battle map view on the cell and draws a frame. Empty: 0.
    int (*scrollToCell)(plat::POINT cell) = nullptr;
    // Direction 0-5 from (x1, y1) towards (x2, y2). Empty: 0.
    int (*direction)(int x1, int y1, int x2, int y2) = nullptr;
    // Recomputes and applies the unit's sight; nonzero when an enemy was discovered. Empty: 0.
    int (*updateSight)(UnitRecord* unit, int minimap, int b) = nullptr;
    // Puts the unit on its cell or the nearest free open one (search), or fights for it
    // (melee); 1 on success. Empty: 0.
    int (*placeUnitNear)(UnitRecord* unit, int search, int melee, int meleeArgument) = nullptr;
    // Destroys the unit (cascade: also what it carries). Empty: 0, nothing destroyed.
    int (*destroyUnit)(UnitRecord* unit, int cascade) = nullptr;
    // For the third, the second member of a player triple: whether its main unit's link byte
    // for it is set (or equals the state). Empty: 0.
    int (*isCarriedA)(UnitRecord* unit, int state) = nullptr;
    int (*isCarriedB)(UnitRecord* unit, int state) = nullptr;
    // Takes part, has appeared, is alive and stands on the map. Empty: 0.
    int (*isOnMap)(UnitRecord* unit) = nullptr;
    // The main window's random numbers. Empty: 0.
    std::uint32_t (*random)() = nullptr;
    int (*rollDice)(int sides, int add, int count) = nullptr;
    // A new list of the path from start to destination (the start excluded) over a whole-map
    // move-cost map, or null. Empty: null.
    CCellList* (*buildPath)(plat::POINT start, plat::POINT destination, int movementClass, int moveKind,
                            const void* moveCostMap) = nullptr;
    // Frees a list a service returned; a null list is ignored.
    void (*freeCellList)(CCellList* list) = nullptr;
    // A new empty list of {x, y} cells. Empty: null.
    CCellList* (*newCellList)() = nullptr;
    // Appends the cell (x, y) to the list.
    void (*addCell)(CCellList* list, int x, int y) = nullptr;
};
