// The battle controller: a hidden window that lives while a battle runs. Each message 50002 it
// receives runs one step of the turn cycle of seven phases (1 turn start, 2 player arrivals,
// 3 player turn start, 4 player turn, 5 enemy turn start, 6 enemy arrivals, 7 enemy turn, then 1
// again). A step either ends at once and posts the next 50002 itself, or hands over to a window
// of the battle turns (arrivals, player, enemy) that posts 50002 when it is done.
//
// The battle rules are members of this class, one commented section per area below; each area
// declares its members in its section and defines them in its own file (GameControlSight.cpp,
// GameControlMove.cpp, ...).
#pragma once

#include <cstdint>
#include <memory>

#include "battle/rules/AttackerList.h"
#include "battle/rules/BattleResults.h"
#include "battle/rules/CellList.h"
#include "battle/rules/MoveCostMap.h"
#include "battle/rules/MoveQueue.h"
#include "platform/Types.h"
#include "platform/Window.h"
#include "render/SceneServices.h"

class CUnitData;
class MainWindow;
struct MagicRecord;
struct MoveFillCells;
struct StepFillCells;
struct UnitRecord;
struct WeaponRecord;
struct WeaponSlot;

// GetUnitMarkInfo's answers: which parts of the record are valid.
inline constexpr int kMarkNone = 0;
inline constexpr int kMarkUnidentifiedEnemy = 1;
inline constexpr int kMarkIdentifiedEnemy = 11;
inline constexpr int kMarkPlayerUnit = 15;

class GameControl : public plat::Window {
public:
    // Phases of the turn cycle; 0 only between creation and the first step.
    static constexpr int kPhaseTurnStart = 1;
    static constexpr int kPhasePlayerArrivals = 2;
    static constexpr int kPhasePlayerTurnStart = 3;
    static constexpr int kPhasePlayerTurn = 4;
    static constexpr int kPhaseEnemyTurnStart = 5;
    static constexpr int kPhaseEnemyArrivals = 6;
    static constexpr int kPhaseEnemyTurn = 7;

    // Side flags of MachineTable (0 the player, anything else the enemy).
    static constexpr int kPlayerSide = 0;
    static constexpr int kEnemySide = 1;

    // Creates the hidden window with the main window as parent (no parent without one). The
    // object frees itself when its window is closed (WM_CLOSE).
    explicit GameControl(MainWindow* mainWindow);
    ~GameControl() override;

    plat::LRESULT WindowProc(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) override;

    // ---- turn cycle (GameControl.cpp)
    // One phase step; resume is nonzero for the first step of a restored battle. Always 0.
    int StepPhase(int resume);
    // Turn + 1 and the turn number drawn again.
    void NextTurn();
    // The refill of every unit 1-255 at a side's turn start: the own side's action points, the
    // other side's reaction points (RefillUnit). Returns the lowest-numbered unit of the player
    // side on the map, 0 for none.
    int RefillPoints(int ownSide);
    void RefillUnit(UnitRecord& unit, int ownSide);
    // Ends the battle with result 0 (won) or 1 (lost): controls removed, render lock released,
    // the scenario's battle-over hook, the result files, then 2028 to the main window. The hook
    // always runs before the files are written, so that what it changes is part of the image.
    void EndBattle(int result);
    // The end when the player side has no squad left: the battle-over hook's answer 1 is a win,
    // any other a loss.
    void EndBattleByHook();
    // The main window's unit manager, or one over the game's tables when there is no main
    // window (rules run on their own in tests).
    const CUnitData& Units() const;

    // ---- scenario set-up (GameControlScenario.cpp)
    // Battle set-up of scenario n: with load, the units, squads, mission rows and characters from
    // entry n of "data\scndat.pck" (a missing or short entry changes no table) and the turn back
    // to 0; then the units are placed on the map unless skipPlacing (only without load). 1.
    int LoadScenario(int n, int load, int skipPlacing);
    // Puts every unit of the battle that has appeared and is alive on its cell, or near it.
    void PlaceScenarioUnits();

