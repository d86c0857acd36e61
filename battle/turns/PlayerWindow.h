// The player's turn of a battle. In this form the turn ends as soon as it starts: there are no
// commands, and a click on the map does nothing.
#pragma once

#include <cstdint>

#include "battle/turns/HiddenBattleWindow.h"

class PlayerWindow : public HiddenBattleWindow {
public:
    PlayerWindow() : HiddenBattleWindow("PlayerWindow") {}

    // Phase 4 begins; with no commands to give, the phase ends at once (EndPhase).
    void StartTurn();
    // Ends the phase when it is running and no command waits: 50002 to the battle controller.
    void EndPhase();
    void OnMapClick(int x, int y, int flags, int column, int row);

    int phaseActive = 0;
    std::uint16_t pendingCommand = 0;
};
