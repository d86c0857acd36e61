// The console in our draw library as the game loads it: commands registered through the
// binding run from typed lines, the shown panel is drawn over the frame with its text, and the
// Enter that toggled the console never reaches the console or the game as a typed return.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Messages.h"
#include "tests/render/DrawLibraryFixture.h"

using rendertest::BmpPicture;
using rendertest::DrawLibraryTest;

namespace {

std::vector<std::string> g_lines;
CDllDraw* g_dll = nullptr;

int Echo(int count, const char* const* words) {
    std::string line;
    for (int i = 0; i < count; ++i) line += std::string(i ? " " : "") + words[i];
    g_lines.push_back(line);
    g_dll->ConsolePrint("MMMMMMMM");
    return 1;
}

int Brightness(std::uint32_t rgb) { return static_cast<int>((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF)); }

class DrawLibraryConsoleTest : public DrawLibraryTest {
protected:
    void SetUp() override {
        DrawLibraryTest::SetUp();
        g_lines.clear();
        g_dll = &dll;
    }
    int Send(std::uint32_t message, std::uintptr_t wParam) {
        const draw::MessageFilter filter = dll.GetMessageFilter();
        if (filter(owner.Handle(), message, wParam, 0)) return 1;
        const draw::MessageFilter console = dll.GetConsoleHandler();
        return console ? console(owner.Handle(), message, wParam, 0) : 0;
    }
};

}  // namespace

TEST_F(DrawLibraryConsoleTest, ATypedLineRunsItsCommandAndThePanelShowsOverTheFrame) {
    ASSERT_EQ(dll.AddConsoleCommand("echo", &Echo), 1);
    EXPECT_EQ(dll.AddConsoleCommand("two words", &Echo), 0);
    EXPECT_EQ(dll.AddConsoleCommand(nullptr, &Echo), 0);
    dll.ConsoleInput("ECHO a  b\r");
    EXPECT_EQ(g_lines, (std::vector<std::string>{"a b"}));

    const BmpPicture hidden = Frame();
    EXPECT_EQ(hidden.At(10, 10), 0u);
    dll.SetConsoleSize(5);
    dll.ShowConsole(1);
    const BmpPicture shown = Frame();
    EXPECT_GT(Brightness(shown.At(790, 10)), 0);   // the panel's tint
    EXPECT_EQ(Brightness(shown.At(790, 310)), 0);  // below the panel's half of the frame
    int brightest = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 200; ++x) brightest = std::max(brightest, Brightness(shown.At(x, y)));
    EXPECT_GT(brightest, 3 * 0x80);  // the printed text
    dll.ShowConsole(0);
    EXPECT_EQ(Frame().At(790, 10), 0u);
}

TEST_F(DrawLibraryConsoleTest, TheTogglingEntersReturnIsSwallowedOnceAndTypingGoesToTheLine) {
    ASSERT_EQ(dll.AddConsoleCommand("echo", &Echo), 1);
    dll.ClearConsole(0);
    // The hook saw Ctrl+Enter and opened the console: the return character that follows is
    // nobody's.
    dll.NotifyConsole(owner.Handle());
    dll.ShowConsole(1);
    EXPECT_EQ(Send(plat::WM_CHAR, '\r'), 1);
    for (char c : std::string("echo x")) EXPECT_EQ(Send(plat::WM_CHAR, static_cast<unsigned char>(c)), 1);
    EXPECT_EQ(Send(plat::WM_CHAR, '\r'), 1);  // this one runs the line
    EXPECT_EQ(g_lines, (std::vector<std::string>{"x"}));
    EXPECT_EQ(Send(plat::WM_MOUSEMOVE, 0), 0);  // left to the game
    // Closed, the console takes nothing, and a return after a key seen without a toggle passes.
    dll.NotifyConsole(owner.Handle());
    dll.ShowConsole(1);  // no change: nothing swallowed
    dll.ShowConsole(0);
    EXPECT_EQ(Send(plat::WM_CHAR, 'q'), 0);
    EXPECT_EQ(Send(plat::WM_CHAR, '\r'), 0);
}
