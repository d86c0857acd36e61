// The filter chain of the scene root, the developer keys at its end and the hook list.
#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "render/Hook.h"
#include "render/QZDraw.h"
#include "tests/render/RecordingDraw.h"

using rendertest::RenderCoreTest;

namespace {

// Function key codes run without gaps, so a key number maps to its code by offset: F(10) is kF1 +
// 9.
constexpr int kF1 = plat::VK_F1;
constexpr int F(int n) { return kF1 + n - 1; }
constexpr int kPrintScreen = 0x2C;

// Its answer steers the chain: 0 lets the message travel on, any other value ends the chain there.
// The seen count shows whether the message got that far.
class CountingHook final : public CHookClient {
public:
    explicit CountingHook(int answer = 0) : answer(answer) {}
    int Hook(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM) override {
        ++seen;
        return answer;
    }
    int answer;
    int seen = 0;
};

class DeveloperKeysTest : public RenderCoreTest {
protected:
    // Brings a scene root to debug level 2 through the F10 handler itself, with the library's
    // permission preset. May return null, so callers check the pointer before use.
    CQZDraw* CreateAtLevel2() {
        lib.canDebugResult = 1;
        CQZDraw* draw = Create();
        // A fatal gtest assertion needs a function returning void, so this helper guards with an
        // if instead.
        if (draw) {
            EXPECT_EQ(draw->OnDebugKey(plat::WM_SYSKEYDOWN, F(10), KeyLParam(false)), 1);
        }
        // Drops the calls made by creation and F10, so a test's log starts empty. The preset
        // answers survive a Clear, and canDebugResult stays 1.
        lib.Clear();
        return draw;
    }
    int KeyDown(CQZDraw* draw, int key, bool repeat = false) {
        return static_cast<int>(
            draw->FilterMessage(plat::WM_KEYDOWN, static_cast<plat::WPARAM>(key), KeyLParam(repeat)));
    }
};

}  // namespace

TEST_F(DeveloperKeysTest, DeveloperKeysDoNothingAtLevelZero) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    lib.Clear();
    for (int key : {F(2), F(3), F(4), F(8), F(9), kPrintScreen}) EXPECT_EQ(KeyDown(draw, key), 0);
    EXPECT_TRUE(lib.calls.empty());
    // 2 is the value the flags start from; the flag key test below flips bits from it.
    EXPECT_EQ(draw->RenderFlags(), 2u);
    EXPECT_EQ(draw->DebugLevel(), 0);
}

TEST_F(DeveloperKeysTest, F10EntersLevelTwoOnlyWhenTheLibraryAllowsIt) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    lib.Clear();
    // F10 arrives as a system key.
    EXPECT_EQ(draw->FilterMessage(plat::WM_SYSKEYDOWN, F(10), KeyLParam(false)), 1);
    // A refused F10 is still consumed: the result is 1 although the level stays 0 and the library
    // was only asked.
    EXPECT_EQ(draw->DebugLevel(), 0);
    EXPECT_EQ(lib.Ops(), (std::vector<std::string>{"CanDebug"}));

    lib.canDebugResult = 1;
    lib.Clear();
    EXPECT_EQ(draw->FilterMessage(plat::WM_SYSKEYDOWN, F(10), KeyLParam(false)), 1);
    EXPECT_EQ(draw->DebugLevel(), 2);
    // The library is sent a different number from the level: level 1 goes out as 1, level 2 as 3
    // and level 3 as -1.
    EXPECT_EQ(lib.Ops(), (std::vector<std::string>{"CanDebug", "SetDebugLevel(3,0)"}));
    lib.Clear();
    // The release opens the developer console now that the level is above 0.
    EXPECT_EQ(draw->FilterMessage(plat::WM_SYSKEYUP, F(10), KeyLParam(true)), 1);
    EXPECT_EQ(lib.Ops(), (std::vector<std::string>{"NotifyConsole", "ShowConsole(1)"}));
    EXPECT_EQ(draw->Console().Open(), 1);
}

