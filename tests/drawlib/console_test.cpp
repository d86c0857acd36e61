// The draw library's console: the input line with its caret over two-byte characters, the
// history, command words and the lines they run, the output, and the panel drawn over a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawlib/Console.h"
#include "drawlib/ConsoleLine.h"
#include "drawlib/ConsolePainter.h"
#include "platform/Messages.h"

using draw::Console;

namespace {

// What the handlers were called with: the count and the words, joined by '|'.
std::vector<std::string> g_calls;
int g_answer = 1;

int Recorder(int count, const char* const* words) {
    std::string call = std::to_string(count);
    for (int i = 0; i < count; ++i) call += std::string("|") + words[i];
    EXPECT_EQ(words[count], nullptr);  // the word list ends in a null
    g_calls.push_back(call);
    return g_answer;
}

// A command that prints while it runs and types a line of its own (which must not run).
Console* g_console = nullptr;
int Printer(int, const char* const*) {
    g_console->Print("abc");
    g_console->Space();
    g_console->Print("def");
    g_console->Input("fx 1 2\r");
    return 1;
}

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_answer = 1;
        g_console = &console;
        ASSERT_TRUE(console.AddCommand("fx", &Recorder));
        ASSERT_TRUE(console.AddCommand("Unit", &Recorder));
        ASSERT_TRUE(console.AddCommand("print", &Printer));
    }
    std::string Last() const {
        const auto lines = console.OutputLines();
        return lines.empty() ? std::string() : lines.back();
    }
    Console console;
};

}  // namespace

TEST(ConsoleLineTest, WordsAreRunsBetweenBlanksAndCompareWithoutCase) {
    const struct {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"fx add 3 4", {"fx", "add", "3", "4"}},
        {"\t unit  post\t1 ", {"unit", "post", "1"}},
        // A trail byte of 0x20 never occurs in Shift-JIS, so a two-byte word stays whole.
        {"char \x83\x41\x83\x43 x", {"char", "\x83\x41\x83\x43", "x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(draw::SplitConsoleLine(c.line), c.words) << c.line;
    EXPECT_TRUE(draw::SameConsoleWord("PoSiTiOn", "position"));
    EXPECT_FALSE(draw::SameConsoleWord("pos", "position"));
    EXPECT_FALSE(draw::SameConsoleWord("\x83\x41", "\x83\x61"));  // only ASCII letters fold
}

TEST_F(ConsoleTest, ALineRunsItsCommandWithTheOtherWordsAndSaysWhatHappened) {
    const struct {
        const char* typed;
        std::vector<std::string> calls;
        int answer;
        const char* last;  // the newest output line
    } cases[] = {
        {"fx add 3 4 5 0 2.0\r", {"6|add|3|4|5|0|2.0"}, 1, "> fx add 3 4 5 0 2.0"},
        {"UNIT get 7\n", {"2|get|7"}, 1, "> UNIT get 7"},
        {"fx\r", {"0"}, 0, "> fx"},  // help: a rejection is not reported
        {"fx bad\r", {"1|bad"}, 0, "rejected"},
        {"nosuch 1 2\r", {}, 1, "unknown command: nosuch"},
        {"\r", {}, 1, "> "},
        {"   \r", {}, 1, ">    "},
    };
    for (const auto& c : cases) {
        g_calls.clear();
        g_answer = c.answer;
        console.Input(c.typed);
        EXPECT_EQ(g_calls, c.calls) << c.typed;
        EXPECT_EQ(Last(), c.last) << c.typed;
        EXPECT_TRUE(console.InputLine().empty());
    }
}

TEST_F(ConsoleTest, ALineTooLongIsRefusedWholeAndTheConsoleGoesOn) {
    std::string line = "fx ";
    line += std::string(4000, 'a');
    console.Input(line + "\r");  // within the limit: runs
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].size(), std::string("1|").size() + 4000);

    g_calls.clear();
    console.Input("fx " + std::string(Console::kMaxInputBytes, 'b') + "\r");
    EXPECT_TRUE(g_calls.empty());
    EXPECT_NE(Last().find("line too long"), std::string::npos);
    console.Input("fx 1\r");  // the next line is whole again
    EXPECT_EQ(g_calls, (std::vector<std::string>{"1|1"}));
}

