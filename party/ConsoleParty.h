// What the developer console's stock and character commands do to the party's tables: owned
// equipment granted one piece at a time or a whole kind made available, the first character
// rows kept aside and put back, and the levels and affinity of the knights.
#pragma once

#include <cstddef>

#include "render/ConsoleServices.h"

namespace devconsole {

// The character rows a kept copy holds: rows 0 to 22, 1,472 bytes.
inline constexpr std::size_t kKeptCharacterRows = 23;
// The knights the console works on: character rows 1-7 and 17-22, as knights 0-12.
inline constexpr int kConsoleKnights = 13;

// One more owned piece of the kind (a count stays at 255); false for an id outside the kind's
// ids (machines and weapons 1-127, combat options 1-31, growth items 1-63).
bool AddStock(ConsoleStock kind, int id);
// Every piece of the kind the console may grant is made grantable and stocked: machines of the
// player's side with a picture (stock cap and count 1), weapons with a name longer than two bytes
// and a weight below 99, combat options that exist, and every growth item (cap and count 16).
void FillStock(ConsoleStock kind);

// Keeps a copy of character rows 0-22, replacing an earlier copy.
void PushCharacters();
// Puts the kept copy back and drops it; false when none is kept.
bool PopCharacters();
// Drops a kept copy (program exit, tests).
void DropKeptCharacters();

// The character row of knight k (0-12), 0 outside.
int KnightRow(int knight);
bool GetKnight(int knight, ConsoleKnight& out);
// Levels (each with experience 3 x level^3) or the affinity (at most 7) of knight k; false for
// a knight or attribute outside its range, or a level outside 0-20.
bool SetKnight(int knight, ConsoleKnightChange change, int attribute, int level);

}  // namespace devconsole
