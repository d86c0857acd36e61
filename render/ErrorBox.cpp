/*
 * Formats a printf-style message on the stack and shows it in a modal box.
 */
#include "render/ErrorBox.h"

#include <cstdarg>
#include <cstdio>

#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "render/QZDraw.h"

// Read afresh for each box, so one shown without a scene root has no owner.
plat::HWND ErrorBoxOwner() { return g_draw ? g_draw->Window() : 0; }

void ShowErrorBox(const char* caption, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    plat::MessageBox(ErrorBoxOwner(), text, caption, plat::MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
}
