/*
 * Keeps one process-wide queue that hands out posted messages, then input, then a pending quit,
 * then due timers. PeekMessage is the core: it pumps the input source, then searches those four
 * under one mutex; MessageWaiting, GetMessage and RemoveMessages are built on it. A wait blocks in
 * the input source if that can block, else on a condition variable, so posting signals both. The
 * source must be pumped without the mutex held, because QueueInputMessage takes it.
 */
#include "platform/MessageQueue.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Termination.h"
#include "platform/Window.h"

namespace plat {
namespace {

// hwnd and id together identify a timer, so two windows may use the same id. period is in
// milliseconds, due is a TimeGetTime value.
struct Timer {
    HWND hwnd = 0;
    std::uintptr_t id = 0;
    DWORD period = 0;
    DWORD due = 0;
};

struct Queue {
    std::mutex lock;
    std::condition_variable posted;  // signalled on every post when no input source waits
    std::deque<MSG> postedMessages;
    std::deque<MSG> input;
    // Quit is a flag, not a queued message, so it yields even to messages posted after it; a
    // second PostQuitMessage only replaces the code.
    bool quitPending = false;
    int quitCode = 0;
    std::vector<Timer> timers;
};

Queue& TheQueue() {
    static Queue q;
    return q;
}

std::atomic<InputSource*> g_source{nullptr};
// x in the low 32 bits and y in the high 32, so one atomic load never mixes two positions.
std::atomic<std::uint64_t> g_cursor{0};

POINT QueueCursor() {
    const std::uint64_t v = g_cursor.load();
    return {static_cast<std::int32_t>(v & 0xFFFFFFFFu), static_cast<std::int32_t>(v >> 32)};
}

bool Matches(const MSG& m, HWND hwnd, UINT first, UINT last) {
    if (hwnd != 0 && m.hwnd != hwnd) return false;
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

// A message for a window that is gone is never delivered.
bool Deliverable(const MSG& m) { return m.hwnd == 0 || IsWindow(m.hwnd); }

// Finds the first matching message of one queue, dropping dead ones on the way.
bool TakeFrom(std::deque<MSG>& q, MSG* out, HWND hwnd, UINT first, UINT last, bool remove) {
    // Dead messages are erased even when only peeking and even if the filter would skip them, but
    // the scan stops at the first match, so later ones stay for now.
    for (auto it = q.begin(); it != q.end();) {
        if (!Deliverable(*it)) {
            it = q.erase(it);
            continue;
        }
        if (Matches(*it, hwnd, first, last)) {
            if (out) *out = *it;
            if (remove) q.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}

// Whether the timer is due at `now` (the clock wraps at 2^32).
bool Due(const Timer& t, DWORD now) { return static_cast<std::int32_t>(now - t.due) >= 0; }

// Drops the timers of windows that are gone.
void DropDeadTimers(std::vector<Timer>& timers) {
    std::erase_if(timers, [](const Timer& t) { return !IsWindow(t.hwnd); });
}

// The first due timer that matches; with remove it is due again one period from now.
bool TakeTimer(Queue& q, MSG* out, HWND hwnd, UINT first, UINT last, bool remove) {
    if (q.timers.empty()) return false;
    if (!(first == 0 && last == 0) && !(WM_TIMER >= first && WM_TIMER <= last)) return false;
    DropDeadTimers(q.timers);
    const DWORD now = TimeGetTime();
    for (Timer& t : q.timers) {
        if ((hwnd != 0 && t.hwnd != hwnd) || !Due(t, now)) continue;
        if (out) *out = MSG{t.hwnd, WM_TIMER, t.id, 0, now, QueueCursor()};
        // Counted from now rather than from the old due time, so missed periods are not made up:
        // period 50, due at 100 and taken at 230 gives 280.
        if (remove) t.due = now + t.period;
        return true;
    }
    return false;
}

// Milliseconds until the next timer is due (0 when one is due now), -1 without timers.
int UntilNextTimer(Queue& q) {
    DropDeadTimers(q.timers);
    const DWORD now = TimeGetTime();
    int soonest = -1;
    for (const Timer& t : q.timers) {
        // Unsigned subtraction survives the clock wrap: due 0x10 at now 0xFFFFFFF8 leaves 24 ms.
        const int left = Due(t, now) ? 0 : static_cast<int>(t.due - now);
        if (soonest < 0 || left < soonest) soonest = left;
    }
    return soonest;
}

void PumpInput() {
    if (InputSource* s = g_source.load()) s->Pump();
    DeliverTermination();
}

}  // namespace

bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd != 0 && !IsWindow(hwnd)) return false;
    Queue& q = TheQueue();
    {
        std::lock_guard guard(q.lock);
        q.postedMessages.push_back({hwnd, message, wParam, lParam, TimeGetTime(), QueueCursor()});
    }
    q.posted.notify_all();
    if (InputSource* s = g_source.load()) s->Wake();
    return true;
}

void PostQuitMessage(int exitCode) {
    Queue& q = TheQueue();
    {
        std::lock_guard guard(q.lock);
        q.quitPending = true;
        q.quitCode = exitCode;
    }
    q.posted.notify_all();
    if (InputSource* s = g_source.load()) s->Wake();
}

bool PeekMessage(MSG* out, HWND hwnd, UINT first, UINT last, UINT flags) {
    PumpInput();
    Queue& q = TheQueue();
    std::lock_guard guard(q.lock);
    const bool remove = (flags & PM_REMOVE) != 0;
    if (TakeFrom(q.postedMessages, out, hwnd, first, last, remove)) return true;
    if (TakeFrom(q.input, out, hwnd, first, last, remove)) return true;
    // hwnd is not consulted, so a caller filtering for one window still gets WM_QUIT.
    if (q.quitPending && ((first == 0 && last == 0) || (WM_QUIT >= first && WM_QUIT <= last))) {
        if (out) *out = MSG{0, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, TimeGetTime(), QueueCursor()};
        if (remove) q.quitPending = false;
        return true;
    }
    return TakeTimer(q, out, hwnd, first, last, remove);
}

bool MessageWaiting() { return PeekMessage(nullptr, 0, 0, 0, PM_NOREMOVE); }

void WaitMessage(int timeoutMs) {
    if (MessageWaiting()) return;
    {
        // A timer that comes due ends the wait.
        Queue& q = TheQueue();
        // The lock covers only the timer lookup; holding it through the source's Wait would block
        // threads that post.
        std::lock_guard guard(q.lock);
        const int untilTimer = UntilNextTimer(q);
        // A limit of 100 ms with a timer due in 30 becomes 30, and so does a negative limit.
        if (untilTimer >= 0 && (timeoutMs < 0 || untilTimer < timeoutMs)) timeoutMs = untilTimer;
    }
    if (timeoutMs == 0) return;
    InputSource* source = g_source.load();
    // True only means something may have happened, so callers look at the queue again, as
    // GetMessage does.
    if (source && source->Wait(timeoutMs)) return;
    // A source that cannot block is polled every 20 ms; posts still wake the wait at once.
    if (source && (timeoutMs < 0 || timeoutMs > 20)) timeoutMs = 20;
    Queue& q = TheQueue();
    std::unique_lock guard(q.lock);
    // Testing this under the lock catches a post made since MessageWaiting looked, and ignores
    // spurious wakeups.
    auto ready = [&] { return !q.postedMessages.empty() || !q.input.empty() || q.quitPending; };
    if (timeoutMs < 0)
        q.posted.wait(guard, ready);
    else
        q.posted.wait_for(guard, std::chrono::milliseconds(timeoutMs), ready);
}

bool GetMessage(MSG* out) {
    MSG m;
    while (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) WaitMessage(-1);
    if (out) *out = m;
    // Taking WM_QUIT cleared the pending flag, so a further call does not return it again.
    return m.message != WM_QUIT;
}

LRESULT DispatchMessage(const MSG& msg) {
    // WM_QUIT and other messages without a window have no procedure to run.
    if (msg.hwnd == 0) return 0;
    return SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

// Each pass pumps input too, so events arriving meanwhile are also discarded if in range. A range
// of 0, 0 takes WM_QUIT as well.
int RemoveMessages(UINT first, UINT last) {
    int n = 0;
    while (PeekMessage(nullptr, 0, first, last, PM_REMOVE)) ++n;
    return n;
}

std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t id, UINT elapseMs) {
    if (id == 0 || !IsWindow(hwnd)) return 0;
    Queue& q = TheQueue();
    {
        std::lock_guard guard(q.lock);
        const DWORD due = TimeGetTime() + elapseMs;
        auto same = std::find_if(q.timers.begin(), q.timers.end(),
                                 [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
        if (same != q.timers.end()) {
            // The entry keeps its place in the list, which decides which of several due timers
            // comes first.
            same->period = elapseMs;
            same->due = due;
        } else {
            q.timers.push_back({hwnd, id, elapseMs, due});
        }
    }
    // A wait in progress takes the new timer into account.
    q.posted.notify_all();
    if (InputSource* s = g_source.load()) s->Wake();
    return id;
}

bool KillTimer(HWND hwnd, std::uintptr_t id) {
    Queue& q = TheQueue();
    std::lock_guard guard(q.lock);
    return std::erase_if(q.timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) != 0;
}

bool IsIdleMessage(const MSG& msg) {
    static POINT lastMovePos{-1000000, -1000000};
    static UINT lastMoveMessage = 0;
    if (msg.message == WM_PAINT || msg.message == WM_SYSTIMER) return false;
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
        // The message number counts too: a client move after a nonclient move at the same point
        // still re-arms. Other messages in between do not reset the remembered move.
        const bool same = msg.message == lastMoveMessage && msg.pt == lastMovePos;
        lastMovePos = msg.pt;
        lastMoveMessage = msg.message;
        return !same;
    }
    return true;
}

void SetInputSource(InputSource* source) { g_source.store(source); }

void QueueInputMessage(const MSG& msg) {
    Queue& q = TheQueue();
    {
        std::lock_guard guard(q.lock);
        if (msg.message == WM_MOUSEMOVE && !q.input.empty()) {
            MSG& back = q.input.back();
            // Only the newest entry may be merged, so a move never jumps over a click; changed
            // button or modifier bits in wParam also keep both moves.
            if (back.message == WM_MOUSEMOVE && back.hwnd == msg.hwnd && back.wParam == msg.wParam) {
                back = msg;
                return;
            }
        }
        q.input.push_back(msg);
    }
    q.posted.notify_all();
}

// The input source and the cursor position are kept.
void ResetMessageQueue() {
    Queue& q = TheQueue();
    std::lock_guard guard(q.lock);
    q.postedMessages.clear();
    q.input.clear();
    q.quitPending = false;
    q.quitCode = 0;
    q.timers.clear();
}

void SetQueueCursorPos(POINT p) {
    // Casting to 32 bits unsigned first stops a negative x from sign-extending into y's half: (-1,
    // 2) is stored as 0x00000002FFFFFFFF.
    g_cursor.store(static_cast<std::uint32_t>(p.x) |
                   (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.y)) << 32));
}

}  // namespace plat
