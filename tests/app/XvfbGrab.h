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
inline Window XWindowOf(MainWindow& w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w.Native().Sdl(), &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
}

// What the X server shows of the game's window, 0x00RRGGBB top row first; empty when the window
// is not mapped at width x height (and, when asked, at the screen's corner) or cannot be read.
inline std::vector<std::uint32_t> GrabWindow(MainWindow& w, int width = 800, int height = 600, bool atCorner = false) {
    const Window window = XWindowOf(w);
    if (!window) return {};
    Display* display = XOpenDisplay(nullptr);  // a connection of our own, as a screen grabber has
    if (!display) return {};
    std::vector<std::uint32_t> pixels;
    XWindowAttributes attributes;
    int rootX = -1, rootY = -1;
    Window child;
    const bool placed = XGetWindowAttributes(display, window, &attributes) != 0 &&
                        XTranslateCoordinates(display, window, attributes.root, 0, 0, &rootX, &rootY, &child);
    if (placed && attributes.width == width && attributes.height == height && attributes.map_state == IsViewable &&
        (!atCorner || (rootX == 0 && rootY == 0))) {
        if (XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap)) {
            pixels.resize(static_cast<std::size_t>(width) * height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels[static_cast<std::size_t>(y) * width + x] = XGetPixel(image, x, y) & 0xFFFFFFu;
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return pixels;
}

// The pointer moved into the window there, as the X server reports a user's hand on the mouse.
inline bool MovePointer(MainWindow& w, int x, int y) {
    const Window window = XWindowOf(w);
    Display* display = window ? XOpenDisplay(nullptr) : nullptr;
    if (!display) return false;
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

// A button (Button1 left, Button3 right) pressed and released at the point, as the X server
// delivers it.
inline bool PressButton(MainWindow& w, int x, int y, unsigned button = Button1) {
    const Window window = XWindowOf(w);
    Display* display = window ? XOpenDisplay(nullptr) : nullptr;
    if (!display) return false;
    const unsigned mask = button == Button3 ? Button3Mask : Button1Mask;
    for (const int type : {ButtonPress, ButtonRelease}) {
        XEvent e{};
        e.xbutton.type = type;
        e.xbutton.display = display;
        e.xbutton.window = window;
        e.xbutton.root = DefaultRootWindow(display);
        e.xbutton.x = x;
        e.xbutton.y = y;
        e.xbutton.same_screen = True;
        e.xbutton.button = button;
        e.xbutton.state = type == ButtonRelease ? mask : 0;
        e.xbutton.time = CurrentTime;
        XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return true;
}

// A left click as the X server delivers it: the pointer moved into the window there, then the
// button pressed and released.
inline bool ClickWindow(MainWindow& w, int x, int y) { return MovePointer(w, x, y) && PressButton(w, x, y); }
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
