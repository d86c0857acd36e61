// Obstacles worn down by damaging spells and cell effects, the explosion of a bomb and the
// player's detonation of the bombs laid by the Destruction spell.
#include <cstdint>
#include <memory>

#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "battle/rules/Animations.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/CellEffects.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexGeometry.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "render/QZDraw.h"

namespace {

// The number indexes the spell table in ExplodeAt and is compared with the low byte of a cell's
// effectType in Detonate, so both uses must change together.
constexpr int kEffectDestruction = 34;
constexpr int kAnimationExplosion = 8;
constexpr int kExplosionDelayPerStep = 5;
constexpr unsigned kShowBombMs = 250;
// "爆破してよろしいですか？"
constexpr char kTextAskDetonate[] =
    "\x94\x9a\x94\x6a\x82\xb5\x82\xc4\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81\x48";
constexpr int kAskYesNo = 4;
constexpr int kAskFlags = 16;
constexpr int kAnswerYes = 6;
// The point hook's answers that decide the battle.
constexpr int kHookWon = 1;
constexpr int kHookLost = 2;

// The obstacle of a cell that damage can reach: one that stands and is not indestructible.
ObstacleCell* DamageableObstacle(int cellIndex) {
    TacticalMap& map = TheTacticalMap();
    // The index is tested before it is split into column and row, so callers may pass any number
    // and an index off the map simply has no obstacle.
    if (!map.ContainsIndex(cellIndex)) return nullptr;
    ObstacleCell* obstacle = map.ObstacleCellAt(cellIndex % map.width, cellIndex / map.width);
    // Durability 0 means the obstacle is already down, and kIndestructible is a marker kept in the
    // same field. Neither may reach WearObstacle, which would subtract from the marker as from any
    // other number.
    if (obstacle == nullptr || obstacle->hp == 0 || obstacle->hp == kIndestructible) return nullptr;
    return obstacle;
}

// Ten times the rolled value off the obstacle's durability, down to 0.
void WearObstacle(ObstacleCell& obstacle, int v) {
    const int loss = 10 * v;
    // The comparison comes before the subtraction because the result is narrowed to a byte, where
    // a negative number would wrap to a high durability. With hp 120, v 7 leaves 50, and v 12
    // takes exactly 120 and leaves 0.
    obstacle.hp = loss >= obstacle.hp ? 0 : static_cast<std::uint8_t>(obstacle.hp - loss);
}

// The obstacle of the cell loses 10 x RollDice(sides, p / 10 + 1, p / per + 1).
void DiceDamage(int cellIndex, int power, int sides, int per) {
    ObstacleCell* obstacle = DamageableObstacle(cellIndex);
    if (obstacle == nullptr) return;
    // Both divisions truncate, and the + 1 keeps each argument at 1 or more for any power from 0
    // up. Power 25 with sides 6 and per 11 gives RollDice(6, 3, 3).
    WearObstacle(*obstacle, MainWindow::RollDice(sides, power / 10 + 1, power / per + 1));
}

int IndexOf(int x, int y) { return TheTacticalMap().IndexOf(x, y); }

}  // namespace

// Uses a flat random 0 to 7 instead of dice. At power 25 the value runs from 3 to 10, so the
// obstacle loses 30 to 100 durability.
void GameControl::DamageObstacleByPoisonMist(int cellIndex, int power) {
    ObstacleCell* obstacle = DamageableObstacle(cellIndex);
    if (obstacle == nullptr) return;
    WearObstacle(*obstacle, static_cast<int>(MainWindow::Random() & 7u) + power / 10 + 1);
}

void GameControl::DamageObstacleByColdStorm(int cellIndex, int power) { DiceDamage(cellIndex, power, 6, 11); }

void GameControl::DamageObstacleByWallOfFlame(int cellIndex, int power) {
    ObstacleCell* obstacle = DamageableObstacle(cellIndex);
    // A non-null obstacle also proves that the index lies on the map, which the StateAtIndex
    // access below depends on.
    if (obstacle == nullptr) return;
    // The wall burns the obstacle with no more than the strength it has left.
    const int strength = TheTacticalMap().StateAtIndex(cellIndex)->effectStrength;
    // At power 20 the roll is RollDice(6, 3, 5). If it gives 9 while the wall has strength 4, v is
    // 4 and the obstacle loses 40.
    const int v = std::min(MainWindow::RollDice(6, power / 10 + 1, power / 5 + 1), strength);
    // A wall with no strength left does nothing. A negative v must not get through either, since
    // subtracting 10 * v would then repair the obstacle.
    if (v < 1) return;
    WearObstacle(*obstacle, v);
}

