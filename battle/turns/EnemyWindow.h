// The enemy's turn of a battle. In this form the enemy units do not act: the phase ends at once.
#pragma once

#include "battle/turns/HiddenBattleWindow.h"

struct UnitRecord;

class EnemyWindow : public HiddenBattleWindow {
public:
    EnemyWindow() : HiddenBattleWindow("EnemyWindow") {}

    // Phase 7: posts 50002 to the battle controller when the enemy units are done.
    void StartPhase();
    // An enemy unit that has just arrived on the map in phase 6 acts at once, when the enemy
    // phase has a behaviour row for it; before the first enemy phase that ran units there is
    // none. 1 when it acted.
    virtual int ActOnArrival(UnitRecord& unit);
};