TEST_F(DeveloperKeysTest, F9CyclesTheLevelsAndTellsTheLibraryEachOne) {
    CQZDraw* draw = CreateAtLevel2();
    ASSERT_NE(draw, nullptr);
    // Starting at level 2, F9 goes 3, 1, 2, 3. After 3 it returns to 1, not 0, so the key cannot
    // leave developer mode; the fourth press shows that the cycle repeats.
    const struct {
        int level;
        const char* sent;
    } steps[] = {
        {3, "SetDebugLevel(-1,0)"}, {1, "SetDebugLevel(1,0)"}, {2, "SetDebugLevel(3,0)"}, {3, "SetDebugLevel(-1,0)"}};
    for (const auto& step : steps) {
        lib.Clear();
        EXPECT_EQ(KeyDown(draw, F(9)), 0);  // developer keys are never consumed
        EXPECT_EQ(draw->DebugLevel(), step.level);
        EXPECT_EQ(lib.Ops(), (std::vector<std::string>{step.sent}));
    }
}

TEST_F(DeveloperKeysTest, RenderFlagKeysFlipTheirBitsOnTheFirstPressOnly) {
    CQZDraw* draw = CreateAtLevel2();
    ASSERT_NE(draw, nullptr);
    // F2 flips bit 4, F3 bit 1 and F4 bit 2. Each row builds on the one before, so the order
    // matters: 2 becomes 6, 7, 5 and then 1.
    const struct {
        int key;
        std::uint32_t flags;
    } steps[] = {{F(2), 2u ^ 4u}, {F(3), 2u ^ 4u ^ 1u}, {F(4), 4u ^ 1u}, {F(2), 1u}};
    for (const auto& step : steps) {
        EXPECT_EQ(KeyDown(draw, step.key), 0);
        EXPECT_EQ(draw->RenderFlags(), step.flags);
        EXPECT_EQ(KeyDown(draw, step.key, true), 0);  // auto-repeat: ignored
        EXPECT_EQ(draw->RenderFlags(), step.flags);
    }
    // The log is not cleared during the walk, and the value 1 is reached only in the last step. A
    // repeat that sent the flags again would make this 2.
    EXPECT_EQ(lib.Count("SetRenderFlags(1)"), 1);
}

TEST_F(DeveloperKeysTest, F8AndPrintScreenSaveBothShots) {
    CQZDraw* draw = CreateAtLevel2();
    ASSERT_NE(draw, nullptr);
    for (int key : {F(8), kPrintScreen}) {
        lib.Clear();
        EXPECT_EQ(KeyDown(draw, key), 0);
        // One press saves two files, screen first. Clearing the log for each key shows that either
        // key does both by itself.
        EXPECT_EQ(lib.Ops(), (std::vector<std::string>{"SaveScreenShot(_screen.bmp)", "SaveRegionShot(_region.bmp)"}));
    }
}

TEST_F(DeveloperKeysTest, AltEnterSwitchesTheDisplayOnlyInFrontAndWhenTheLibraryAgrees) {
    CQZDraw* draw = CreateAtLevel2();
    ASSERT_NE(draw, nullptr);
    // Not in front: nothing happens, but the system key is still consumed.
    plat::SetActiveWindow(0);
    EXPECT_EQ(draw->FilterMessage(plat::WM_SYSKEYDOWN, plat::VK_RETURN, KeyLParam(false)), 1);
    EXPECT_TRUE(lib.calls.empty());
    EXPECT_EQ(draw->DisplayMode().FullScreen(), 0);

    // With the scene's window active again, the key gets as far as asking the library.
    plat::SetActiveWindow(window->Handle());
    lib.resetDeviceResult = 0;  // refused: the flag stays
    EXPECT_EQ(draw->FilterMessage(plat::WM_SYSKEYDOWN, plat::VK_RETURN, KeyLParam(false)), 1);
    // The third argument is the wanted full screen state, 1 because the display is still windowed.
    // The flag changes only after the library accepts.
    EXPECT_EQ(lib.Ops(), (std::vector<std::string>{"ResetDevice(800,600,1,0)"}));
    EXPECT_EQ(draw->DisplayMode().FullScreen(), 0);

    lib.resetDeviceResult = 1;
    lib.Clear();
    EXPECT_EQ(draw->FilterMessage(plat::WM_SYSKEYDOWN, plat::VK_RETURN, KeyLParam(true)), 1);  // repeat
    EXPECT_TRUE(lib.calls.empty());
    EXPECT_EQ(draw->FilterMessage(plat::WM_SYSKEYDOWN, plat::VK_RETURN, KeyLParam(false)), 1);
    EXPECT_EQ(draw->DisplayMode().FullScreen(), 1);
    EXPECT_EQ(draw->FilterMessage(plat::WM_SYSKEYDOWN, plat::VK_RETURN, KeyLParam(false)), 1);
    EXPECT_EQ(draw->DisplayMode().FullScreen(), 0);
    // The log holds the two real presses, there and back. The repeat before them was consumed
    // without a call.
    EXPECT_EQ(lib.Ops(), (std::vector<std::string>{"ResetDevice(800,600,1,0)", "ResetDevice(800,600,0,0)"}));
}

