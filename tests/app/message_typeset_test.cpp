// The typesetter's layout: which cell every character goes to, where lines break, what each
// escape does and where typesetting stops. Glyph pixels are not compared (the installed fonts
// are stand-ins), only the cells and the rows the characters are painted in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MessageWindow.h"
#include "media/Dib.h"
#include "platform/Encoding.h"
#include "tests/support/app/FakeMessageWindowHost.h"

namespace {

// A window that notes each character it draws as "<char><column>,<line>".
class LayoutWindow : public CMessageWindow {
public:
    LayoutWindow(int columns, int lines) : CMessageWindow(plat::RECT{0, 0, 400, 300}, 0, 0, 32) {
        SetupText(0, 0, 12, 16, columns, lines, 7);
    }
    // Typesetting calls this once for each character it sets, so overriding it records the layout
    // without looking at pixels. The column counts half-width cells; a full-width character is
    // noted by its first cell.
    void DrawGlyph(std::uint32_t code, int column, int line) override {
        std::string ch;
        // A two-byte CP932 character arrives packed with its lead byte in the high half: 0x82A0
        // becomes the bytes 82 A0 and is noted as "あ". The conversion lets the tests state their
        // expectations in UTF-8.
        if (code > 0xFF) {
            ch = plat::Cp932ToUtf8(std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)});
        } else {
            ch = std::string(1, static_cast<char>(code));
        }
        // The separator goes before every entry but the first, because the tests compare the whole
        // string exactly and a stray space would fail them.
        if (!placed.empty()) placed += ' ';
        placed += ch + std::to_string(column) + "," + std::to_string(line);
        // The real drawing still runs, so the layout tests also exercise the painting into the
        // canvas.
        CMessageWindow::DrawGlyph(code, column, line);
    }
    // Typesets the (UTF-8) text once and returns the rest as UTF-8.
    std::string Run(const std::string& utf8) {
        // Typeset reads its input from m_pending and returns what it did not consume, so the text
        // must be stored first and the result stored back.
        m_pending = plat::Utf8ToCp932(utf8);
        m_pending = Typeset();
        return plat::Cp932ToUtf8(m_pending);
    }
    // Grows with every character drawn and is not cleared by Run, so a window used for a second
    // text would still hold the cells of the first.
    std::string placed;
};

// One text with the cells, the leftover text and the state expected after a single typesetting
// call on a new window.
struct LayoutCase {
    const char* name;
    const char* text;  // UTF-8
    // Counted in half-width cells, including the two kept for the prompt.
    int columns;
    int lines;
    const char* placed;
    // What has not been typeset yet, in its source form: a waiting "\$" must come back with its
    // backslash, or the next call would read the dollar as the start of an escape.
    const char* rest;
    // 0 when no wait or scroll was started, 2 at the click wait of "@", 3 when a full last line
    // starts to scroll, 4 when it first pauses for a click.
    int state;
};

}  // namespace

