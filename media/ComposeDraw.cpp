// Lines and rectangles with a raster operation: DrawIndexed on 8-bit pictures, DrawRGB on 24-
// and 32-bit ones (blue, green and red only; the alpha byte stays).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "media/BlitClip.h"
#include "media/ComposeLine.h"

namespace {

inline std::uint8_t Rop(std::uint8_t v, int rop, std::uint8_t c) {
    switch (rop) {
        case kRopSet: return c;
        case kRopBlack: return 0;
        case kRopAnd: return v & c;
        case kRopOr: return v | c;
        case kRopXor: return v ^ c;
        default: return v;
    }
}

// Applies the operation to the pixels first..last of one row: an index at 8 bits, blue, green
// and red at 24 and 32 (the alpha byte stays).
void RopRun(std::uint8_t* row, int first, int last, int bytes, int rop, std::uint32_t color) {
    if (bytes == 1) {
        const std::uint8_t c = static_cast<std::uint8_t>(color);
        if (rop == kRopSet) {
            std::memset(row + first, c, static_cast<std::size_t>(last - first + 1));
            return;
        }
        for (int x = first; x <= last; ++x) row[x] = Rop(row[x], rop, c);
        return;
    }
    const std::uint8_t b = static_cast<std::uint8_t>(color), g = static_cast<std::uint8_t>(color >> 8),
                       r = static_cast<std::uint8_t>(color >> 16);
    std::uint8_t* p = row + static_cast<std::size_t>(first) * static_cast<std::size_t>(bytes);
    for (int x = first; x <= last; ++x, p += bytes) {
        p[0] = Rop(p[0], rop, b);
        p[1] = Rop(p[1], rop, g);
        p[2] = Rop(p[2], rop, r);
    }
}

}  // namespace

void CDib::DrawShape(int x1, int y1, int x2, int y2, int rop, std::uint32_t color, int mode) {
    Touch();
    // Coordinates come in clamped to the picture, so every pixel below lies inside it and the
    // rows are read without the writer's access (the picture was stamped once above).
    x1 = std::clamp(x1, 0, width - 1);
    x2 = std::clamp(x2, 0, width - 1);
    y1 = std::clamp(y1, 0, height - 1);
    y2 = std::clamp(y2, 0, height - 1);
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    const int bytes = bitCount / 8;
    const std::size_t stride = GetRowBytes();
    // Row y counted from the top; the rows are stored bottom-up.
    const auto row = [&](int y) { return bits + stride * static_cast<std::size_t>(height - 1 - y); };
    const auto column = [&](int x) {
        for (int y = top; y <= bottom; ++y) RopRun(row(y), x, x, bytes, rop, color);
    };
    if (x1 == x2) {
        column(x1);
        return;
    }
    if (y1 == y2) {
        RopRun(row(y1), left, right, bytes, rop, color);
        return;
    }
    switch (mode) {
        case kDrawLine: {
            // Stepping toward the point one past the far end along the longer axis (y when
            // both are equally long) gives every position from end to end.
            const bool xMajor = right - left > bottom - top;
            const int endX = xMajor ? x2 + (x2 < x1 ? -1 : 1) : x2;
            const int endY = xMajor ? y2 : y2 + (y2 < y1 ? -1 : 1);
            LineStepper line(x1, y1, endX, endY);
            const int steps = xMajor ? right - left : bottom - top;
            for (int k = 0; k <= steps; ++k, line.Step()) {
                const int px = static_cast<int>(line.x), py = static_cast<int>(line.y);
                if (px >= 0 && px < width && py >= 0 && py < height) RopRun(row(py), px, px, bytes, rop, color);
            }
            break;
        }
        case kDrawOutline:
            // Rows and columns apart, so that an operation such as XOR meets each corner twice.
            RopRun(row(y1), left, right, bytes, rop, color);
            RopRun(row(y2), left, right, bytes, rop, color);
            column(x1);
            column(x2);
            break;
        case kDrawFilled:
            for (int y = top; y <= bottom; ++y) RopRun(row(y), left, right, bytes, rop, color);
            break;
        default: break;
    }
}

void CDib::DrawIndexed(int x1, int y1, int x2, int y2, int rop, std::uint8_t index, int mode) {
    if (!bits || bitCount != 8) return;
    DrawShape(x1, y1, x2, y2, rop, index, mode);
}

void CDib::DrawRGB(int x1, int y1, int x2, int y2, int rop, std::uint32_t color, int mode) {
    if (!bits || !IsDeepDepth(bitCount)) return;
    DrawShape(x1, y1, x2, y2, rop, color, mode);
}