    // ---- unit markers (GameControlMarks.cpp)
    // What the scene's marker of a unit shows (kind 0 for an unidentified enemy; hpState 5
    // normal, 2 at or below 30 % of maxHp, 3 an identified enemy; points ap, pp in the enemy
    // turn; hide 1 invisible, 3 sensed under Danger Call; flags bit 0 a blocking condition, 1 an
    // armed reaction, 2 concealed, 3 carrying), and which parts are valid (kMark...). The
    // controller answers the scene's marker entry while it exists.
    int GetUnitMarkInfo(int unitNumber, UnitMarkerInfo& info) const;

    // ---- sight and find state (GameControlSight.cpp)
    // What one side sees is kept per cell (CellState::sight); a unit's findState is what the
    // other side knows of it: 0 unseen, 1 sensed, 2 seen.

    // Clears one side's view of every cell, then lets each of its units on the map look again.
    void ResetSight(int side);
    // ApplySight (unit, ComputeSightArea (unit, 0), redraw, findRoll, 0): after every move,
    // placement and most magic. 1 when an enemy unit became found.
    int UpdateSight(UnitRecord& unit, int redraw, int findRoll);
    // The unit's sight list: cells up to its watch range while watching (else its sight value),
    // in full view up to its sight value, which is also the obstruction budget of its lines.
    // With show, the cells are highlighted in cyan and the view goes to the unit.
    std::unique_ptr<CCellList> ComputeSightArea(UnitRecord& unit, int show);
    // The sight list (kind 3) of a viewpoint: the centre in full view, then every cell within
    // range that a line of sight with the budget fullRange reaches, in full view up to fullRange.
    std::unique_ptr<CCellList> SightCells(plat::POINT centre, int range, int fullRange, int eyeHeight);
    // Records a sight list in the unit's side's view, lets the other side's units standing on
    // its cells be found, and frees the list. 1 when one of them went from unseen to found.
    int ApplySight(UnitRecord& unit, std::unique_ptr<CCellList> list, int redraw, int findRoll, int clearMarks);
    // The unit's find state from the other side's view of its cell: invisible units only by
    // Detect Magic, concealed units from close up or by a detection roll (findRoll), every
    // other unit at once. 1 when it went from 0 to nonzero.
    int UpdateFindState(UnitRecord& unit, int findRoll);
    // Lowers the unit's find state when the other side no longer sees its cell.
    void RefreshFindState(UnitRecord& unit);
    // Line of sight from one cell to another: the line must stay above every cell it crosses
    // and the obstructions it meets (terrain, clouds) must stay within the budget. Lines are
    // drawn in two variants (half a cell apart); callers accept either.
    int LineOfSight(plat::POINT from, plat::POINT to, int budget, int eyeHeight, int variant);
    // The height-only line test (no obstruction budget).
    int IsLineClear(plat::POINT from, plat::POINT to, int eyeHeight, int variant);
    // The cells the weapon in the slot can target from the unit's cell (kind 0).
    std::unique_ptr<CCellList> GetWeaponTargets(const UnitRecord& unit, const WeaponSlot& slot);
    // The cells within the weapon's area radius (or a given radius) around (x, y) that a height
    // line from (x, y) reaches, at the eye height of the unit (1 without one).
    std::unique_ptr<CCellList> GetWeaponAreaCells(const UnitRecord* unit, const WeaponRecord& weapon, int x, int y);
    std::unique_ptr<CCellList> GetAreaCells(const UnitRecord* unit, int x, int y, int radius);
    // A unit's eye above its cell: 6 for flying machines (movement class 3 or 4), else 1.
    int EyeHeight(const UnitRecord& unit) const;

