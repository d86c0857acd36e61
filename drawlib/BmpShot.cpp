/*
 * Turns a 32-bit top-down picture into the bytes of a BMP file and saves them. WriteBmp24 checks
 * the name first, then has EncodeBmp24 build the entire file in memory, and opens the target only
 * once that has worked, so a refused name or an empty picture leaves an existing file untouched.
 * The two Put helpers write numbers low byte first, whatever the machine's own byte order.
 */
#include "drawlib/BmpShot.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace draw {
namespace {

void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp24(const std::uint32_t* pixels, int width, int height, int stridePixels) {
    if (!pixels || width <= 0 || height <= 0) return {};
    // Rounds three bytes per pixel up to a multiple of 4: width 5 gives 15 + 3 = 18, masked down
    // to 16, so one padding byte per row.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    const std::size_t imageBytes = rowBytes * static_cast<std::size_t>(height);
    const std::size_t offset = kBmpFileHeaderBytes + kBmpInfoHeaderBytes;

    std::array<std::uint8_t, kBmpFileHeaderBytes> file{};
    static_assert(sizeof(file) == 14, "BITMAPFILEHEADER is 14 bytes");
    file[0] = 'B';
    file[1] = 'M';
    Put32(&file[2], static_cast<std::uint32_t>(offset + imageBytes));
    Put32(&file[10], static_cast<std::uint32_t>(offset));

    std::array<std::uint8_t, kBmpInfoHeaderBytes> info{};
    static_assert(sizeof(info) == 40, "BITMAPINFOHEADER is 40 bytes");
    Put32(&info[0], kBmpInfoHeaderBytes);
    Put32(&info[4], static_cast<std::uint32_t>(width));
    Put32(&info[8], static_cast<std::uint32_t>(height));  // positive: bottom-up rows
    Put16(&info[12], 1);                                  // planes
    Put16(&info[14], 24);                                 // bits per pixel
    Put32(&info[20], static_cast<std::uint32_t>(imageBytes));
    Put32(&info[24], 2835);  // 72 dots per inch
    Put32(&info[28], 2835);

    // The zero fill also sets the padding at the row ends, which the pixel loop never writes.
    std::vector<std::uint8_t> out(offset + imageBytes, 0);
    std::memcpy(out.data(), file.data(), file.size());
    std::memcpy(out.data() + file.size(), info.data(), info.size());
    for (int y = 0; y < height; ++y) {
        // Output row 0 takes the picture's last row. The stride counts pixels, not bytes, and may
        // exceed the width.
        const std::uint32_t* src = pixels + static_cast<std::size_t>(height - 1 - y) * stridePixels;
        std::uint8_t* dst = out.data() + offset + static_cast<std::size_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            dst[x * 3 + 0] = static_cast<std::uint8_t>(src[x]);
            dst[x * 3 + 1] = static_cast<std::uint8_t>(src[x] >> 8);
            dst[x * 3 + 2] = static_cast<std::uint8_t>(src[x] >> 16);
        }
    }
    return out;
}

bool IsPlainFileName(const char* name) {
    if (!name || !*name) return false;
    if (std::strchr(name, '/') || std::strchr(name, '\\')) return false;
    return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

bool WriteBmp24(const char* fileName, const std::uint32_t* pixels, int width, int height, int stridePixels) {
    if (!IsPlainFileName(fileName)) return false;
    const std::vector<std::uint8_t> bytes = EncodeBmp24(pixels, width, height, stridePixels);
    if (bytes.empty()) return false;
    std::FILE* f = std::fopen(fileName, "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed even after a short write. fclose flushes buffered bytes, so its result
    // counts as part of the write, and a failure in either step removes the partial file.
    const bool closed = std::fclose(f) == 0;
    if (!(written && closed)) std::remove(fileName);
    return written && closed;
}

}  // namespace draw
