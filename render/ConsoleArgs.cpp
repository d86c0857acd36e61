/*
 * Walks a command's words with a cursor and prints console lines. The Take methods test the word
 * at the cursor and move past it when it fits; on failure the cursor and the output stay as they
 * were, so a caller can try another form next. The Parse functions likewise write their output on
 * success alone.
 */
#include "render/ConsoleArgs.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "drawlib/ConsoleLine.h"
#include "render/DebugConsole.h"

namespace console {

bool ParseInt(const char* word, int& out) {
    if (word == nullptr || *word == '\0') return false;
    // strtol leaves errno alone on success, so an old error would look like a new one.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(word, &end, 10);
    // In "12x" end stops at the x; the INT limits matter where long has 64 bits.
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseHex(const char* word, std::uint32_t& out) {
    // strtoull would accept a minus and wrap the value, so signs are refused first.
    if (word == nullptr || *word == '\0' || *word == '-' || *word == '+') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(word, &end, 16);
    if (errno != 0 || *end != '\0' || v > 0xFFFFFFFFull) return false;
    out = static_cast<std::uint32_t>(v);
    return true;
}

bool ParseFloat(const char* word, float& out) {
    if (word == nullptr || *word == '\0') return false;
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(word, &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// A null word also reads as "", so callers can compare or parse the result without a test.
const char* Args::Peek(int ahead) const {
    const int i = m_next + ahead;
    if (i < 0 || i >= m_count || m_words == nullptr || m_words[i] == nullptr) return "";
    return m_words[i];
}

bool Args::Take(std::initializer_list<const char*> forms) {
    if (Done()) return false;
    for (const char* f : forms) {
        if (IsWord(Peek(), f)) {
            ++m_next;
            return true;
        }
    }
    return false;
}

bool Args::TakeInt(int& value, int lo, int hi) {
    int v = 0;
    if (Done() || !ParseInt(Peek(), v) || v < lo || v > hi) return false;
    value = v;
    ++m_next;
    return true;
}

bool Args::TakeHex(std::uint32_t& value) {
    std::uint32_t v = 0;
    if (Done() || !ParseHex(Peek(), v)) return false;
    value = v;
    ++m_next;
    return true;
}

bool Args::TakeFloat(float& value) {
    float v = 0;
    if (Done() || !ParseFloat(Peek(), v)) return false;
    value = v;
    ++m_next;
    return true;
}

bool Args::TakeCell(const BattleMapView& map, int& x, int& y) {
    int cx = 0, cy = 0;
    // Both words must fit before either is taken.
    if (Left() < 2 || !ParseInt(Peek(0), cx) || !ParseInt(Peek(1), cy) || !map.Inside(cx, cy)) return false;
    x = cx;
    y = cy;
    m_next += 2;
    return true;
}

void HelpLine(std::string_view line) {
    ConsoleNewLine();
    bool first = true;
    for (const std::string& word : draw::SplitConsoleLine(line)) {
        if (!first) ConsoleSpace();
        ConsolePrint(word.c_str());
        first = false;
    }
    ConsoleNewLine();
}

void PrintLine(std::string_view text) {
    ConsoleNewLine();
    // The copy adds the ending zero that a string_view may lack.
    ConsolePrint(std::string(text).c_str());
    ConsoleNewLine();
}

}  // namespace console
