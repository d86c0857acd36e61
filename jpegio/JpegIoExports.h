// The library's own declarations of its entries, exported under the names of JpegIo.h. Only
// the library and its tests include this; the game finds the entries at run time.
#pragma once

#include "jpegio/JpegIo.h"

#define JPEGIO_EXPORT __attribute__((visibility("default")))

extern "C" {
JPEGIO_EXPORT unsigned char JpegIoLoadFromStream(const unsigned char* data, size_t size,
                                                 JpegIoBlock* out) __asm__("_JpegLoadFromStream");
JPEGIO_EXPORT unsigned char JpegIoLoad(const char* path, JpegIoBlock* out) __asm__("_JpegLoad");
JPEGIO_EXPORT unsigned char JpegIoSave(const char* path, const unsigned char* packedDib, size_t size,
                                       int quality) __asm__("_JpegSave");
}
