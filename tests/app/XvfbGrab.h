// Reading the game's real window back from an X server, as a screen grabber does: what the
// window tests under a virtual display (scripts/xvfb_window_check.sh) compare with what the game
// drew.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "tools/FileRegistry.h"
#include "tools/PngWriter.h"

#if VRX_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace apptest {

#if VRX_HAVE_X11
// What the X server shows of the game's window, 0x00RRGGBB top row first; empty when the window
// is not mapped at 800 x 600 or cannot be read.
inline std::vector<std::uint32_t> GrabWindow(MainWindow& w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w.Native().Sdl(), &info) || info.subsystem != SDL_SYSWM_X11) return {};
    Display* display = XOpenDisplay(nullptr);  // a connection of our own, as a screen grabber has
    if (!display) return {};
    std::vector<std::uint32_t> pixels;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) != 0 && attributes.width == 800 &&
        attributes.height == 600 && attributes.map_state == IsViewable) {
        if (XImage* image = XGetImage(display, info.info.x11.window, 0, 0, 800, 600, AllPlanes, ZPixmap)) {
            pixels.resize(800 * 600);
            for (int y = 0; y < 600; ++y)
                for (int x = 0; x < 800; ++x)
                    pixels[static_cast<std::size_t>(y) * 800 + x] = XGetPixel(image, x, y) & 0xFFFFFFu;
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return pixels;
}
#endif

// Keeps a shot of the window (0x00RRGGBB, 800 x 600) as a PNG named so in the folder
// VRX_SCREENSHOT_DIR names; nothing when it is unset.
inline void KeepScreenShot(const std::vector<std::uint32_t>& shown, const std::string& name) {
    const char* dir = std::getenv("VRX_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    tools::PngImage png;
    png.width = 800;
    png.height = 600;
    png.colorType = tools::kPngRgb;
    for (std::uint32_t c : shown)
        png.pixels.insert(png.pixels.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                             static_cast<std::uint8_t>(c)});
    std::filesystem::create_directories(dir);
    tools::WriteFileBytes(std::filesystem::path(dir) / name, tools::WritePng(png));
}

}  // namespace apptest
