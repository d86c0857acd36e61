// The base of the battle's hidden windows (arrivals, player, enemy, animations): a message target
// with the main window as parent that frees itself when it is closed (WM_CLOSE). Messages posted
// to it after the close are dropped by the message queue.
#pragma once

#include "platform/Window.h"

class MainWindow;

class HiddenBattleWindow : public plat::Window {
public:
    // The window's name, as a frame window's title would be.
    const char* Name() const { return m_name; }
    // Creates the hidden window (parent 0 without a main window); false when it could not be.
    bool Create(MainWindow* parent);

protected:
    explicit HiddenBattleWindow(const char* name) : m_name(name) {}
    void OnFinalRelease() override { delete this; }
    MainWindow* Main() const { return m_main; }

private:
    const char* m_name;
    MainWindow* m_main = nullptr;
};
