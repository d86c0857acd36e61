// The part of a blit left after clipping to both pictures, in top-left coordinates.
#pragma once

#include "media/Dib.h"

struct CDib::Clip {
    int dx = 0, dy = 0;  // first destination pixel
    int sx = 0, sy = 0;  // first source pixel
    int w = 0, h = 0;    // size, both > 0
};

inline bool IsDeepDepth(int bitCount) { return bitCount == 24 || bitCount == 32; }
