// Modal message boxes with CP932 texts. A box blocks the calling thread until answered and
// does not pump the game's message queue. Without a usable display the text goes to standard
// error and the box answers with its default button.
#pragma once

#include <functional>
#include <string>

#include "platform/Messages.h"
#include "platform/Types.h"

namespace plat {

// Shows `textCp932` under `captionCp932` with the buttons of `type` (MB_OK, MB_OKCANCEL,
// MB_YESNO, MB_YESNOCANCEL; MB_DEFBUTTON2 makes the second button the default; an MB_ICON*
// picks the icon) and returns the ID* of the pressed button. Null texts count as empty.
// The owner is kept for a later placement over the owner window.
int MessageBox(HWND owner, const char* textCp932, const char* captionCp932, UINT type);

// Replaces the real box, e.g. in tests that answer boxes; it receives the texts in UTF-8.
// An empty function restores the real box.
using MessageBoxHandler = std::function<int(const std::string& textUtf8, const std::string& captionUtf8, UINT type)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace plat
