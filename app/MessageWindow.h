// The scrolling text box of every screen. Its text engine lives with the Japanese text
// rendering; the GUI manager holds and deletes windows through this base.
#pragma once

class CMessageWindow {
public:
    CMessageWindow() = default;
    CMessageWindow(const CMessageWindow&) = delete;
    CMessageWindow& operator=(const CMessageWindow&) = delete;
    virtual ~CMessageWindow() = default;

    // One step of the window's typing, blinking and waits (the main window's tick).
    virtual void Tick() {}
};
