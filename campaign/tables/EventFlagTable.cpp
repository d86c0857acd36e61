#include "campaign/tables/EventFlagTable.h"

EventFlagRows EventFlagTable = {};

void ResetEventFlagTable() { EventFlagTable = {}; }
