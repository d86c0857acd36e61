// JPEG files through libjpeg, for the sample data, test fixtures and seeds.
#pragma once

#include "tools/FileRegistry.h"

namespace tools {

struct JpegImage {
    int width = 0;
    int height = 0;
    int components = 3;  // 3: red, green, blue; 1: grey
    Bytes pixels;        // rows top first, tightly packed
    int quality = 90;
    bool progressive = false;
};

// Encodes the image; throws std::runtime_error when libjpeg refuses it.
Bytes WriteJpeg(const JpegImage& image);

}  // namespace tools
