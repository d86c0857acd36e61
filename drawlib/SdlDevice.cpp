#include "drawlib/SdlDevice.h"

#include <cmath>

#if VRX_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace draw {

SDL_Rect LetterboxRect(int outputWidth, int outputHeight, int width, int height) {
    SDL_Rect r{0, 0, outputWidth, outputHeight};
    if (width <= 0 || height <= 0 || outputWidth <= 0 || outputHeight <= 0) return r;
    const float want = static_cast<float>(width) / static_cast<float>(height);
    const float real = static_cast<float>(outputWidth) / static_cast<float>(outputHeight);
    if (std::fabs(want - real) < 0.0001f) return r;
    if (want > real) {
        const float scale = static_cast<float>(outputWidth) / static_cast<float>(width);
        r.h = static_cast<int>(std::floor(static_cast<float>(height) * scale));
        r.y = (outputHeight - r.h) / 2;
    } else {
        const float scale = static_cast<float>(outputHeight) / static_cast<float>(height);
        r.w = static_cast<int>(std::floor(static_cast<float>(width) * scale));
        r.x = (outputWidth - r.w) / 2;
    }
    return r;
}

bool SdlDevice::Create(std::uint32_t windowId, int width, int height, bool fullScreen) {
    Release();
    if (width <= 0 || height <= 0) return false;
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return false;
    // One renderer per window: a second one would fight the first over the window's surface.
    if (SDL_GetRenderer(window)) return false;
    m_windowId = windowId;
    m_window = window;
    m_width = width;
    m_height = height;
    if (!MakeRenderer()) {
        Release();
        return false;
    }
    if (fullScreen && !SetFullScreen(true)) {
        Release();
        return false;
    }
    SDL_AddEventWatch(&SdlDevice::WatchEvents, this);
    m_watching = true;
    m_lost = false;
    m_invalid = true;
    m_failedRestores = 0;
    m_pacer.Reset();
    return true;
}

void SdlDevice::Release() {
    if (m_watching) SDL_DelEventWatch(&SdlDevice::WatchEvents, this);
    m_watching = false;
    DropRenderer();
    m_window = nullptr;
    m_windowId = 0;
    m_lost = false;
    m_coversDesktop = false;
}

bool SdlDevice::MakeRenderer() {
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) return false;
    SDL_RenderSetLogicalSize(m_renderer, m_width, m_height);
    if (!MakeTexture()) {
        DropRenderer();
        return false;
    }
    return true;
}

bool SdlDevice::MakeTexture() {
    // The composed frame is opaque: its alpha byte is ignored (XRGB), so the copy to the window
    // is a plain copy, never a blend.
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, m_width, m_height);
    if (!m_texture) return false;
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeLinear);
    m_invalid = true;
    return true;
}

void SdlDevice::DropTexture() {
    if (m_texture) SDL_DestroyTexture(m_texture);
    m_texture = nullptr;
}

void SdlDevice::DropRenderer() {
    DropTexture();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    m_renderer = nullptr;
}

int SDLCALL SdlDevice::WatchEvents(void* self, SDL_Event* event) {
    SdlDevice* device = static_cast<SdlDevice*>(self);
    // Either reset drops what the textures held; SDL names no renderer, so any reset counts.
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) device->m_lost = true;
    // A window shown again, uncovered or of a new size must get the frame again.
    if (event->type == SDL_WINDOWEVENT && event->window.windowID == device->m_windowId) {
        switch (event->window.event) {
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: device->m_invalid = true; break;
            default: break;
        }
    }
    return 0;
}

namespace {

constexpr Uint32 kDesktopWaitMs = 500;

// The size the window system really gave the window, where it can be asked: SDL takes a
// requested full-screen size as granted, so under X11 the X server is asked. False elsewhere
// (Wayland grants what it is asked; the dummy driver has no screen to cover).
bool RealWindowSize(SDL_Window* window, int& width, int& height) {
#if VRX_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attributes;
        XSync(info.info.x11.display, False);
        if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
        width = attributes.width;
        height = attributes.height;
        return true;
    }
#else
    (void)window;
    (void)width;
    (void)height;
#endif
    return false;
}

}  // namespace

bool SdlDevice::ReallyCovers(const SDL_Rect& desktop) const {
    const Uint32 start = SDL_GetTicks();
    for (;;) {
        SDL_PumpEvents();  // the events stay queued for the game
        int w = 0, h = 0;
        if (!RealWindowSize(m_window, w, h)) return true;  // what SDL says is all there is
        if (w >= desktop.w && h >= desktop.h) return true;
        if (SDL_GetTicks() - start >= kDesktopWaitMs) return false;
        SDL_Delay(10);
    }
}