    // ---- movement and paths (GameControlMove.cpp)
    // The cheapest AP cost of every cell the unit can reach with its AP by a move of the kind
    // (combat, patrol, alert, flight), with who stands there and whether it is a destination or
    // an adjacent enemy to fight (MoveCostMap.h). A bucket queue by cost: cells come out in cost
    // order, the cell queued last first among equals.
    std::unique_ptr<MoveCostMap> ComputeMoveCosts(const UnitRecord& unit, int moveKind);
    // Plain step counts over the whole map from the unit's cell (no AP bound, no units, no cell
    // effects): the enemy's distance measure.
    std::unique_ptr<MoveCostMap> ComputeAllMoveCosts(const UnitRecord& unit, int moveKind);
    // One expansion step of each fill: the six neighbours of a cell reached at baseCost.
    void RelaxMoveCost(plat::POINT cell, MoveFillCells& cells, int baseCost, MoveCostMap& map);
    void RelaxAllMoveCost(plat::POINT cell, const StepFillCells& cells, int baseCost, MoveCostMap& map);
    // The path from start to destination traced backwards through a cost map: a kind-2 list of
    // the cells from the first step to the destination with their accumulated costs, or null
    // when there is none (the destination is the start or was not reached, or the walk finds no
    // neighbour to step down to). Among equally cheap neighbours it alternates.
    std::unique_ptr<CCellList> BuildPath(plat::POINT start, plat::POINT destination, int movementClass, int moveKind,
                                         const MoveCostMap& map);

    // ---- moving units (GameControlMoveUnit.cpp)
    // Set by the player's right click during a move; a running move stops after its step.
    int stopMove = 0;
    // Moves the unit cell by cell along the path to `destination` through `costMap` (computed
    // for this unit and move kind): AP per step (a flight pays at once), sight and find state,
    // the cell effects it enters, the other side's reactions, a discovery notice; it stops on a
    // right click, on discovery or reaction (not in flight), when AP run out and when the unit
    // falls, and a step into an enemy becomes close combat. `result` may be null.
    void MoveUnit(UnitRecord& unit, int moveKind, plat::POINT destination, const MoveCostMap& costMap,
                  MoveResult* result);
    // The cell effect of (x, y) acting on a unit that enters it; 1 when it changed the unit (its
    // HP, or it left the map).
    int ApplyCellEffect(UnitRecord& unit, int x, int y, MoveResult* result);
    // While a move passes through a cell of another unit, the index shows the mover there: the
    // passed unit's number and the mover's. Taking the mover off the map gives the cell back.
    std::uint16_t passedUnit = 0;
    std::uint16_t passingMover = 0;
    // Moves a unit into a cell of the index: `restore` goes back into the index at the unit's
    // present cell (the unit it was passing, or 0), the unit's number into `cell`; returns the
    // number that stood in `cell` before. With no unit, the unit the index shows at `cell`
    // (other than `restore`) is destroyed and `restore` gets the cell back; returns 0.
    std::uint16_t SetUnitCell(UnitRecord* unit, plat::POINT cell, std::uint16_t restore);
    // Puts the unit on its cell, or with search on the first free open cell within 20 steps, or
    // with fight into close combat with the unit on its cell; 1 when it stands on the map
    // afterwards.
    int PlaceUnitNear(UnitRecord& unit, int search, int fight, int fightToEnd);
    // Takes the unit off the map: out of the index, what it holds and carries set down on its
    // cell (or, when that cell is taken, the nearest free one), its cell (0, 0).
    void RemoveFromCell(UnitRecord& unit);

    // ---- close combat and damage (GameControlMelee.cpp)
    // Close combat of a unit that moved (or was set down) onto the defender's cell: asks the
    // player first (known defender, own attacker, not to the end); an unseen defender strikes
    // first; with fightToEnd the exchanges go on until one side falls (or neither can take HP
    // off the other). 1 when they fought or one fell at once, 0 when the player declined.
    int StartMelee(UnitRecord& attacker, UnitRecord& defender, int fightToEnd);
    // One side's strikes of an exchange; 1 when they destroyed the target.
    int ResolveMelee(UnitRecord& striker, UnitRecord& target, MeleeResult& result);
    // Takes HP off the unit, which gives itself away; 1 when it was destroyed (with cascade: the
    // members of its triple too, and off the map; without: flagged, for the animation wait).
    int ApplyDamage(UnitRecord& unit, int damage, int cascade, int noRedraw);
    // Destroys the unit: the knights' loss marks, the scenario's hook once, the flags; with
    // cascade the triple's members and the unit off the map. 0.
    int DestroyUnit(UnitRecord& unit, int cascade);

