// The message window's typesetter: reads the pending Shift-JIS text with its $-escapes and
// control characters, lays characters out in half-width cells with the line-start rule, and
// stops where the window has to wait (click, scroll, voice, close, end of text). Every read
// ahead is bounds-checked: past the end of the text reads as 0, the text's terminator.
#include <cstdio>

#include "app/GlyphPaint.h"
#include "app/MessageWindow.h"
#include "app/MessageWindowHost.h"
#include "app/TextUtil.h"
#include "media/Dib.h"
#include "platform/Font.h"
#include "platform/Messages.h"

namespace {

constexpr int kLineBudget = 25;  // line advances per call

bool IsDigit(int b) { return b >= '0' && b <= '9'; }

}  // namespace

// One character to typeset, with where its source form starts and ends in the text (so that a
// character that has to wait for a scroll is read again from the same form).
struct CMessageWindow::Char {
    std::uint32_t code = 0;
    int width = 1;
    bool newline = false;
    std::size_t start = 0;
    std::size_t end = 0;
};

class CMessageWindow::Reader {
public:
    explicit Reader(std::string_view text) : m_text(text.substr(0, text.find('\0'))) {}

    // The byte `ahead` places after the read position; 0 at and past the end.
    int At(std::size_t ahead) const {
        const std::size_t i = pos + ahead;
        return i < m_text.size() ? static_cast<std::uint8_t>(m_text[i]) : 0;
    }
    // Two bytes read as one code, as the line-start rule compares them.
    std::uint32_t CodeAt(std::size_t ahead) const {
        return (static_cast<std::uint32_t>(At(ahead)) << 8) | static_cast<std::uint32_t>(At(ahead + 1));
    }
    std::string_view Slice(std::size_t from, std::size_t to) const { return m_text.substr(from, to - from); }
    std::string Rest() const { return pos < m_text.size() ? std::string(m_text.substr(pos)) : std::string(); }
    // A decimal number at the read position (possibly no digits), consumed.
    std::uint32_t Number(bool* present) {
        std::uint32_t value = 0;
        *present = false;
        while (IsDigit(At(0))) {
            value = value * 10 + static_cast<std::uint32_t>(At(0) - '0');
            *present = true;
            ++pos;
        }
        return value;
    }
    // One "." right here is consumed; anything else stays in the text.
    void Terminator() {
        if (At(0) == '.') ++pos;
    }

    std::size_t pos = 0;

private:
    std::string_view m_text;
};

int CMessageWindow::IsKinsoku(std::uint32_t code) const {
    for (std::size_t i = 0; i + 1 < m_kinsokuList.size(); i += 2) {
        const std::uint32_t entry = (static_cast<std::uint32_t>(static_cast<std::uint8_t>(m_kinsokuList[i])) << 8) |
                                    static_cast<std::uint8_t>(m_kinsokuList[i + 1]);
        if (entry == code) return 1;
    }
    return 0;
}

void CMessageWindow::DrawGlyph(std::uint32_t code, int column, int line) {
    if (!m_canvas || !m_canvas->HasPixels()) return;
    const int width = code > 0xFF ? 2 : 1;
    const int spare = m_lineHeight - m_fontSize;
    const GlyphCell cell{column * m_cellWidth, line * m_lineHeight + (spare - spare / 2), m_cellWidth * width,
                         m_fontSize};
    const plat::GlyphBitmap* glyph = m_font ? &m_font->Glyph(code) : nullptr;
    PaintGlyphIndexed(*m_canvas, glyph, m_font ? m_font->Ascent() : 0, cell, m_foreIndex, m_backIndex);
}

