/*
 * Opens and closes SDL windows and keeps the open ones in a list in creation order. Create adds a
 * window to the list and Destroy removes it; Main, FromOwner and FromSdlId search that list, so
 * they find open windows only. Each successful InitVideo is matched by one ShutdownVideo, on
 * failure paths too.
 */
#include "platform/NativeWindow.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/Encoding.h"
#include "platform/SdlVideo.h"

namespace plat {
namespace {

std::vector<NativeWindow*>& Windows() {
    static std::vector<NativeWindow*> list;
    return list;
}

std::string& ErrorText() {
    static std::string text;
    return text;
}

}  // namespace

bool NativeWindow::Create(HWND owner, const std::string& captionCp932, int x, int y, int width, int height) {
    if (m_window) return false;
    if (!InitVideo()) {
        ErrorText() = SDL_GetError();
        return false;
    }
    const std::string caption = Cp932ToUtf8(captionCp932);
    m_window = SDL_CreateWindow(caption.c_str(), x, y, width, height, SDL_WINDOW_HIDDEN);
    if (!m_window) {
        // Copied before ShutdownVideo, since later SDL calls may replace SDL's error text.
        ErrorText() = SDL_GetError();
        ShutdownVideo();
        return false;
    }
    m_owner = owner;
    m_width = width;
    m_height = height;
    Windows().push_back(this);
    return true;
}

void NativeWindow::Destroy() {
    if (!m_window) return;
    auto& list = Windows();
    // Leaves the list before the SDL window goes, so FromSdlId never passes SDL a destroyed
    // window.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    SDL_DestroyWindow(m_window);
    m_window = nullptr;
    m_owner = 0;
    ShutdownVideo();
}

void NativeWindow::Show() {
    if (m_window) SDL_ShowWindow(m_window);
}

void NativeWindow::Hide() {
    if (m_window) SDL_HideWindow(m_window);
}

POINT NativeWindow::ClientOrigin() const {
    POINT p;
    if (m_window) SDL_GetWindowPosition(m_window, &p.x, &p.y);
    return p;
}

const std::string& NativeWindow::LastError() { return ErrorText(); }

// When the first window is destroyed, the next oldest takes its place.
NativeWindow* NativeWindow::Main() { return Windows().empty() ? nullptr : Windows().front(); }

NativeWindow* NativeWindow::FromOwner(HWND owner) {
    for (NativeWindow* w : Windows())
        if (w->m_owner == owner) return w;
    return nullptr;
}

NativeWindow* NativeWindow::FromSdlId(unsigned id) {
    for (NativeWindow* w : Windows())
        if (SDL_GetWindowID(w->m_window) == id) return w;
    return nullptr;
}

RECT GetDesktopRect() {
    SDL_Rect r{0, 0, 800, 600};
    if (InitVideo()) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(0, &b) == 0 && b.w > 0 && b.h > 0) r = b;
        ShutdownVideo();
    }
    // Right and bottom are exclusive: a 1920 x 1080 display at (100, 0) gives right 2020 and
    // bottom 1080.
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

}  // namespace plat
