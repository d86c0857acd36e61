// Small questions and changes of the running battle that scenario code and the battle's own
// windows ask for by cell, unit number or squad row. Each finds the battle through the main
// window; without a battle they answer as for an empty map (0, no unit, nothing changed).
#pragma once

#include <cstdint>

class CUnitData;
class GameControl;
struct SquadRecord;
struct UnitRecord;

// The main window's unit manager, or one over the game's own tables without a main window.
const CUnitData& BattleUnits();
// The running battle's controller, or nullptr.
GameControl* RunningGameControl();

// The battle controller's turn number; 0 without a battle.
int GetTurnNumber();
// The unit number standing on a cell (0 for none or a cell outside the map).
int UnitAtCell(int column, int row);
// The cell's highlight mark := value, or 0.
void SetCellMark(int column, int row, int value);
void ClearCellMark(int column, int row);
// Centres the battle map's view on a cell.
void CallScrollToCell(int column, int row);
// Host service 9: destroys the unit (value 1 also what it carries); 0 while the service is not
// there.
int CallDestroyUnit(UnitRecord& unit, int value);
// Host service 4 with the cell and the value; it does nothing.
void CallCellNotify(int x, int y, int value);
// Row n of BattleUnitTable (0-255), nullptr outside.
UnitRecord* UnitByNumber(int n);
// 1 when the unit's machine fights on the player's side.
int IsPlayerSide(const UnitRecord& unit);
// 1 when the unit takes part, has appeared, is alive and stands on the map.
int CallIsOnMap(const UnitRecord& unit);
int IsUnitNumberOnMap(int n);
// Row n of SquadTable (0-63), nullptr outside.
SquadRecord* SquadRow(int n);

// The defeat test over the player's squads 1-3 (a squad whose first word is set is skipped;
// members 0 and above `maximum` are not looked at): 0 while a triple's main unit of the player
// side stands on the map, or with flag while another member is still to arrive (neither
// appeared nor destroyed); else 1, the squads are beaten.
int CheckSortieSquads(int maximum, int flag);

// Every enemy squad member on the map (squads 8-63) gets its find state recomputed, then the
// minimap is redrawn.
void UpdateAllFindStates();

// The smallest member number of a squad row: type 0 every member, 1 members on the map, 2 those
// not on the map, any other type none; 0 when no member qualifies (member 255 included).
int LowestUnitInSquad(const SquadRecord& squad, int type);
