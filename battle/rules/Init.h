// CInit: the hidden window of a battle that loads its tactical map and gives the player units
// their battle-start values. The battle set-up creates it with the other battle windows; it
// frees itself when its window is closed (WM_CLOSE).
#pragma once

#include "battle/rules/TacticalMap.h"
#include "platform/Types.h"
#include "platform/Window.h"

class CInit : public plat::Window {
public:
    // The window is a child of the main window (parent 0 without one). The map is the one the
    // battle reads: TheTacticalMap() in the game, a test's own map in tests.
    explicit CInit(plat::HWND parent, TacticalMap& map = TheTacticalMap());
    ~CInit() override;

    // Binds the hooks of scenario n first (the scenario control's answer 0 refuses the map
    // before any file is opened), then loads map n (LoadMapFiles). 1 on success, 0 on failure;
    // the caller ends the program on 0.
    int LoadTacticalMap(int n);

protected:
    void OnFinalRelease() override;

private:
    TacticalMap& m_map;
};
