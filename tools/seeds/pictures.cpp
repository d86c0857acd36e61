// Seed inputs for the picture fuzz targets: small valid files of every kind each reader takes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/BmpWriter.h"
#include "tools/FileRegistry.h"
#include "tools/JpegWriter.h"
#include "tools/PngWriter.h"

namespace {

using tools::Bytes;
namespace fs = std::filesystem;

// Repeatable filler that wraps at 256: with mul 29, byte 9 is 261 + 1 = 262, stored as 6. The i /
// 7 term shifts the steps so that the bytes don't simply repeat every 256.
Bytes Ramp(std::size_t n, int mul) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * mul + i / 7);
    return b;
}

std::vector<Bytes> BmpSeeds() {
    std::vector<Bytes> out;
    tools::BmpImage im;
    im.width = 7;
    im.height = 5;
    im.bitCount = 8;
    im.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080};
    // 35 is 7 * 5 pixels. Runs of four don't line up with the rows of seven, and % 6 keeps each
    // index inside the six-colour palette.
    for (int i = 0; i < 35; ++i) im.pixels.push_back(static_cast<std::uint8_t>((i / 4) % 6));
    out.push_back(tools::WriteBmp(im));
    out.push_back(tools::WriteBmpRle8(im));
    // RLE8 with every escape: runs, end of line, delta, an odd absolute run, end of bitmap.
    const Bytes rle = {3, 1, 0, 0, 2, 2, 0, 2, 1, 1, 0, 3, 4, 5, 1, 0, 0, 0, 7, 3, 0, 1};
    tools::BmpFields f;
    f.width = 7;
    f.height = 5;
    f.bitCount = 8;
    f.compression = 1;
    f.sizeImage = static_cast<std::uint32_t>(rle.size());
    f.clrUsed = 6;
    // 24 palette bytes are six entries of four, matching clrUsed; a different count would shift
    // the pixel data.
    out.push_back(tools::AssembleBmp(f, Bytes(24, 0x40), rle));
    for (int bits : {16, 24, 32}) {
        tools::BmpImage deep;
        deep.width = 5;
        deep.height = 3;
        deep.bitCount = bits;
        deep.pixels = Ramp(static_cast<std::size_t>(5 * 3 * bits / 8), 29);
        out.push_back(tools::WriteBmp(deep));
    }
    return out;
}

std::vector<Bytes> PngSeeds() {
    std::vector<Bytes> out;
    for (int type : {tools::kPngGray, tools::kPngRgb, tools::kPngPalette, tools::kPngGrayAlpha, tools::kPngRgba}) {
        for (bool interlaced : {false, true}) {
            tools::PngImage im;
            // At 9 by 6 each of the seven interlace passes has at least one pixel.
            im.width = 9;
            im.height = 6;
            im.colorType = type;
            im.interlaced = interlaced;
            if (type == tools::kPngPalette) {
                for (int i = 0; i < 16; ++i) im.palette.push_back({static_cast<std::uint8_t>(i * 16), 80, 200});
                // Three alpha values for 16 colours: PNG lets the list be shorter, and the
                // remaining entries count as opaque.
                im.paletteAlpha = {0, 64, 128};
            } else if (type == tools::kPngRgb) {
                im.transparentColor = std::array<std::uint16_t, 3>{0, 0, 0};
            }
            // The row size depends on the fields of im, so they must be set before this call.
            im.pixels = Ramp(tools::PngRowBytes(im) * 6, type == tools::kPngPalette ? 1 : 37);
            if (type == tools::kPngPalette) {
                // Keeps the indexes within the 16 palette entries.
                for (auto& p : im.pixels) p &= 15;
            }
            out.push_back(tools::WritePng(im));
        }
    }
    // A BMP under a ".png" name is read as a BMP.
    tools::BmpImage bmp;
    bmp.width = 3;
    bmp.height = 2;
    bmp.bitCount = 24;
    bmp.pixels = Ramp(18, 11);
    out.push_back(tools::WriteBmp(bmp));
    return out;
}

std::vector<Bytes> JpegSeeds() {
    std::vector<Bytes> out;
    for (int components : {3, 1}) {
        for (bool progressive : {false, true}) {
            tools::JpegImage im;
            // 21 and 13 are not multiples of 8, so the blocks at the right and bottom edges are
            // only partly covered by the picture.
            im.width = 21;
            im.height = 13;
            im.components = components;
            im.progressive = progressive;
            im.quality = 80;
            im.pixels = Ramp(static_cast<std::size_t>(21 * 13 * components), 13);
            out.push_back(tools::WriteJpeg(im));
        }
    }
    return out;
}

void WriteSet(const fs::path& folder, const std::vector<Bytes>& seeds) {
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        // Names follow the position in the list, from seed1: a seed inserted in the middle renames
        // the ones after it.
        tools::WriteFileBytes(folder / ("seed" + std::to_string(i + 1)), seeds[i]);
    }
}

static tools::RegisterSeeds reg("pictures", [](const std::filesystem::path& root) {
    WriteSet(root / "bmp_fuzz", BmpSeeds());
    WriteSet(root / "png_fuzz", PngSeeds());
    WriteSet(root / "jpeg_fuzz", JpegSeeds());
});

}  // namespace
