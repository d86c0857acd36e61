// A real SDL window that belongs to a message window: input arriving on it becomes messages
// for the owner. The game has one (the main window); its client area is a fixed logical size
// that full screen scales.
#pragma once

#include <string>

#include "platform/Types.h"

struct SDL_Window;

namespace plat {

class NativeWindow {
public:
    NativeWindow() = default;
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;
    ~NativeWindow() { Destroy(); }

    // Opens the window hidden, with a client area of width x height at (x, y) on the desktop.
    // The caption is CP932 text. False (with the reason in LastError) when SDL refuses.
    bool Create(HWND owner, const std::string& captionCp932, int x, int y, int width, int height);
    void Destroy();
    void Show();
    void Hide();

    SDL_Window* Sdl() const { return m_window; }
    HWND Owner() const { return m_owner; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Where the client area's top-left lies in screen coordinates.
    POINT ClientOrigin() const;
    static const std::string& LastError();

    // The first window created, which receives the application's quit request.
    static NativeWindow* Main();
    static NativeWindow* FromOwner(HWND owner);
    static NativeWindow* FromSdlId(unsigned id);

private:
    SDL_Window* m_window = nullptr;
    HWND m_owner = 0;
    int m_width = 0;
    int m_height = 0;
};

// Desktop size of the first display (800 x 600 assumed when there is none).
RECT GetDesktopRect();

}  // namespace plat
