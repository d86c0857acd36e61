// Monotonic milliseconds and sleeps. Tests may replace the clock with their own.
#pragma once

#include <functional>

#include "platform/Types.h"

namespace plat {

// Milliseconds since the program started, wrapping at 2^32 like the game's timers expect.
DWORD TimeGetTime();
void Sleep(DWORD ms);

// Replaces the clock (and sleeps advance it instead of waiting); an empty function restores it.
void SetFakeClock(std::function<DWORD()> now, std::function<void(DWORD)> sleep);

}  // namespace plat