// Columns 10 leave 8 usable cells (2 are kept for the prompt) unless "$u1" is given.
TEST(MessageTypesetLayout, CellsBreaksAndStops) {
    // Worked break: with 10 columns, 8 are usable. After "ABCDEFG" the next cell is 7, and "あ"
    // would need cells 7 and 8, so it goes to 0,1. Worked line-start rule: with 12 columns, 10 are
    // usable. In "ABCDEFGあ。" the "あ" would fit in 7 and 8, but "。" would then have to start the
    // next line, so both move down. One letter fewer puts "。" in 8 and 9, and nothing moves.
    const LayoutCase cases[] = {
        {"plain", "AB", 10, 3, "A0,0 B1,0", "", 0},
        {"full width takes two cells", "あいA", 10, 3, "あ0,0 い2,0 A4,0", "", 0},
        {"reserve of two cells", "ABCDEFGHIJ", 10, 3, "A0,0 B1,0 C2,0 D3,0 E4,0 F5,0 G6,0 H7,0 I0,1 J1,1", "", 0},
        {"full width kanji does not fit the last usable cell", "ABCDEFGあ", 10, 3,
         "A0,0 B1,0 C2,0 D3,0 E4,0 F5,0 G6,0 あ0,1", "", 0},
        {"$u1 uses the whole line", "$u1ABCDEFGHIJK", 10, 3, "A0,0 B1,0 C2,0 D3,0 E4,0 F5,0 G6,0 H7,0 I8,0 J9,0 K0,1",
         "", 0},
        {"line feed", "a\nb", 10, 3, "a0,0 b0,1", "", 0},
        {"backslash n", "a\\nb", 10, 3, "a0,0 b0,1", "", 0},
        {"two newlines give one break", "a\n\nb", 10, 3, "a0,0 b0,1", "", 0},
        {"three newlines give one empty line", "a\n\n\nb", 10, 3, "a0,0 b0,2", "", 0},
        {"a break absorbs the newline after it", "ABCDEFGHI\nJ", 10, 3,
         "A0,0 B1,0 C2,0 D3,0 E4,0 F5,0 G6,0 H7,0 I0,1 J1,1", "", 0},
        {"escaped dollar and at", "\\$\\@x", 10, 3, "$0,0 @1,0 x2,0", "", 0},
        {"escaped backslash", "\\\\n", 10, 3, "\\0,0 n1,0", "", 0},
        {"backslash before a two-byte character", "\\あ", 10, 3, "\\0,0 あ1,0", "", 0},
        {"dollar dollar", "$$A", 10, 3, "$0,0 A1,0", "", 0},
        {"unknown escape drops its letter", "$xAB", 10, 3, "$0,0 A1,0 B2,0", "", 0},
        {"unknown escape drops a two-byte letter whole", "$あB", 10, 3, "$0,0 B1,0", "", 0},
        {"$s consumes no terminator", "$s0.", 10, 3, ".0,0", "", 0},
        {"$u consumes its digit only", "$u1.", 10, 3, ".0,0", "", 0},
        {"$k0 leaves the 0", "$k0A", 10, 3, "00,0 A1,0", "", 0},
        {"$k. consumes the terminator", "$k.A", 10, 3, "A0,0", "", 0},
        {"$l0 leaves the 0", "$l0A", 10, 3, "00,0 A1,0", "", 0},
        {"$a with fields and closing", "$a1,2,3.A$aRB$aNC", 10, 3, "A0,0 B1,0 C2,0", "", 0},
        {"$a takes one closing character", "$aR.A", 10, 3, ".0,0 A1,0", "", 0},
        {"$a closing character stays", "$a5XY", 10, 3, "X0,0 Y1,0", "", 0},
        {"$n $t terminators", "$n1.$t0.A", 10, 3, "A0,0", "", 0},
        {"$n without terminator", "$n1A", 10, 3, "A0,0", "", 0},
        {"$v without voices goes on", "$v12.A", 10, 3, "A0,0", "", 0},
        {"$w starts a new page", "AB$wC", 10, 3, "A0,0 B1,0 C0,0", "", 0},
        {"form feed clears the page", "AB\fC", 10, 3, "A0,0 B1,0 C0,0", "", 0},
        {"control characters are not drawn",
         "A\x01\x1f"
         "B",
         10, 3, "A0,0 B1,0", "", 0},
        {"@ waits for a click", "AB@CD", 10, 3, "A0,0 B1,0", "CD", 2},
        {"$c drops the rest", "AB$cCD@E", 10, 3, "A0,0 B1,0", "", 0},
        {"indent", "AB$l.CDEFGHIJ", 10, 3, "A0,0 B1,0 C2,0 D3,0 E4,0 F5,0 G6,0 H7,0 I2,1 J3,1", "", 0},
        // The line-start rule: usable width 10 of 12 columns.
        {"kinsoku, one follower", "ABCDEFGあ。", 12, 3, "A0,0 B1,0 C2,0 D3,0 E4,0 F5,0 G6,0 あ0,1 。2,1", "", 0},
        {"kinsoku, one follower not yet", "ABCDEFあ。", 12, 3, "A0,0 B1,0 C2,0 D3,0 E4,0 F5,0 あ6,0 。8,0", "", 0},
        {"kinsoku off", "$k.$k0ABCDEFあ。", 12, 3, "00,0 A1,0 B2,0 C3,0 D4,0 E5,0 F6,0 あ7,0 。0,1", "", 0},
        {"kinsoku, two followers", "ABCDEあっ。", 12, 3, "A0,0 B1,0 C2,0 D3,0 E4,0 あ0,1 っ2,1 。4,1", "", 0},
        {"kinsoku, two followers not yet", "ABCDあっ。", 12, 3, "A0,0 B1,0 C2,0 D3,0 あ4,0 っ6,0 。8,0", "", 0},
        {"kinsoku, only one of two follows", "ABCDEあっB", 12, 3, "A0,0 B1,0 C2,0 D3,0 E4,0 あ5,0 っ7,0 B9,0", "", 0},
        {"kinsoku with nothing after", "ABCDEFGあ", 12, 3, "A0,0 B1,0 C2,0 D3,0 E4,0 F5,0 G6,0 あ7,0", "", 0},
        // The last line: scroll, pause or wrap, and the character waits for the freed line.
        {"last line scrolls", "ABCDEFGHIJKLMNOPQRS", 10, 2,
         "A0,0 B1,0 C2,0 D3,0 E4,0 F5,0 G6,0 H7,0 I0,1 J1,1 K2,1 L3,1 M4,1 N5,1 O6,1 P7,1", "QRS", 3},
        {"last line pauses with $n1", "$n1.ABCDEFGHIJKLMNOPQRS", 10, 2,
         "A0,0 B1,0 C2,0 D3,0 E4,0 F5,0 G6,0 H7,0 I0,1 J1,1 K2,1 L3,1 M4,1 N5,1 O6,1 P7,1", "QRS", 4},
        {"newline on the last line stays consumed", "$n0.ABCDEFGH\nIJ\nK", 10, 2,
         "A0,0 B1,0 C2,0 D3,0 E4,0 F5,0 G6,0 H7,0 I0,1 J1,1", "K", 3},
        {"escaped character waits in its escaped form", "ABCDEFGHIJKLMNOP\\$C", 10, 2,
         "A0,0 B1,0 C2,0 D3,0 E4,0 F5,0 G6,0 H7,0 I0,1 J1,1 K2,1 L3,1 M4,1 N5,1 O6,1 P7,1", "\\$C", 3},
        {"$$ waits as $$", "ABCDEFGHIJKLMNOP$$C", 10, 2,
         "A0,0 B1,0 C2,0 D3,0 E4,0 F5,0 G6,0 H7,0 I0,1 J1,1 K2,1 L3,1 M4,1 N5,1 O6,1 P7,1", "$$C", 3},
        {"$s3 wraps to the top", "$s3ABCDEFGHIJKLMNOPQR", 10, 2,
         "A0,0 B1,0 C2,0 D3,0 E4,0 F5,0 G6,0 H7,0 I0,1 J1,1 K2,1 L3,1 M4,1 N5,1 O6,1 P7,1 Q0,0 R1,0", "", 0},
        // Texts that end early: nothing past the end is read.
        {"ends in $a", "A$a12,", 10, 3, "A0,0", "", 0},
        {"ends in $v", "A$v", 10, 3, "A0,0", "", 0},
        {"ends in $n", "A$n", 10, 3, "A0,0", "", 0},
        {"ends in $k", "A$k", 10, 3, "A0,0", "", 0},
        {"ends in $l", "A$l", 10, 3, "A0,0", "", 0},
        {"ends in $s", "A$s", 10, 3, "A0,0", "", 0},
        {"ends in $u", "A$u", 10, 3, "A0,0", "", 0},
        {"ends in a lone $", "A$", 10, 3, "A0,0 $1,0", "", 0},
        {"ends in a backslash", "A\\", 10, 3, "A0,0", "", 0},
    };
    testsupport::FakeMessageWindowHost host;
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Escape modes, the indent and the noted cells live in the window, so each case needs its
        // own; otherwise the "$k0" of one case would switch off the line-start rule for those
        // after it.
        LayoutWindow w(c.columns, c.lines);
        EXPECT_EQ(w.Run(c.text), c.rest);
        EXPECT_EQ(w.placed, c.placed);
        EXPECT_EQ(w.m_state, c.state);
    }
}

