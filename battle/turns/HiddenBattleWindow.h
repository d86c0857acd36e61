// The base of the battle's hidden windows (arrivals, player, enemy, animations): a message target
// with no picture on the screen, created under the main window for one battle and closed at its
// end. A window frees itself when it is closed (WM_CLOSE) and then clears the pointer its owner
// keeps to it, so no one holds a window that is gone; messages posted to it after the close are
// dropped by the message queue. WM_CREATE, WM_CLOSE and WM_TIMER reach the window's OnCreate,
// OnClose and OnTimer; every other message goes to OnMessage.
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>

#include "platform/Window.h"

class MainWindow;

class HiddenBattleWindow : public plat::Window {
public:
    // The window's name, as a frame window's title would be.
    const char* Name() const { return m_name; }

    // Creates the hidden window under the main window (no parent without one) and runs its
    // OnCreate. False when it could not be made: the object then holds no window, frees nothing
    // of itself, and the caller deletes it.
    bool Create(MainWindow* parent);
    // The same, and the owner's pointer to the window is cleared when the window closes.
    template <class W>
    bool Create(MainWindow* parent, W*& owner) {
        static_assert(std::is_base_of_v<HiddenBattleWindow, W>);
        m_forgetOwner = [&owner, this] {
            if (owner == this) owner = nullptr;
        };
        return Create(parent);
    }

    plat::LRESULT WindowProc(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) override;

protected:
    explicit HiddenBattleWindow(const char* name) : m_name(name) {}

    // Runs inside the creation; false makes it fail.
    virtual bool OnCreate() { return true; }
    // Runs at WM_CLOSE, before the window is destroyed.
    virtual void OnClose() {}
    virtual void OnTimer(std::uintptr_t id) { (void)id; }
    // The window's own messages (the default answers as a plain window does).
    virtual plat::LRESULT OnMessage(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);

    // Posts a message to this window.
    void PostToSelf(plat::UINT message, plat::WPARAM wParam = 0, plat::LPARAM lParam = 0) const;
    // Hands the turn cycle back: 50002 posted to the running battle controller, if any.
    static void PostBattleStep();

    void OnFinalRelease() override;
    MainWindow* Main() const { return m_main; }

private:
    const char* m_name;
    MainWindow* m_main = nullptr;
    std::function<void()> m_forgetOwner;
    bool m_created = false;     // OnCreate succeeded
    bool m_keepObject = false;  // a failed creation: the caller deletes the object
};
