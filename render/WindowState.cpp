/*
 * The minimised test and the two style changes look up the SDL window behind a handle and act on
 * it, unless a replaced query answers the minimised test first.
 */
#include "render/WindowState.h"

#include <SDL.h>

#include "platform/Input.h"
#include "platform/NativeWindow.h"

namespace {

std::function<bool(plat::HWND)>& MinimisedQuery() {
    // Built at the first call, so it is ready even if another file's static initialiser asks for
    // it.
    static std::function<bool(plat::HWND)> query;
    return query;
}

}  // namespace

SDL_Window* SdlWindowOf(plat::HWND window) {
    plat::NativeWindow* native = plat::NativeWindow::FromOwner(window);
    return native ? native->Sdl() : nullptr;
}

bool IsWindowMinimised(plat::HWND window) {
    if (MinimisedQuery()) return MinimisedQuery()(window);
    SDL_Window* w = SdlWindowOf(window);
    return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED) != 0;
}

bool IsForegroundWindow(plat::HWND window) { return window != 0 && plat::GetActiveWindow() == window; }

void SetFullScreenStyle(plat::HWND window) {
    SDL_Window* w = SdlWindowOf(window);
    if (!w) return;
    SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_SetWindowAlwaysOnTop(w, SDL_TRUE);
}

void SetWindowedStyle(plat::HWND window, int width, int height, bool moveToOrigin) {
    SDL_Window* w = SdlWindowOf(window);
    if (!w) return;
    // Full screen is left before the size is set, because SDL takes a full-screen window's size
    // from the display.
    SDL_SetWindowFullscreen(w, 0);
    SDL_SetWindowAlwaysOnTop(w, SDL_FALSE);
    SDL_SetWindowBordered(w, SDL_TRUE);
    SDL_SetWindowResizable(w, SDL_FALSE);
    SDL_SetWindowSize(w, width, height);
    if (moveToOrigin) SDL_SetWindowPosition(w, 0, 0);
}

void SetMinimisedQuery(std::function<bool(plat::HWND)> query) { MinimisedQuery() = std::move(query); }