    // ---- weapon attacks (GameControlAttack.cpp)
    // Weapon slots are 0-9; a slot of -1 is none. IsWeaponReady (WeaponReady.h) says whether a
    // slot can fire; the caller pays the attack cost (GetAttackCost) and spends the ammunition.

    // One attack of the weapon in the slot at a cell: its animation (201, 202 for a ranged
    // weapon) and, when a unit stands there, after the animations have run, ResolveAttack. With
    // wear a fumble, or a hit that does no damage, may wear the weapon down.
    void AttackCell(UnitRecord& attacker, int slot, plat::POINT cell, int wear);
    // One attack on one unit: the defender's reaction (while the attacker's turnFlag is clear),
    // the attacker gives itself away, one hit roll against the defender's defence, mirage images,
    // Illusions, damage past the armour, and the experience of both sides.
    void ResolveAttack(UnitRecord& attacker, int slot, UnitRecord& defender, int wear);
    // The wear roll against the weapon's reliability: a failed roll takes one point of
    // durability, the last one the weapon itself; a unit of the player's side is told.
    void CheckWeaponWear(UnitRecord& attacker, int slot);

    // ---- reaction fire (GameControlReaction.cpp)
    // When a unit is attacked, the defender may arm a reaction option (the AI by chance, the
    // player in a dialog) or, the player only, conceal itself. 1 when an option was armed (its
    // animation has run), else 0.
    int ChooseReaction(UnitRecord& attacker, UnitRecord& defender);
    // Every unit of the other side that sees the unit and can reach it reacts once, with a weapon
    // or a reaction spell: the enemy's in random rounds, the player's as the player picks them.
    // The unit pays AP per reaction by `type` (1 combat move 4, 2 patrol move 2, 3 alert move 1,
    // 4 flight 4; 0, a reaction to an attack, a cast or an option, nothing). 1 when any unit
    // reacted.
    int ReactionFire(UnitRecord& unit, int type);
    // Fills the list (entry n for unit n) with the units of the other side that can react to the
    // target; the number of filled entries.
    int ListAttackersOf(const UnitRecord& target, AttackerList& list);
    // The first weapon slot (0-7) in range of the target that the unit can fire and pay for as a
    // reaction (5 x its attack cost in PP, within its maximum PP too) and that reaches it; 1 and
    // the record's weapon fields, else 0.
    int FindWeaponAgainst(const UnitRecord& unit, const UnitRecord& target, AttackerRecord& record);
    // The first reaction spell (the 22 spell slots, then the spells the weapon slots 0-7 carry,
    // those only with charges left) the unit can pay for and that reaches the target; 1 and the
    // record's magic fields, else 0. A unit refusing magic casts none.
    int FindMagicAgainst(const UnitRecord& unit, const UnitRecord& target, AttackerRecord& record);
    // Reach tests; 1 for no target. A weapon: within its ranges and a line of fire in either
    // variant; a close weapon also within one height step.
    int CanWeaponReach(const UnitRecord& unit, const UnitRecord* target, int slot);
    // A spell: within its range (31 the whole map) and, by its target kind, a clear height line
    // or, for kinds 2 and 3, an own or found target.
    int CanMagicReach(const UnitRecord& unit, const UnitRecord* target, const MagicRecord& record, int slot);
    // The target cells of a reaction spell at the target, by its target kind (1 the cells within
    // its reach around the target, 2 the target's cell as often as its count, 3 once, 8 the area
    // around it); null for any other kind (the spell is not cast).
    std::unique_ptr<CCellList> MakeMagicArea(const UnitRecord& caster, const UnitRecord& target,
                                             const MagicRecord& record, int slot);

    // ---- combat options (GameControlOptions.cpp)
    // Option types are CombatOptionTable rows 1-28; GetCombatOptionCost (CombatOptionCost.h)
    // gives what one use costs.

