#include "media/BlitClip.h"

#include <algorithm>
#include <cstdint>

// The clipping of BlitRect: the source rectangle (right or bottom -1 = the whole source) is
// cut to the source, then the destination rectangle is cut to the destination, and the
// source rectangle loses the same amount. 64-bit arithmetic, so no input can overflow.
bool CDib::ClipTo(const CDib& source, int x, int y, plat::RECT rect, Clip& out) const {
    if (!bits || !source.bits) return false;
    const std::int64_t sw = source.width, sh = source.height;
    std::int64_t px = x, py = y;
    if (px >= width || py >= height || px + sw < 0 || py + sh < 0) return false;
    std::int64_t left = rect.left, top = rect.top;
    std::int64_t right = rect.right == -1 ? sw : rect.right;
    std::int64_t bottom = rect.bottom == -1 ? sh : rect.bottom;
    if (left < 0) {
        px -= left;
        left = 0;
    }
    if (top < 0) {
        py -= top;
        top = 0;
    }
    right = std::min(right, sw);
    bottom = std::min(bottom, sh);
    if (py < 0) {
        top -= py;
        py = 0;
    }
    if (py + (bottom - top) > height) bottom -= py + (bottom - top) - height;
    if (px < 0) {
        left -= px;
        px = 0;
    }
    if (px + (right - left) > width) right -= px + (right - left) - width;
    if (right - left <= 0 || bottom - top <= 0) return false;
    out.dx = static_cast<int>(px);
    out.dy = static_cast<int>(py);
    out.sx = static_cast<int>(left);
    out.sy = static_cast<int>(top);
    out.w = static_cast<int>(right - left);
    out.h = static_cast<int>(bottom - top);
    return true;
}
