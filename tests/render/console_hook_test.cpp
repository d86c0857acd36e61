// The developer console as a hook of the render core: its keys at each developer level, the
// messages of the open console going to the library's handler (another program's WM_COPYDATA
// among them, never as a command), the closed console's input-method start, the registration
// at each initialisation and the log file it writes with.
#include <gtest/gtest.h>

#include <sys/file.h>

#include <fstream>

#include "platform/Input.h"
#include "platform/Messages.h"
#include "render/DebugConsole.h"
#include "render/LogFile.h"
#include "render/QZDraw.h"
#include "tests/render/RecordingDraw.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempWorkDir.h"

using rendertest::RecordingDraw;
using rendertest::RenderCoreTest;

namespace {

class ConsoleHookTest : public RenderCoreTest {
protected:
    void SetUp() override {
        RenderCoreTest::SetUp();
        RecordingDraw::consoleSeen.clear();
    }
    void TearDown() override {
        plat::SetKeyDown(plat::VK_CONTROL, false);
        RenderCoreTest::TearDown();
    }
    // The render core at developer level 2 (F10 pressed with the library's consent).
    CQZDraw* CreateAtLevel2() {
        lib.canDebugResult = 1;
        CQZDraw* draw = Create();
        if (draw) {
            EXPECT_EQ(draw->FilterMessage(plat::WM_SYSKEYDOWN, plat::VK_F10, KeyLParam(false)), 1);
        }
        lib.Clear();
        return draw;
    }
    plat::LRESULT CtrlEnter(CQZDraw* draw) {
        plat::SetKeyDown(plat::VK_CONTROL, true);
        const plat::LRESULT r = draw->FilterMessage(plat::WM_KEYDOWN, plat::VK_RETURN, KeyLParam(false));
        plat::SetKeyDown(plat::VK_CONTROL, false);
        return r;
    }
};

}  // namespace

TEST_F(ConsoleHookTest, AtLevelZeroTheConsoleKeysPassOnAndNothingOpens) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    lib.Clear();
    EXPECT_EQ(CtrlEnter(draw), 0);
    EXPECT_EQ(draw->Console().Open(), 0);
    EXPECT_EQ(lib.Ops(), (std::vector<std::string>{"NotifyConsole"}));
    // Enter without Ctrl is no console key at all.
    lib.Clear();
    EXPECT_EQ(draw->FilterMessage(plat::WM_KEYDOWN, plat::VK_RETURN, KeyLParam(false)), 0);
    EXPECT_TRUE(lib.calls.empty());
}

TEST_F(ConsoleHookTest, AboveLevelZeroCtrlEnterAndTheF10ReleaseToggleIt) {
    CQZDraw* draw = CreateAtLevel2();
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(CtrlEnter(draw), 1);
    EXPECT_EQ(draw->Console().Open(), 1);
    EXPECT_EQ(lib.Ops(), (std::vector<std::string>{"NotifyConsole", "ShowConsole(1)"}));
    lib.Clear();
    EXPECT_EQ(draw->FilterMessage(plat::WM_SYSKEYUP, plat::VK_F10, KeyLParam(true)), 1);
    EXPECT_EQ(draw->Console().Open(), 0);
    EXPECT_EQ(lib.Ops(), (std::vector<std::string>{"NotifyConsole", "ShowConsole(0)"}));
    // Setting the state it already has tells the library nothing.
    lib.Clear();
    draw->Console().SetOpen(0);
    EXPECT_TRUE(lib.calls.empty());
}

TEST_F(ConsoleHookTest, WhileOpenEveryMessageGoesToTheLibrarysHandlerAndNoneBecomesInput) {
    CQZDraw* draw = CreateAtLevel2();
    ASSERT_NE(draw, nullptr);
    ASSERT_EQ(CtrlEnter(draw), 1);
    lib.Clear();
    lib.consoleAnswer = 7;
    // Another program's data message, with the console's marker or without, reaches the
    // handler as any message does; it is never typed into the console.
    const char text[] = "stk all";
    struct {
        std::uintptr_t marker;
        std::uint32_t size;
        const void* bytes;
    } data{static_cast<std::uintptr_t>(-1), sizeof text, text};
    const plat::UINT messages[] = {plat::WM_CHAR, plat::WM_KEYDOWN, plat::WM_MOUSEMOVE, plat::WM_COPYDATA};
    for (plat::UINT m : messages) EXPECT_EQ(draw->FilterMessage(m, 0, reinterpret_cast<plat::LPARAM>(&data)), 7) << m;
    EXPECT_EQ(RecordingDraw::consoleSeen, (std::vector<std::string>{"258", "256", "512", "74"}));
    EXPECT_EQ(lib.Count("ConsoleInput"), 0);
    EXPECT_TRUE(lib.typed.empty());
    // Without a handler (the render core shut down) nothing is consumed.
    draw->Console().Reset();
    EXPECT_EQ(draw->Console().Hook(draw->Window(), plat::WM_CHAR, 'a', 0), 0);
}

