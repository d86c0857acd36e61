// libdiagd.so: whether the video driver can show the game. Passes when a hidden 800 x 600
// window opens with 32 bits per pixel (bytes per pixel x 8), a renderer can be made on it and it
// takes an 800 x 600 32-bit streaming texture, which is what the draw library uses.
#include <cstdint>
#include <vector>

#include "diag/DiagInterface.h"
#include "diag/DiagReport.h"

namespace {

// Owns the three SDL handles and releases them in reverse order of creation, since the texture
// belongs to the renderer and the renderer to the window. A step that was not reached leaves its
// handle null, which is skipped. Pass it by reference: a copy would destroy the same handles
// twice.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    ~Window() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// A window that opens with another depth than 32 bits also fails, after its depth has been
// reported.
bool OpenWindow(DiagReport& report, Window& w) {
    w.window = SDL_CreateWindow("diagd", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kDiagWidth, kDiagHeight,
                                SDL_WINDOW_HIDDEN);
    if (!w.window) {
        report.Line("window %d x %d: does not open (%s)", kDiagWidth, kDiagHeight, SDL_GetError());
        return false;
    }
    const int bits = DiagBitsPerPixel(SDL_GetWindowPixelFormat(w.window));
    report.Line("window %d x %d: %d bits (%s)", kDiagWidth, kDiagHeight, bits,
                SDL_GetPixelFormatName(SDL_GetWindowPixelFormat(w.window)));
    return bits == 32;
}

bool MakeRenderer(DiagReport& report, Window& w) {
    // Index -1 lets SDL take the first driver that supports the flags. The software renderer is
    // tried only when the vsync request fails, and it is enough to pass.
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.renderer) {
        report.Line("renderer: none (%s)", SDL_GetError());
        return false;
    }
    // The details are for the report alone; failing to get them does not fail the check.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(w.renderer, &info) == 0)
        report.Line("renderer: %s%s%s, textures up to %d x %d", info.name,
                    (info.flags & SDL_RENDERER_ACCELERATED) ? ", accelerated" : "",
                    (info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : "", info.max_texture_width,
                    info.max_texture_height);
    return true;
}

bool MakeTexture(DiagReport& report, Window& w) {
    w.texture =
        SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kDiagWidth, kDiagHeight);
    if (!w.texture) {
        report.Line("texture %d x %d, 32 bits: refused (%s)", kDiagWidth, kDiagHeight, SDL_GetError());
        return false;
    }
    // One frame through the whole path, as the draw library sends it.
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(kDiagWidth) * kDiagHeight, 0xFF204060u);
    // The pitch is 800 x 4 = 3200 bytes per row. The copy is tried only after the upload succeeds,
    // and nothing is presented.
    const bool sent = SDL_UpdateTexture(w.texture, nullptr, frame.data(), kDiagWidth * 4) == 0 &&
                      SDL_RenderCopy(w.renderer, w.texture, nullptr, nullptr) == 0;
    report.Line("texture %d x %d, 32 bits: %s", kDiagWidth, kDiagHeight, sent ? "ok" : SDL_GetError());
    return sent;
}

}  // namespace

DIAG_EXPORT int Run(const char* reportFile) {
    DiagReport report(reportFile);
    report.Line("[display]");
    DiagVideo video;
    if (!video.Ok()) {
        report.Line("video: does not start (%s)", SDL_GetError());
        return report.Verdict("display", false);
    }
    report.Line("video driver: %s", SDL_GetCurrentVideoDriver());
    // Declared after video, so its handles are destroyed while SDL video is still running.
    Window w;
    // Each step needs the handle made by the one before, so the chain stops at the first failure.
    const bool passed = OpenWindow(report, w) && MakeRenderer(report, w) && MakeTexture(report, w);
    return report.Verdict("display", passed);
}
