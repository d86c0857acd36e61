// A hidden message window that records what it receives, for tests of the message layer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Window.h"

namespace testsupport {

struct Received {
    plat::UINT message;
    plat::WPARAM wParam;
    plat::LPARAM lParam;
};

class RecordingWindow : public plat::Window {
public:
    explicit RecordingWindow(plat::HWND parent = 0) { CreateMessageWindow(parent); }
    ~RecordingWindow() override { DestroyWindow(); }

    plat::LRESULT WindowProc(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) override {
        received.push_back({message, wParam, lParam});
        if (onMessage) return onMessage(message, wParam, lParam);
        return plat::Window::WindowProc(message, wParam, lParam);
    }

    // Messages other than creation and destruction, in order of arrival.
    std::vector<plat::UINT> Messages() const;
    int Count(plat::UINT message) const;

    std::vector<Received> received;
    std::function<plat::LRESULT(plat::UINT, plat::WPARAM, plat::LPARAM)> onMessage;
};

// Dispatches every waiting message without blocking and returns how many; a waiting WM_QUIT
// is taken out and not counted.
int DispatchWaiting();

}  // namespace testsupport
