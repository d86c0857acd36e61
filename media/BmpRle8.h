// RLE8 decoding of BMP pixel data into 8-bit rows, bottom row first (the order of the data).
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes rle (rleSize bytes) into pixels (rowBytes x rows bytes, zero-filled by the caller).
// Runs, end-of-line, end-of-bitmap, deltas and absolute runs are decoded; the output never
// passes the pixels and the input never passes the data: decoding stops at whichever ends first.
// Returns the number of RLE bytes consumed.
std::size_t DecodeRle8(const std::uint8_t* rle, std::size_t rleSize, std::uint8_t* pixels, std::size_t rowBytes,
                       std::size_t rows);
