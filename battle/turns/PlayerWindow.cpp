#include "battle/turns/PlayerWindow.h"

#include "app/PrivateMessages.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/GameControl.h"
#include "platform/MessageQueue.h"

void PlayerWindow::StartTurn() {
    phaseActive = 1;
    EndPhase();
}

void PlayerWindow::EndPhase() {
    if (pendingCommand != 0 || phaseActive == 0) return;
    phaseActive = 0;
    PostBattleStep();
}

void PlayerWindow::OnMapClick(int x, int y, int flags, int column, int row) {
    (void)x;
    (void)y;
    (void)flags;
    (void)column;
    (void)row;
}