    // Whether the unit may use the option now with the weapon slot (or none): a weapon that can
    // fire with the rounds the option needs, the option's timing (own turn or reaction only), the
    // points of its category's pool and its weapon rules; with mustAfford also its cost (AP in
    // the own turn; PP and, unless it takes all PP, 5 x the cost of maximum PP in the other).
    int CanUseCombatOption(const UnitRecord& unit, int slot, int type, int mustAfford);
    // Carries the option out on the caller's target cells (never empty); the caller has paid.
    void ExecuteCombatOption(int type, UnitRecord& unit, int slot, const CCellList& cells);
    // Types 1-6, 11-16 and 28: each target attacked with the option's modifiers, several rounds
    // at once; the rounds are spent from the ammunition.
    void ExecuteAttackOption(int type, UnitRecord& unit, int slot, const CCellList& cells);
    // Types 7-10, 17, 18 and 27: each further target attacked with a growing hit penalty; one
    // round per target.
    void ExecuteAreaOption(int type, UnitRecord& unit, int slot, const CCellList& cells);
    // Types 19-24 and 26: the first unarmed slot holding the option is armed in advance.
    void ArmReactionOption(int type, UnitRecord& unit, int slot, const CCellList& cells);
    // Type 25, capture: a target hit is taken off the map and held (one held before is
    // destroyed).
    void ExecuteOption25(int type, UnitRecord& unit, int slot, const CCellList& cells);
    // ResolveAttack with the option's hit modifier, damage added to the roll and the damage
    // multiplied by damageFactor; the attacker gave itself away before. With capture a miss gives
    // 0 at once and a hit 1 without damage; else 0.
    int ResolveOptionAttack(UnitRecord& attacker, int slot, UnitRecord& defender, int hitModifier, int damageAdd,
                            int damageFactor, int wear, int capture);
    // Tests of the unit markers: a condition that keeps the unit from acting freely (asleep,
    // poisoned, paralysed, bound, petrified, frozen, confused, cursed, punished, webbed or
    // slowed), and an armed reaction option (types 19-27 but 25).
    static int HasBlockingCondition(const UnitRecord& unit);
    static int HasArmedReaction(const UnitRecord& unit);

    // ---- obstacles and explosions (GameControlObstacles.cpp)
    // Damage to the obstacle on a cell (by index y * width + x, or by column and row) by the
    // spell or cell effect of the name, of power p: an obstacle that stands and can be damaged
    // loses 10 x a roll of the spell's damage dice, down to 0 (gone). Cells without an obstacle
    // and indestructible obstacles are left alone.
    void DamageObstacleByPoisonMist(int cellIndex, int power);
    void DamageObstacleByPoisonMist(int x, int y, int power);
    void DamageObstacleByColdStorm(int cellIndex, int power);
    void DamageObstacleByColdStorm(int x, int y, int power);
    // At most the wall's remaining strength; a spent wall does nothing.
    void DamageObstacleByWallOfFlame(int cellIndex, int power);
    void DamageObstacleByWallOfFlame(int x, int y, int power);
    void DamageObstacleByWallOfColdStorm(int cellIndex, int power);
    void DamageObstacleByWallOfColdStorm(int x, int y, int power);
    void DamageObstacleByAbsoluteZero(int cellIndex, int power);
    void DamageObstacleByAbsoluteZero(int x, int y, int power);
    void DamageObstacleByLightningDance(int cellIndex, int power);
    void DamageObstacleByLightningDance(int x, int y, int power);
    void DamageObstacleByFireExplosion(int cellIndex, int power);
    void DamageObstacleByFireExplosion(int x, int y, int power);
    void DamageObstacleByFireRage(int cellIndex, int power);
    void DamageObstacleByFireRage(int x, int y, int power);
    void DamageObstacleByThunderbolt(int cellIndex, int power);
    void DamageObstacleByThunderbolt(int x, int y, int power);
    void DamageObstacleByEarthQuake(int cellIndex, int power);
    void DamageObstacleByEarthQuake(int x, int y, int power);
    void DamageObstacleByShootingStar(int cellIndex, int power);
    void DamageObstacleByShootingStar(int x, int y, int power);
    // One explosion of the bomb on a cell (its effect power): every unit within one cell loses
    // its mirage images and takes the blast unless magic 34 spares it; an Illusion vanishes.
    void ExplodeAt(plat::POINT cell);
    // The player's bombs (cell effect 34 laid by the player's side), in cell index order: each
    // is offered for detonation; a yes explodes it, asks the scenario's point hook and clears the
    // cell. A hook answer of 1 (won) or 2 (lost) ends the battle and the scan.
    void Detonate();