std::string CMessageWindow::Typeset() {
    Reader reader(m_pending);
    int budget = kLineBudget;
    std::string rest;
    const auto alive = m_alive;
    for (;;) {
        Char c;
        c.start = reader.pos;
        const int b = reader.At(0);
        if (b == 0) break;  // end of the text: nothing is left
        if (IsSjisLeadByte(static_cast<std::uint8_t>(b))) {
            if (reader.At(1) == 0) break;  // a lone lead byte ends the text
            c.code = reader.CodeAt(0);
            c.width = 2;
            reader.pos += 2;
        } else if (b == '@') {
            ++reader.pos;
            BeginClickWait();
            m_state = kMessageWaitClick;
            rest = reader.Rest();
            break;
        } else if (b == '$') {
            bool stop = false;
            const bool typeset = Escape(reader, c, rest, stop);
            if (m_closeRequested) return std::string();  // "$c": no refresh, nothing left
            if (!*alive) return std::string();
            if (stop) break;
            if (!typeset) continue;
        } else if (b == 0x0C) {
            ++reader.pos;
            ClearPage(0);
            continue;
        } else if (b == 0x0A) {
            c.code = 0x0A;
            c.newline = true;
            ++reader.pos;
        } else if (b == '\\') {
            const int next = reader.At(1);
            if (next == 'n') {
                c.code = 0x0A;
                c.newline = true;
                reader.pos += 2;
            } else if (next == 0) {
                break;  // a backslash at the very end escapes nothing
            } else if (IsSjisLeadByte(static_cast<std::uint8_t>(next))) {
                c.code = '\\';  // only a one-byte character can be escaped
                ++reader.pos;
            } else {
                c.code = static_cast<std::uint32_t>(next);
                reader.pos += 2;
            }
        } else {
            c.code = static_cast<std::uint32_t>(b);
            ++reader.pos;
        }
        c.end = reader.pos;
        if (PutChar(reader, c, budget, rest) == Put::kStop) break;
    }
    RefreshOutput(false);
    m_stepAllowed = 0;
    return rest;
}

// Reads the escape at the read position ("$" and what follows). True when it gives a character
// to typeset (in out); stop is set when typesetting ends here, with the text left in rest.
bool CMessageWindow::Escape(Reader& reader, Char& out, std::string& rest, bool& stop) {
    const int letter = reader.At(1);
    out.code = '$';
    switch (letter) {
        case 0:  // a "$" at the very end
            ++reader.pos;
            return true;
        case '$': reader.pos += 2; return true;
        case 'a': {
            reader.pos += 2;
            bool has[3] = {false, false, false};
            std::uint8_t value[3] = {0, 0, 0};
            value[0] = static_cast<std::uint8_t>(reader.Number(&has[0]));
            if (reader.At(0) == ',') {
                ++reader.pos;
                value[1] = static_cast<std::uint8_t>(reader.Number(&has[1]));
                if (reader.At(0) == ',') {
                    ++reader.pos;
                    value[2] = static_cast<std::uint8_t>(reader.Number(&has[2]));
                }
            }
            const bool wasReverse = m_reverse != 0;
            const std::uint8_t first = has[0] ? value[0] : (wasReverse ? m_backIndex : m_foreIndex);
            const std::uint8_t second = has[1] ? value[1] : (wasReverse ? m_foreIndex : m_backIndex);
            const std::uint8_t key = has[2] ? value[2] : m_keyIndex;
            switch (reader.At(0)) {
                case '.': ++reader.pos; break;
                case 'R':
                case 'r':
                    m_reverse = 1;
                    ++reader.pos;
                    break;
                case 'N':
                case 'n':
                case 'B':
                case 'b':
                    m_reverse = 0;
                    ++reader.pos;
                    break;
                default: break;  // stays in the text
            }
            if (m_reverse) {
                m_backIndex = first;
                m_foreIndex = second;
            } else {
                m_foreIndex = first;
                m_backIndex = second;
            }
            m_keyIndex = key;
            return false;
        }
        case 'c':
            reader.pos += 2;
            m_closeRequested = true;
            return false;
        case 'k':
            reader.pos += 2;
            if (reader.At(0) == '0') {
                m_kinsokuOn = 0;  // the "0" stays in the text
            } else {
                m_kinsokuOn = 1;
                reader.Terminator();
            }
            return false;
        case 'l': {
            reader.pos += 2;
            if (reader.At(0) == '0') {
                m_indent = 0;  // the "0" stays in the text
                return false;
            }
            const bool lastLine = m_line + 1 == m_lines;
            const int room = lastLine ? m_columns - m_column - 2 : m_columns - m_column;
            m_indent = static_cast<std::uint8_t>(room >= 1 ? m_column : 0);
            reader.Terminator();
            return false;
        }
        case 'n': {
            reader.pos += 2;
            bool present = false;
            const auto mode = static_cast<std::uint8_t>(reader.Number(&present));
            reader.Terminator();
            if (mode < 3) {
                m_pauseMode = mode;
                if (mode == 1) m_pauseLeft = 1;
                if (mode == 2) m_pauseLeft = m_lines;
            }
            return false;
        }
        case 's': {
            reader.pos += 2;
            const int mode = reader.At(0);
            if (mode == 0) return false;
            ++reader.pos;  // always consumed, whatever it is
            switch (mode) {
                case '0':
                    m_scrollStep = 1;
                    m_scrollCount = m_lineHeight;
                    break;
                case '1':
                    m_scrollStep = m_lineHeight;
                    m_scrollCount = 1;
                    break;
                case '2':
                    m_scrollStep = 2;
                    m_scrollCount = static_cast<std::uint8_t>(m_lineHeight / 2);
                    break;
                case '3':
                    m_scrollStep = 0;
                    m_scrollCount = 0;
                    break;
                default: break;
            }
            return false;
        }
        case 't': {
            reader.pos += 2;
            bool present = false;
            m_delay = static_cast<std::uint8_t>(reader.Number(&present));
            reader.Terminator();
            return false;
        }
        case 'u': {
            reader.pos += 2;
            const int mode = reader.At(0);
            if (mode == 0) return false;
            ++reader.pos;
            if (mode == '0') m_fullWidth = 0;
            if (mode == '1') m_fullWidth = 1;
            return false;
        }
        case 'v': {
            reader.pos += 2;
            bool present = false;
            const std::uint32_t voice = reader.Number(&present);
            reader.Terminator();
            RefreshOutput(false);
            m_stepAllowed = 0;
            MessageWindowHost& host = GetMessageWindowHost();
            const int volume = host.VoiceVolume();
            if (!host.HasSoundManager() || volume == 0 || !host.VoiceOn() || host.IsKeyDown(plat::VK_CONTROL)) {
                return false;
            }
            char path[32];
            std::snprintf(path, sizeof path, "wave\\se%05u.wav", static_cast<unsigned>(voice));
            const auto alive = m_alive;
            const int channel = host.PlayVoice(path, volume);
            if (!*alive) return false;
            m_voiceChannel = channel;
            m_clickMark = m_rightClicks;
            m_state = kMessageWaitVoice;
            rest = reader.Rest();
            stop = true;
            return false;
        }
        case 'w':
            reader.pos += 2;
            ClearPage(0);
            return false;
        default:
            // "$" and the character after it, which is dropped whole.
            reader.pos += IsSjisLeadByte(static_cast<std::uint8_t>(letter)) && reader.At(2) != 0 ? 3 : 2;
            return true;
    }
}

