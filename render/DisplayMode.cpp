/*
 * Moves one window between windowed and full-screen style and brings the desktop's mode back
 * afterwards. Apply and Toggle record the desktop in m_desktop before going full screen, and
 * RestoreDesktop compares the screen with that record. Toggle changes m_fullScreen only once the
 * library has reset its device.
 */
#include "render/DisplayMode.h"

#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "render/DllDraw.h"
#include "render/DrawTexts.h"
#include "render/WindowState.h"

CDisplayMode::CDisplayMode(CDllDraw& dll, plat::HWND window, int width, int height, int fullScreen, int extra)
    : m_dll(dll), m_window(window), m_width(width), m_height(height), m_fullScreen(fullScreen), m_extra(extra) {}

void CDisplayMode::GoFullScreenStyle() {
    SetFullScreenStyle(m_window);
    DisableIme();
}

int CDisplayMode::Apply() {
    m_desktop.QueryCurrent();
    const int bits = m_desktop.GetBitsPerPel();
    if (bits != 32 && bits != 16) {
        plat::MessageBox(m_window, kTextDisplayDepthUnusable, nullptr, plat::MB_ICONERROR);
        return 0;
    }
    if (m_fullScreen) {
        m_desktop.QueryCurrent();
        GoFullScreenStyle();
    } else {
        SetWindowedStyle(m_window, m_width, m_height, false);
    }
    return 1;
}

int CDisplayMode::Toggle() {
    if (!IsForegroundWindow(m_window)) return 0;
    const int goingFull = m_fullScreen ? 0 : 1;
    if (goingFull) {
        // Recorded before the reset, because a query made in full screen can return the game's own
        // picture size instead of the desktop's.
        m_desktop.QueryCurrent();
        GoFullScreenStyle();
    }
    if (!m_dll.ResetDevice(m_width, m_height, goingFull, m_extra)) return 0;
    m_fullScreen = goingFull;
    if (m_fullScreen) return 1;
    RestoreDesktop();
    SetWindowedStyle(m_window, m_width, m_height, true);
    return 1;
}

void CDisplayMode::RestoreDesktop() {
    CDevMode screen;
    if (screen.GetWidth() == m_desktop.GetWidth() && screen.GetHeight() == m_desktop.GetHeight()) return;
    screen.Restore();
    // A new record is needed: Restore does not touch the values screen has already read, so
    // testing screen again would give the old answer.
    CDevMode again;
    if (again.GetWidth() != m_desktop.GetWidth() || again.GetHeight() != m_desktop.GetHeight()) {
        CDevMode desktop = m_desktop;
        desktop.m_flags = 0;  // a lasting change back, not a temporary one
        desktop.Apply();
    }
}