    // ---- magic: dispatch and rolls (GameControlMagic.cpp)
    // Every cast ends in CastMagic with the record's effect code (MagicCodes.h); it credits the
    // caster's casting experience and runs the code's handler on the caller's target cells (in
    // list order; the list is the caller's and never empty). Spell power is counted in tens:
    // codes below 54 take the caster's MagicPowerA, the others MagicPowerB (10 x the weapon's
    // power byte for a spell cast from a weapon slot).

    // A handler: (caster, record, weapon slot the spell comes from or none, target cells). The
    // result counts only for Enchant Weapon; every other handler answers 1.
    using MagicHandler = int (GameControl::*)(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                                              const CCellList& cells);
    // The handler of an effect code, null for code 0, codes above 98 and the nine codes
    // without an effect of their own (14, 25, 51, 72, 78, 82, 83, 90, 95).
    static MagicHandler HandlerOf(int code);
    // 0 at once for a punished caster (no credit); else the credit, the handler, the unit
    // markers rebuilt, and 1 (Enchant Weapon: its handler's answer).
    int CastMagic(int code, UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                  const CCellList& cells);
    // The AP a cast of the record costs from the unit's cell (doubled on effect 26, halved on 27).
    int GetMagicCost(const UnitRecord& unit, const MagicRecord& record);
    // true when the unit resists a spell: rolls 1-5 and 96-100 always, else a roll of 1-100 at
    // most its ValueSpiPie (with the flag).
    bool ResistRoll(const UnitRecord& unit, int flag);
    // The share of rolled spell damage a target takes: 50 or 100.
    int RollDamageFactor(const UnitRecord& target);
    // true when a roll of 1-100 stays below b - a + 75.
    bool OpposedRoll(int a, int b);
    // The effect power of a cast of the code by the caster (from the weapon slot, if any).
    int MagicPower(int code, const UnitRecord& caster, const WeaponSlot* slot) const;

