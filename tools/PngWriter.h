// PNG files through libpng's writing interface, for the sample data, test fixtures and seeds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/FileRegistry.h"

namespace tools {

// PNG colour types.
constexpr int kPngGray = 0, kPngRgb = 2, kPngPalette = 3, kPngGrayAlpha = 4, kPngRgba = 6;

struct PngImage {
    int width = 0;
    int height = 0;
    int colorType = kPngRgb;
    int bitDepth = 8;
    bool interlaced = false;
    // Rows top first, exactly as PNG stores them after filtering is undone: samples in PNG
    // order (red, green, blue, alpha), 16-bit samples big-endian, sub-byte samples packed.
    Bytes pixels;
    std::vector<std::array<std::uint8_t, 3>> palette;              // red, green, blue
    Bytes paletteAlpha;                                            // tRNS of a palette image
    std::optional<std::array<std::uint16_t, 3>> transparentColor;  // tRNS: {r, g, b} or {grey, -, -}
    // Damaged-file fixtures: lets a palette index lie past the palette.
    bool allowIndexPastPalette = false;
};

// Bytes of one row of such an image.
std::size_t PngRowBytes(const PngImage& image);
// Encodes the image; throws std::runtime_error when libpng refuses it.
Bytes WritePng(const PngImage& image);

}  // namespace tools
