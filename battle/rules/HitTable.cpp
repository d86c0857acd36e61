/*
 * Sorts a roll into an outcome by three bands of hit value, testing critical first in each.
 */
#include "battle/rules/HitTable.h"

#include <algorithm>

HitOutcome RollOutcome(int hit, int roll) {
    if (hit > 100) {
        // Hit 130 gives k = 6: critical up to 7, fumble from min(103, 99) = 99.
        const int k = (hit - 100) / 5;
        if (roll <= k + 1) return HitOutcome::Critical;
        if (roll >= std::min(k + 97, 99)) return HitOutcome::Fumble;
        return HitOutcome::Hit;
    }
    if (hit >= 1) {
        if (roll <= 5) return HitOutcome::Critical;
        if (roll >= 96) return HitOutcome::Fumble;
        if (roll > hit) return HitOutcome::Miss;
        return HitOutcome::Hit;
    }
    // Hit -12 gives k = 2: critical up to 2, fumble from 93.
    const int k = -hit / 5;
    if (roll <= std::max(4 - k, 1)) return HitOutcome::Critical;
    if (roll >= 95 - k) return HitOutcome::Fumble;
    return HitOutcome::Miss;
}
