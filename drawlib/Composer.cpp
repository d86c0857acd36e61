/*
 * Puts picture layers onto the frame, at their own size or scaled. DrawLayer works out the source
 * and destination boxes and picks one of two paths: equal sizes go run by run through DrawRowPart,
 * different sizes pixel by pixel in DrawScaled. For a draw that CoversFrame accepts,
 * DrawLayerOverGround or DrawLayerOverPicture can lay background and layer in one pass; those two
 * do no clipping. The paths share one rule: alpha 255 replaces the pixel, 0 leaves what is below,
 * and anything between goes through BlendPixel.
 */
#include "drawlib/Composer.h"

#include <algorithm>
#include <cstring>

namespace draw {
namespace {

// Right and bottom are exclusive, so a box from 0 to 10 is 10 wide.
struct Box {
    int left, top, right, bottom;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
};

Box ToBox(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Boxes that do not meet give an inverted or zero-sized result, so callers test Empty before using
// it.
Box Intersect(const Box& a, const Box& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

void BlendSpan(std::uint32_t* dst, const std::uint32_t* src, int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t s = src[i];
        const std::uint32_t a = s >> 24;
        if (a == 255) {
            dst[i] = s;
        } else if (a != 0) {
            dst[i] = BlendPixel(dst[i], s);
        }
    }
}

// The part [from, to) of row y of the layer onto `out` (which holds the same columns): opaque
// runs copied, transparent ones skipped, the rest blended.
void DrawRowPart(std::uint32_t* out, const PictureLayer& layer, int y, int from, int to) {
    const std::uint32_t* row = layer.Row(y);
    for (const AlphaRun& run : layer.Runs(y)) {
        // Clips the run to the wanted columns: a run from 10 to 30 with from 15 and to 25 leaves
        // 15 to 25, written from out[0], since out stands for column `from`.
        const int a = run.start > from ? run.start : from;
        const int b = run.start + run.length < to ? run.start + run.length : to;
        if (a >= b) continue;
        if (run.alpha == RowAlpha::Opaque)
            std::memcpy(out + (a - from), row + a, static_cast<std::size_t>(b - a) * 4);
        else if (run.alpha == RowAlpha::Mixed)
            BlendSpan(out + (a - from), row + a, b - a);
    }
}

// Same size: each row's runs are copied, skipped or blended.
void DrawUnscaled(Frame& frame, const PictureLayer& layer, Box src, Box dst) {
    const Box onFrame = Intersect(dst, {0, 0, frame.width, frame.height});
    if (onFrame.Empty()) return;
    // Added to a frame position, these give the layer position: src.left 5 and dst.left -3 make dx
    // 8, so frame column 0 reads layer column 8. The source must already lie inside the layer,
    // which DrawLayer sees to.
    const int dx = src.left - dst.left;
    const int dy = src.top - dst.top;
    for (int y = onFrame.top; y < onFrame.bottom; ++y)
        DrawRowPart(frame.Row(y) + onFrame.left, layer, y + dy, onFrame.left + dx, onFrame.right + dx);
}

// Different sizes: each destination pixel takes the source pixel it falls on; source pixels
// outside the layer count as transparent.
void DrawScaled(Frame& frame, const PictureLayer& layer, Box src, Box dst) {
    const Box onFrame = Intersect(dst, {0, 0, frame.width, frame.height});
    if (onFrame.Empty()) return;
    std::vector<int> columns(static_cast<std::size_t>(onFrame.Width()));
    for (int x = onFrame.left; x < onFrame.right; ++x) {
        // The product is taken in long long so that large sizes do not overflow an int. A source 2
        // wide on a destination 4 wide gives source columns 0, 0, 1, 1. The table is worked out
        // once for all rows, with -1 for columns outside the layer.
        const long long sx = src.left + static_cast<long long>(x - dst.left) * src.Width() / dst.Width();
        columns[static_cast<std::size_t>(x - onFrame.left)] = sx >= 0 && sx < layer.Width() ? static_cast<int>(sx) : -1;
    }
    for (int y = onFrame.top; y < onFrame.bottom; ++y) {
        const long long sy = src.top + static_cast<long long>(y - dst.top) * src.Height() / dst.Height();
        if (sy < 0 || sy >= layer.Height()) continue;
        const int row = static_cast<int>(sy);
        if (layer.Alpha(row) == RowAlpha::Clear) continue;
        const std::uint32_t* from = layer.Row(row);
        std::uint32_t* to = frame.Row(y) + onFrame.left;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] < 0) continue;
            const std::uint32_t s = from[columns[i]];
            const std::uint32_t a = s >> 24;
            if (a == 255)
                to[i] = s;
            else if (a != 0)
                to[i] = BlendPixel(to[i], s);
        }
    }
}

}  // namespace

