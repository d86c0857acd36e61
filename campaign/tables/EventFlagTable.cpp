/*
 * Holds the event flag rows and clears them wholly or, before a battle, in part.
 */
#include "campaign/tables/EventFlagTable.h"

EventFlagRows EventFlagTable = {};

void ResetEventFlagTable() { EventFlagTable = {}; }

void ClearEventFlagsForBattle() {
    EventFlagTable[0].complete = 0;
    // Reserved bytes keep their values here.
    for (std::size_t row = 1; row <= 63; ++row) {
        EventFlagRecord& r = EventFlagTable[row];
        r.complete = 0;
        r.counter0 = 0;
        r.counter1 = 0;
        r.counter2 = 0;
    }
}
