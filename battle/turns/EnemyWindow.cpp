#include "battle/turns/EnemyWindow.h"

void EnemyWindow::StartPhase() { PostBattleStep(); }