// Lays out one character: line-start rule, breaks, the last line's scroll or wrap, drawing.
CMessageWindow::Put CMessageWindow::PutChar(Reader& reader, const Char& c, int& budget, std::string& rest) {
    const int reserve = m_fullWidth ? 0 : 2;
    const bool lastLine = m_line + 1 == m_lines;
    if (c.newline) m_column = lastLine ? m_columns - reserve : m_columns;

    bool lineBreak = false;
    if (m_kinsokuOn && c.width == 2) {
        const std::uint32_t next = reader.CodeAt(0);
        const std::uint32_t afterNext = reader.CodeAt(2);
        if (m_column == m_columns - reserve - 5 && IsKinsoku(next) && IsKinsoku(afterNext)) {
            lineBreak = true;
        } else if (m_column >= m_columns - reserve - 3 && IsKinsoku(next)) {
            lineBreak = true;
        }
    }
    if (!lineBreak) lineBreak = m_columns - reserve - m_column < c.width;
    // A character that breaks although it already stands at the indent would break again on
    // the freed last line after every scroll, for ever: it stays where it is instead.
    if (lineBreak && lastLine && m_scrollStep != 0 && !c.newline && m_column <= m_indent) lineBreak = false;

    if (lineBreak) {
        if (reader.At(0) == 0x0A) {
            ++reader.pos;
        } else if (reader.At(0) == '\\' && reader.At(1) == 'n') {
            reader.pos += 2;
        }
        // What is left when typesetting stops at this break: the character again (its source
        // form), unless it is the newline, then the text after the absorbed newline.
        const auto stopHere = [&] {
            rest.clear();
            if (!c.newline) rest.append(reader.Slice(c.start, c.end));
            rest += reader.Rest();
            return Put::kStop;
        };
        if (lastLine) {
            if (m_scrollStep == 0) {
                m_column = 0;
                m_line = 0;
            } else {
                m_scrollLeft = m_scrollCount;
                if (m_pauseMode != 0 && --m_pauseLeft == 0) {
                    m_pauseLeft = m_pauseMode == 1 ? 1 : m_lines;
                    BeginClickWait();
                    m_state = kMessageWaitClickThenScroll;
                } else {
                    m_state = kMessageScrolling;
                }
                return stopHere();
            }
        } else {
            ++m_line;
            m_column = m_indent;
            if (--budget == 0) return stopHere();
            if (!c.newline && reader.At(0) == 0x0A) ++reader.pos;
        }
    }

    if (c.code >= 0x20) {
        DrawGlyph(c.code, m_column, m_line);
        m_column += c.width;
    }
    return Put::kGoOn;
}
