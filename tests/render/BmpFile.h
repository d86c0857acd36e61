// Reads the 24-bit BMP files the draw library writes, for comparing them with what was drawn.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace rendertest {

struct BmpPicture {
    int width = 0;
    int height = 0;
    int bits = 0;
    std::size_t fileSize = 0;
    std::uint32_t offset = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top-down
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The top byte is widened before the shift, because as an int a value of 0x80 or more would be
// shifted into the sign bit.
inline std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Empty (width 0) when the file is missing or not a 24-bit bottom-up BMP.
inline BmpPicture ReadBmp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    BmpPicture p;
    // 54 bytes are the 14-byte file header and the 40-byte info header, so the fixed offsets read
    // below are in range.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return p;
    p.fileSize = b.size();
    p.offset = Le32(b, 10);
    const int w = static_cast<int>(Le32(b, 18));
    const int h = static_cast<int>(Le32(b, 22));
    p.bits = b[28] | (b[29] << 8);
    // Leaves width at 0, though fileSize, offset and bits are already filled in. A negative height
    // means top-down rows and is refused.
    if (p.bits != 24 || w <= 0 || h <= 0) return p;
    // Rows are padded to 4 bytes: 5 pixels take 15 bytes and occupy 16.
    const std::size_t row = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
    if (b.size() < p.offset + row * static_cast<std::size_t>(h)) return p;
    p.width = w;
    p.height = h;
    p.pixels.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // The file's last row is the top one, so y = 0 reads stored row h - 1.
        const std::uint8_t* src = b.data() + p.offset + static_cast<std::size_t>(h - 1 - y) * row;
        for (int x = 0; x < w; ++x)
            p.pixels[static_cast<std::size_t>(y) * w + x] = src[x * 3] | (src[x * 3 + 1] << 8) | (src[x * 3 + 2] << 16);
    }
    return p;
}

}  // namespace rendertest
