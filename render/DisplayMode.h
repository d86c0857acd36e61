// The main window's display: window (an 800 x 600 client area) or full screen, the switch
// between the two, and putting the desktop's mode back.
#pragma once

#include "platform/Types.h"
#include "render/DevMode.h"

class CDllDraw;

class CDisplayMode {
public:
    CDisplayMode(CDllDraw& dll, plat::HWND window, int width, int height, int fullScreen, int extra);

    // Gives the window the style of the current mode; 0 only for an unusable colour depth (after
    // its box), which the render core goes past all the same.
    int Apply();
    // Switches window <-> full screen; 1 when switched. Only while the window is in front, and
    // not when the library refuses (the flag then stays).
    int Toggle();
    // Puts the desktop's mode back if the screen is not at it.
    void RestoreDesktop();
    // Closes the input method's status window. There is none on this platform (text input
    // stays as it is), so nothing is left to do.
    void DisableIme() {}

    int FullScreen() const { return m_fullScreen; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Extra() const { return m_extra; }
    plat::HWND Window() const { return m_window; }
    CDevMode& DesktopMode() { return m_desktop; }

private:
    void GoFullScreenStyle();

    CDllDraw& m_dll;
    CDevMode m_desktop;
    plat::HWND m_window;
    int m_width;
    int m_height;
    int m_fullScreen;
    int m_extra;
};
