#include "battle/turns/EnemyWindow.h"

#include "app/PrivateMessages.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/GameControl.h"
#include "platform/MessageQueue.h"

void EnemyWindow::StartPhase() {
    if (GameControl* control = RunningGameControl()) plat::PostMessage(control->Handle(), MSG_BATTLE_STEP, 0, 0);
}