TEST_F(RenderCoreTest, TheChainEndsAtTheFirstConsumer) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    // The first hook answers 0, so the message reaches the second, whose 5 ends the chain and
    // becomes FilterMessage's result.
    CountingHook first(0), second(5);
    draw->Hooks().Add(&first);
    draw->Hooks().Add(&second);

    EXPECT_EQ(draw->FilterMessage(plat::WM_USER, 0, 0), 5);
    EXPECT_EQ(rendertest::RecordingDraw::filtered.size(), 1u);  // the library saw it first
    EXPECT_EQ(first.seen, 1);
    EXPECT_EQ(second.seen, 1);

    lib.filterAnswer = 9;  // the library's filter consumes: the hooks see nothing
    EXPECT_EQ(draw->FilterMessage(plat::WM_USER, 0, 0), 9);
    EXPECT_EQ(first.seen, 1);
    // Lets messages past the library's filter again, or the hook below would never be reached.
    lib.filterAnswer = 0;

    // A hook that consumes a key keeps it from the developer keys.
    second.answer = 0;
    CountingHook eater(1);
    draw->Hooks().Add(&eater);
    lib.canDebugResult = 1;
    EXPECT_EQ(draw->FilterMessage(plat::WM_SYSKEYDOWN, F(10), KeyLParam(false)), 1);
    // The result 1 proves little, since F10 itself also answers 1. The level does: the library
    // would have allowed the switch, so 0 means the key never arrived.
    EXPECT_EQ(draw->DebugLevel(), 0);
    // The hooks are locals of this test, so the list lets go of them before they leave scope.
    draw->Hooks().Clear();
}

TEST(HookList, TheSeventeenthHookShowsTheBoxAndStaysOut) {
    rendertest::BoxRecorder boxes;
    // Declared before the clients so that it outlives them: a client's destructor takes it out of
    // its list.
    CHook hook;
    CountingHook clients[17];
    for (int i = 0; i < 16; ++i) hook.Add(&clients[i]);
    EXPECT_TRUE(boxes.boxes.empty());
    hook.Add(&clients[16]);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "CHook::Add");  // text and caption stand swapped on purpose
    EXPECT_EQ(boxes.boxes[0].caption, "Error: buffer overflow");
    // The mask keeps the icon bits of the box type and ignores the button bits.
    EXPECT_EQ(boxes.boxes[0].type & 0xF0u, plat::MB_ICONWARNING);
    EXPECT_EQ(hook.Count(), 16u);
    EXPECT_EQ(clients[16].Owner(), nullptr);

    // A removed hook leaves its entry empty; the count stays, so the list is still full.
    hook.Remove(&clients[3]);
    EXPECT_EQ(hook.Count(), 16u);
    EXPECT_EQ(hook.Entry(3), nullptr);
    hook.Add(&clients[16]);
    EXPECT_EQ(boxes.boxes.size(), 2u);
    // Dispatch must step over the empty entry 3. A walk that stopped there would leave client 4 at
    // 0.
    hook.Dispatch(0, plat::WM_USER, 0, 0);
    EXPECT_EQ(clients[3].seen, 0);
    EXPECT_EQ(clients[4].seen, 1);
    // Unlike Remove, Clear resets the count, making room again, and detaches the clients still
    // listed.
    hook.Clear();
    EXPECT_EQ(hook.Count(), 0u);
    EXPECT_EQ(clients[0].Owner(), nullptr);
}

TEST(HookList, AClientMovesBetweenListsAndLeavesWhenItGoes) {
    CHook a, b;
    CountingHook client;
    a.Add(&client);
    b.Add(&client);  // detached from a first
    EXPECT_EQ(client.Owner(), &b);
    EXPECT_EQ(a.Entry(0), nullptr);
    EXPECT_EQ(a.Dispatch(0, plat::WM_USER, 0, 0), 0);
    {
        // Takes entry 1, behind the client that answers 0, so the walk reaches it and returns its
        // 3.
        CountingHook shortLived(3);
        b.Add(&shortLived);
        EXPECT_EQ(b.Dispatch(0, plat::WM_USER, 0, 0), 3);
    }
    EXPECT_EQ(b.Entry(1), nullptr);  // its destructor took it out
    EXPECT_EQ(b.Dispatch(0, plat::WM_USER, 0, 0), 0);
}