TEST_F(ConsoleTest, EditingKeepsTwoByteCharactersWhole) {
    // "a", a two-byte character, "b"; the caret steps over the pair as one character.
    console.Input(
        "a\x83\x41"
        "b");
    EXPECT_EQ(console.InputLine(),
              "a\x83\x41"
              "b");
    EXPECT_EQ(console.Caret(), 4u);
    console.Key(plat::VK_LEFT);
    EXPECT_EQ(console.Caret(), 3u);
    console.Key(plat::VK_LEFT);
    EXPECT_EQ(console.Caret(), 1u);
    console.Key(plat::VK_DELETE);
    EXPECT_EQ(console.InputLine(), "ab");
    console.Key(plat::VK_END);
    console.Input("\x83\x42\b");  // typed, then backspaced as one
    EXPECT_EQ(console.InputLine(), "ab");
    console.Key(plat::VK_HOME);
    console.Input("x");
    EXPECT_EQ(console.InputLine(), "xab");
    console.Input("\x1B");  // escape empties the line
    EXPECT_EQ(console.InputLine(), "");
    // A lead byte whose trail never comes is dropped; the byte that came instead counts alone.
    console.Input(
        "\x83"
        "1");
    EXPECT_EQ(console.InputLine(), "1");
    // Control bytes are not typed.
    console.Input(std::string("\x01\x7F", 2));
    EXPECT_EQ(console.InputLine(), "1");
}

TEST_F(ConsoleTest, HistoryRecallsEnteredLinesAndGivesTheDraftBack) {
    console.Input("fx 1\rfx 2\rfx 2\r");  // a repeated line is kept once
    console.Input("draft");
    console.Key(plat::VK_UP);
    EXPECT_EQ(console.InputLine(), "fx 2");
    console.Key(plat::VK_UP);
    EXPECT_EQ(console.InputLine(), "fx 1");
    console.Key(plat::VK_UP);  // stays at the oldest
    EXPECT_EQ(console.InputLine(), "fx 1");
    EXPECT_EQ(console.Caret(), 4u);
    console.Key(plat::VK_DOWN);
    console.Key(plat::VK_DOWN);
    EXPECT_EQ(console.InputLine(), "draft");
    console.Clear(true);
    console.Key(plat::VK_UP);
    EXPECT_EQ(console.InputLine(), "fx 2");
    console.Clear(false);
    console.Key(plat::VK_UP);
    EXPECT_EQ(console.InputLine(), "");
}

TEST_F(ConsoleTest, TabCompletesAUniqueCommandWordAndListsSeveral) {
    console.Input("un\t");
    EXPECT_EQ(console.InputLine(), "Unit ");
    console.Input(
        "\x1B"
        "zz\t");
    EXPECT_EQ(console.InputLine(), "zz");
    ASSERT_TRUE(console.AddCommand("fxx", &Recorder));
    console.Input(
        "\x1B"
        "f\t");
    EXPECT_EQ(console.InputLine(), "f");
    EXPECT_EQ(Last(), "fx fxx");
}

TEST_F(ConsoleTest, CommandWordsAreCheckedAndAKnownWordGetsTheNewHandler) {
    for (const char* bad : {"", "two words", "tab\tword", "a23456789012345678901234567890123"})
        EXPECT_FALSE(console.AddCommand(bad, &Recorder)) << bad;
    EXPECT_FALSE(console.AddCommand("none", nullptr));
    const std::size_t before = console.CommandCount();
    EXPECT_TRUE(console.AddCommand("FX", &Printer));
    EXPECT_EQ(console.CommandCount(), before);
    console.Input("fx\r");
    EXPECT_TRUE(g_calls.empty());
    console.ClearCommands();
    console.Input("unit\r");
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(Last(), "unknown command: unit");
}

TEST_F(ConsoleTest, PrintsJoinWithOneBlankAndALineTypedByACommandIsNotRun) {
    console.Input("print\r");
    const auto lines = console.OutputLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "> print");
    EXPECT_EQ(lines.back(), "abc def");
    EXPECT_TRUE(g_calls.empty());        // "fx 1 2" typed inside the command did not run
    EXPECT_EQ(console.InputLine(), "");  // nor is it left in the line
    console.Print("x\ny");
    console.Space();
    console.Space();
    console.NewLine();
    EXPECT_EQ(console.OutputLines().back(), "y ");
    // A long print goes on as further lines, and the output keeps its newest lines only.
    for (std::size_t i = 0; i < Console::kMaxOutputLines + 10; ++i) {
        console.Print(std::to_string(i));
        console.NewLine();
    }
    EXPECT_EQ(console.OutputLines().size(), Console::kMaxOutputLines);
    EXPECT_EQ(console.OutputLines().back(), std::to_string(Console::kMaxOutputLines + 9));
}

