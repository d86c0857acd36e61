// The word tables the screens print, as CP932 texts. A code past a table gives an empty text.
#pragma once

#include <array>
#include <cstddef>

// WeaponKindWords: by weapon kind (WeaponTable column 1).
extern const std::array<const char*, 7> WeaponKindWords;
// HandUseWords: by hand use (WeaponTable column 14).
extern const std::array<const char*, 4> HandUseWords;
// AttributeWords: attributes of combat options and magic.
extern const std::array<const char*, 7> AttributeWords;
// MachineAttributeWords: by machine attribute (MachineTable column 8).
extern const std::array<const char*, 7> MachineAttributeWords;
// MachineClassWords: by class code (MachineTable column 10).
extern const std::array<const char*, 6> MachineClassWords;
// MagicClassWords: by magic class (MagicTable column 3).
extern const std::array<const char*, 8> MagicClassWords;

// Entry `code` of a word table, or "" when the table has no such entry.
template <std::size_t N>
const char* WordOf(const std::array<const char*, N>& words, std::size_t code) {
    return code < N ? words[code] : "";
}