// These wrappers differ only in the sides and in the divisor behind the third roll argument, where
// a smaller divisor gives a larger argument. At power 48 this one calls RollDice(6, 5, 4), while
// the shooting star's divisor of 6 makes it RollDice(10, 5, 9).
void GameControl::DamageObstacleByWallOfColdStorm(int cellIndex, int power) { DiceDamage(cellIndex, power, 6, 16); }
void GameControl::DamageObstacleByAbsoluteZero(int cellIndex, int power) { DiceDamage(cellIndex, power, 8, 14); }
void GameControl::DamageObstacleByLightningDance(int cellIndex, int power) { DiceDamage(cellIndex, power, 6, 12); }
void GameControl::DamageObstacleByFireExplosion(int cellIndex, int power) { DiceDamage(cellIndex, power, 6, 12); }
void GameControl::DamageObstacleByFireRage(int cellIndex, int power) { DiceDamage(cellIndex, power, 8, 8); }
void GameControl::DamageObstacleByThunderbolt(int cellIndex, int power) { DiceDamage(cellIndex, power, 8, 10); }
void GameControl::DamageObstacleByEarthQuake(int cellIndex, int power) { DiceDamage(cellIndex, power, 8, 12); }
void GameControl::DamageObstacleByShootingStar(int cellIndex, int power) { DiceDamage(cellIndex, power, 10, 6); }

// The overloads taking x and y only convert the cell to an index; the checks on map bounds and on
// the obstacle stay in the index versions.
void GameControl::DamageObstacleByPoisonMist(int x, int y, int power) {
    DamageObstacleByPoisonMist(IndexOf(x, y), power);
}
void GameControl::DamageObstacleByColdStorm(int x, int y, int power) {
    DamageObstacleByColdStorm(IndexOf(x, y), power);
}
void GameControl::DamageObstacleByWallOfFlame(int x, int y, int power) {
    DamageObstacleByWallOfFlame(IndexOf(x, y), power);
}
void GameControl::DamageObstacleByWallOfColdStorm(int x, int y, int power) {
    DamageObstacleByWallOfColdStorm(IndexOf(x, y), power);
}
void GameControl::DamageObstacleByAbsoluteZero(int x, int y, int power) {
    DamageObstacleByAbsoluteZero(IndexOf(x, y), power);
}
void GameControl::DamageObstacleByLightningDance(int x, int y, int power) {
    DamageObstacleByLightningDance(IndexOf(x, y), power);
}
void GameControl::DamageObstacleByFireExplosion(int x, int y, int power) {
    DamageObstacleByFireExplosion(IndexOf(x, y), power);
}
void GameControl::DamageObstacleByFireRage(int x, int y, int power) { DamageObstacleByFireRage(IndexOf(x, y), power); }
void GameControl::DamageObstacleByThunderbolt(int x, int y, int power) {
    DamageObstacleByThunderbolt(IndexOf(x, y), power);
}
void GameControl::DamageObstacleByEarthQuake(int x, int y, int power) {
    DamageObstacleByEarthQuake(IndexOf(x, y), power);
}
void GameControl::DamageObstacleByShootingStar(int x, int y, int power) {
    DamageObstacleByShootingStar(IndexOf(x, y), power);
}

