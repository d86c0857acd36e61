// The hit table every attack is rolled on: a hit value (attack minus defence) against a roll.
// Weapon attacks and combat options roll 1-100 and tell a fumble (which may wear the weapon)
// from a plain miss; close combat rolls 0-99 and counts a fumble as a miss.
#pragma once

enum class HitOutcome { Miss, Fumble, Hit, Critical };

// The outcome of `roll` at hit value `hit` (integer divisions):
//   above 100:   critical up to k + 1 (k = (hit - 100) / 5), fumble from min(k + 97, 99), else hit
//   1 to 100:    critical up to 5, fumble from 96, miss above hit, else hit
//   0 and below: critical up to max(4 - k, 1) (k = -hit / 5), fumble from 95 - k, else miss
HitOutcome RollOutcome(int hit, int roll);
