/*
 * Supplies milliseconds since start-up and a sleep, both replaceable by fakes that share one lock.
 */
#include "platform/Clock.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace plat {
namespace {

const auto g_start = std::chrono::steady_clock::now();
std::mutex g_fakeLock;
std::function<DWORD()> g_fakeNow;
std::function<void(DWORD)> g_fakeSleep;

}  // namespace

DWORD TimeGetTime() {
    {
        std::lock_guard lock(g_fakeLock);
        // The fake runs with the lock held, so it must not call back into this clock.
        if (g_fakeNow) return g_fakeNow();
    }
    const auto elapsed = std::chrono::steady_clock::now() - g_start;
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void Sleep(DWORD ms) {
    // Copied under the lock but called after its release, so a fake sleep may read or replace the
    // clock.
    std::function<void(DWORD)> fake;
    {
        std::lock_guard lock(g_fakeLock);
        fake = g_fakeSleep;
    }
    if (fake) {
        fake(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SetFakeClock(std::function<DWORD()> now, std::function<void(DWORD)> sleep) {
    std::lock_guard lock(g_fakeLock);
    // An empty function brings back the real behaviour.
    g_fakeNow = std::move(now);
    g_fakeSleep = std::move(sleep);
}

}  // namespace plat
