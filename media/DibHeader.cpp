/*
 * Converts the 40-byte info header between bytes and fields, and bounds picture sizes before
 * memory is taken. Parse and Store use the same offsets and must change together; both need 40
 * accessible bytes and check no values.
 */
#include "media/DibHeader.h"
#include "platform/LittleEndian.h"

namespace {}  // namespace

DibInfoHeader DibInfoHeader::Parse(const std::uint8_t* b) {
    DibInfoHeader h;
    h.size = le::Get32(b + 0);
    h.width = static_cast<std::int32_t>(le::Get32(b + 4));
    h.height = static_cast<std::int32_t>(le::Get32(b + 8));
    h.planes = le::Get16(b + 12);
    h.bitCount = le::Get16(b + 14);
    h.compression = le::Get32(b + 16);
    h.sizeImage = le::Get32(b + 20);
    h.xPelsPerMeter = static_cast<std::int32_t>(le::Get32(b + 24));
    h.yPelsPerMeter = static_cast<std::int32_t>(le::Get32(b + 28));
    h.clrUsed = le::Get32(b + 32);
    h.clrImportant = le::Get32(b + 36);
    return h;
}

void DibInfoHeader::Store(std::uint8_t* b) const {
    le::Put32(b + 0, size);
    le::Put32(b + 4, static_cast<std::uint32_t>(width));
    le::Put32(b + 8, static_cast<std::uint32_t>(height));
    le::Put16(b + 12, planes);
    le::Put16(b + 14, bitCount);
    le::Put32(b + 16, compression);
    le::Put32(b + 20, sizeImage);
    le::Put32(b + 24, static_cast<std::uint32_t>(xPelsPerMeter));
    le::Put32(b + 28, static_cast<std::uint32_t>(yPelsPerMeter));
    le::Put32(b + 32, clrUsed);
    le::Put32(b + 36, clrImportant);
}

bool DibSizeAllowed(std::int64_t width, std::int64_t height, int bitCount) {
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return false;
    // The side limits come first, so the cast to int cannot lose bits and the product below stays
    // within 2^30.
    const std::size_t row = DibRowBytes(static_cast<int>(width), bitCount);
    if (row == 0) return false;
    // The limit itself passes: 16384 x 1024 at 32 bits is exactly 64 MiB, and one more row is
    // refused.
    return row * static_cast<std::size_t>(height) <= kMaxPictureBytes;
}
