/*
 * Holds the event flags and puts them back to their initial values.
 */
#include "campaign/EventFlagTable.h"

EventFlagRows EventFlagTable = {};

void ResetEventFlagTable() { EventFlagTable = {}; }
