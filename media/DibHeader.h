// The picture header: the 40-byte bitmap info header of the BMP format, kept field by field,
// plus the 256-entry colour table of 8-bit pictures or the three colour masks of 16-bit ones.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Compression values of the info header.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiBitfields = 3;

// Largest picture accepted from a file or by Create: 16384 pixels a side and 64 MiB of pixel
// memory, far above the game's 800 x 600 screens; anything larger is a damaged header.
constexpr int kMaxPictureSide = 16384;
constexpr std::size_t kMaxPictureBytes = std::size_t{64} << 20;

struct DibInfoHeader {
    static constexpr std::size_t kSize = 40;

    std::uint32_t size = kSize;
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive: rows stored bottom-up
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;

    // Reads / writes the 40 bytes little-endian.
    static DibInfoHeader Parse(const std::uint8_t* bytes);
    void Store(std::uint8_t* bytes) const;
};

struct DibHeader {
    DibInfoHeader info;
    // 8 bits: 256 entries of blue, green, red, reserved. Unused at other depths.
    std::array<std::uint8_t, 1024> colors{};
    // 16 bits: red, green and blue masks.
    std::array<std::uint32_t, 3> masks{};
};

// Bytes of one stored row: the pixels padded to a multiple of 4. 0 for unknown depths.
constexpr std::size_t DibRowBytes(int width, int bitCount) {
    if (width <= 0) return 0;
    switch (bitCount) {
        case 8: return (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
        case 16: return (static_cast<std::size_t>(width) * 2 + 3) & ~std::size_t{3};
        case 24: return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
        case 32: return static_cast<std::size_t>(width) * 4;
        default: return 0;
    }
}

// True when a picture of this size fits the limits above; sizes <= 0 never do.
bool DibSizeAllowed(std::int64_t width, std::int64_t height, int bitCount);
