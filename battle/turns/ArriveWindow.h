// The squads' arrivals on the battle map. The battle controller calls it at fixed points of the
// turn cycle: FastForward once at battle start, AdvanceTurn in phase 1 (the turn counted on and
// the turn-start upkeep), Start in phase 2 (the player's due squads, one squad and one member at
// a time through messages 50004 and 50005 to itself, ending with 50002 to the controller) and
// PlaceEnemyArrivals in phase 6 (the enemy's due squads, each unit acting as it arrives).
//
// A squad arrives by the placement mode of its mission row: 0 on the members' stored cells, 1 on
// random open cells within 5 of its start point, 2 within 1 of it (where an enemy on the cell is
// met in close combat), 3 on cells the player picks on the map, one member after another.
#pragma once

#include <cstdint>

#include "battle/turns/HiddenBattleWindow.h"

struct SquadRecord;
struct UnitRecord;

class ArriveWindow : public HiddenBattleWindow {
public:
    // Squad states for a side (GetSquadState).
    static constexpr int kNotInPlay = 0;
    static constexpr int kWaiting = 1;
    static constexpr int kAllAppeared = 2;
    static constexpr int kDue = 3;

    // Placement modes of a mission row.
    static constexpr int kAtStoredCells = 0;
    static constexpr int kNearWithin5 = 1;
    static constexpr int kNearWithin1 = 2;
    static constexpr int kPickedByPlayer = 3;

    static constexpr int kFirstSquad = 1;
    static constexpr int kLastSquad = 63;
    static constexpr int kNoMember = 255;

    ArriveWindow() : HiddenBattleWindow("ArriveWindow") {}

    // 0 when the squad is not in play, has no members or has a member of the other side; else
    // 2 when every member has appeared, 1 while it waits, 3 when it is due now.
    static int GetSquadState(int side, const SquadRecord& squad);
    // The turn step: counts turns on while every squad of the side in play still waits, then
    // runs the turn-start upkeep. -1 when the side has no squad in play, else the or of the
    // side's squad states.
    int AdvanceTurn(int side);
    // Once before the first turn: skips the turns before the side's first arrival.
    void FastForward(int side);
    // Phase 2: the player's arrivals start with the first squad row.
    void Start();
    // The battle map's click during phase 2: while the player picks a cell for a member, a click
    // on a marked cell puts the member there. Any other click is ignored.
    void OnCellClicked(int x, int y, int flags, int column, int row);
    // Phase 6: every due enemy squad on its stored cells, each unit acting as it arrives.
    void PlaceEnemyArrivals();

    // The squad's members that have not appeared, each on its stored cell when that cell is free
    // and open to it (else the cell becomes (0, 0)).
    void PlaceAtSpot(SquadRecord& squad);
    // The squad's members that have not appeared, each on a random open cell within r of the
    // squad's start point (with r 1 also a cell of an enemy unit, met in close combat).
    void PlaceNear(SquadRecord& squad, int r);
    // The first member to pick a cell for, 50005; or the next squad, 50004.
    void StartPick(SquadRecord& squad);
    // Every arrival mark of the map cleared.
    void ClearMarks();

    // The member slot (0-15) the player picks a cell for; 255 when none is left.
    int memberIndex = 0;
    // The squad row phase 2 visits (1-63; 0 before the first).
    int squadCounter = 0;
    // The placement mode of the squad being handled.
    int placementMode = 0;
    // A member waits for the player's click (its cells are marked).
    bool AwaitingPick() const { return m_awaitingPick; }

protected:
    plat::LRESULT OnMessage(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    void OnNextGroup();
    void OnNextMember();
    // memberIndex + 1: the next member (50005), or after the last the next squad (50004).
    void NextMember();
    // The cells the unit may arrive on marked with 1 (and shown); how many.
    int MarkArrivalCells(const UnitRecord& unit);
    // Phase 2 is over: marks cleared and 50002 to the controller, once.
    void EndPhase();
    // The squad handled now, or nullptr outside rows 1-63.
    SquadRecord* CurrentSquad() const;

    bool m_awaitingPick = false;
    bool m_phaseOver = true;
};
