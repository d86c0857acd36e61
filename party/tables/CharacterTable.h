// CharacterTable: every person of the game, 255 rows (0-254, row 0 never a character). Its
// built-in contents are the state of a new game and go into the new-game image.
#pragma once

#include <array>
#include <cstddef>

#include "party/tables/CharacterRecord.h"

inline constexpr std::size_t kCharacterRows = 255;

using CharacterRows = std::array<CharacterRecord, kCharacterRows>;

extern CharacterRows CharacterTable;

// The table as it is built into the program: the player's knights 1-6 and partners 17-22, the
// spare 16, the teachers 44-48 and the 25 enemy pairs from row 104; every other row zero.
CharacterRows BuiltInCharacterTable();

// CharacterTable back to its built-in contents.
void ResetCharacterTable();

static_assert(rec::CountedSize<CharacterRows>() == 255 * 64);
