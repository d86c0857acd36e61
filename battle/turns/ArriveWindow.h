// The arrivals of squads on the battle map. In this form it counts the turns on, skips the turns
// before the player's first arrival and places every due squad, player's or enemy's, on its
// members' stored cells; the other placement modes (near a start point, cells picked by the
// player) and the enemy's acts on arrival are not here yet.
#pragma once

#include "battle/turns/HiddenBattleWindow.h"

struct SquadRecord;

class ArriveWindow : public HiddenBattleWindow {
public:
    // Squad states for a side (GetSquadState).
    static constexpr int kNotInPlay = 0;
    static constexpr int kWaiting = 1;
    static constexpr int kAllAppeared = 2;
    static constexpr int kDue = 3;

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
    // The player's arrivals: every due player squad on its stored cells, then 50002 to the
    // battle controller.
    void Start();
    // The enemy's arrivals: every due enemy squad on its stored cells.
    void PlaceEnemyArrivals();
    // The squad's members that have not appeared, each on its stored cell when that cell is free
    // and open to it (else the cell becomes (0, 0)).
    void PlaceAtSpot(SquadRecord& squad);
};
