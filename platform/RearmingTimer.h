// The stand-in for a one-shot multimedia timer that its callback re-arms: one thread that
// waits the delay, runs the callback, and waits the delay again from the end of the run.
// A run that returns false is not re-armed; Stop() ends and joins the thread.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace plat {

class RearmingTimer {
public:
    RearmingTimer() = default;
    RearmingTimer(const RearmingTimer&) = delete;
    RearmingTimer& operator=(const RearmingTimer&) = delete;
    ~RearmingTimer() { Stop(); }

    // Starts the thread; false when it is already running.
    bool Start(unsigned delayMs, std::function<bool()> run);
    // Wakes the thread and waits for it to end. Never call from inside the callback.
    void Stop();
    bool Running() const;

private:
    void Loop(unsigned delayMs, std::function<bool()> run);

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_running = false;
    std::thread m_thread;
};

}  // namespace plat
