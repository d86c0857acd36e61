// Drawing surfaces of the sample pictures: an 8-bit canvas in the user-interface palette and a
// colour canvas, both top row first, with the few fills the pictures are made of.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/FileRegistry.h"

namespace tools {

constexpr std::uint8_t kSampleKeyIndex = 4;  // the transparent index of buttons and text canvases

// An 8-bit canvas.
struct Indexed {
    int w, h;
    Bytes px;
    Indexed(int width, int height, std::uint8_t fill)
        : w(width), h(height), px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}
    std::uint8_t& At(int x, int y) {
        return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    }
    void Rect(int x0, int y0, int x1, int y1, std::uint8_t v) {
        for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) At(x, y) = v;
    }
    void Frame(int x0, int y0, int x1, int y1, std::uint8_t border, std::uint8_t inside) {
        Rect(x0, y0, x1, y1, border);
        Rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, inside);
    }
};

// A colour canvas: red, green, blue, alpha.
using Rgba8 = std::array<std::uint8_t, 4>;
struct Rgba {
    int w, h;
    std::vector<Rgba8> px;
    Rgba(int width, int height, Rgba8 fill)
        : w(width), h(height), px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}
    Rgba8& At(int x, int y) {
        return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    }
    void Rect(int x0, int y0, int x1, int y1, Rgba8 v) {
        for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) At(x, y) = v;
    }
    Bytes Bgr() const {
        Bytes b;
        for (const auto& p : px) b.insert(b.end(), {p[2], p[1], p[0]});
        return b;
    }
    Bytes RgbBytes() const {
        Bytes b;
        for (const auto& p : px) b.insert(b.end(), {p[0], p[1], p[2]});
        return b;
    }
    Bytes RgbaBytes() const {
        Bytes b;
        for (const auto& p : px) b.insert(b.end(), p.begin(), p.end());
        return b;
    }
};

// The 256 colours (0x00RRGGBB) of every 8-bit sample picture: the reserved colours at both
// ends, greys, ramps of blue and gold, the shades of the title buttons; index 4 is the
// transparent magenta.
const std::vector<std::uint32_t>& UiPalette();

// The palette index whose colour lies nearest to rgb (0x00RRGGBB); never the transparent index.
std::uint8_t NearestUiIndex(std::uint32_t rgb);

// a and b (0x00RRGGBB) mixed: weight 0 gives a, 255 gives b.
std::uint32_t MixRgb(std::uint32_t a, std::uint32_t b, int weight);

// A colour canvas written as a PNG with its alpha, or as a 24-bit BMP; throws
// std::runtime_error on failure.
void WriteRgbaPng(const std::filesystem::path& file, const Rgba& c);
void WriteRgbBmp(const std::filesystem::path& file, const Rgba& c);

}  // namespace tools