TEST_F(ConsoleHookTest, WhileClosedOnlyTheInputMethodStartIsTaken) {
    CQZDraw* draw = CreateAtLevel2();
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->Console().Hook(draw->Window(), plat::WM_IME_STARTCOMPOSITION, 0, 0), 1);
    EXPECT_EQ(lib.Ops(), (std::vector<std::string>{"NotifyConsole"}));
    lib.Clear();
    for (plat::UINT m : {plat::WM_CHAR, plat::WM_KEYDOWN, plat::WM_COPYDATA})
        EXPECT_EQ(draw->Console().Hook(draw->Window(), m, 'a', 0), 0) << m;
    EXPECT_TRUE(RecordingDraw::consoleSeen.empty());
    EXPECT_TRUE(lib.calls.empty());
}

TEST_F(ConsoleHookTest, TheConsoleIsTheOneHookAndIsRegisteredAgainAtEachInitialisation) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(g_debugConsole, &draw->Console());
    EXPECT_EQ(GetConsoleDraw(), draw);
    EXPECT_EQ(draw->Hooks().Count(), 1u);
    EXPECT_EQ(draw->Console().Handler(), lib.GetConsoleHandler());
    draw->Shutdown();
    EXPECT_EQ(draw->Console().Handler(), nullptr);
    ASSERT_TRUE(draw->Init());
    EXPECT_EQ(draw->Hooks().Count(), 1u);  // the same entry, not a second one
    EXPECT_EQ(lib.commands.size(), 11u);   // the old words were forgotten first
    draw->Close();
    EXPECT_EQ(g_debugConsole, nullptr);
    EXPECT_EQ(GetConsoleDraw(), nullptr);
    ConsolePrint("nothing to print on");  // no console: the output does nothing
    EXPECT_TRUE(IsWord("Dump", "dUMP"));
    EXPECT_FALSE(IsWord("dump", nullptr));
}

TEST(LogFileTest, RewritesOrAppendsAndCountsTheBytes) {
    testsupport::TempWorkDir work;
    CLogFile log;
    EXPECT_EQ(log.Write("x", 1), 0);  // not open
    ASSERT_EQ(log.Open("a.txt", false), 1);
    EXPECT_EQ(log.Write("hello", 5), 1);
    EXPECT_EQ(log.Write("", 0), 0);
    EXPECT_EQ(log.BytesWritten(), 5u);
    ASSERT_EQ(log.Open("a.txt", true), 1);  // the first file is closed first
    EXPECT_EQ(log.BytesWritten(), 5u);
    EXPECT_EQ(log.Write(" you", 4), 1);
    EXPECT_EQ(log.BytesWritten(), 9u);
    log.Close();
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(testsupport::FileBytes("a.txt"),
              (std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'y', 'o', 'u'}));
    ASSERT_EQ(log.Open("a.txt", false), 1);
    EXPECT_EQ(log.BytesWritten(), 0u);
    log.Close();
    EXPECT_TRUE(testsupport::FileBytes("a.txt").empty());
    EXPECT_EQ(log.Open("no/such/folder/a.txt", false), 0);
}

TEST(LogFileTest, AFileAnotherWriterHoldsIsNeitherOpenedNorEmptied) {
    testsupport::TempWorkDir work;
    CLogFile first;
    ASSERT_EQ(first.Open("held.txt", false), 1);
    ASSERT_EQ(first.Write("kept", 4), 1);
    CLogFile second;
    EXPECT_EQ(second.Open("held.txt", false), 0);
    EXPECT_EQ(second.Open("held.txt", true), 0);
    first.Close();
    EXPECT_EQ(testsupport::FileBytes("held.txt"), (std::vector<std::uint8_t>{'k', 'e', 'p', 't'}));
}
