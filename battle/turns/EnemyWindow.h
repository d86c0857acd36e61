// The enemy's turn of a battle. In this form the enemy units do not act: the phase ends at once.
#pragma once

#include "battle/turns/HiddenBattleWindow.h"

class EnemyWindow : public HiddenBattleWindow {
public:
    EnemyWindow() : HiddenBattleWindow("EnemyWindow") {}

    // Phase 7: posts 50002 to the battle controller when the enemy units are done.
    void StartPhase();
};
