// Conversion between the game's CP932 (Shift-JIS) texts and UTF-8, for whatever leaves the
// program: message boxes, window titles, standard error. Never fails: a byte sequence that
// cannot be converted becomes one '?'. Safe to call from any thread.
#pragma once

#include <string>
#include <string_view>

namespace plat {

std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);

}  // namespace plat
