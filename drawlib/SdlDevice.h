// The library's device: the one SDL renderer on the game's window with a streaming texture of
// the frame's size, the frame scaled into the window with its aspect kept (black bars in full
// screen; SDL maps mouse positions back into the frame's size), and the lost state that SDL's
// reset events set until the texture is rebuilt.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "drawlib/Composer.h"
#include "drawlib/FramePacer.h"

namespace draw {

class SdlDevice {
public:
    SdlDevice() = default;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;
    ~SdlDevice() { Release(); }

    // Opens the renderer on the window with that SDL id, full screen (desktop) when asked.
    // False when the window does not exist, already has a renderer, or SDL refuses.
    bool Create(std::uint32_t windowId, int width, int height, bool fullScreen);
    void Release();
    bool Ready() const { return m_renderer != nullptr; }

    // Desktop full screen or back to the window; false when SDL refuses. Where the window
    // does not really grow to the desktop (an X server without a window manager grants no full
    // screen, while SDL scales as if it had), the window covers the desktop itself instead:
    // without border, at the desktop's corner and size, the frame scaled into it.
    bool SetFullScreen(bool on);
    bool FullScreen() const;
    // The window covers the desktop in place of a full screen the window system did not grant.
    bool CoversDesktop() const { return m_coversDesktop; }
    bool Minimised() const;

    bool Lost() const { return m_lost.load(); }
    // Rebuilds the texture (and the renderer if need be): 1 when restored or when a later try
    // may still succeed, 0 when the window is gone or every try failed.
    int Restore();

    // Uploads and presents the frame when it changed or the window lost its contents; else only
    // keeps the frame rhythm. False while not ready or lost.
    bool Show(const Frame& frame, bool changed);
    // The window must be drawn again (it was exposed).
    void Invalidate() { m_invalid = true; }
    // What the window shows for this frame, at the renderer's output size, bars included.
    bool ReadWindow(const Frame& frame, std::vector<std::uint32_t>& out, int& width, int& height);

    // Frames sent to the display since creation.
    std::uint64_t FramesSent() const { return m_sent; }

    // A failing restore gives up after this many tries (about two seconds of frames).
    static constexpr int kRestoreTries = 120;

private:
    bool MakeRenderer();
    bool MakeTexture();
    void DropTexture();
    void DropRenderer();
    void Upload(const Frame& frame);
    void DrawToWindow();
    static int SDLCALL WatchEvents(void* self, SDL_Event* event);
    // Whether the window really reached the desktop's size within a short wait.
    bool ReallyCovers(const SDL_Rect& desktop) const;
    void CoverDesktop(const SDL_Rect& desktop);
    void LeaveDesktop();

    std::uint32_t m_windowId = 0;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_watching = false;
    std::atomic<bool> m_lost{false};
    std::atomic<bool> m_invalid{true};  // the window no longer shows the last frame
    int m_failedRestores = 0;
    bool m_coversDesktop = false;
    std::uint64_t m_sent = 0;
    FramePacer m_pacer;
};

// Where a width x height picture lands in an outputWidth x outputHeight window, aspect kept and
// centred, as SDL's logical size places it.
SDL_Rect LetterboxRect(int outputWidth, int outputHeight, int width, int height);

}  // namespace draw
