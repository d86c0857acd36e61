/*
 * Queues test callbacks behind window messages and posts mouse input to a given window. Post pairs
 * one queued action with one kRunAction message, while Poll keeps checks that MSG_TICK runs again
 * until they return true. WindowProc runs both kinds inside whichever loop dispatches the message,
 * so callbacks may nest.
 */
#include "tests/support/app/PumpHook.h"

#include "app/PrivateMessages.h"
#include "app/TickTimer.h"
#include "platform/Input.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"

namespace testsupport {
namespace {

constexpr plat::UINT kRunAction = plat::WM_USER + 901;

}  // namespace

PumpHook::PumpHook() { CreateMessageWindow(0); }

PumpHook::~PumpHook() {
    if (m_ticking) UnregisterTickWindow(Handle());
    DestroyWindow();
}

void PumpHook::Post(std::function<void()> action) {
    m_actions.push_back(std::move(action));
    plat::PostMessage(Handle(), kRunAction);
}

void PumpHook::Poll(std::function<bool()> check) {
    m_checks.push_back(std::move(check));
    if (!m_ticking) {
        RegisterTickWindow(Handle(), 1);
        m_ticking = true;
    }
}

plat::LRESULT PumpHook::WindowProc(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (message == kRunAction && !m_actions.empty()) {
        std::function<void()> action = std::move(m_actions.front());
        // Removed before it runs: an action that opens a modal loop lets the next kRunAction take
        // the next action, not this one again.
        m_actions.pop_front();
        action();
        return 0;
    }
    if (message == MSG_TICK) {
        AckTick(Handle());
        // A check may add checks or run a modal loop of its own: the list is taken first.
        std::vector<std::function<bool()>> checks;
        // Nested ticks see only checks added or already put back during this pass; those still in
        // the local list wait.
        checks.swap(m_checks);
        for (auto& check : checks)
            if (!check()) m_checks.push_back(std::move(check));
        return 0;
    }
    return plat::Window::WindowProc(message, wParam, lParam);
}

void PostClick(plat::HWND window, int x, int y) {
    plat::SetCursorClientPos({x, y});
    const plat::LPARAM at = plat::MakeLParam(x, y);
    plat::PostMessage(window, plat::WM_MOUSEMOVE, 0, at);
    plat::PostMessage(window, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, at);
    plat::PostMessage(window, plat::WM_LBUTTONUP, 0, at);
}

void PostRightClick(plat::HWND window, int x, int y) {
    plat::SetCursorClientPos({x, y});
    plat::PostMessage(window, plat::WM_RBUTTONUP, 0, plat::MakeLParam(x, y));
}

void PostWheel(plat::HWND window, int delta, int x, int y) {
    plat::SetCursorClientPos({x, y});
    plat::POINT screen{x, y};
    plat::ClientToScreen(window, &screen);
    // The signed delta travels in the upper 16 bits: -120 becomes 0xFF88, then 0xFF880000. Without
    // the 16-bit cast its sign bits would spread above them.
    const plat::WPARAM w = static_cast<plat::WPARAM>(static_cast<std::uint16_t>(delta)) << 16;
    // The wheel message carries screen coordinates, unlike the click messages, which carry client
    // ones.
    plat::PostMessage(window, plat::WM_MOUSEWHEEL, w, plat::MakeLParam(screen.x, screen.y));
}

}  // namespace testsupport
