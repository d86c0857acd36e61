// Names in Shift-JIS (CP932) bytes as the game and its data use them: file names and setting
// names match ASCII letters in either case, while both bytes of a two-byte character must
// match exactly (a trail byte may look like a letter or like '\').
#pragma once

#include <string_view>

namespace plat {

// 0x81-0x9F and 0xE0-0xFC start a two-byte character.
constexpr bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace plat
