// The line rule shared by the game's two line readers: bytes up to and including the LF (a CR
// before it stays), NUL bytes dropped, the last line possibly without LF, and an empty string at
// the end of the data.
#pragma once

#include <string>

template <class Reader>
std::string ReadLineFrom(Reader& reader) {
    std::string line;
    char c;
    while (reader.Read(&c, 1) == 1) {
        if (c == '\0') continue;
        line += c;
        if (c == '\n') break;
    }
    return line;
}