    // ---- magic: effect primitives (GameControlMagicDamage.cpp, GameControlMagicConditions.cpp)
    // The effect of a spell on one target T; the caster C receives the experience (for a cell
    // effect the empty unit row 0). Damage routines: a mirage is cleared (Wizard Arrow uses up
    // one image), an Illusion is destroyed, the gate of the routine's own record (immunity,
    // refusing magic, Distortion), the damage factor, the dice, T's magic defence.
    void ApplyWizardArrow(UnitRecord& caster, UnitRecord& target, int power);
    void ApplyLightning(UnitRecord& caster, UnitRecord& target, int power);
    // The rolled part shrinks with the distance: 100 / distance percent beyond one cell.
    void ApplyFire(UnitRecord& caster, UnitRecord& target, int power, int distance);
    // Then the cell effect of T's cell is cleared and animation 8 plays there.
    void ApplyStoneVise(UnitRecord& caster, UnitRecord& target, int power, int delay, int sound);
    void ApplyColdStorm(UnitRecord& caster, UnitRecord& target, int power);
    // The wall of T's cell absorbs the roll: a weaker roll leaves it the rest, a stronger one
    // breaks it and deals only the wall's strength.
    void ApplyWallOfFlame(UnitRecord& caster, UnitRecord& target, int power);
    void ApplyWallOfColdStorm(UnitRecord& caster, UnitRecord& target, int power);
    void ApplyFireRage(UnitRecord& caster, UnitRecord& target, int power);
    void ApplyThunderbolt(UnitRecord& caster, UnitRecord& target, int power);
    void ApplyAbsoluteZero(UnitRecord& caster, UnitRecord& target, int power);
    // A resisting T takes nothing; the damage comes off PP first, then HP.
    void ApplyEarthQuake(UnitRecord& caster, UnitRecord& target, int power);
    void ApplyShootingStar(UnitRecord& caster, UnitRecord& target, int power);
    // A resisting T takes nothing; the damage comes off AP and PP (not HP) and T becomes visible.
    void ApplyDemonScream(UnitRecord& caster, UnitRecord& target, int power);
    // Only machines of classes 8 and 9.
    void ApplyStriking(UnitRecord& caster, UnitRecord& target, int power);
    // Only units carrying a divine spell, not in a stronger Sanctuary; the damage also comes
    // off supply.
    void ApplyHellFire(UnitRecord& caster, UnitRecord& target, int power);
    // Holy Light, Holy Court, Holy Castle (index 0-2: classes 8 and 9 of little divine power
    // only) and Holy Spirit (3).
    void ApplyHoly(UnitRecord& caster, UnitRecord& target, int power, int index);
    // Cure Light, Cure Serious, Cure Critical (index 0-2): supply restored, or drained from
    // machines of classes 8 and 9.
    void ApplyCure(UnitRecord& caster, UnitRecord& target, int power, int index);
    // Heal Light, Serious and Critical Wounds and First Aid (index 0-3): HP up to maxHp.
    void ApplyHeal(UnitRecord& caster, UnitRecord& target, int power, int index);
    // Poison with damage, unless T is an Illusion, stopped by the gate, poisoned already, warded
    // or resisting.
    void ApplyPoison(UnitRecord& caster, UnitRecord& target, int power);
    // Every main unit and single of the caster's side restored to full strength (the destroyed
    // ones revived off the map) with every charm; the caster's first Wish is used up.
    void ApplyWish(UnitRecord& caster);
    // Conditions after a resistance roll (a resisting T gains Spi 9 or 6); all but poison make
    // T fully seen.
    void InflictSleep(UnitRecord& caster, UnitRecord& target, int flag);
    void InflictPoison(UnitRecord& caster, UnitRecord& target, int power);
    void InflictParalysis(UnitRecord& caster, UnitRecord& target);
    void InflictConfusion(UnitRecord& caster, UnitRecord& target, int power);
    void InflictStone(UnitRecord& caster, UnitRecord& target);
    void InflictCurse(UnitRecord& caster, UnitRecord& target);
    void InflictControl(UnitRecord& caster, UnitRecord& target, int power, int turns);

