// Windows as message targets. A Window object gets a handle when it is created; SendMessage
// calls its WindowProc at once, PostMessage queues for the message loop. Hidden windows are
// nothing more than this; the main window adds a native SDL window (NativeWindow.h).
#pragma once

#include <functional>

#include "platform/Types.h"

namespace plat {

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND Handle() const { return m_hwnd; }
    HWND Parent() const { return m_parent; }

    // Gives the object a handle, then sends it WM_CREATE. False when no handle was granted.
    bool CreateMessageWindow(HWND parent = 0);
    // Sends WM_DESTROY, frees the handle (posts still queued for it are dropped) and then calls
    // OnFinalRelease, where a window that owns itself may delete itself.
    bool DestroyWindow();

    // The whole procedure of the window; the default answers like DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Sees a queued message before it is dispatched; true consumes it.
    virtual bool PreTranslateMessage(MSG& msg) {
        (void)msg;
        return false;
    }

protected:
    // Called after the handle is gone; the object may `delete this` here.
    virtual void OnFinalRelease() {}

private:
    HWND m_hwnd = 0;
    HWND m_parent = 0;
};

// Default handling of a message: WM_CLOSE destroys the window, everything else answers 0.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// True while the handle names a live window. Safe from any thread.
bool IsWindow(HWND hwnd);
// The object behind a live handle, else nullptr. Main thread only.
Window* WindowFromHandle(HWND hwnd);
bool DestroyWindow(HWND hwnd);

// Runs the window's procedure now, on the calling thread, and returns its result;
// 0 when the window does not exist. Nested sends are allowed.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Number of live windows (tests check that every window was destroyed).
int LiveWindowCount();

// Watches windows come and go (tests check the order of a battle's windows): called with true
// once a window is created (after its WM_CREATE) and with false when it is about to be destroyed
// (before its WM_DESTROY). Main thread only; an empty observer watches nothing.
using WindowObserver = std::function<void(Window& window, bool created)>;
void SetWindowObserver(WindowObserver observer);

}  // namespace plat
