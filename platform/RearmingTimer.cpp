/*
 * Runs a callback on its own thread after each delay, with one lock guarding the flags and the
 * thread handle but left free while the callback runs.
 */
#include "platform/RearmingTimer.h"

#include <chrono>

namespace plat {

bool RearmingTimer::Start(unsigned delayMs, std::function<bool()> run) {
    std::lock_guard guard(m_lock);
    // A thread that has finished stays joinable, so a new start needs Stop() first.
    if (m_thread.joinable()) return false;
    m_stop = false;
    m_running = true;
    m_thread = std::thread(&RearmingTimer::Loop, this, delayMs, std::move(run));
    return true;
}

void RearmingTimer::Loop(unsigned delayMs, std::function<bool()> run) {
    for (;;) {
        {
            std::unique_lock guard(m_lock);
            if (m_wake.wait_for(guard, std::chrono::milliseconds(delayMs), [this] { return m_stop; })) break;
        }
        if (!run()) break;
    }
    std::lock_guard guard(m_lock);
    m_running = false;
}

void RearmingTimer::Stop() {
    std::thread t;
    {
        std::lock_guard guard(m_lock);
        m_stop = true;
        // Moved out under the lock and joined after it, because Loop takes the same lock before it
        // can end.
        t = std::move(m_thread);
    }
    m_wake.notify_all();
    if (t.joinable()) t.join();
}

bool RearmingTimer::Running() const {
    std::lock_guard guard(m_lock);
    return m_running;
}

}  // namespace plat
