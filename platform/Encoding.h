// Conversion between the game's CP932 (Shift-JIS) texts and UTF-8, for whatever leaves the
// program: message boxes, window titles, standard error. Never fails: a byte sequence that
// cannot be converted becomes one '?'. Safe to call from any thread.
#pragma once

#include <string>
#include <string_view>

namespace plat {

std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);

// The Unicode code point of one CP932 character (one byte, or a lead and a trail byte); 0 when
// the bytes are not exactly one character the system's table maps.
char32_t Cp932CharToUnicode(std::string_view character);

}  // namespace plat