// A lead byte without its second byte ends the text; nothing after it is read.
TEST(MessageTypesetLayout, ALoneLeadByteEndsTheText) {
    const struct {
        // Given as raw bytes because a lead byte on its own has no UTF-8 form that Run could
        // convert.
        const char* text;  // CP932
        const char* placed;
    } cases[] = {
        {"A\x82", "A0,0"},
        {"A$\x82", "A0,0 $1,0"},
        {"A\\\x82", "A0,0 \\1,0"},
        {"ABCDEF\x82\xA0\x82",
         "A0,0 B1,0 C2,0 D3,0 E4,0 F5,0 \xE3\x81\x82"
         "6,0"},
    };
    testsupport::FakeMessageWindowHost host;
    for (const auto& c : cases) {
        LayoutWindow w(10, 3);
        // Does by hand what Run does, but without the conversion from UTF-8.
        w.m_pending = c.text;
        w.m_pending = w.Typeset();
        // The lone byte is used up rather than handed back, while a "$" or backslash standing
        // before it is still drawn as a character.
        EXPECT_EQ(w.m_pending, "");
        EXPECT_EQ(w.placed, c.placed);
        EXPECT_EQ(w.m_state, 0);
    }
}

TEST(MessageTypesetLayout, TheKinsokuListIsTheTwentyThreeCharacters) {
    LayoutWindow w(10, 3);
    // The order counts, as the list is compared byte for byte. It starts 82 9F 82 A1 ("ぁ", "ぃ"),
    // so a plain byte search would also find 9F 82 at offset 1; a lookup has to move in steps of
    // two bytes.
    const std::string list = plat::Utf8ToCp932("ぁぃぅぇぉっゃゅょ。、ァィゥェォッャュョ」ー々");
    EXPECT_EQ(w.m_kinsokuList, list);
    ASSERT_EQ(list.size(), 46u);
    for (std::size_t i = 0; i < list.size(); i += 2) {
        // The bytes go through uint8_t first: where char is signed, 0x82 would widen to 0xFFFFFF82
        // and spoil the code.
        const std::uint32_t code = (static_cast<std::uint32_t>(static_cast<std::uint8_t>(list[i])) << 8) |
                                   static_cast<std::uint8_t>(list[i + 1]);
        EXPECT_EQ(w.IsKinsoku(code), 1) << std::hex << code;
    }
    // The full-size kana and the kanji may start a line, unlike the small kana of the list. The
    // closing bracket is a listed character among them, so the expected value depends on the
    // entry.
    for (const char* other : {"あ", "ア", "漢", "」"}) {
        const std::string s = plat::Utf8ToCp932(other);
        const std::uint32_t code =
            (static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[0])) << 8) | static_cast<std::uint8_t>(s[1]);
        EXPECT_EQ(w.IsKinsoku(code), std::string(other) == "」" ? 1 : 0) << other;
    }
    // A byte pair that straddles two list entries is no entry.
    EXPECT_EQ(w.IsKinsoku(0x9F82), 0);
}

