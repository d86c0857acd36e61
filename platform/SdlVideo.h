// SDL video and event start-up, shared by every native window, and the translation of SDL
// events into the window messages the game handles.
#pragma once

#include <SDL.h>

namespace plat {

// Counted: the first call starts SDL video and events and installs the event pump as the
// message queue's input source; the matching last ShutdownVideo stops them.
bool InitVideo();
void ShutdownVideo();
// True when SDL runs without a display (dummy or offscreen driver, as in tests and CI).
bool VideoIsHeadless();

// Turns one SDL event into queued messages (exposed for tests that feed events).
void TranslateSdlEvent(const SDL_Event& e);
// The virtual key of an SDL key, 0 when the game has none for it.
int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);

}  // namespace plat
