#include "app/TickTimer.h"

#include <array>
#include <mutex>
#include <vector>

#include "app/PrivateMessages.h"
#include "platform/MessageQueue.h"
#include "platform/RearmingTimer.h"
#include "platform/Window.h"

std::atomic<int> g_quitFlag{0};

namespace {

// The slots are written on the main thread and run on the timer thread; one short lock
// keeps a registration from racing a countdown.
std::mutex g_tickLock;
std::array<TickSlot, kTickSlotCount> g_slots{};

plat::RearmingTimer& Timer() {
    static plat::RearmingTimer timer;
    return timer;
}

TickSlot* FirstSlotOf(plat::HWND window) {
    for (TickSlot& s : g_slots)
        if (s.window == window) return &s;
    return nullptr;
}

}  // namespace

void ResetTickTable() {
    std::lock_guard guard(g_tickLock);
    for (TickSlot& s : g_slots) s = TickSlot{};
}

void StartTickTimer() {
    ResetTickTable();
    // One thread that always waits 32 ms after the end of a run: the drift of a one-shot
    // timer re-armed at the end of its callback, without any way to lose the tick.
    Timer().Start(kTickIntervalMs, TickCallback);
}

void StopTickTimer() { Timer().Stop(); }

bool TickTimerRunning() { return Timer().Running(); }

bool TickCallback() {
    if (g_quitFlag.load()) return false;
    std::vector<plat::HWND> due;
    {
        std::lock_guard guard(g_tickLock);
        for (TickSlot& s : g_slots) {
            if (s.window == 0 || --s.countdown != 0) continue;
            if (!plat::IsWindow(s.window)) {
                // A window destroyed without unregistering loses its slot even while its
                // last tick is unanswered; otherwise the slot would be lost for good.
                s.window = 0;
                continue;
            }
            if (s.acknowledged != 1) {
                s.countdown = 1;  // still unanswered: try again next run
                continue;
            }
            s.acknowledged = 0;
            s.countdown = s.period;
            if (!g_quitFlag.load())
                due.push_back(s.window);
            else
                s.window = 0;
        }
    }
    for (plat::HWND w : due) plat::PostMessage(w, MSG_TICK, 0, 0);
    return true;
}

void RegisterTickWindow(plat::HWND window, int period) {
    if (period < 1) period = 1;
    std::lock_guard guard(g_tickLock);
    if (TickSlot* s = FirstSlotOf(0)) *s = TickSlot{window, period, period, 1};
}

void UnregisterTickWindow(plat::HWND window) {
    if (window == 0) return;
    std::lock_guard guard(g_tickLock);
    if (TickSlot* s = FirstSlotOf(window)) s->window = 0;
}

void AckTick(plat::HWND window) {
    if (window == 0) return;
    std::lock_guard guard(g_tickLock);
    if (TickSlot* s = FirstSlotOf(window)) s->acknowledged = 1;
}

TickSlot GetTickSlot(int index) {
    std::lock_guard guard(g_tickLock);
    return g_slots.at(static_cast<std::size_t>(index));
}