TEST_F(ConsoleTest, TheOpenConsoleTakesTypingAndEditingKeysButLeavesTheRest) {
    const struct {
        std::uint32_t message;
        std::uintptr_t wParam;
        int consumed;
    } cases[] = {
        {plat::WM_CHAR, 'q', 1},
        {plat::WM_KEYDOWN, plat::VK_LEFT, 1},
        {plat::WM_KEYUP, plat::VK_LEFT, 1},
        {plat::WM_KEYDOWN, plat::VK_F1, 0},  // the developer's keys stay the game's
        {plat::WM_KEYDOWN, plat::VK_SNAPSHOT, 0},
        {plat::WM_MOUSEMOVE, 0, 0},
        {plat::WM_TIMER, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(console.HandleMessage(c.message, c.wParam, 0), c.consumed) << c.message;
    EXPECT_EQ(console.InputLine(), "q");
    EXPECT_EQ(console.Caret(), 0u);
}

TEST_F(ConsoleTest, PageKeysScrollTheOutputWithinItsLines) {
    console.SetPageRows(4);
    for (int i = 0; i < 10; ++i) {
        console.Print(std::to_string(i));
        console.NewLine();
    }
    console.Key(plat::VK_PRIOR);
    EXPECT_EQ(console.ScrollBack(), 3u);
    console.Key(plat::VK_PRIOR);
    console.Key(plat::VK_PRIOR);
    EXPECT_EQ(console.ScrollBack(), 6u);  // never beyond the oldest page
    console.Key(plat::VK_NEXT);
    EXPECT_EQ(console.ScrollBack(), 3u);
    console.Print("new");  // new output shows the newest lines again
    EXPECT_EQ(console.ScrollBack(), 0u);
}

TEST(ConsolePainterTest, TheShownPanelDarkensItsShareOfTheFrameAndDrawsTheLine) {
    draw::Frame frame;
    frame.Resize(200, 100);
    frame.Fill(0xFFFFFFFFu);
    Console console;
    draw::ConsolePainter painter;
    painter.Paint(frame, console);  // hidden: nothing drawn
    for (std::uint32_t p : frame.pixels) ASSERT_EQ(p, 0xFFFFFFFFu);

    console.Show(true);
    console.SetSize(5);
    console.Input("abc");
    painter.Paint(frame, console);
    const draw::ConsoleLayout l = draw::ConsolePainter::Layout(200, 100, 5);
    EXPECT_EQ(l.panelHeight, 50);
    EXPECT_NE(frame.Row(0)[0], 0xFFFFFFFFu);              // inside the panel
    EXPECT_EQ(frame.Row(l.panelHeight)[0], 0xFFFFFFFFu);  // below it
    EXPECT_EQ(frame.Row(99)[199], 0xFFFFFFFFu);
    // The caret stands after the prompt and three cells.
    const int caretX = draw::ConsolePainter::kMargin + 5 * draw::ConsoleFont::kCellWidth;
    EXPECT_EQ(frame.Row(l.inputTop + draw::ConsoleFont::kLineHeight - 2)[caretX], 0xFFFFFFFFu);
}

TEST(ConsolePainterTest, WrappingNeverSplitsATwoByteCharacter) {
    const struct {
        std::string line;
        int columns;
        std::vector<std::string> rows;
    } cases[] = {
        {"", 4, {""}},
        {"abcdef", 4, {"abcd", "ef"}},
        {"abc\x83\x41"
         "d",
         4,
         {"abc",
          "\x83\x41"
          "d"}},
        {"\x83\x41\x83\x42", 3, {"\x83\x41", "\x83\x42"}},
    };
    for (const auto& c : cases) EXPECT_EQ(draw::ConsolePainter::Wrap(c.line, c.columns), c.rows) << c.line;
}
