// Members of the sight, movement and upkeep rules that the turn cycle calls, in the least form
// that lets a battle be set up and run until those rules are written. Each definition leaves
// this file when its area's own file defines the member (a second definition does not link):
//   TurnUpkeep, ProcessHeldUnits nothing: conditions and cell effects do not run out
//   ReactionFire                 0: no unit reacts to a move or an attack
//   ApplyPoison, ApplyStoneVise, ApplyColdStorm, ApplyWallOfFlame, ApplyWallOfColdStorm,
//   ApplyAbsoluteZero, InflictParalysis
//                                nothing: the cell effects a unit enters do not act on it
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"

void GameControl::TurnUpkeep() {}

void GameControl::ProcessHeldUnits() {}

int GameControl::ReactionFire(UnitRecord&, int) { return 0; }

void GameControl::ApplyPoison(UnitRecord&, UnitRecord&, int) {}
void GameControl::ApplyStoneVise(UnitRecord&, UnitRecord&, int, int, int) {}
void GameControl::ApplyColdStorm(UnitRecord&, UnitRecord&, int) {}
void GameControl::ApplyWallOfFlame(UnitRecord&, UnitRecord&, int) {}
void GameControl::ApplyWallOfColdStorm(UnitRecord&, UnitRecord&, int) {}
void GameControl::ApplyAbsoluteZero(UnitRecord&, UnitRecord&, int) {}
void GameControl::InflictParalysis(UnitRecord&, UnitRecord&) {}
