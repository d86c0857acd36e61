#include "media/DibHeader.h"

namespace {

std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}
void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

DibInfoHeader DibInfoHeader::Parse(const std::uint8_t* b) {
    DibInfoHeader h;
    h.size = Get32(b + 0);
    h.width = static_cast<std::int32_t>(Get32(b + 4));
    h.height = static_cast<std::int32_t>(Get32(b + 8));
    h.planes = Get16(b + 12);
    h.bitCount = Get16(b + 14);
    h.compression = Get32(b + 16);
    h.sizeImage = Get32(b + 20);
    h.xPelsPerMeter = static_cast<std::int32_t>(Get32(b + 24));
    h.yPelsPerMeter = static_cast<std::int32_t>(Get32(b + 28));
    h.clrUsed = Get32(b + 32);
    h.clrImportant = Get32(b + 36);
    return h;
}

void DibInfoHeader::Store(std::uint8_t* b) const {
    Put32(b + 0, size);
    Put32(b + 4, static_cast<std::uint32_t>(width));
    Put32(b + 8, static_cast<std::uint32_t>(height));
    Put16(b + 12, planes);
    Put16(b + 14, bitCount);
    Put32(b + 16, compression);
    Put32(b + 20, sizeImage);
    Put32(b + 24, static_cast<std::uint32_t>(xPelsPerMeter));
    Put32(b + 28, static_cast<std::uint32_t>(yPelsPerMeter));
    Put32(b + 32, clrUsed);
    Put32(b + 36, clrImportant);
}

bool DibSizeAllowed(std::int64_t width, std::int64_t height, int bitCount) {
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return false;
    const std::size_t row = DibRowBytes(static_cast<int>(width), bitCount);
    if (row == 0) return false;
    return row * static_cast<std::size_t>(height) <= kMaxPictureBytes;
}

