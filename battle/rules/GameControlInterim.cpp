// Members of the sight, movement and upkeep rules that the turn cycle calls, in the least form
// that lets a battle be set up and run until those rules are written. Each definition leaves
// this file when its area's own file defines the member (a second definition does not link):
//   TurnUpkeep, ProcessHeldUnits nothing: conditions and cell effects do not run out
#include "battle/rules/GameControl.h"

void GameControl::TurnUpkeep() {}

void GameControl::ProcessHeldUnits() {}
