// Keyboard and mouse state as the game asks for it, kept from the input messages the queue
// has translated, so it matches the messages already taken out of the queue.
#pragma once

#include <cstdint>

#include "platform/Types.h"

namespace plat {

// High bit (0x8000) set while the key or button is down. VK_CONTROL/VK_SHIFT/VK_MENU mean
// either key of the pair.
std::int16_t GetKeyState(int vk);
// Cursor position in the client coordinates of the main window (800 x 600 logical space).
POINT GetCursorClientPos();
// Screen coordinates: the client position offset by the window's place on the desktop.
POINT GetCursorPos();
bool ScreenToClient(HWND hwnd, POINT* p);
bool ClientToScreen(HWND hwnd, POINT* p);
// The window with input focus, 0 when the game is in the background.
HWND GetActiveWindow();

// Used by the event translation (and by tests that drive input without a display).
void SetKeyDown(int vk, bool down);
void SetCursorClientPos(POINT client);
void SetActiveWindow(HWND hwnd);
void ResetInputState();

}  // namespace plat
