// The effect animations as the battle rules ask for them, through the battle services (nothing
// plays while an entry is empty).
#pragma once

#include "platform/Types.h"

struct UnitRecord;

// Queues animation `id` at the cell, on the unit standing there (or none), after `delay` ticks
// (only the low 8 bits count); its sound plays for a delay of 0 or with `sound`. Returns at once.
void PlayAnimation(plat::POINT cell, UnitRecord* unit, int id, int delay, int sound);
// Waits until every queued animation has run; the units destroyed meanwhile are then destroyed
// in full.
void WaitAllAnimations();
