// Small helpers on Shift-JIS (CP932) game text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// True for a byte that starts a two-byte Shift-JIS character (0x81-0x9F, 0xE0-0xFC).
bool IsSjisLeadByte(std::uint8_t byte);

// Turns full-width katakana (and the long-vowel mark and middle dot) into half-width ones:
// a plain kana becomes one byte, a voiced or semi-voiced kana a kana byte and its mark.
// Everything else is copied. A lead byte at the very end has no second byte; it is copied
// as it is.
std::string ToHalfWidthKana(std::string_view sjisText);
