/*
 * Pins down the message queue, the window table and window timers through the order in which
 * messages come out. Sent messages run their handler at once, while posted ones, input, quit and
 * due timers wait and are taken in that order of priority. RecordingWindow supplies live handles
 * and logs what reaches it, and DispatchWaiting drains the queue into such windows. The timer
 * tests replace the clock with a counter they advance themselves; two tests use real time to show
 * that a blocked GetMessage wakes up. The queue is shared state, so the fixtures reset it on both
 * sides of a test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "tests/support/RecordingWindow.h"

using namespace plat;
using testsupport::DispatchWaiting;
using testsupport::RecordingWindow;

namespace {

class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override { ResetMessageQueue(); }
    void TearDown() override { ResetMessageQueue(); }
};

// Builds a message for QueueInputMessage with wParam, time and point left at zero; the tests tell
// such messages apart by their kind and lParam.
MSG Input(HWND hwnd, UINT message, LPARAM lParam = 0) { return MSG{hwnd, message, 0, lParam, 0, {}}; }

}  // namespace

TEST_F(MessageQueueTest, SendRunsTheHandlerNowAndNestsInsideHandlers) {
    RecordingWindow outer, inner;
    inner.onMessage = [](UINT m, WPARAM w, LPARAM) -> LRESULT {
        return m == WM_USER ? static_cast<LRESULT>(w * 2) : 0;
    };
    outer.onMessage = [&](UINT m, WPARAM w, LPARAM) -> LRESULT {
        if (m != WM_USER) return 0;
        // A handler that sends again gets the inner result before it returns.
        return SendMessage(inner.Handle(), WM_USER, w + 1, 0) + 1;
    };
    // 20 goes in, the inner window gets 21 and returns 42, and the outer one adds 1, giving 43.
    EXPECT_EQ(SendMessage(outer.Handle(), WM_USER, 20, 0), 43);
    EXPECT_EQ(inner.Count(WM_USER), 1);
    // Sending bypasses the queue, so nothing is left waiting.
    EXPECT_FALSE(MessageWaiting());
}

// The calls are deliberately out of order: quit is asked for before both posts and the second
// input message, yet comes out after them. Within the posted group and within the input group, the
// order of arrival is kept.
TEST_F(MessageQueueTest, PostedMessagesComeFirstInOrderThenInputThenQuit) {
    RecordingWindow w;
    QueueInputMessage(Input(w.Handle(), WM_LBUTTONDOWN));
    PostQuitMessage(3);
    ASSERT_TRUE(PostMessage(w.Handle(), WM_USER + 1));
    ASSERT_TRUE(PostMessage(w.Handle(), WM_USER + 2));
    QueueInputMessage(Input(w.Handle(), WM_LBUTTONUP));

    std::vector<UINT> order;
    MSG msg;
    while (GetMessage(&msg)) order.push_back(msg.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    // GetMessage returns false for WM_QUIT but still fills in msg, so the exit code can be read
    // after the loop.
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(MessageWaiting());
}

TEST_F(MessageQueueTest, PostsToDestroyedWindowsNeverArrive) {
    // Allocated on the heap so that the window can end in the middle of the test.
    auto* first = new RecordingWindow;
    const HWND stale = first->Handle();
    ASSERT_TRUE(PostMessage(stale, WM_USER));  // queued while the window lives
    delete first;
    EXPECT_FALSE(IsWindow(stale));
    EXPECT_FALSE(PostMessage(stale, WM_USER));  // refused outright now

    // A new window may get the same slot; the old handle must not reach it.
    RecordingWindow second;
    // The handle value must differ even if the table slot is used again; otherwise old handles
    // would address the new window.
    EXPECT_NE(second.Handle(), stale);
    EXPECT_FALSE(PostMessage(stale, WM_USER + 5));
    EXPECT_EQ(SendMessage(stale, WM_USER + 6), 0);
    // This covers the message queued before the delete as well: it is dropped, not delivered to
    // anyone.
    EXPECT_EQ(DispatchWaiting(), 0);
    EXPECT_TRUE(second.Messages().empty());
}

TEST_F(MessageQueueTest, PeekWithoutRemovalLeavesTheMessage) {
    RecordingWindow w;
    PostMessage(w.Handle(), WM_USER, 7, 8);
    MSG msg;
    // Zero for the window and for both ends of the range means no filter.
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_TRUE(MessageWaiting());
    ASSERT_TRUE(PeekMessage(&msg, w.Handle(), WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(msg.lParam, 8);
    EXPECT_FALSE(MessageWaiting());
}

TEST_F(MessageQueueTest, RemovingTheMouseRangeKeepsWheelAndOtherMessages) {
    RecordingWindow w;
    PostMessage(w.Handle(), WM_MOUSEMOVE);
    PostMessage(w.Handle(), WM_USER);
    QueueInputMessage(Input(w.Handle(), WM_LBUTTONDOWN));
    QueueInputMessage(Input(w.Handle(), WM_MOUSEWHEEL));
    QueueInputMessage(Input(w.Handle(), WM_MBUTTONDBLCLK));
    QueueInputMessage(Input(w.Handle(), WM_KEYDOWN));

    // The three are the move, the left press and the middle double click, so both posted and input
    // messages are searched. WM_MOUSEWHEEL lies outside this range and stays.
    EXPECT_EQ(RemoveMessages(WM_MOUSEFIRST, WM_MOUSELAST), 3);
    DispatchWaiting();
    EXPECT_EQ(w.Messages(), (std::vector<UINT>{WM_USER, WM_MOUSEWHEEL, WM_KEYDOWN}));
}

// Merging keeps the latest position and stops at any other message. The move to (3, 3) must not
// replace the one at (2, 2), or the press between them would lose its place in the sequence.
TEST_F(MessageQueueTest, ConsecutiveInputMouseMovesMergeIntoTheNewest) {
    RecordingWindow w;
    QueueInputMessage(Input(w.Handle(), WM_MOUSEMOVE, MakeLParam(1, 1)));
    QueueInputMessage(Input(w.Handle(), WM_MOUSEMOVE, MakeLParam(2, 2)));
    QueueInputMessage(Input(w.Handle(), WM_LBUTTONDOWN, MakeLParam(2, 2)));
    QueueInputMessage(Input(w.Handle(), WM_MOUSEMOVE, MakeLParam(3, 3)));
    DispatchWaiting();
    ASSERT_EQ(w.Messages(), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE}));
    // Index 1 is the merged move, since received has one entry ahead of those Messages() lists.
    EXPECT_EQ(w.received[1].lParam, MakeLParam(2, 2));
}

TEST_F(MessageQueueTest, PostFromAnotherThreadWakesABlockedGet) {
    RecordingWindow w;
    const HWND h = w.Handle();
    std::thread poster([h] {
        // The pause gives the main thread time to block inside GetMessage, so that the post has to
        // wake it.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        PostMessage(h, WM_USER, 1, 2);
    });
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg));
    poster.join();
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_EQ(msg.hwnd, h);
}

TEST_F(MessageQueueTest, ThreadMessagesWithoutWindowAreDelivered) {
    ASSERT_TRUE(PostMessage(0, WM_USER));
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg));
    EXPECT_EQ(msg.hwnd, 0u);
    // With no window there is no handler to run, and dispatching just yields 0.
    EXPECT_EQ(DispatchMessage(msg), 0);
}

// IsIdleMessage remembers the kind and position of the last mouse move between calls, so the rows
// form one sequence and cannot be reordered. At (11, 10) a WM_NCMOUSEMOVE counts once because the
// kind changed, its repeat does not, and WM_MOUSEMOVE at the same point counts again.
TEST(IdleMessageRule, PaintSystemTimerAndStillMouseMovesDoNotRearmIdle) {
    struct Case {
        UINT message;
        POINT pt;
        bool idle;
    };
    const Case cases[] = {
        {WM_MOUSEMOVE, {10, 10}, true},   // first move
        {WM_MOUSEMOVE, {10, 10}, false},  // same place
        {WM_MOUSEMOVE, {11, 10}, true},   // moved
        {WM_PAINT, {}, false},
        {WM_SYSTIMER, {}, false},
        {WM_TIMER, {}, true},
        {WM_USER, {}, true},
        {WM_NCMOUSEMOVE, {11, 10}, true},  // other kind of move than the last
        {WM_NCMOUSEMOVE, {11, 10}, false},
        {WM_MOUSEMOVE, {11, 10}, true},
        {WM_KEYDOWN, {}, true},
    };
    for (const Case& c : cases) {
        MSG m{1, c.message, 0, 0, 0, c.pt};
        EXPECT_EQ(IsIdleMessage(m), c.idle) << std::hex << c.message << " at " << c.pt.x;
    }
}

TEST(WindowTable, DestroyingAParentDestroysItsChildrenAfterTheParentsDestroy) {
    // Counts are compared with this starting value, so windows that already exist elsewhere do not
    // matter.
    const int before = LiveWindowCount();
    std::vector<std::string> order;
    auto* parent = new RecordingWindow;
    auto* child = new RecordingWindow(parent->Handle());
    parent->onMessage = [&](UINT m, WPARAM, LPARAM) -> LRESULT {
        if (m == WM_DESTROY) order.push_back("parent");
        return 0;
    };
    child->onMessage = [&](UINT m, WPARAM, LPARAM) -> LRESULT {
        if (m == WM_DESTROY) order.push_back("child");
        return 0;
    };
    const HWND childHandle = child->Handle();
    EXPECT_EQ(LiveWindowCount(), before + 2);
    parent->DestroyWindow();
    EXPECT_FALSE(IsWindow(childHandle));
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "child"}));
    EXPECT_EQ(LiveWindowCount(), before);
    // Destroying the parent ended the child's window but not its C++ object, so both objects still
    // have to be deleted here.
    delete child;
    delete parent;
}

TEST(WindowTable, DefaultCloseDestroysTheWindow) {
    RecordingWindow w;
    const HWND h = w.Handle();
    // No onMessage is set, so the default handling answers the close.
    SendMessage(h, WM_CLOSE);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(w.Count(WM_DESTROY), 1);
}

// Negative values check that each half is widened as signed: -1 is stored as 0xFFFF and must come
// back as -1, not 65535. The last pair covers both ends of the 16-bit range.
TEST(PackedCoordinates, SignedSixteenBitHalves) {
    const struct { int x, y; } cases[] = {{0, 0}, {799, 599}, {-1, -5}, {-32768, 32767}};
    for (const auto& c : cases) {
        const LPARAM lp = MakeLParam(c.x, c.y);
        EXPECT_EQ(GetXLParam(lp), c.x);
        EXPECT_EQ(GetYLParam(lp), c.y);
    }
}

// Window timers on a clock the test moves.
class WindowTimerTest : public MessageQueueTest {
protected:
    void SetUp() override {
        MessageQueueTest::SetUp();
        // The second function stands in for sleeping: it moves the counter on, so a wait takes no
        // real time.
        SetFakeClock([this] { return now; }, [this](DWORD ms) { now += ms; });
    }
    void TearDown() override {
        // Both functions capture this fixture, so they must be removed before it is destroyed.
        SetFakeClock({}, {});
        MessageQueueTest::TearDown();
    }
    // The messages that come out now, in order (WM_QUIT included), without waiting.
    std::vector<std::pair<UINT, WPARAM>> TakeAll() {
        std::vector<std::pair<UINT, WPARAM>> out;
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) out.push_back({msg.message, msg.wParam});
        return out;
    }
    DWORD now = 1000;
};

using Taken = std::vector<std::pair<UINT, WPARAM>>;

// The timer is set at 1000 and due at 1016. It is taken late at 1176, which puts the next one at
// 1192: nothing comes at 1191 and one message at 1192, with no backlog for the missed periods.
TEST_F(WindowTimerTest, ATimerComesOutLastOnceDueAndOnceHoweverLate) {
    RecordingWindow w;
    ASSERT_EQ(SetTimer(w.Handle(), 7, 16), 7u);
    EXPECT_FALSE(MessageWaiting());  // not due before its time
    now += 15;
    EXPECT_FALSE(MessageWaiting());
    now += 1;
    PostQuitMessage(0);
    PostMessage(w.Handle(), WM_USER);
    QueueInputMessage(Input(w.Handle(), WM_LBUTTONDOWN));
    // PeekMessage returns true for WM_QUIT, unlike GetMessage, so the list goes on past it to the
    // timer.
    EXPECT_EQ(TakeAll(), (Taken{{WM_USER, 0}, {WM_LBUTTONDOWN, 0}, {WM_QUIT, 0}, {WM_TIMER, 7}}));
    // Ten periods late: one WM_TIMER, then the next a whole period after it was taken.
    now += 160;
    EXPECT_EQ(TakeAll(), (Taken{{WM_TIMER, 7}}));
    now += 15;
    EXPECT_EQ(TakeAll(), Taken{});
    now += 1;
    EXPECT_EQ(TakeAll(), (Taken{{WM_TIMER, 7}}));
}

// Ids belong to a window, so both windows can use id 1. At 1010 both of those are due; taking b's
// moves it to 1020, and a's vanishes with its window.
TEST_F(WindowTimerTest, TimersByWindowAndIdAndTheirEnds) {
    auto* a = new RecordingWindow;
    RecordingWindow b;
    const HWND gone = a->Handle();
    EXPECT_EQ(SetTimer(a->Handle(), 1, 10), 1u);
    EXPECT_EQ(SetTimer(b.Handle(), 1, 10), 1u);
    EXPECT_EQ(SetTimer(b.Handle(), 2, 30), 2u);
    EXPECT_EQ(SetTimer(b.Handle(), 0, 10), 0u);  // no id 0
    now += 10;
    // Only the timers of the window asked for.
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, b.Handle(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b.Handle());
    EXPECT_EQ(msg.wParam, 1u);
    // A filter that leaves out WM_TIMER takes none.
    EXPECT_FALSE(PeekMessage(&msg, 0, WM_USER, WM_USER, PM_REMOVE));
    // A destroyed window's timer never comes again; a dead handle gets none.
    delete a;
    EXPECT_EQ(SetTimer(gone, 3, 10), 0u);
    EXPECT_EQ(TakeAll(), Taken{});
    // Setting the same id again restarts it with its new period; a killed timer is gone.
    EXPECT_EQ(SetTimer(b.Handle(), 1, 50), 1u);
    now += 30;
    EXPECT_EQ(TakeAll(), (Taken{{WM_TIMER, 2}}));
    EXPECT_TRUE(KillTimer(b.Handle(), 2));
    EXPECT_FALSE(KillTimer(b.Handle(), 2));
    now += 30;
    EXPECT_EQ(TakeAll(), (Taken{{WM_TIMER, 1}}));
    now += 100;
    // The timer has been due since 1120, but killing it before it is taken means no message comes
    // out.
    EXPECT_TRUE(KillTimer(b.Handle(), 1));
    EXPECT_EQ(TakeAll(), Taken{});
}

// A blocked wait for a message ends when a timer comes due, on the real clock.
TEST_F(MessageQueueTest, ABlockedGetWakesForATimer) {
    RecordingWindow w;
    ASSERT_EQ(SetTimer(w.Handle(), 4, 30), 4u);
    const auto start = std::chrono::steady_clock::now();
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, 4u);
    // Slightly less than the 30 ms asked for, to allow for rounding between the timer's clock and
    // steady_clock.
    EXPECT_GE(waited, std::chrono::milliseconds(25));
    KillTimer(w.Handle(), 4);
}
