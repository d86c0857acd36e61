// The window of the battle's effect animations. In this form it only exists and keeps the effect
// switch: no animation is played.
#pragma once

#include <cstdint>

#include "battle/turns/HiddenBattleWindow.h"

class AnimationWindow : public HiddenBattleWindow {
public:
    AnimationWindow() : HiddenBattleWindow("AnimationWindow") {}

    // Effects are queued on the draw system only while this is set ("EFFECT" at set-up).
    int effectOn = 1;
};

// The sound settings the animation window reads while a battle runs: the music's volume and
// switch, the effects' volume and switch, as the main window keeps them.
struct BattleSoundSettings {
    std::uint8_t* bgmVolume = nullptr;
    int* bgmOn = nullptr;
    std::uint8_t* seVolume = nullptr;
    int* seOn = nullptr;
};
// Made at the battle's set-up, freed at its teardown; nullptr between battles.
extern BattleSoundSettings* g_battleSoundSettings;
