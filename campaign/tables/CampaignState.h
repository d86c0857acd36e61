// The campaign's single words and small tables that travel with every save image: where the
// campaign stands, the turn kept for a battle, the three powers' standings and the win words.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Player triples without a knight in the current scenario's initial data.
extern std::uint8_t FreeTripleCount;
// The PlaceTable row where the campaign stands (0 = none).
extern std::uint8_t CurrentPlace;
// The number of the scenario being played.
extern std::uint8_t CurrentScenario;
// The battle turn of the state: set at the end of a battle, cleared by the sortie, restored by
// a load.
extern std::int32_t g_savedBattleTurn;
inline std::int32_t& TurnNumber = g_savedBattleTurn;

// Two words of the save image that a load restores and nothing reads.
extern std::int32_t g_saveReservedWord50;
extern std::int32_t g_saveReservedWord55;

// Standings of the three powers: humans, the divine hammer, demons.
inline constexpr std::size_t kDomainCount = 3;
using DomainValues = std::array<std::uint8_t, kDomainCount>;
extern DomainValues DomainTable;
inline DomainValues& FactionValues = DomainTable;

// 129 words cleared by the new game; no rule sets them.
inline constexpr std::size_t kWinRows = 129;
using WinValues = std::array<std::uint32_t, kWinRows>;
extern WinValues WinTable;
inline WinValues& VictoryFlags = WinTable;

// All of the above back to their state at program start (zero).
void ResetCampaignState();
