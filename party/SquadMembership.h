// Putting knights into the player's squads and taking them out. Joining a squad takes the first
// free player triple for the knight: the knight's set-up is copied into the triple's main row,
// and the squad's first empty slot names that row.
#pragma once

#include <cstdint>

#include "party/tables/SquadTable.h"

// Result codes of AddToSquad, in the order they are checked (1, 2, 4, 3).
inline constexpr int kSquadAdded = 0;  // also: no knight (nothing changed)
inline constexpr int kSquadAlreadyIn = 1;
inline constexpr int kSquadKnightHoldsTriple = 2;
inline constexpr int kSquadFull = 3;
inline constexpr int kSquadNoFreeTriple = 4;

// Adds the pair of `row` (either member) to the squad; nothing changes unless the result is 0
// and the pair has a knight.
int AddToSquad(SquadRecord& squad, std::uint8_t row);
int AddToSquadNumber(std::uint8_t squad, std::uint8_t row);

// Takes the pair of `row` out of the squad when the squad holds it: its slots are emptied (the
// gap stays) and its triple is freed. A record that is not a row of SquadTable holds no pair.
void RemoveFromSquad(SquadRecord& squad, std::uint8_t row);
void RemoveFromSquadNumber(std::uint8_t squad, std::uint8_t row);