// The 25 line advances of one call: the text stops and the rest waits for the next step.
TEST(MessageTypesetLayout, TwentyFiveLineAdvancesPerCall) {
    testsupport::FakeMessageWindowHost host;
    {
        // With 40 lines the text stays clear of the last line, so only the limit on advances can
        // stop it and no scroll interferes.
        LayoutWindow w(10, 40);
        std::string text;
        // Each line is a letter and a newline, two bytes, so 25 advances use up 50 bytes. The
        // letter between the newlines keeps them from being merged into fewer breaks.
        for (int i = 0; i < 30; ++i) text += std::string(1, static_cast<char>('a' + i % 26)) + "\n";
        const std::string rest = w.Run(text);
        EXPECT_EQ(w.m_line, 25);
        EXPECT_EQ(rest, text.substr(50));  // the 25th newline stays consumed
        // Reaching the limit is not a wait: the state stays 0 although text is left over.
        EXPECT_EQ(w.m_state, 0);
    }
    {
        LayoutWindow w(4, 100);  // two usable cells: every third character breaks
        // Sixty characters at two per line would need 30 lines. The 25 advances come after 50
        // characters, and the 51st, which caused the last one, is not drawn yet.
        const std::string text(60, 'X');
        const std::string rest = w.Run(text);
        EXPECT_EQ(w.m_line, 25);
        EXPECT_EQ(rest, text.substr(50));  // the character that broke waits
    }
}

