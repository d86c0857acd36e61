/*
 * Drives the tick timer by hand: a test registers windows in the slot table, calls TickCallback
 * once for each timer run and counts the ticks that reach the message queue. A slot that has
 * posted waits for AckTick before it posts again, so the tests alternate run, take and
 * acknowledge. The slot table, the quit flag and the queue are global, and the fixture resets them
 * around each test. Only the last test starts the real timer and works against the clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "app/PrivateMessages.h"
#include "app/TickTimer.h"
#include "platform/MessageQueue.h"
#include "tests/support/RecordingWindow.h"

using testsupport::RecordingWindow;

namespace {

class TickTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_quitFlag = 0;
        ResetTickTable();
        plat::ResetMessageQueue();
    }
    void TearDown() override {
        // Comes first, so that the timer is stopped before the table and the queue are reset.
        // Tests that never started it come here too, and the last one has already stopped it.
        StopTickTimer();
        g_quitFlag = 0;
        ResetTickTable();
        plat::ResetMessageQueue();
    }
    // Takes the waiting ticks of one window out of the queue.
    static int TakeTicks(plat::HWND w) {
        int n = 0;
        while (plat::PeekMessage(nullptr, w, MSG_TICK, MSG_TICK, plat::PM_REMOVE)) ++n;
        return n;
    }
};

}  // namespace

TEST_F(TickTest, PeriodsCountInRunsAndZeroActsAsOne) {
    struct Case {
        int period;
        std::vector<int> ticksPerRun;  // after each run, with the window acknowledging at once
    };
    // With period 3 the ticks come at runs 3 and 6; 0 and -4 are stored as 1 and tick at every
    // run.
    const Case cases[] = {
        {0, {1, 1, 1, 1}},
        {1, {1, 1, 1, 1}},
        {3, {0, 0, 1, 0, 0, 1}},
        {-4, {1, 1}},
    };
    for (const Case& c : cases) {
        ResetTickTable();
        RecordingWindow w;
        RegisterTickWindow(w.Handle(), c.period);
        EXPECT_EQ(GetTickSlot(0).period, c.period < 1 ? 1 : c.period);
        for (std::size_t run = 0; run < c.ticksPerRun.size(); ++run) {
            ASSERT_TRUE(TickCallback());
            const int got = TakeTicks(w.Handle());
            EXPECT_EQ(got, c.ticksPerRun[run]) << "period " << c.period << " run " << run;
            if (got) AckTick(w.Handle());
        }
    }
}

TEST_F(TickTest, AnUnansweredTickIsNeverFollowedByAnother) {
    RecordingWindow w;
    RegisterTickWindow(w.Handle(), 2);
    // With period 2 the second run posts the only tick. Later runs find it unanswered and leave
    // the countdown at 1, so the run after the acknowledgement posts without waiting out a full
    // period.
    for (int run = 0; run < 10; ++run) TickCallback();
    EXPECT_EQ(TakeTicks(w.Handle()), 1);
    EXPECT_EQ(GetTickSlot(0).countdown, 1);  // due again at the very next run
    AckTick(w.Handle());
    TickCallback();
    EXPECT_EQ(TakeTicks(w.Handle()), 1);  // within one run of the acknowledgement
}

TEST_F(TickTest, FullTableIgnoresTheThirtyFirstAndDoubleRegistrationTakesTwoSlots) {
    std::vector<std::unique_ptr<RecordingWindow>> windows;
    for (int i = 0; i < kTickSlotCount + 1; ++i) windows.push_back(std::make_unique<RecordingWindow>());
    RegisterTickWindow(windows[0]->Handle(), 1);
    RegisterTickWindow(windows[0]->Handle(), 1);
    // Window 0 holds slots 0 and 1, so window i lands in slot i + 1. Window 28 takes slot 29, the
    // last, and windows 29 and 30 find no room.
    for (int i = 1; i < kTickSlotCount + 1; ++i) RegisterTickWindow(windows[i]->Handle(), 1);
    EXPECT_EQ(GetTickSlot(1).window, windows[0]->Handle());
    EXPECT_EQ(GetTickSlot(kTickSlotCount - 1).window, windows[kTickSlotCount - 2]->Handle());

    TickCallback();
    EXPECT_EQ(TakeTicks(windows[0]->Handle()), 2);  // one per slot
    EXPECT_EQ(TakeTicks(windows[kTickSlotCount - 2]->Handle()), 1);
    EXPECT_EQ(TakeTicks(windows[kTickSlotCount - 1]->Handle()), 0);  // slot 29 went to window 28
    EXPECT_EQ(TakeTicks(windows[kTickSlotCount]->Handle()), 0);

    // Unregistering frees only the first slot of a doubly registered window; acknowledging
    // acknowledges only the first slot too.
    UnregisterTickWindow(windows[0]->Handle());
    EXPECT_EQ(GetTickSlot(0).window, 0u);
    EXPECT_EQ(GetTickSlot(1).window, windows[0]->Handle());
    AckTick(windows[0]->Handle());
    EXPECT_EQ(GetTickSlot(1).acknowledged, 1);
}

TEST_F(TickTest, DestroyedWindowLosesItsSlotAtItsDueTickWithNothingPosted) {
    // The unanswered case matters because nobody is left to acknowledge: a slot that only waited
    // would stay taken for good.
    for (bool answered : {true, false}) {
        ResetTickTable();
        auto w = std::make_unique<RecordingWindow>();
        const plat::HWND h = w->Handle();
        RegisterTickWindow(h, 1);
        if (!answered) {
            TickCallback();  // one tick waits, unanswered
            TakeTicks(h);
        }
        w.reset();
        TickCallback();
        EXPECT_EQ(GetTickSlot(0).window, 0u) << "answered " << answered;
        // The freed slot is taken by the next registration.
        RecordingWindow next;
        RegisterTickWindow(next.Handle(), 1);
        EXPECT_EQ(GetTickSlot(0).window, next.Handle());
    }
}

TEST_F(TickTest, NoTickAfterTheQuitFlagEvenWhenAcknowledged) {
    RecordingWindow w;
    RegisterTickWindow(w.Handle(), 1);
    TickCallback();
    EXPECT_EQ(TakeTicks(w.Handle()), 1);
    g_quitFlag = 1;
    // The slot may post again and is due at the next run, so only the quit flag holds the tick
    // back.
    AckTick(w.Handle());
    EXPECT_FALSE(TickCallback());  // the timer is not re-armed
    EXPECT_EQ(TakeTicks(w.Handle()), 0);
}

TEST_F(TickTest, TimerThreadPostsTicksEvery32msAndStopsAtTheQuitFlag) {
    RecordingWindow w;
    StartTickTimer();
    RegisterTickWindow(w.Handle(), 1);
    int ticks = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ticks < 3 && std::chrono::steady_clock::now() < end) {
        plat::WaitMessage(100);
        const int got = TakeTicks(w.Handle());
        EXPECT_LE(got, 1);  // never more than one waiting
        if (got) {
            ticks += got;
            AckTick(w.Handle());
        }
    }
    EXPECT_EQ(ticks, 3);
    g_quitFlag = 1;
    // 40 ms outlasts one 32 ms period, so a run in progress can finish. Its tick is then taken and
    // acknowledged, so that a timer still alive would post again within the 100 ms that follow.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    TakeTicks(w.Handle());  // a run that started before the flag may still have posted
    AckTick(w.Handle());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(TakeTicks(w.Handle()), 0);
    StopTickTimer();
}
