// The blend of the blits: destination + floor((source - destination) * k / 128) for k 0..127,
// the value BlendRows[k] adds. With the destination an integer that equals
// floor((destination * (128 - k) + source * k) / 128), which needs no signed arithmetic and lets
// one 32-bit multiply blend two colour bytes at once.
#pragma once

#include <cstdint>
#include <cstring>

inline std::uint8_t MixByte(std::uint8_t d, std::uint8_t s, unsigned k) {
    return static_cast<std::uint8_t>((d * (128u - k) + s * k) >> 7);
}

// Blue, green and red of a 32-bit pixel (blue lowest); the destination's top byte is kept.
inline std::uint32_t MixPixel(std::uint32_t d, std::uint32_t s, std::uint32_t k) {
    const std::uint32_t inv = 128 - k;
    // Red and blue in two 16-bit lanes: each lane stays below 255 * 128.
    const std::uint32_t rb = (((d & 0x00FF00FFu) * inv + (s & 0x00FF00FFu) * k) >> 7) & 0x00FF00FFu;
    const std::uint32_t g = (((d & 0x0000FF00u) * inv + (s & 0x0000FF00u) * k) >> 7) & 0x0000FF00u;
    return rb | g | (d & 0xFF000000u);
}

inline std::uint32_t LoadPixel32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;  // little-endian: blue in the low byte
}

inline void StorePixel32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

// Whole rows of 32-bit pixels, four at a time where SSE2 is there (every x86-64), the rest one
// by one; the results are those of MixPixel.
//   MixRow32Const: every pixel at opacity k (1..127), the destination's alpha kept.
//   MixRow32Alpha: each pixel at its own alpha byte / 2: 0 leaves the destination, 127 copies
//   the whole source pixel, alpha included; otherwise the destination's alpha is kept.
void MixRow32Const(std::uint8_t* d, const std::uint8_t* s, int n, unsigned k);
void MixRow32Alpha(std::uint8_t* d, const std::uint8_t* s, int n);