void Frame::Resize(int w, int h) {
    width = w;
    height = h;
    // Overwrites the picture with opaque black even when the size is unchanged. The buffer may
    // move, so Row pointers taken earlier must not be kept.
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0xFF000000u);
}

void Frame::Fill(std::uint32_t colour) { std::fill(pixels.begin(), pixels.end(), colour); }

void DrawLayer(Frame& frame, const PictureLayer& layer, const QueuedDraw& draw) {
    if (layer.Empty()) return;
    const Box whole{0, 0, layer.Width(), layer.Height()};
    const Box wanted = draw.wholeLayer ? whole : ToBox(draw.src);
    const Box dst = draw.wholeFrame ? Box{0, 0, frame.width, frame.height} : ToBox(draw.dest);
    if (wanted.Empty() || dst.Empty()) return;
    if (wanted.Width() == dst.Width() && wanted.Height() == dst.Height()) {
        // Clip the source to the layer and move the destination with it.
        const Box src = Intersect(wanted, whole);
        if (src.Empty()) return;
        // Wanted columns -10 to 90 of a layer 80 wide, with dst 0 to 100, clip to 0 to 80 and move
        // dst to 10 to 90, so both sizes stay equal.
        const Box moved{dst.left + (src.left - wanted.left), dst.top + (src.top - wanted.top),
                        dst.left + (src.right - wanted.left), dst.top + (src.bottom - wanted.top)};
        DrawUnscaled(frame, layer, src, moved);
        return;
    }
    // Passed on unclipped: cutting the source here would change the scale, so DrawScaled checks
    // each position itself.
    DrawScaled(frame, layer, wanted, dst);
}

bool CoversFrame(const Frame& frame, const PictureLayer& layer, const QueuedDraw& draw) {
    if (layer.Empty() || layer.Width() != frame.width || layer.Height() != frame.height) return false;
    const bool wholeDest = draw.wholeFrame || (draw.dest.left == 0 && draw.dest.top == 0 &&
                                               draw.dest.right == frame.width && draw.dest.bottom == frame.height);
    const bool wholeSrc = draw.wholeLayer || (draw.src.left == 0 && draw.src.top == 0 &&
                                              draw.src.right == layer.Width() && draw.src.bottom == layer.Height());
    return wholeDest && wholeSrc;
}

// Needs a layer of the frame's size whose runs span the full row, clear ones included; a column in
// no run would keep its old pixel.
void DrawLayerOverGround(Frame& frame, const PictureLayer& layer, std::uint32_t ground) {
    for (int y = 0; y < frame.height; ++y) {
        std::uint32_t* to = frame.Row(y);
        const std::uint32_t* from = layer.Row(y);
        for (const AlphaRun& run : layer.Runs(y)) {
            std::uint32_t* out = to + run.start;
            if (run.alpha == RowAlpha::Opaque) {
                std::memcpy(out, from + run.start, static_cast<std::size_t>(run.length) * 4);
            } else {
                // BlendSpan mixes with what the destination already holds and skips clear pixels,
                // so the ground has to be there first.
                std::fill(out, out + run.length, ground);
                if (run.alpha == RowAlpha::Mixed) BlendSpan(out, from + run.start, run.length);
            }
        }
    }
}

void DrawLayerOverPicture(Frame& frame, const PictureLayer& layer, const Frame& under) {
    for (int y = 0; y < frame.height; ++y) {
        std::uint32_t* to = frame.Row(y);
        const std::uint32_t* from = layer.Row(y);
        const std::uint32_t* below = under.Row(y);
        for (const AlphaRun& run : layer.Runs(y)) {
            std::uint32_t* out = to + run.start;
            const std::size_t bytes = static_cast<std::size_t>(run.length) * 4;
            if (run.alpha == RowAlpha::Opaque) {
                std::memcpy(out, from + run.start, bytes);
            } else {
                std::memcpy(out, below + run.start, bytes);
                if (run.alpha == RowAlpha::Mixed) BlendSpan(out, from + run.start, run.length);
            }
        }
    }
}

void OutlineDraw(Frame& frame, const QueuedDraw& draw) {
    const Box dst = draw.wholeFrame ? Box{0, 0, frame.width, frame.height} : ToBox(draw.dest);
    const Box b = Intersect(dst, {0, 0, frame.width, frame.height});
    if (b.Empty()) return;
    constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
    for (int x = b.left; x < b.right; ++x) {
        // An edge is drawn only where it is the destination's own: with dst.left -5 the clipped
        // left is 0, the two differ, and no line appears at the frame's border.
        if (dst.top == b.top) frame.Row(b.top)[x] = kWhite;
        if (dst.bottom == b.bottom) frame.Row(b.bottom - 1)[x] = kWhite;
    }
    for (int y = b.top; y < b.bottom; ++y) {
        if (dst.left == b.left) frame.Row(y)[b.left] = kWhite;
        if (dst.right == b.right) frame.Row(y)[b.right - 1] = kWhite;
    }
}

}  // namespace draw
