// Limits that keep a damaged or hostile JPEG from taking unbounded memory or time.
#pragma once

#include <cstddef>

constexpr unsigned kJpegMaxSide = 16384;
constexpr std::size_t kJpegMaxPixelBytes = std::size_t{64} << 20;  // decoded rows
constexpr std::size_t kJpegMaxFileBytes = std::size_t{64} << 20;   // a file read by _JpegLoad
constexpr long kJpegMaxDecoderMemory = 256L << 20;                 // libjpeg's own buffers
constexpr int kJpegMaxScans = 256;                                 // progressive scans

// The stored row of a 24-bit bitmap: 3 bytes a pixel, padded to 4.
constexpr std::size_t JpegRowBytes(std::size_t width) { return (width * 3 + 3) & ~std::size_t{3}; }
