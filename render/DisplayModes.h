// The display's modes as the render core's mode record sees them. The game never changes the
// desktop's real mode: a "change" to 800 x 600 x 32 for full screen is remembered and answered
// by the queries until it is put back, and while the main window is in (desktop) full screen the
// current mode reads as its 800 x 600 picture at 32 bits. So the checks and restores written for
// a real mode switch run unchanged and change nothing.
#pragma once

#include <SDL.h>

#include <functional>
#include <optional>

struct DisplayModeInfo {
    int width = 0;
    int height = 0;
    int bitsPerPel = 0;
    int frequency = 0;
    bool operator==(const DisplayModeInfo&) const = default;
};

// Bits per pixel as the game counts them: bytes per pixel x 8. SDL names the usual XRGB8888
// desktop 24 bits (its colour bits); the game must read it as the 32 bits it is.
int GameBitsPerPixel(Uint32 sdlFormat);

class DisplayModes {
public:
    // The current mode; nullopt without a display.
    std::optional<DisplayModeInfo> QueryCurrent();
    // A temporary change (full screen) is remembered; a permanent one puts the desktop back.
    // False without a display.
    bool Change(const DisplayModeInfo& mode, bool temporary);
    // Back to the mode the system keeps (the desktop's).
    void RestoreSystemMode() { m_changed.reset(); }

    // Tests: the desktop mode comes from this function (an empty one restores SDL's).
    void SetDesktopSource(std::function<bool(SDL_DisplayMode&)> source) { m_source = std::move(source); }

private:
    std::optional<DisplayModeInfo> Desktop();

    std::optional<DisplayModeInfo> m_changed;
    std::function<bool(SDL_DisplayMode&)> m_source;
};

// The one display of the program.
DisplayModes& TheDisplayModes();
