/*
 * Checks that a RearmingTimer calls its callback again after each run, with the delay in between,
 * until the callback returns false or Stop is called. The callbacks record into locals of the
 * test, and the final checks read those once the timer has ended.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/RearmingTimer.h"

using plat::RearmingTimer;

TEST(RearmingTimer, RunsAgainAfterEachRunUntilARunSaysStop) {
    RearmingTimer timer;
    std::atomic<int> runs{0};
    // The fifth run makes 5 < 5 false, so the count ends at exactly 5.
    ASSERT_TRUE(timer.Start(1, [&] { return ++runs < 5; }));
    EXPECT_FALSE(timer.Start(1, [] { return true; }));  // one thread per timer
    for (int i = 0; i < 2000 && timer.Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(timer.Running());
    EXPECT_EQ(runs.load(), 5);
}

TEST(RearmingTimer, StopEndsALongDelayAtOnceAndJoins) {
    RearmingTimer timer;
    std::atomic<int> runs{0};
    timer.Start(60000, [&] {
        ++runs;
        return true;
    });
    const auto start = std::chrono::steady_clock::now();
    timer.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(timer.Running());
    EXPECT_EQ(runs.load(), 0);
    // A stopped timer can start again.
    EXPECT_TRUE(timer.Start(1, [&] {
        ++runs;
        return false;
    }));
    // The callback holds a reference to runs, which is declared after timer and so destroyed
    // before it; Stop ends that use first.
    timer.Stop();
}

TEST(RearmingTimer, NextRunWaitsTheDelayFromTheEndOfTheRun) {
    using clock = std::chrono::steady_clock;
    RearmingTimer timer;
    std::vector<clock::time_point> starts, ends;
    std::atomic<bool> done{false};
    timer.Start(5, [&] {
        starts.push_back(clock::now());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a slow run
        ends.push_back(clock::now());
        if (starts.size() == 3) done = true;
        return starts.size() < 3;
    });
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The vectors have no lock, so Stop must come before the checks that read them.
    timer.Stop();
    ASSERT_EQ(starts.size(), 3u);
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - ends[i - 1], std::chrono::milliseconds(5));  // drift, not fixed rate
}
