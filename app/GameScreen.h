// The base of every screen, panel and modal picker: it receives the command id of a clicked
// control.
#pragma once

class CGameScreen {
public:
    CGameScreen() = default;
    CGameScreen(const CGameScreen&) = delete;
    CGameScreen& operator=(const CGameScreen&) = delete;
    virtual ~CGameScreen() = default;

    // A control with this screen as listener was clicked (on the button's release).
    virtual void OnCommand(int id) { (void)id; }
};
