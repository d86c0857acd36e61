// The render core's error box: a formatted text under a caption, owned by the main window while
// the scene root exists.
#pragma once

#include "platform/Types.h"

// Box styles the render core adds to the platform's: modal for the whole program and brought to
// the front. Our boxes are always both; the bits are kept so the calls read as intended.
constexpr plat::UINT MB_TASKMODAL = 0x2000;
constexpr plat::UINT MB_SETFOREGROUND = 0x10000;

// Formats into 1,024 characters (at most 1,023 written, always terminated) and shows the text
// with the error icon.
void ShowErrorBox(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The owner of the render core's boxes: the main window while the scene root exists, else 0.
plat::HWND ErrorBoxOwner();
