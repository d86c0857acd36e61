/*
 * Turns the text of an old settings file into a Document in one forward pass. ParseOld cuts the
 * text into lines, demands the header first and hands each record to ParseRecord, which takes its
 * fields off in order with a LineReader. Besides the document, only the current key pointer is
 * carried from one record to the next, so the order of lines matters. A failure at any depth comes
 * back as false and drops the whole document.
 */
#include "platform/SettingsOldFormat.h"

#include <cstdint>
#include <string>

namespace plat::settings {
namespace {

// Reads the fields of one line; every Read* returns false on malformed input.
class LineReader {
public:
    explicit LineReader(std::string_view line) : m_line(line) {}

    // The word must be followed by a space, a tab or the end of the line, so key"A" without a gap
    // is refused.
    bool ReadWord(std::string& word) {
        SkipSpaces();
        const std::size_t start = m_pos;
        while (m_pos < m_line.size() && m_line[m_pos] >= 'a' && m_line[m_pos] <= 'z') ++m_pos;
        word.assign(m_line.substr(start, m_pos - start));
        return !word.empty() && AtSpaceOrEnd();
    }

    // An empty pair of quotes is valid and gives an empty string. On false, out may hold the part
    // read so far, so callers must not use it.
    bool ReadQuoted(std::string& out) {
        SkipSpaces();
        out.clear();
        if (m_pos >= m_line.size() || m_line[m_pos] != '"') return false;
        ++m_pos;
        while (m_pos < m_line.size()) {
            const char c = m_line[m_pos++];
            if (c == '"') return AtSpaceOrEnd();
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_line.size()) return false;
            const char e = m_line[m_pos++];
            switch (e) {
                case '\\': out += '\\'; break;
                case '"': out += '"'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'x': {
                    // The escape takes exactly two digits: \x414 gives the byte 4 * 16 + 1 = 65
                    // and then a plain '4'.
                    if (m_pos + 2 > m_line.size()) return false;
                    const int hi = HexDigit(m_line[m_pos]);
                    const int lo = HexDigit(m_line[m_pos + 1]);
                    if (hi < 0 || lo < 0) return false;
                    out += static_cast<char>(hi * 16 + lo);
                    m_pos += 2;
                    break;
                }
                default: return false;
            }
        }
        return false;  // no closing quote
    }

    bool ReadNumber(std::uint32_t& value) {
        SkipSpaces();
        unsigned base = 10;
        // The prefix does not count as a digit, so a bare 0x fails at the end.
        if (m_line.substr(m_pos, 2) == "0x" || m_line.substr(m_pos, 2) == "0X") {
            base = 16;
            m_pos += 2;
        }
        std::uint64_t v = 0;
        std::size_t digits = 0;
        while (m_pos < m_line.size()) {
            const int d = HexDigit(m_line[m_pos]);
            // In decimal a letter ends the run, and 12a then fails because no space follows the 2.
            if (d < 0 || static_cast<unsigned>(d) >= base) break;
            v = v * base + static_cast<unsigned>(d);
            // Testing after every digit keeps v from overflowing 64 bits however long the number
            // is: 4294967295 passes, 4294967296 stops here.
            if (v > 0xFFFFFFFFu) return false;
            ++m_pos;
            ++digits;
        }
        value = static_cast<std::uint32_t>(v);
        return digits > 0 && AtSpaceOrEnd();
    }

    bool AtEnd() {
        SkipSpaces();
        return m_pos == m_line.size();
    }

private:
    void SkipSpaces() {
        while (m_pos < m_line.size() && (m_line[m_pos] == ' ' || m_line[m_pos] == '\t')) ++m_pos;
    }
    bool AtSpaceOrEnd() const { return m_pos == m_line.size() || m_line[m_pos] == ' ' || m_line[m_pos] == '\t'; }

    std::string_view m_line;
    std::size_t m_pos = 0;
};

// One record into the document; false when the line is not a valid record.
bool ParseRecord(std::string_view line, Document& doc, Key*& current) {
    LineReader in(line);
    std::string kind;
    std::string name;
    if (!in.ReadWord(kind) || !in.ReadQuoted(name)) return false;
    if (kind == "key") {
        const KeyPath path = SplitKey(name);
        if (path.empty() || !in.AtEnd()) return false;
        // A repeated key adds to the first one. The pointer stays valid until the next key line,
        // the only place that grows the list.
        current = &doc.Open(path);
        return true;
    }
    if (current == nullptr) return false;  // a value before any key
    if (kind == "dword") {
        std::uint32_t number = 0;
        // The value goes into the key only after the whole line has proved valid, trailing text
        // included.
        if (!in.ReadNumber(number) || !in.AtEnd()) return false;
        SetDword(PutValue(*current, name), number);
        return true;
    }
    if (kind == "string") {
        std::string text;
        if (!in.ReadQuoted(text) || !in.AtEnd()) return false;
        SetString(PutValue(*current, name), text);
        return true;
    }
    return false;
}

std::optional<Document> ParseOld(std::string_view text) {
    Document doc;
    Key* current = nullptr;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A newline at the very end leaves the text empty, so it does not produce an extra line.
        text = (end == std::string_view::npos) ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            // The header must match exactly; not even a blank line or a '#' line may come before
            // it.
            if (line != kOldSettingsHeader) return std::nullopt;
            first = false;
            continue;
        }
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos || line[start] == '#') continue;
        if (!ParseRecord(line, doc, current)) return std::nullopt;
    }
    // Reached only when the text was empty and the loop never ran.
    if (first) return std::nullopt;  // not even a header
    return doc;
}

}  // namespace

bool IsOldSettings(std::string_view text) {
    const std::string_view first = text.substr(0, text.find('\n'));
    return first == kOldSettingsHeader || first == std::string(kOldSettingsHeader) + "\r";
}

std::optional<Document> ParseOldSettings(std::string_view text) { return ParseOld(text); }

}  // namespace plat::settings
