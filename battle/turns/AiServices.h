// What the enemy AI reaches the battle through: its random numbers (the scenario host service,
// which is the main window's generator), the running battle controller, the unit fields it reads
// by their place in the record, and the sides.
#pragma once

#include <cstdint>

#include "platform/Types.h"

class GameControl;
struct UnitRecord;

// One 32-bit draw of the host services' generator; the main window's generator itself while no
// main window holds the table (the rules' tests).
std::uint32_t AiRandom();
// A p % draw: one AiRandom() whose value mod 100 lies below p.
bool AiPercent(int p);

// The battle controller the AI works with: the one set for a test, else the running battle's.
GameControl* AiControl();
// A test's controller (nullptr: the running battle's again).
void SetAiControl(GameControl* control);

// The unit's waypoint (record bytes 4 and 8), (0, 0) for none; its leash (byte 80) and its
// target-point group (bits 0-1 of byte 81).
plat::POINT AiWaypoint(const UnitRecord& unit);
void SetAiWaypoint(UnitRecord& unit, plat::POINT cell);
int AiLeash(const UnitRecord& unit);
int AiTargetGroup(const UnitRecord& unit);

// Sides as the AI sees them: the AI side is every unit whose machine is not the player's.
bool IsAiSide(const UnitRecord& unit);
// A unit of the player's side that the AI side has found.
bool IsFoundPlayerUnit(const UnitRecord& unit);
// The unit standing on the cell (the map's cell index), or nullptr.
UnitRecord* AiUnitAt(int x, int y);
// The unit's cell.
plat::POINT AiCellOf(const UnitRecord& unit);
// The unit stands on the map (takes part, has appeared, alive, on a cell of the play area).
bool AiIsOnMap(const UnitRecord& unit);