// Damages the occupants of all cells within one step, starts one animation per cell and returns
// when the animations have ended. It leaves the bomb's effect on the cell, because Detonate clears
// it afterwards.
void GameControl::ExplodeAt(plat::POINT cell) {
    const CUnitData& units = Units();
    TacticalMap& map = TheTacticalMap();
    const CellState* centre = map.StateAt(cell.x, cell.y);
    const int power = centre != nullptr ? centre->effectPower : 0;
    // A bit mask over machine classes: bit n set means that units of class n take no damage from
    // this spell.
    const std::uint16_t immunity = units.MagicOf(kEffectDestruction).immunity;
    BattleUnitRows& rows = *units.Tables().units;
    const std::unique_ptr<CCellList> cells = CHexMap(&map).CellsWithin(cell.x, cell.y, 1);
    const plat::POINT origin = cells->GetAt(0)->Point();
    for (int k = 0; k < cells->GetSize(); ++k) {
        const plat::POINT at = cells->GetAt(k)->Point();
        const std::uint16_t n = map.UnitAt(at.x, at.y);
        if (n != 0 && n < kBattleUnitRows) {
            UnitRecord& u = rows[n];
            // The blast scatters a mirage before it reaches the unit.
            u.mirageTurns = 0;
            u.miragePower = 0;
            u.mirageImages = 0;
            const int machineClass = units.TypeOf(u).machineClass;
            // The mask has 16 bits, so a class of 16 or more can never be immune through it. Class
            // 3, for example, is spared when the bit of value 8 is set.
            const bool spared = (machineClass < 16 && (immunity >> machineClass & 1u) != 0) || u.refusingMagic != 0 ||
                                u.distortionTurns != 0;
            // This case is tested before the spared one, so neither immunity nor distortion saves
            // such a unit: it is destroyed without a roll.
            if (units.IsCarriedA(u, 1) != 0) {
                DestroyUnit(u, 1);
            } else if (!spared) {
                const int factor = RollDamageFactor(u);
                const int dice = MainWindow::RollDice(8, power / 10 + 1, units.ValueWisSpi(u) / 5 + 1);
                // The factor is a percentage and is multiplied in before the division so that less
                // is lost to truncation. Factor 80 and dice 25 give 20, and a deduction of 3
                // leaves 17 damage.
                const int damage = factor * dice / 100 - units.ValueSpiPieTenth(u);
                if (damage > 0 && ApplyDamage(u, damage, 1, 0) == 0) UpdateFindState(u, 0);
            }
        }
        // The cell's animation follows its damage, on the unit still standing there.
        const std::uint16_t standing = map.UnitAt(at.x, at.y);
        UnitRecord* shown = standing != 0 && standing < kBattleUnitRows ? &rows[standing] : nullptr;
        // The centre starts at once and its neighbours, one step away, start 5 later. Only the
        // first cell passes true as the last argument.
        PlayAnimation(at, shown, kAnimationExplosion, hex::Distance(origin, at) * kExplosionDelayPerStep, k == 0);
    }
    WaitAllAnimations();
}

// Walks the map in index order and asks about each of the player's bombs separately.
void GameControl::Detonate() {
    TacticalMap& map = TheTacticalMap();
    BattleServices& services = TheBattleServices();
    const int cellCount = int{map.width} * int{map.height};
    for (int index = 0; index < cellCount; ++index) {
        const CellState* state = map.StateAtIndex(index);
        // Only the low byte of effectType is compared, so whatever the higher bits hold does not
        // hide a bomb.
        if (state == nullptr || (state->effectType & 0xFF) != kEffectDestruction || state->effectOwner != kSidePlayer) {
            continue;
        }
        // Undoes the row-by-row numbering: on a map 40 wide, index 85 is column 5 of row 2.
        const plat::POINT cell = {index % map.width, index / map.width};
        if (services.scrollToCell) services.scrollToCell(cell.x, cell.y);
        if (g_draw != nullptr) g_draw->Wait(kShowBombMs);
        // Any answer but yes leaves this bomb armed on its cell and goes on to the next.
        if (ShowMessageWindow(kTextAskDetonate, kAskYesNo, kAskFlags, -1, nullptr) != kAnswerYes) continue;
        ExplodeAt(cell);
        // The hook runs after the damage but before the effect is cleared, so it still finds the
        // bomb on the cell. Without a hook the answer is 0, which decides nothing.
        const int answer = services.obstacleHook ? services.obstacleHook(cell) & 0xFFFF : 0;
        ClearCellEffect(index);
        if (g_draw != nullptr) g_draw->EffectMarks().SetFixed(cell.x, cell.y, 0);
        if (answer == kHookWon || answer == kHookLost) {
            // The cell has been cleared by now, so the battle ends without the spent bomb on the
            // map. The return skips the questions about any remaining bombs.
            EndBattle(answer == kHookWon ? 0 : 1);
            return;
        }
    }
}
