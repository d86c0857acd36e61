// Where a knight's unit stands among the player's triples and squads. The player's units are the
// twelve triples of BattleUnitTable whose main rows are 1, 4, ..., 34; a triple is taken while
// its main row's knight byte is nonzero, and the player's squads 1-4 hold main rows in their
// member slots. Either member of a pair may be given: a partner stands for its knight.
#pragma once

#include <cstdint>

inline constexpr int kPlayerTriples = 12;

// The main row of player triple i (0-11): 1, 4, ..., 34.
constexpr int TripleMainRow(int i) { return 1 + 3 * i; }

// The player squad (1-4) holding the pair's unit, 0 when none.
int SquadOfKnight(std::uint8_t row);

// The main row of the triple whose knight byte is the pair's knight, 0 when none.
int TripleOfKnight(std::uint8_t row);
