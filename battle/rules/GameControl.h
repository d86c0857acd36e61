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

#include <array>
#include <cstdint>

#include "platform/Window.h"
#include "render/SceneServices.h"

class CUnitData;
class MainWindow;
struct UnitRecord;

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

    // ---- sight and find state
    // Rebuilds one side's view of the map from scratch.
    void ResetSight(int side);
    // The unit's find state from the other side's view of its cell; 1 when it went from 0 to
    // nonzero.
    int UpdateFindState(UnitRecord& unit, int findRoll);

    // ---- movement and paths

    // ---- moving units
    // Set by the player's right click during a move; a running move stops after its step.
    int stopMove = 0;
    // Puts the unit on its cell, or with search on the first free open cell within 20 steps;
    // 1 when it stands on the map afterwards.
    int PlaceUnitNear(UnitRecord& unit, int search, int fight, int fightToEnd);

    // ---- close combat and damage

    // ---- weapon attacks

    // ---- reaction fire

    // ---- combat options
    // Tests of the unit markers: a condition that keeps the unit from acting freely (asleep,
    // poisoned, paralysed, bound, petrified, frozen, confused, cursed, punished, webbed or
    // slowed), and an armed reaction option (types 19-27 but 25).
    static int HasBlockingCondition(const UnitRecord& unit);
    static int HasArmedReaction(const UnitRecord& unit);

    // ---- obstacles and explosions

    // ---- magic

    // ---- turn-start upkeep
    // The upkeep of conditions and cell effects at a turn's start, then the hold damage.
    void TurnUpkeep();
    void ProcessHeldUnits();

    // ---- state read by the main window and the battle turns
    std::uint8_t phase = 0;
    int turn = 0;
    int scenario = 0;

    // Bucket queue of the movement-cost fills: 512 nodes, all on the free list in address order
    // when built; 256 bucket heads.
    struct QueueNode {
        std::uint8_t x = 0;
        std::uint8_t y = 0;
        QueueNode* next = nullptr;
    };
    static constexpr int kQueueNodes = 512;
    static constexpr int kQueueBuckets = 256;
    std::array<QueueNode, kQueueNodes> queueNodes = {};
    std::array<QueueNode*, kQueueBuckets> queueBuckets = {};
    QueueNode* queueFree = nullptr;
    // Puts every node back on the free list and empties the buckets.
    void ResetQueue();

protected:
    void OnFinalRelease() override;

private:
    void StepTurnStart();
    void StepPlayerTurnStart();
    void StepEnemyTurnStart();
    void WriteResult(int result);

    MainWindow* m_mainWindow = nullptr;
};
