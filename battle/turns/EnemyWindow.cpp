#include "battle/turns/EnemyWindow.h"

void EnemyWindow::StartPhase() { PostBattleStep(); }

// No enemy phase runs units in this form, so no unit has a behaviour row to act on.
int EnemyWindow::ActOnArrival(UnitRecord& unit) {
    (void)unit;
    return 0;
}
