// The two global tables of unit records: the battle's units and the knights' set-ups. Both are
// stored whole in the save image. The battle units have no built-in contents (scenario data fills
// them, the sortie and the mission result move units between the two tables); the knights' set-ups
// start as the party a new game begins with.
#pragma once

#include <array>
#include <cstddef>

#include "battle/rules/UnitRecord.h"

// Unit numbers 1-255; row 0 stays empty, and unit number 0 means "no unit" everywhere.
inline constexpr std::size_t kBattleUnitRows = 256;
// Rows by the knight's CharacterTable row; only rows 0-64 can be knights with a set-up.
inline constexpr std::size_t kKnightUnitRows = 65;

using BattleUnitRows = std::array<UnitRecord, kBattleUnitRows>;
using KnightUnitRows = std::array<UnitRecord, kKnightUnitRows>;

extern BattleUnitRows BattleUnitTable;
extern KnightUnitRows KnightUnitTable;

// Start-up step of the main window: the knight byte of KnightUnitTable rows 1-63 becomes the row
// number; rows 0 and 64 are left as they are.
void SetKnightUnitRowNumbers();

// The knights' set-ups of a new game: each starting knight's machine with its default set-up and
// its combat options; every other row zero.
KnightUnitRows BuiltInKnightUnitTable();

// Both tables back to their state at program start.
void ResetUnitTables();

static_assert(rec::CountedSize<BattleUnitRows>() == 256 * 328);
static_assert(rec::CountedSize<KnightUnitRows>() == 65 * 328);
