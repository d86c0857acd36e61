/*
 * Defines the campaign's global state, zero at program start, and one function that zeroes it
 * again; the reference names in the header share this storage.
 */
#include "campaign/tables/CampaignState.h"

std::uint8_t FreeTripleCount = 0;
std::uint8_t CurrentPlace = 0;
std::uint8_t CurrentScenario = 0;
std::int32_t g_savedBattleTurn = 0;
std::int32_t g_saveReservedWord50 = 0;
std::int32_t g_saveReservedWord55 = 0;
DomainValues DomainTable = {};
WinValues WinTable = {};

void ResetCampaignState() {
    FreeTripleCount = 0;
    CurrentPlace = 0;
    CurrentScenario = 0;
    g_savedBattleTurn = 0;
    g_saveReservedWord50 = 0;
    g_saveReservedWord55 = 0;
    DomainTable = {};
    WinTable = {};
}
