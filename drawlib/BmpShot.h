// Screen shots as 24-bit BMP files: the file header, the 40-byte info header and the rows
// bottom-up, blue-green-red, each padded to 4 bytes, all little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace draw {

constexpr std::size_t kBmpFileHeaderBytes = 14;
constexpr std::size_t kBmpInfoHeaderBytes = 40;

// The whole file for a top-down picture of 0xAARRGGBB pixels (alpha dropped).
std::vector<std::uint8_t> EncodeBmp24(const std::uint32_t* pixels, int width, int height, int stridePixels);

// True for a plain file name: not empty, no folder part, not "." or "..". Screen shots go to
// the current folder only.
bool IsPlainFileName(const char* name);

// Writes the picture to the named file in the current folder, replacing it; false on failure
// or for a name that is not a plain file name.
bool WriteBmp24(const char* fileName, const std::uint32_t* pixels, int width, int height, int stridePixels);

}  // namespace draw
