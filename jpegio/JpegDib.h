// The packed 24-bit bitmap the library hands out and takes: a 40-byte info header, then rows.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t kJpegDibHeaderSize = 40;

// Writes the info header of a width x height 24-bit bitmap.
void StoreJpegDibHeader(unsigned char* out, std::uint32_t width, std::uint32_t height);

// Reads width and height of a packed 24-bit bitmap; false unless it is a 24-bit uncompressed
// bitmap of positive size whose rows fit inside size bytes.
bool ParseJpegDib(const unsigned char* dib, std::size_t size, std::uint32_t& width, std::uint32_t& height);
