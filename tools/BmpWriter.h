// BMP files for the sample data, the fixtures of the tests and the fuzz seeds: plain 8-, 16-,
// 24- and 32-bit files, RLE8 files, and a raw assembler for deliberately damaged ones.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/FileRegistry.h"

namespace tools {

// The header fields a file is built from; everything is written little-endian as given.
struct BmpFields {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;  // 0 plain, 1 RLE8, 3 bitfields
    std::uint32_t sizeImage = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t infoSize = 40;
    std::uint16_t planes = 1;
};

// "BM" file header (pixel offset = right after the table), info header, then table and pixel
// bytes exactly as given.
Bytes AssembleBmp(const BmpFields& fields, const Bytes& tableOrMasks, const Bytes& pixelData);

// A picture given top row first, tightly packed: 1 byte per pixel (8 bits), 2 (16 bits, little-
// endian), 3 (24 bits, blue-green-red) or 4 (32 bits, blue-green-red-alpha).
struct BmpImage {
    int width = 0;
    int height = 0;
    int bitCount = 8;
    Bytes pixels;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB; all of it is written (clrUsed = size)
    bool bitfields = true;               // 16 bits: write masks (else plain 5-5-5)
    std::uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
};

// Plain (uncompressed) file: rows bottom-up, padded to 4.
Bytes WriteBmp(const BmpImage& image);
// 8-bit RLE8 file, every row ended by end-of-line and the data by end-of-bitmap.
Bytes WriteBmpRle8(const BmpImage& image);
// RLE8 data of width x height indices given top row first: encoded runs for repeats, absolute
// runs for the rest.
Bytes EncodeRle8(const std::uint8_t* indices, int width, int height);

}  // namespace tools
