#include "platform/SettingsIni.h"

#include <ini.h>

#include <cstdint>
#include <cstring>

namespace plat::settings {
namespace {

constexpr std::size_t kMaxLine = 198;    // characters before the newline
constexpr std::size_t kMaxSection = 49;  // between the brackets
constexpr std::size_t kMaxName = 49;     // of a value whose string goes on over more lines
constexpr std::string_view kKeyOnly = "*";
constexpr std::string_view kHeader =
    "; Settings of vrx: a [section] per key, then name=value lines. A number is a dword, a\n"
    "; \"quoted\" text a string (\\\\, \\\" and \\xHH stand for themselves).\n";

// ---- writing -------------------------------------------------------------------------------

// One byte of a quoted text as it is written; `extra` names further bytes to escape.
std::string QuotedByte(unsigned char c, std::string_view extra) {
    static const char kHex[] = "0123456789ABCDEF";
    if (c == '\\') return "\\\\";
    if (c == '"') return "\\\"";
    // ';' would start a comment, '=' and ':' would end a name, ']' a section.
    if (c >= 0x20 && c <= 0x7E && c != ';' && extra.find(static_cast<char>(c)) == std::string_view::npos)
        return std::string(1, static_cast<char>(c));
    return std::string{'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
}

std::string Quote(std::string_view bytes, std::string_view extra) {
    std::string out = "\"";
    for (const char c : bytes) out += QuotedByte(static_cast<unsigned char>(c), extra);
    return out + '"';
}

bool PlainName(std::string_view name) {
    if (name.empty() || name == kKeyOnly) return false;
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool PlainSection(std::string_view section) {
    if (section.empty() || section.front() == ' ' || section.back() == ' ' || section.front() == '"') return false;
    for (const char c : section) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E || c == ']' || c == ';' || c == '"') return false;
    }
    return true;
}

std::string NameText(std::string_view name) { return PlainName(name) ? std::string(name) : Quote(name, "=:[]"); }

// The lines of a string value: one when it fits, else quoted pieces over indented lines.
std::optional<std::string> StringLines(const std::string& name, std::string_view text) {
    std::string one = name + "=" + Quote(text, "");
    if (one.size() <= kMaxLine) return one + '\n';
    if (name.size() > kMaxName) return std::nullopt;  // a continued line keeps only 49
    std::string out = name + "=\"";
    std::size_t room = kMaxLine - out.size() - 2;  // the closing quote and the '\'
    for (const char c : text) {
        const std::string piece = QuotedByte(static_cast<unsigned char>(c), "");
        if (piece.size() > room) {
            out += "\"\\\n  \"";
            room = kMaxLine - 5;
        }
        out += piece;
        room -= piece.size();
    }
    return out + "\"\n";
}

// ---- reading -------------------------------------------------------------------------------

// A quoted text at the start of `in`: its bytes, and in `rest` what follows the closing quote.
std::optional<std::string> Unquote(std::string_view in, std::string_view& rest) {
    if (in.empty() || in.front() != '"') return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '"') {
            rest = in.substr(i + 1);
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= in.size()) return std::nullopt;
        if (in[i] == '\\' || in[i] == '"') {
            out += in[i];
        } else if (in[i] == 'x' && i + 2 < in.size() && HexDigit(in[i + 1]) >= 0 && HexDigit(in[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(in[i + 1]) * 16 + HexDigit(in[i + 2]));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;  // no closing quote
}

// A whole quoted text (nothing after it), or the text itself when it is not quoted.
std::optional<std::string> NameOrSection(std::string_view text) {
    if (text.empty() || text.front() != '"') return std::string(text);
    std::string_view rest;
    auto bytes = Unquote(text, rest);
    if (!bytes || !rest.empty()) return std::nullopt;
    return bytes;
}

// Decimal or 0x hex digits only: the number, or nullopt past 32 bits; `isNumber` says whether
// the text had that shape at all.
std::optional<std::uint32_t> Number(std::string_view text, bool& isNumber) {
    unsigned base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    isNumber = !text.empty();
    std::uint64_t v = 0;
    for (const char c : text) {
        const int d = HexDigit(c);
        if (d < 0 || static_cast<unsigned>(d) >= base) {
            isNumber = false;
            return std::nullopt;
        }
        v = v * base + static_cast<unsigned>(d);
        if (v > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(v);
}

struct Reading {
    Document doc;
    // A string whose last piece ended in '\': the next line of that name goes on with it.
    bool goesOn = false;
    std::string lastSection;
    std::string lastName;
    bool failed = false;
};

// One quoted piece of a string, and whether another follows ('\' after the closing quote).
bool StringPiece(std::string_view value, std::string& text, bool& more) {
    std::string_view rest;
    auto bytes = Unquote(value, rest);
    if (!bytes || (!rest.empty() && rest != "\\")) return false;
    text += *bytes;
    more = rest == "\\";
    return true;
}

int OnValue(void* user, const char* sectionText, const char* nameText, const char* valueText) {
    auto& r = *static_cast<Reading*>(user);
    const std::string_view section(sectionText), name(nameText), value(valueText);
    const auto keyText = NameOrSection(section);
    const KeyPath path = keyText ? SplitKey(*keyText) : KeyPath{};
    const auto valueName = NameOrSection(name);
    if (path.empty() || !valueName || valueName->empty()) {
        r.failed = true;
        return 0;
    }
    Key& key = r.doc.Open(path);
    const bool goesOn = r.goesOn && section == r.lastSection && name == r.lastName;
    r.goesOn = false;
    r.lastSection.assign(section);
    r.lastName.assign(name);
    if (name == kKeyOnly) return 1;  // a key without values

    Value& v = PutValue(key, *valueName);
    bool ok = true;
    if (goesOn) {
        ok = StringPiece(value, v.text, r.goesOn);
    } else if (!value.empty() && value.front() == '"') {
        std::string text;
        ok = StringPiece(value, text, r.goesOn);
        SetString(v, text);
    } else {
        bool isNumber = false;
        const auto number = Number(value, isNumber);
        if (isNumber) {
            ok = number.has_value();
            SetDword(v, number.value_or(0));
        } else {
            SetString(v, value);  // plain text as written
        }
    }
    if (!ok) r.failed = true;
    return ok ? 1 : 0;
}

bool LinesFit(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxLine) return false;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return true;
}

}  // namespace

std::optional<Document> ReadIni(std::string_view text) {
    // inih reads up to a NUL and splits long lines: such files are not ours to guess at.
    if (text.find('\0') != std::string_view::npos || !LinesFit(text)) return std::nullopt;
    const std::string copy(text);
    Reading r;
    if (ini_parse_string(copy.c_str(), &OnValue, &r) != 0 || r.failed || r.goesOn) return std::nullopt;
    return std::move(r.doc);
}

std::optional<std::string> WriteIni(const Document& document) {
    std::string out(kHeader);
    for (const Key& key : document.keys) {
        const std::string joined = JoinKey(key.path);
        const std::string section = PlainSection(joined) ? joined : Quote(joined, "]");
        if (section.size() > kMaxSection) return std::nullopt;
        out += "\n[" + section + "]\n";
        if (key.values.empty()) out += std::string(kKeyOnly) + "=\n";
        for (const Value& v : key.values) {
            const std::string name = NameText(v.name);
            if (v.type == Value::Type::Dword) {
                const std::string line = name + "=" + std::to_string(v.dword);
                if (line.size() > kMaxLine) return std::nullopt;
                out += line + '\n';
            } else {
                auto lines = StringLines(name, v.text);
                if (!lines) return std::nullopt;
                out += *lines;
            }
        }
    }
    return out;
}

}  // namespace plat::settings
