// The window of the battle's effect animations. In this form it only exists and keeps the effect
// switch: no animation is played.
#pragma once

#include "battle/turns/HiddenBattleWindow.h"

class AnimationWindow : public HiddenBattleWindow {
public:
    AnimationWindow() : HiddenBattleWindow("AnimationWindow") {}

    // Effects are queued on the draw system only while this is set ("EFFECT" at set-up).
    int effectOn = 1;
};
