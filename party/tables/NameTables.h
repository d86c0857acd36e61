// The names the screens print, as CP932 texts built into the program. Every lookup is bounded:
// an index past its table gives the table's first entry ("なし", or "non" for items, combat
// options and the English magic names).
#pragma once

#include <cstddef>

inline constexpr std::size_t kMachineNames = 128;
inline constexpr std::size_t kWeaponNames = 128;
inline constexpr std::size_t kItemNames = 32;
inline constexpr std::size_t kGrowthItemNames = 64;
inline constexpr std::size_t kCombatOptionNames = 32;
inline constexpr std::size_t kCharacterNames = 256;
inline constexpr std::size_t kMagicNames = 128;

// By a machine's name index (MachineTable column 0), not by its id.
const char* MachineName(std::size_t nameIndex);
// The name of the machine with this id.
const char* MachineNameOf(std::size_t machineId);
const char* WeaponName(std::size_t weaponId);
const char* ItemName(std::size_t itemId);
const char* GrowthItemName(std::size_t growthItemId);
// By CombatOptionTable column 0.
const char* CombatOptionName(std::size_t nameIndex);
// By a character's name number (CharacterRecord byte 1).
const char* CharacterName(std::size_t nameNumber);
const char* MagicName(std::size_t magicId);
// The English magic names, kept beside the Japanese ones; no screen shows them.
const char* MagicNameEnglish(std::size_t magicId);
