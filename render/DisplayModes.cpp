/*
 * Answers mode queries from three sources in a fixed order: a remembered temporary change, the
 * main window's picture in desktop full screen, then the desktop itself. Queries and changes both
 * ask for the desktop first, so without a display they fail even when a change is remembered.
 * Change only sets or clears m_changed.
 */
#include "render/DisplayModes.h"

#include "platform/NativeWindow.h"
#include "platform/SdlVideo.h"

int GameBitsPerPixel(Uint32 sdlFormat) { return SDL_BYTESPERPIXEL(sdlFormat) * 8; }

DisplayModes& TheDisplayModes() {
    static DisplayModes modes;
    return modes;
}

std::optional<DisplayModeInfo> DisplayModes::Desktop() {
    SDL_DisplayMode m{};
    bool found = false;
    if (m_source) {
        found = m_source(m);
    } else if (plat::InitVideo()) {
        found = SDL_GetDesktopDisplayMode(0, &m) == 0;
        plat::ShutdownVideo();
    }
    if (!found) return std::nullopt;
    return DisplayModeInfo{m.w, m.h, GameBitsPerPixel(m.format), m.refresh_rate};
}

std::optional<DisplayModeInfo> DisplayModes::QueryCurrent() {
    std::optional<DisplayModeInfo> desktop = Desktop();
    if (!desktop) return std::nullopt;
    if (m_changed) return m_changed;
    // The main window in desktop full screen shows its own picture size at 32 bits.
    if (plat::NativeWindow* main = plat::NativeWindow::Main(); main && main->Sdl()) {
        // SDL's desktop full-screen flag contains the plain full-screen bit, so the whole mask is
        // compared; a nonzero test would also accept ordinary full screen.
        const Uint32 flags = SDL_GetWindowFlags(main->Sdl());
        if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP)
            return DisplayModeInfo{main->Width(), main->Height(), 32, desktop->frequency};
    }
    return desktop;
}

bool DisplayModes::Change(const DisplayModeInfo& mode, bool temporary) {
    if (!Desktop()) return false;
    if (temporary)
        m_changed = mode;
    else
        m_changed.reset();
    return true;
}