// A text of "$a" escapes and the colour indexes and reverse flag it must leave in the window.
struct EscapeCase {
    const char* text;
    int fore, back, key, reverse;
};

// An empty field keeps its value, and a number is cut to eight bits: 300 - 256 = 44. Reversing
// swaps the colours in force at that moment, so "$a1,2R" sets 1 and 2 and ends with 2 and 1. In
// "$aR.$a3." the swap gives 0 and 7, then the 3 replaces the 7, because the first number now goes
// to the background.
TEST(MessageTypesetEscapes, ColoursOfDollarA) {
    // Start: text colour 7, background 0, key 0, reverse off.
    const EscapeCase cases[] = {
        {"$a12,34,5.", 12, 34, 5, 0}, {"$a,,.", 7, 0, 0, 0},    {"$a.", 7, 0, 0, 0},
        {"$a9.", 9, 0, 0, 0},         {"$a,9.", 7, 9, 0, 0},    {"$a300.", 44, 0, 0, 0},  // eight bits
        {"$aR.", 0, 7, 0, 1},                                                             // swaps
        {"$ar.$aN.", 7, 0, 0, 0},     {"$aR.$ab.", 7, 0, 0, 0}, {"$a1,2R", 2, 1, 0, 1},
        {"$aR.$a3.", 0, 3, 0, 1},    // reversed: the first number is the background
        {"$a1,2,3,4.", 1, 2, 3, 0},  // the "," after the third closes and stays
    };
    testsupport::FakeMessageWindowHost host;
    for (const EscapeCase& c : cases) {
        LayoutWindow w(10, 3);
        w.Run(c.text);
        EXPECT_EQ(w.m_foreIndex, c.fore) << c.text;
        EXPECT_EQ(w.m_backIndex, c.back) << c.text;
        EXPECT_EQ(w.m_keyIndex, c.key) << c.text;
        EXPECT_EQ(w.m_reverse, c.reverse) << c.text;
    }
}

TEST(MessageTypesetEscapes, ModesOfTheOtherEscapes) {
    testsupport::FakeMessageWindowHost host;
    const struct {
        const char* text;
        // The scroll step times the scroll count makes up one line height of 16: 1 x 16, 2 x 8 or
        // 16 x 1. Both are 0 for "$s3", which wraps to the top instead. Unknown digits after "$s"
        // and "$u" keep the earlier mode, while "$kx" turns the rule back on.
        int pauseMode, pauseLeft, scrollStep, scrollCount, delay, fullWidth, kinsoku;
    } cases[] = {
        // Defaults after set-up: pause 2 / 0, scroll 2 / 8 (line height 16), delay 0, rule on.
        {"", 2, 0, 2, 8, 0, 0, 1},       {"$n0.", 0, 0, 2, 8, 0, 0, 1},    {"$n1.", 1, 1, 2, 8, 0, 0, 1},
        {"$n2.", 2, 3, 2, 8, 0, 0, 1},   {"$n.", 0, 0, 2, 8, 0, 0, 1},     {"$n7.", 2, 0, 2, 8, 0, 0, 1},
        {"$s0", 2, 0, 1, 16, 0, 0, 1},   {"$s1", 2, 0, 16, 1, 0, 0, 1},    {"$s2", 2, 0, 2, 8, 0, 0, 1},
        {"$s3", 2, 0, 0, 0, 0, 0, 1},    {"$s1$s9", 2, 0, 16, 1, 0, 0, 1}, {"$t5.", 2, 0, 2, 8, 5, 0, 1},
        {"$t261.", 2, 0, 2, 8, 5, 0, 1}, {"$u1", 2, 0, 2, 8, 0, 1, 1},     {"$u1$u7", 2, 0, 2, 8, 0, 1, 1},
        {"$u1$u0", 2, 0, 2, 8, 0, 0, 1}, {"$k0", 2, 0, 2, 8, 0, 0, 0},     {"$k0$kx", 2, 0, 2, 8, 0, 0, 1},
    };
    for (const auto& c : cases) {
        LayoutWindow w(10, 3);
        w.Run(c.text);
        EXPECT_EQ(w.m_pauseMode, c.pauseMode) << c.text;
        EXPECT_EQ(w.m_pauseLeft, c.pauseLeft) << c.text;
        EXPECT_EQ(w.m_scrollStep, c.scrollStep) << c.text;
        EXPECT_EQ(w.m_scrollCount, c.scrollCount) << c.text;
        EXPECT_EQ(w.m_delay, c.delay) << c.text;
        EXPECT_EQ(w.m_fullWidth, c.fullWidth) << c.text;
        EXPECT_EQ(w.m_kinsokuOn, c.kinsoku) << c.text;
    }
}

