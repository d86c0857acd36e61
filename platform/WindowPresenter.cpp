/*
 * Uploads a caller's pixels to a streaming texture and draws it through the window's renderer,
 * waiting so that frames keep a steady rhythm. Create must succeed before Present does anything;
 * Present then redraws when the caller or m_dirty asks for it, and otherwise just waits in Pace.
 * The wait comes from the display with vsync and from Pace without.
 */
#include "platform/WindowPresenter.h"

#include <SDL.h>

#include "platform/Clock.h"
#include "platform/NativeWindow.h"

namespace plat {
namespace {

constexpr DWORD kFrameMs = 16;  // about 60 Hz when the display gives no vsync

}  // namespace

bool WindowPresenter::Create(NativeWindow& window, int logicalWidth, int logicalHeight) {
    // Frees an earlier renderer first, so Create may be called again.
    Destroy();
    if (!window.Sdl()) return false;
    m_renderer = SDL_CreateRenderer(window.Sdl(), -1, SDL_RENDERER_PRESENTVSYNC);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(window.Sdl(), -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) return false;
    SDL_RendererInfo info;
    // The renderer may come without vsync, so the flags it reports decide how Present waits.
    m_vsync = SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_RenderSetLogicalSize(m_renderer, logicalWidth, logicalHeight);
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  logicalWidth, logicalHeight);
    if (!m_texture) {
        Destroy();
        return false;
    }
    m_width = logicalWidth;
    m_height = logicalHeight;
    m_dirty = true;
    return true;
}

void WindowPresenter::Destroy() {
    // The texture belongs to the renderer, so it goes first.
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    m_texture = nullptr;
    m_renderer = nullptr;
}

void WindowPresenter::Pace() {
    const DWORD now = TimeGetTime();
    // Unsigned subtraction stays right when the clock wraps; 5 ms elapsed leaves a sleep of 11.
    const DWORD elapsed = now - m_lastFrame;
    if (elapsed < kFrameMs) Sleep(kFrameMs - elapsed);
    m_lastFrame = TimeGetTime();
}

void WindowPresenter::Present(const std::uint32_t* pixels, int pitchBytes, bool changed) {
    if (!m_renderer || !pixels) return;
    if (!changed && !m_dirty) {
        // Nothing changed: keep the frame rhythm without redrawing.
        Pace();
        return;
    }
    SDL_UpdateTexture(m_texture, nullptr, pixels, pitchBytes);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    // With vsync the present itself waits for the display.
    if (!m_vsync) Pace();
    SDL_RenderPresent(m_renderer);
    if (m_vsync) m_lastFrame = TimeGetTime();
    m_dirty = false;
    ++m_shown;
}

}  // namespace plat