void SdlDevice::CoverDesktop(const SDL_Rect& desktop) {
    SDL_SetWindowFullscreen(m_window, 0);
    SDL_SetWindowBordered(m_window, SDL_FALSE);
    SDL_SetWindowPosition(m_window, desktop.x, desktop.y);
    SDL_SetWindowSize(m_window, desktop.w, desktop.h);
    m_coversDesktop = true;
    // Once the window has its new size, the renderer is made again for it: one made while
    // SDL took the window for larger than it was keeps drawing for the old size.
    ReallyCovers(desktop);
    if (m_renderer) {
        DropRenderer();
        MakeRenderer();
    }
}

void SdlDevice::LeaveDesktop() {
    SDL_SetWindowBordered(m_window, SDL_TRUE);
    SDL_SetWindowSize(m_window, m_width, m_height);
    SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    m_coversDesktop = false;
}

bool SdlDevice::SetFullScreen(bool on) {
    if (!m_window) return false;
    const bool sdlFull =
        (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!on) {
        if (!FullScreen()) return true;
        m_invalid = true;
        if (m_coversDesktop) {
            LeaveDesktop();
            return true;
        }
        return SDL_SetWindowFullscreen(m_window, 0) == 0;
    }
    if (m_coversDesktop) return true;
    // The window may have been asked for full screen before the device existed: what it got is
    // checked either way.
    if (!sdlFull && SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
    m_invalid = true;
    SDL_Rect desktop;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display >= 0 && SDL_GetDisplayBounds(display, &desktop) == 0 && !ReallyCovers(desktop)) CoverDesktop(desktop);
    return true;
}

bool SdlDevice::FullScreen() const {
    if (!m_window) return false;
    return m_coversDesktop ||
           (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool SdlDevice::Minimised() const { return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0; }

int SdlDevice::Restore() {
    if (!m_lost) return m_renderer ? 1 : 0;
    if (!m_window || SDL_GetWindowFromID(m_windowId) != m_window) return 0;
    DropTexture();
    bool rebuilt = m_renderer && MakeTexture();
    if (!rebuilt) {
        DropRenderer();
        rebuilt = MakeRenderer();
    }
    if (!rebuilt) return ++m_failedRestores < kRestoreTries ? 1 : 0;
    m_failedRestores = 0;
    m_lost = false;
    m_invalid = true;
    return 1;
}

void SdlDevice::Upload(const Frame& frame) {
    SDL_UpdateTexture(m_texture, nullptr, frame.pixels.data(), frame.width * 4);
}

void SdlDevice::DrawToWindow() {
    // Bars are cleared only where there are any: a picture filling the window covers it all.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(m_renderer, &ow, &oh);
    const SDL_Rect shown = LetterboxRect(ow, oh, m_width, m_height);
    if (shown.x != 0 || shown.y != 0 || shown.w != ow || shown.h != oh) {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
    }
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
}

bool SdlDevice::Show(const Frame& frame, bool changed) {
    if (!m_renderer || !m_texture || m_lost) return false;
    if (frame.width != m_width || frame.height != m_height) return false;
    if (!changed && !m_invalid) {
        // The window still shows this frame: keep the rhythm without sending it again.
        m_pacer.WaitForSlot();
        return true;
    }
    Upload(frame);
    DrawToWindow();
    m_pacer.WaitForSlot();
    SDL_RenderPresent(m_renderer);
    m_invalid = false;
    ++m_sent;
    return true;
}

bool SdlDevice::ReadWindow(const Frame& frame, std::vector<std::uint32_t>& out, int& width, int& height) {
    if (!m_renderer || !m_texture || m_lost || frame.width != m_width || frame.height != m_height) return false;
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return false;
    Upload(frame);
    // Drawn by hand at the output's own size, so the bars are part of what is read.
    SDL_RenderSetLogicalSize(m_renderer, 0, 0);
    SDL_RenderSetViewport(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    const SDL_Rect dst = LetterboxRect(ow, oh, m_width, m_height);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, &dst);
    out.assign(static_cast<std::size_t>(ow) * static_cast<std::size_t>(oh), 0);
    const bool read = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), ow * 4) == 0;
    SDL_RenderSetLogicalSize(m_renderer, m_width, m_height);
    m_invalid = true;  // the back buffer now holds the shot, not a presented frame
    width = ow;
    height = oh;
    return read;
}

}  // namespace draw
