// The hit table of weapon attacks and combat options, roll by roll.
#include <gtest/gtest.h>

#include <string>

#include "battle/rules/HitTable.h"

namespace {

const char* Name(HitOutcome o) {
    switch (o) {
        case HitOutcome::Miss: return "miss";
        case HitOutcome::Fumble: return "fumble";
        case HitOutcome::Hit: return "hit";
        case HitOutcome::Critical: return "critical";
    }
    return "?";
}

TEST(HitTableTest, EveryRollOfEachBandFallsWhereTheTableSays) {
    // Rolls 1..criticalTo are criticals, then hits up to hitTo, misses up to missTo, and the
    // rest up to 100 fumbles.
    struct Case {
        int hit;
        int criticalTo;
        int hitTo;
        int missTo;
    };
    const Case cases[] = {
        {100, 5, 95, 95},                      // the middle row's top: nothing misses
        {50, 5, 50, 95},                       // a miss above the hit value
        {3, 5, 5, 95},                         // a critical even above the hit value
        {1, 5, 5, 95},                         //
        {101, 1, 96, 96},                      // k = 0: critical on 1 only, fumble from 97
        {130, 7, 98, 98},                      // k = 6: critical up to 7, the fumble band never starts above 99
        {200, 21, 98, 98},                     // k = 20
        {1000, 100, 100, 100}, {0, 4, 4, 94},  // never a plain hit at 0 and below
        {-4, 4, 4, 94},                        // k = 0
        {-5, 3, 3, 93},                        // k = 1
        {-20, 1, 1, 90},                       // k = 4: critical on 1 only, fumble from 91
        {-500, 1, 1, 1},                       // every other roll fumbles
    };
    for (const Case& c : cases) {
        for (int roll = 1; roll <= 100; ++roll) {
            const HitOutcome expected = roll <= c.criticalTo ? HitOutcome::Critical
                                        : roll <= c.hitTo    ? HitOutcome::Hit
                                        : roll <= c.missTo   ? HitOutcome::Miss
                                                             : HitOutcome::Fumble;
            EXPECT_STREQ(Name(RollOutcome(c.hit, roll)), Name(expected)) << "hit " << c.hit << " roll " << roll;
        }
    }
}

}  // namespace
