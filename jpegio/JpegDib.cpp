/*
 * Writes and checks the little-endian info header of a packed 24-bit bitmap, so that code walking
 * the rows afterwards can rely on the width and height it was given.
 */
#include "jpegio/JpegDib.h"
#include "platform/LittleEndian.h"

#include <cstring>

#include "jpegio/JpegLimits.h"

namespace {}  // namespace

void StoreJpegDibHeader(unsigned char* out, std::uint32_t width, std::uint32_t height) {
    std::memset(out, 0, kJpegDibHeaderSize);
    le::Put32(out + 0, kJpegDibHeaderSize);
    le::Put32(out + 4, width);
    le::Put32(out + 8, height);
    // The memset has zeroed the high bytes of these two 16-bit fields, so storing the low byte is
    // enough.
    out[12] = 1;   // planes
    out[14] = 24;  // bits per pixel; compression 0 (uncompressed)
    le::Put32(out + 20, static_cast<std::uint32_t>(JpegRowBytes(width) * height));
}

bool ParseJpegDib(const unsigned char* dib, std::size_t size, std::uint32_t& width, std::uint32_t& height) {
    if (!dib || size < kJpegDibHeaderSize) return false;
    // Read as signed, so a negative height, which marks a top-down bitmap, is refused below.
    const std::int32_t w = static_cast<std::int32_t>(le::Get32(dib + 4));
    const std::int32_t h = static_cast<std::int32_t>(le::Get32(dib + 8));
    const unsigned bitCount = dib[14] | (dib[15] << 8);
    if (le::Get32(dib) != kJpegDibHeaderSize || bitCount != 24 || le::Get32(dib + 16) != 0) return false;
    if (w <= 0 || h <= 0 || static_cast<unsigned>(w) > kJpegMaxSide || static_cast<unsigned>(h) > kJpegMaxSide)
        return false;
    const std::size_t rows = JpegRowBytes(static_cast<std::size_t>(w)) * static_cast<std::size_t>(h);
    // size is at least the header here, so the subtraction cannot wrap.
    if (rows > kJpegMaxPixelBytes || size - kJpegDibHeaderSize < rows) return false;
    width = static_cast<std::uint32_t>(w);
    height = static_cast<std::uint32_t>(h);
    return true;
}
