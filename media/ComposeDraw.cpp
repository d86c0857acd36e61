// Lines and rectangles with a raster operation: DrawIndexed on 8-bit pictures, DrawRGB on 24-
// and 32-bit ones (blue, green and red only; the alpha byte stays).
#include <algorithm>
#include <cstdint>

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

}  // namespace

void CDib::ApplyRop(int px, int py, int rop, std::uint32_t color) {
    std::uint8_t* row = GetRow(py);
    if (!row || px < 0 || px >= width) return;
    if (bitCount == 8) {
        row[px] = Rop(row[px], rop, static_cast<std::uint8_t>(color));
        return;
    }
    std::uint8_t* p = row + static_cast<std::size_t>(px) * (bitCount / 8);
    p[0] = Rop(p[0], rop, static_cast<std::uint8_t>(color));
    p[1] = Rop(p[1], rop, static_cast<std::uint8_t>(color >> 8));
    p[2] = Rop(p[2], rop, static_cast<std::uint8_t>(color >> 16));
}

void CDib::DrawShape(int x1, int y1, int x2, int y2, int rop, std::uint32_t color, int mode) {
    Touch();
    // Coordinates come in clamped to the picture.
    x1 = std::clamp(x1, 0, width - 1);
    x2 = std::clamp(x2, 0, width - 1);
    y1 = std::clamp(y1, 0, height - 1);
    y2 = std::clamp(y2, 0, height - 1);
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (x1 == x2) {
        for (int y = top; y <= bottom; ++y) ApplyRop(x1, y, rop, color);
        return;
    }
    if (y1 == y2) {
        for (int x = left; x <= right; ++x) ApplyRop(x, y1, rop, color);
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
                ApplyRop(static_cast<int>(line.x), static_cast<int>(line.y), rop, color);
            }
            break;
        }
        case kDrawOutline:
            for (int x = left; x <= right; ++x) ApplyRop(x, y1, rop, color);
            for (int x = left; x <= right; ++x) ApplyRop(x, y2, rop, color);
            for (int y = top; y <= bottom; ++y) ApplyRop(x1, y, rop, color);
            for (int y = top; y <= bottom; ++y) ApplyRop(x2, y, rop, color);
            break;
        case kDrawFilled:
            for (int y = top; y <= bottom; ++y) {
                for (int x = left; x <= right; ++x) ApplyRop(x, y, rop, color);
            }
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
