/*
 * Implements the line and field rules that ReadScriptLine and the script parsers build on. A raw
 * line goes through ClassifyScriptLine, which trims it in place; TakeCsvField then cuts fields off
 * its front, shortening the line on each call, and ScriptNumber reads a field as an int. The
 * functions keep no state between calls.
 */
#include "media/ScriptLine.h"

#include <climits>
#include <cstddef>

#include "platform/SjisNames.h"

namespace {

constexpr char kCtrlZ = 0x1A;

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

void TrimLeft(std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && IsWhite(s[i])) ++i;
    s.erase(0, i);
}

}  // namespace

// A trail byte of Shift-JIS is 0x40 or above, so no white-space byte is ever half of a
// two-byte character and the ends can be trimmed byte by byte.
void TrimScriptLine(std::string& line) {
    std::size_t end = line.size();
    while (end > 0 && IsWhite(line[end - 1])) --end;
    line.resize(end);
    TrimLeft(line);
}

ScriptLineKind ClassifyScriptLine(std::string& line) {
    // Must be tested before trimming: a raw "" is the end of the text, while "\n" only becomes
    // empty by trimming and is a blank line.
    if (line.empty()) return ScriptLineKind::end;
    TrimScriptLine(line);
    if (line.empty()) return ScriptLineKind::blank;
    if (line[0] == kCtrlZ) return ScriptLineKind::end;
    if (line[0] == '#' || line.starts_with("//")) return ScriptLineKind::comment;
    return ScriptLineKind::text;
}

std::string TakeCsvField(std::string& line) {
    const std::size_t len = line.size();
    std::size_t i = 0;
    std::size_t end = len;
    int counted = 0;
    bool quoted = false;
    bool atSpace = false;
    while (i < len) {
        const auto b = static_cast<unsigned char>(line[i]);
        if (plat::IsSjisLead(b)) {
            // Two-byte characters are not counted, so a space after nothing but such characters
            // does not end the field. A lead byte at the very end moves i past len, which just
            // ends the loop.
            i += 2;
            continue;
        }
        if (b == '"') {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (!quoted && b == ',') {
            end = i;
            break;
        }
        // " a b" gives " a" and leaves "b": the first space is itself counted, the second ends the
        // field.
        if (!quoted && b == ' ' && counted > 0) {
            end = i;
            atSpace = true;
            break;
        }
        ++counted;
        ++i;
    }

    std::string field = line.substr(0, end);
    std::string rest;
    std::size_t restStart = end + 1;
    // "a  ,b" leaves "b", but "a b,c" leaves "b,c", as no comma follows the space.
    if (atSpace) {
        std::size_t j = end + 1;
        while (j < len && (line[j] == ' ' || line[j] == '\t')) ++j;
        if (j < len && line[j] == ',') restStart = j + 1;
    }
    if (end < len && len - end > 1 && restStart < len) rest = line.substr(restStart);
    TrimLeft(rest);
    line = std::move(rest);
    return field;
}

int ScriptNumber(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && IsWhite(field[i])) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
        // Capping at 2147483648 after each digit keeps value from overflowing however long the
        // number is, and still lets "-2147483648" come out exactly.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int>(value);
}
