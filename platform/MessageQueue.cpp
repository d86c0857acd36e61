#include "platform/MessageQueue.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Termination.h"
#include "platform/Window.h"

namespace plat {
namespace {

struct Queue {
    std::mutex lock;
    std::condition_variable posted;  // signalled on every post when no input source waits
    std::deque<MSG> postedMessages;
    std::deque<MSG> input;
    bool quitPending = false;
    int quitCode = 0;
};

Queue& TheQueue() {
    static Queue q;
    return q;
}

std::atomic<InputSource*> g_source{nullptr};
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
    if (q.quitPending && ((first == 0 && last == 0) || (WM_QUIT >= first && WM_QUIT <= last))) {
        if (out) *out = MSG{0, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, TimeGetTime(), QueueCursor()};
        if (remove) q.quitPending = false;
        return true;
    }
    return false;
}

bool MessageWaiting() { return PeekMessage(nullptr, 0, 0, 0, PM_NOREMOVE); }

void WaitMessage(int timeoutMs) {
    if (MessageWaiting()) return;
    InputSource* source = g_source.load();
    if (source && source->Wait(timeoutMs)) return;
    // A source that cannot block is polled every 20 ms; posts still wake the wait at once.
    if (source && (timeoutMs < 0 || timeoutMs > 20)) timeoutMs = 20;
    Queue& q = TheQueue();
    std::unique_lock guard(q.lock);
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
    return m.message != WM_QUIT;
}

LRESULT DispatchMessage(const MSG& msg) {
    if (msg.hwnd == 0) return 0;
    return SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

int RemoveMessages(UINT first, UINT last) {
    int n = 0;
    while (PeekMessage(nullptr, 0, first, last, PM_REMOVE)) ++n;
    return n;
}

bool IsIdleMessage(const MSG& msg) {
    static POINT lastMovePos{-1000000, -1000000};
    static UINT lastMoveMessage = 0;
    if (msg.message == WM_PAINT || msg.message == WM_SYSTIMER) return false;
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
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
            if (back.message == WM_MOUSEMOVE && back.hwnd == msg.hwnd && back.wParam == msg.wParam) {
                back = msg;
                return;
            }
        }
        q.input.push_back(msg);
    }
    q.posted.notify_all();
}

void ResetMessageQueue() {
    Queue& q = TheQueue();
    std::lock_guard guard(q.lock);
    q.postedMessages.clear();
    q.input.clear();
    q.quitPending = false;
    q.quitCode = 0;
}

void SetQueueCursorPos(POINT p) {
    g_cursor.store(static_cast<std::uint32_t>(p.x) |
                   (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.y)) << 32));
}

}  // namespace plat
