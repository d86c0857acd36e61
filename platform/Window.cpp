/*
 * Keeps a process-wide table that turns handles into Window objects and routes messages through
 * it. CreateMessageWindow claims a slot and sends WM_CREATE; SendMessage looks the handle up and
 * calls WindowProc; DestroyWindow tells the observer, sends WM_DESTROY, destroys the children and
 * then frees the slot. The table lock is held for a lookup or a change and released before a
 * window procedure runs, so procedures may send, create and destroy in turn.
 */
#include "platform/Window.h"

#include <mutex>
#include <vector>

#include "platform/Messages.h"

namespace plat {
namespace {

struct Slot {
    Window* window = nullptr;
    std::uint32_t generation = 0;
};

// The table is read from the tick thread (IsWindow) while the main thread creates and
// destroys windows, hence the lock.
std::mutex g_tableLock;
std::vector<Slot> g_slots;
WindowObserver g_observer;

// Index 0 with generation 1 gives 0x100000001; the + 1 keeps the first slot from having a low half
// of 0.
HWND MakeHandle(std::size_t index, std::uint32_t generation) {
    return (static_cast<HWND>(generation) << 32) | static_cast<HWND>(index + 1);
}

// The caller holds g_tableLock, since the pointer goes into a vector that push_back may move.
Slot* FindSlot(HWND hwnd) {
    const std::uint64_t low = hwnd & 0xFFFFFFFFu;
    if (low == 0 || low > g_slots.size()) return nullptr;
    Slot& slot = g_slots[low - 1];
    if (slot.window == nullptr || slot.generation != static_cast<std::uint32_t>(hwnd >> 32)) return nullptr;
    return &slot;
}

HWND AllocateHandle(Window* w) {
    std::lock_guard lock(g_tableLock);
    for (std::size_t i = 0; i < g_slots.size(); ++i) {
        if (g_slots[i].window == nullptr) {
            g_slots[i].window = w;
            // A new generation makes handles to the slot's former window fail in FindSlot.
            ++g_slots[i].generation;
            return MakeHandle(i, g_slots[i].generation);
        }
    }
    g_slots.push_back({w, 1});
    return MakeHandle(g_slots.size() - 1, 1);
}

void FreeHandle(HWND hwnd) {
    std::lock_guard lock(g_tableLock);
    if (Slot* slot = FindSlot(hwnd)) slot->window = nullptr;
}

// Returns handles, not pointers, so a child destroyed meanwhile is simply not found. The lock is
// released before the caller destroys them, as FreeHandle takes it again.
std::vector<HWND> ChildrenOf(HWND parent) {
    std::lock_guard lock(g_tableLock);
    std::vector<HWND> out;
    for (std::size_t i = 0; i < g_slots.size(); ++i) {
        if (g_slots[i].window && g_slots[i].window->Parent() == parent)
            out.push_back(MakeHandle(i, g_slots[i].generation));
    }
    return out;
}

}  // namespace

Window::~Window() {
    // A window destroyed as an object without DestroyWindow must not leave a dangling slot.
    if (m_hwnd != 0) FreeHandle(m_hwnd);
}

bool Window::CreateMessageWindow(HWND parent) {
    if (m_hwnd != 0) return false;
    m_parent = parent;
    m_hwnd = AllocateHandle(this);
    SendMessage(m_hwnd, WM_CREATE, 0, 0);
    if (g_observer) g_observer(*this, true);
    return true;
}

bool Window::DestroyWindow() {
    const HWND hwnd = m_hwnd;
    if (hwnd == 0 || !IsWindow(hwnd)) return false;
    if (g_observer) g_observer(*this, false);
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    // Children go with their parent, after the parent heard WM_DESTROY.
    for (HWND child : ChildrenOf(hwnd)) plat::DestroyWindow(child);
    // The handle stays live through WM_DESTROY and the children's end, so their handlers can still
    // send to this window.
    FreeHandle(hwnd);
    // Cleared before OnFinalRelease, after which no member may be touched because the object may
    // be gone.
    m_hwnd = 0;
    OnFinalRelease();
    return true;
}

LRESULT Window::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(m_hwnd, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE) DestroyWindow(hwnd);
    return 0;
}

bool IsWindow(HWND hwnd) {
    std::lock_guard lock(g_tableLock);
    return FindSlot(hwnd) != nullptr;
}

Window* WindowFromHandle(HWND hwnd) {
    std::lock_guard lock(g_tableLock);
    Slot* slot = FindSlot(hwnd);
    return slot ? slot->window : nullptr;
}

bool DestroyWindow(HWND hwnd) {
    Window* w = WindowFromHandle(hwnd);
    return w != nullptr && w->DestroyWindow();
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = WindowFromHandle(hwnd);
    return w ? w->WindowProc(message, wParam, lParam) : 0;
}

void SetWindowObserver(WindowObserver observer) { g_observer = std::move(observer); }

int LiveWindowCount() {
    std::lock_guard lock(g_tableLock);
    int n = 0;
    for (const Slot& s : g_slots) n += s.window != nullptr;
    return n;
}

}  // namespace plat
