// The JPEG library's interface: the shared library libjpegio.so, which the game loads by name
// from its own folder the first time it shows a JPEG picture. The game never links it; it
// looks up the three entries below by name.
#pragma once

#include <stddef.h>

extern "C" {

// A block the library allocates with malloc; whoever receives it releases data with free().
struct JpegIoBlock {
    unsigned char* data;
    size_t size;
};

// Decodes a whole JPEG file held in memory into a packed 24-bit bitmap: a 40-byte
// little-endian BITMAPINFOHEADER followed by the rows, bottom row first, blue-green-red,
// each padded to 4 bytes. 1 on success with *out filled, 0 on failure with *out cleared.
typedef unsigned char (*JpegLoadFromStreamProc)(const unsigned char* data, size_t size, JpegIoBlock* out);
// The same for a file named by path.
typedef unsigned char (*JpegLoadProc)(const char* path, JpegIoBlock* out);
// Encodes a packed 24-bit bitmap of that layout (size bytes) as a baseline JPEG file at
// quality 1..100. 1 on success.
typedef unsigned char (*JpegSaveProc)(const char* path, const unsigned char* packedDib, size_t size, int quality);
}

// The library's file name and its entries' names.
constexpr const char* kJpegIoLibraryName = "libjpegio.so";
constexpr const char* kJpegLoadEntry = "_JpegLoad";
constexpr const char* kJpegLoadFromStreamEntry = "_JpegLoadFromStream";
constexpr const char* kJpegSaveEntry = "_JpegSave";
