// Test code run inside the game's modal loops: a hidden window whose messages the running pump
// handles like any other, so a test can click a question's button while the question waits.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/Types.h"
#include "platform/Window.h"

namespace testsupport {

class PumpHook : public plat::Window {
public:
    PumpHook();
    ~PumpHook() override;

    // Runs the action when the pump that runs next takes the hook's message.
    void Post(std::function<void()> action);
    // Runs the check at every tick (32 ms) until it returns true; the queue stays free in
    // between, so frames and message-window steps go on.
    void Poll(std::function<bool()> check);

    plat::LRESULT WindowProc(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    std::deque<std::function<void()>> m_actions;
    std::vector<std::function<bool()>> m_checks;
    bool m_ticking = false;
};

// Mouse input as the main window gets it from the display: the cursor goes to the point first.
void PostClick(plat::HWND window, int x, int y);
void PostRightClick(plat::HWND window, int x, int y);
// delta < 0 turns the wheel toward the user.
void PostWheel(plat::HWND window, int delta, int x, int y);

}  // namespace testsupport
