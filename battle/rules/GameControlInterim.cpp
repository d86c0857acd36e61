// Members of the sight, movement and upkeep rules that the turn cycle calls, in the least form
// that lets a battle be set up and run until those rules are written. Each definition leaves
// this file when its area's own file defines the member (a second definition does not link):
//   TurnUpkeep, ProcessHeldUnits nothing: conditions and cell effects do not run out
//   ApplyPoison, ApplyStoneVise, ApplyColdStorm, ApplyWallOfFlame, ApplyWallOfColdStorm,
//   ApplyAbsoluteZero, InflictParalysis
//                                nothing: the cell effects a unit enters do not act on it
//   CastMagic                    no spell has an effect yet: 0 for a punished caster, else 1
//   GetMagicCost, RollDamageFactor, ClearCellEffect
//                                as the magic rules give them (the reactions and the explosions
//                                need them), until the magic rules' own files define them
#include <algorithm>

#include "app/MainWindow.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/CellEffects.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"

void GameControl::TurnUpkeep() {}

void GameControl::ProcessHeldUnits() {}

void GameControl::ApplyPoison(UnitRecord&, UnitRecord&, int) {}
void GameControl::ApplyStoneVise(UnitRecord&, UnitRecord&, int, int, int) {}
void GameControl::ApplyColdStorm(UnitRecord&, UnitRecord&, int) {}
void GameControl::ApplyWallOfFlame(UnitRecord&, UnitRecord&, int) {}
void GameControl::ApplyWallOfColdStorm(UnitRecord&, UnitRecord&, int) {}
void GameControl::ApplyAbsoluteZero(UnitRecord&, UnitRecord&, int) {}
void GameControl::InflictParalysis(UnitRecord&, UnitRecord&) {}

int GameControl::CastMagic(int, UnitRecord& caster, const MagicRecord&, const WeaponSlot*, const CCellList&) {
    return caster.punished != 0 ? 0 : 1;
}

int GameControl::GetMagicCost(const UnitRecord& unit, const MagicRecord& record) {
    int cost = record.apCost;
    const CellState* state = TheTacticalMap().StateAt(unit.cellX, unit.cellY);
    const int effect = state != nullptr ? state->effectType & 0xFF : 0;
    if (effect == 26) cost = (cost * 2) & 0xFF;
    if (effect == 27) cost /= 2;
    return cost;
}

int GameControl::RollDamageFactor(const UnitRecord& target) {
    const int r = static_cast<int>(MainWindow::Random() % 100u) + 1;
    const int s = Units().PairStatSpiPie(target) + (target.resistTurns != 0 ? 20 : 0);
    if (r >= 96) return 100;
    if (r <= 5) return 50;
    const int held = std::clamp(s - r + 50, 10, 90);
    return held > 50 ? 50 : 100;
}

void ClearCellEffect(int cellIndex) {
    CellState* state = TheTacticalMap().StateAtIndex(cellIndex);
    if (state == nullptr) return;
    state->effectType = 0;
    state->effectTurns = 0;
    state->effectCost = 0;
    state->effectPower = 0;
    state->effectStrength = 0;
    state->effectOwner = 0;
    state->coverBonus = 0;
}
