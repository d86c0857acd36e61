// Shows 32-bit frames composed in memory on a native window: one SDL renderer per window,
// scaled to the window with a fixed logical size, paced to the display or to 60 Hz.
#pragma once

#include <cstdint>

#include "platform/Types.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

class NativeWindow;

class WindowPresenter {
public:
    WindowPresenter() = default;
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;
    ~WindowPresenter() { Destroy(); }

    bool Create(NativeWindow& window, int logicalWidth, int logicalHeight);
    void Destroy();
    // Shows a frame of logicalWidth x logicalHeight pixels, 0xAARRGGBB, rows top-down.
    // A frame the caller marks unchanged is not sent again unless the window lost its
    // contents, so a still screen costs next to nothing. Waits so that frames follow at most
    // once per display refresh (60 Hz without vsync).
    void Present(const std::uint32_t* pixels, int pitchBytes, bool changed = true);
    // The window's contents were lost (exposed, resized): the next frame is sent even if equal.
    void Invalidate() { m_dirty = true; }
    bool Valid() const { return m_renderer != nullptr; }
    SDL_Renderer* Renderer() const { return m_renderer; }
    // Frames actually sent to the display (tests count them).
    std::uint64_t FramesShown() const { return m_shown; }

private:
    void Pace();

    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_vsync = false;
    bool m_dirty = true;
    std::uint64_t m_shown = 0;
    DWORD m_lastFrame = 0;
};

}  // namespace plat
