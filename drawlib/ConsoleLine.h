// How the console turns an input line into words: runs of anything but blanks (space and tab),
// in order. Both sides of the draw library's interface rely on it: the library cuts a line that
// way before it calls a command's handler, and the game's tests hand lines to the handlers the
// same way. A Shift-JIS trail byte is never a blank, so a word keeps its two-byte characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/SjisNames.h"

namespace draw {

inline bool IsConsoleBlank(char c) { return c == ' ' || c == '\t'; }

inline std::vector<std::string> SplitConsoleLine(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsConsoleBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsConsoleBlank(line[i])) ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// Two words the same but for the case of ASCII letters (both bytes of a two-byte character
// must match as they stand).
inline bool SameConsoleWord(std::string_view a, std::string_view b) { return plat::SameNameIgnoringCase(a, b); }

}  // namespace draw