TEST(MessageTypesetEscapes, IndentNeedsACellLeftOnTheLine) {
    testsupport::FakeMessageWindowHost host;
    const struct {
        const char* text;
        int lines;
        // The column where "$l." stood, or 0 when it was refused or cleared by "$l0".
        int indent;
    } cases[] = {
        {"ABC$l.", 3, 3},         {"ABCDEFGH$l.", 3, 8},  // the reserved cells count as room on lines above the last
        {"ABCDEFG$l.", 1, 7},                             // last line: 10 - 7 - 2 = 1 cell
        {"$u1ABCDEFGH$l.", 1, 0},                         // last line: 10 - 8 - 2 = 0
        {"ABC$l.$l0", 3, 0},
    };
    for (const auto& c : cases) {
        LayoutWindow w(10, c.lines);
        w.Run(c.text);
        EXPECT_EQ(w.m_indent, c.indent) << c.text;
    }
}

// All the conditions must hold for a voice to play, and each of the other rows breaks exactly one.
// A voice that does not play must not make the text wait.
TEST(MessageTypesetEscapes, VoicePlaysOnlyWithSoundOnAndCtrlUp) {
    const struct {
        const char* name;
        bool soundManager, voiceOn;
        int volume;
        bool ctrl;
        bool plays;
    } cases[] = {
        {"all on", true, true, 80, false, true},       {"no sound manager", false, true, 80, false, false},
        {"voices off", true, false, 80, false, false}, {"volume 0", true, true, 0, false, false},
        {"Ctrl held", true, true, 80, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::FakeMessageWindowHost host;
        host.soundManager = c.soundManager;
        host.voiceOn = c.voiceOn;
        host.voiceVolume = c.volume;
        // 0x11 is the virtual-key code of Ctrl.
        if (c.ctrl) host.keysDown.insert(0x11);
        LayoutWindow w(10, 3);
        // A value other than zero shows that the voice wait takes its click mark from the
        // right-click count; the click wait of "@" takes it from the left clicks.
        w.m_rightClicks = 4;
        const std::string rest = w.Run("A$v12.BC");
        if (c.plays) {
            // Stops the test here if nothing was played, since the next check reads the first
            // entry.
            ASSERT_EQ(host.played.size(), 1u);
            // The number 12 is padded with zeros to five digits in the file name.
            EXPECT_EQ(host.played[0], "wave\\se00012.wav");
            EXPECT_EQ(host.playedVolume, 80);
            EXPECT_EQ(w.m_state, kMessageWaitVoice);
            EXPECT_EQ(w.m_voiceChannel, 3);
            EXPECT_EQ(w.m_clickMark, 4);
            EXPECT_EQ(rest, "BC");
            EXPECT_EQ(w.placed, "A0,0");
        } else {
            // The escape is still consumed, so B and C follow A directly in the same call.
            EXPECT_TRUE(host.played.empty());
            EXPECT_EQ(w.m_state, 0);
            EXPECT_EQ(rest, "");
            EXPECT_EQ(w.placed, "A0,0 B1,0 C2,0");
        }
        EXPECT_EQ(w.m_stepAllowed, 0);
    }
}

TEST(MessageTypesetEscapes, ClickWaitAndPauseDropTheWaitingMouseMessages) {
    testsupport::FakeMessageWindowHost host;
    LayoutWindow w(10, 2);
    // The marks and blink values start at other than zero, so the checks below show that the wait
    // really sets them.
    w.m_leftClicks = 9;
    w.m_blinkOn = 1;
    w.m_blinkWait = 3;
    EXPECT_EQ(w.Run("A@B"), "B");
    EXPECT_EQ(host.mouseDrops, 1);
    EXPECT_EQ(w.m_clickMark, 9);
    EXPECT_EQ(w.m_blinkOn, 0);
    EXPECT_EQ(w.m_blinkWait, 0);

    // A second window on the same host, so its drop of the mouse messages brings the count from 1
    // to 2.
    LayoutWindow p(10, 2);
    // Two lines of 8 usable cells hold A to P; Q needs a third line and so triggers the pause.
    p.Run("$n1.ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(p.m_state, kMessageWaitClickThenScroll);
    EXPECT_EQ(p.m_pauseLeft, 1);
    // The scroll is already prepared while the window waits for the click: 8 steps of 2 rows for a
    // line of 16.
    EXPECT_EQ(p.m_scrollLeft, 8);
    EXPECT_EQ(host.mouseDrops, 2);
}

// A character that cannot fit even at the indent of the last line would scroll for ever: it
// is set where it stands instead.
TEST(MessageTypesetLayout, ACharacterThatCannotFitAtTheIndentDoesNotScrollForEver) {
    testsupport::FakeMessageWindowHost host;
    LayoutWindow w(10, 2);
    const std::string rest = w.Run("ABCDEFGHIJKLMNO$l.あ");
    EXPECT_EQ(w.m_indent, 7);
    EXPECT_EQ(rest, "");
    EXPECT_EQ(w.m_state, 0);
    // Set at cell 7, it runs over into the first of the two cells kept for the prompt.
    EXPECT_NE(w.placed.find("あ7,1"), std::string::npos) << w.placed;
}

// Characters are painted in their line's rows: y = L x line height + the odd spare row above.
TEST(MessageTypesetLayout, CharactersStandInTheirLinesRows) {
    testsupport::FakeMessageWindowHost host;
    const struct {
        // The spare rows are halved and rounded up: size 12 on a line of 15 has 3 to spare and
        // starts at row 2, and so does 12 on 16 with 4.
        int size, lineHeight, firstRow;
    } cases[] = {{12, 16, 2}, {12, 15, 2}, {12, 12, 0}, {16, 20, 2}, {10, 13, 2}};
    for (const auto& c : cases) {
        CMessageWindow w(plat::RECT{0, 0, 300, 200}, 0, 0, 32);
        w.SetupText(0, 0, static_cast<std::uint8_t>(c.size), static_cast<std::uint8_t>(c.lineHeight), 20, 4, 7);
        w.m_pending = plat::Utf8ToCp932("\n漢■");
        w.m_pending = w.Typeset();
        const CDib* canvas = w.GetCanvas();
        ASSERT_NE(canvas, nullptr);
        // The start values lie outside the canvas. If nothing were painted, minY and maxX would
        // still pass their checks, but maxY would stay at -1 and fail the last one.
        int minY = 1 << 20, maxY = -1, maxX = -1;
        for (int y = 0; y < canvas->GetHeight(); ++y) {
            for (int x = 0; x < canvas->GetWidth(); ++x) {
                // The canvas holds palette indexes, and 7 is the text colour given to SetupText,
                // so only character pixels are counted.
                if (canvas->GetPixelIndex(x, y) == 7) {
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                    maxX = std::max(maxX, x);
                }
            }
        }
        // For size 12 on a line of 15 this is 15 + 2 = 17, so the pixels must lie in rows 17 to
        // 28.
        const int top = c.lineHeight + c.firstRow;  // line 1
        EXPECT_GE(minY, top) << c.size << "/" << c.lineHeight;
        EXPECT_LT(maxY, top + c.size) << c.size << "/" << c.lineHeight;
        EXPECT_LT(maxX, 4 * (c.size / 2)) << c.size << "/" << c.lineHeight;  // two full-width cells
        EXPECT_GT(maxY, top + c.size / 2) << "the block reaches down its cell";
    }
}
