// PNG reading for CDib on libpng: bit depth 8 of colour types 0, 2, 3, 4 and 6, plain or
// interlaced. Pictures without transparency become 24-bit; with a transparency chunk or an
// alpha channel 32-bit (alpha 0..255 in each pixel's top byte) plus an alpha plane of alpha / 2.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// How the decoded pixels of one image are read.
struct PngPixelFormat {
    int pixelBits = 0;   // 8 grey or palette, 16 grey+alpha, 24 BGR, 32 BGRA
    bool color = false;  // set for palette and RGB images
    bool hasTrns = false;
    std::array<std::uint8_t, 768> palette{};  // red, green, blue per entry
    int paletteSize = 0;
    std::array<std::uint8_t, 256> trnsAlpha{};  // palette images: alpha per entry
    int trnsCount = 0;
    std::uint16_t trnsRed = 0, trnsGreen = 0, trnsBlue = 0, trnsGray = 0;
};

struct PngBgra {
    std::uint8_t blue = 0, green = 0, red = 0, alpha = 255;
};

// One decoded pixel (pixelBits / 8 bytes, colour in blue-green-red order) to colour and alpha.
// A palette index past the palette reads black.
PngBgra ConvertPngPixel(const PngPixelFormat& format, const std::uint8_t* pixel);

// Caption of the box that shows a PNG library error: the game's window title, handed in by the
// main window when it is created (empty until then). Set it before pictures load on other
// threads; the pointer PngErrorCaption returns lasts until the next SetPngErrorCaption.
void SetPngErrorCaption(std::string caption);
const char* PngErrorCaption();
