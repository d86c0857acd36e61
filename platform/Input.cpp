/*
 * Keeps the latest key, cursor and focus state in atomics that the setters write and the queries
 * read. Client and screen coordinates differ by the client origin of the window found for the
 * handle.
 */
#include "platform/Input.h"

#include <array>
#include <atomic>

#include "platform/Messages.h"
#include "platform/NativeWindow.h"

namespace plat {
namespace {

std::array<std::atomic<bool>, 256> g_down{};
std::atomic<int> g_cursorX{0};
std::atomic<int> g_cursorY{0};
std::atomic<HWND> g_active{0};

// Codes outside 0..255 count as up, which keeps the index inside the array.
bool Down(int vk) { return vk >= 0 && vk < 256 && g_down[static_cast<std::size_t>(vk)].load(); }

}  // namespace

std::int16_t GetKeyState(int vk) {
    bool down = Down(vk);
    // The generic code is down if its own slot or either side's is: VK_RCONTROL alone makes
    // VK_CONTROL report 0x8000.
    if (vk == VK_CONTROL) down = down || Down(VK_LCONTROL) || Down(VK_RCONTROL);
    if (vk == VK_SHIFT) down = down || Down(VK_LSHIFT) || Down(VK_RSHIFT);
    return down ? static_cast<std::int16_t>(0x8000) : 0;
}

POINT GetCursorClientPos() { return {g_cursorX.load(), g_cursorY.load()}; }

POINT GetCursorPos() {
    POINT p = GetCursorClientPos();
    // Without a main window the client position is returned unchanged.
    if (NativeWindow* w = NativeWindow::Main()) ClientToScreen(w->Owner(), &p);
    return p;
}

bool ScreenToClient(HWND hwnd, POINT* p) {
    NativeWindow* w = NativeWindow::FromOwner(hwnd);
    // On failure the point stays untouched. With an origin of (100, 50), screen (130, 70) becomes
    // client (30, 20).
    if (!w || !p) return false;
    const POINT origin = w->ClientOrigin();
    p->x -= origin.x;
    p->y -= origin.y;
    return true;
}

bool ClientToScreen(HWND hwnd, POINT* p) {
    NativeWindow* w = NativeWindow::FromOwner(hwnd);
    if (!w || !p) return false;
    const POINT origin = w->ClientOrigin();
    p->x += origin.x;
    p->y += origin.y;
    return true;
}

HWND GetActiveWindow() { return g_active.load(); }

void SetKeyDown(int vk, bool down) {
    if (vk >= 0 && vk < 256) g_down[static_cast<std::size_t>(vk)].store(down);
}

void SetCursorClientPos(POINT client) {
    g_cursorX.store(client.x);
    g_cursorY.store(client.y);
}

void SetActiveWindow(HWND hwnd) { g_active.store(hwnd); }

void ResetInputState() {
    for (auto& d : g_down) d.store(false);
    SetCursorClientPos({0, 0});
    g_active.store(0);
}

}  // namespace plat
