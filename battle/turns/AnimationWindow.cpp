#include "battle/turns/AnimationWindow.h"

BattleSoundSettings* g_battleSoundSettings = nullptr;
