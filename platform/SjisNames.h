// Names in Shift-JIS (CP932) bytes as the game and its data use them: file names and setting
// names match ASCII letters in either case, while both bytes of a two-byte character must
// match exactly (a trail byte may look like a letter or like '\').
#pragma once

#include <string_view>

namespace plat {

// 0x81-0x9F and 0xE0-0xFC start a two-byte character.
constexpr bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Header-only, so that the draw library, which links none of the game, compares its words alike.
inline bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; };
    bool trail = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (trail || IsSjisLead(x)) {
            if (x != y) return false;
            trail = !trail;
            continue;
        }
        if (lower(x) != lower(y)) return false;
    }
    return true;
}

}  // namespace plat