    // ---- magic: area and cell effects (GameControlMagicArea.cpp)
    // Each lays its effect on every target cell whose effect is not stronger, replacing the old
    // one (a unit that stood on ice it cannot stand on without it sinks).
    int CastStrangeHaze(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastPoisonMist(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastColdStorm(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastDelayedBlastIntensiveExplosion(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                                           const CCellList& cells);
    int CastExpedition(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastReproducePlants(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                            const CCellList& cells);
    int CastWallOfFlame(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastWallOfColdStorm(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                            const CCellList& cells);
    int CastParalyzeCloud(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                          const CCellList& cells);
    int CastDestruction(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastAbsoluteZero(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastSanctuary(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastRegionalSilence(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                            const CCellList& cells);
    // Ice on water cells only (a notice when no cell is water); units on them may freeze.
    int CastFrozenOver(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    // Opposed rolls strip the cells' effects and the units' magic states one by one.
    int CastDespellMagic(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);

    // ---- magic: damage, healing and placement (GameControlMagicHandlers.cpp,
    // GameControlMagicPlacement.cpp)
    int CastWizardArrow(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastLightningDance(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                           const CCellList& cells);
    int CastFireExplosion(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                          const CCellList& cells);
    int CastStoneVise(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastFireRage(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastThunderbolt(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastEarthQuake(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastDisintegration(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                           const CCellList& cells);
    int CastDeathSpell(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastShootingStar(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastCureLight(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastHolyLight(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastHealLightWounds(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                            const CCellList& cells);
    int CastFirstAid(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastDemonScream(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastStriking(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastCureSerious(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastHolyCourt(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastHellFire(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastHealSeriousWounds(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                              const CCellList& cells);
    int CastCureCritical(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastHolyCastle(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastHealCriticalWounds(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                               const CCellList& cells);
    int CastHolySpirit(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastWish(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    // Summons take the caster's next row (caster + 1), the Illusion and the Wizard Eye the row
    // after it (caster + 2), at the list's first cell; a cast whose row would be a summon
    // template (242-253) or past the table has no effect.
    int CastSummonEarthElemental(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                                 const CCellList& cells);
    int CastSummonWindElemental(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                                const CCellList& cells);
    int CastSummonWaterElemental(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                                 const CCellList& cells);
    int CastSummonFireElemental(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                                const CCellList& cells);
    int CastSummonDemonicKnight(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                                const CCellList& cells);
    int CastWizardEye(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastIllusion(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    // The unit on the first cell moves to the second (or back onto the first) at full HP.
    int CastDimensionGate(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                          const CCellList& cells);
    int CastCallHead(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);

    // ---- magic: conditions, charms and detection (GameControlMagicCharms.cpp,
    // GameControlMagicConditionSpells.cpp)
    int CastFragrantSleep(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                          const CCellList& cells);
    int CastAwakening(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastWizardShield(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastDetectMagic(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastWizardMagic(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastInvisibility(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    // 1 when a weapon was enchanted through the player's choice (enemy units are enchanted
    // without one and count for nothing).
    int CastEnchantWeapon(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                          const CCellList& cells);
    int CastMoveIllusion(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastMagicMirage(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastResistMagic(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastGaia(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastWindProtection(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                           const CCellList& cells);
    int CastHaste(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastSlow(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastConfusion(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastStoneCourt(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastRefuseMagic(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastStatue(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastDistortion(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastBless(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastDivineDetectMagic(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                              const CCellList& cells);
    int CastDivineAwakening(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                            const CCellList& cells);
    int CastWhiteShield(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastCounteractPoison(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                             const CCellList& cells);
    int CastSilence(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastRemoveParalysis(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                            const CCellList& cells);
    int CastTranquilMind(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastRegeneration(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastHoldMonster(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastRemoveStone(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastCurse(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastRemoveCurse(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastMonsterControl(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                           const CCellList& cells);
    int CastDisaster(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastRecover(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastSilverShield(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);
    int CastDivinePunishment(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                             const CCellList& cells);
    int CastDangerCall(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, const CCellList& cells);

    // ---- turn-start upkeep (GameControlUpkeep.cpp, GameControlUpkeepCells.cpp)
    // Once per turn: every unit's conditions and charms count down, recover by a roll or act
    // (units on the map, and the player's units carried by a main unit 1-34); then every cell's
    // effect, in index order, counts down, disperses by a roll or strikes the unit standing in
    // it; then the player's bombs are offered for detonation. A player-side unit's changes are
    // told in notices.
    void TurnUpkeep();
    // Every holder on the map (units 1-255 in order) does its hold damage to its held unit.
    void ProcessHeldUnits();
    // ((roll mod the holder's dice) + its bonus + 1) x (100 - the held unit's resistance 0-80)
    // / 100 off the held unit's HP; a destroyed held unit is let go.
    void HoldDamage(UnitRecord& holder, UnitRecord& held);

    // ---- state read by the main window and the battle turns
    std::uint8_t phase = 0;
    int turn = 0;
    int scenario = 0;

    // The bucket queue of the movement-cost fills (MoveQueue.h): 256 buckets over a pool of 512
    // nodes that grows when a fill needs more.
    MoveQueue moveQueue;

protected:
    void OnFinalRelease() override;

private:
    // MoveUnit's close combat with the enemy on the next path cell; the move ends there.
    void MeleeAtStep(UnitRecord& unit, UnitRecord& enemy, plat::POINT cell, int stepCost, bool flight,
                     MoveResult* result);
    void StepTurnStart();
    void StepPlayerTurnStart();
    void StepEnemyTurnStart();
    void WriteResult(int result);

    MainWindow* m_mainWindow = nullptr;
};
