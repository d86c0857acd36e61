// What the render core asks of and does to the main window's native window: minimised, in
// front, and its two styles (window with an 800 x 600 client area, or SDL desktop full screen).
// A message window without a native window is never minimised and takes no style.
#pragma once

#include <functional>

#include "platform/Types.h"

struct SDL_Window;

SDL_Window* SdlWindowOf(plat::HWND window);
bool IsWindowMinimised(plat::HWND window);
// In front: the window the player works in (it has the input focus).
bool IsForegroundWindow(plat::HWND window);

// Full screen on the desktop's own mode, kept above other windows.
void SetFullScreenStyle(plat::HWND window);
// A bordered window, not resizable, with a client area of width x height, not kept above;
// moved to the desktop's top-left corner when asked.
void SetWindowedStyle(plat::HWND window, int width, int height, bool moveToOrigin);

// Tests: replaces the minimised query (an empty function restores the window's own state).
void SetMinimisedQuery(std::function<bool(plat::HWND)> query);
