// Composes the frame in memory from the queued picture draws: each draw blends its part of a
// layer onto the frame by the pixels' alpha byte (0 transparent, 255 opaque), scaled when the
// destination's size differs from the source's.
#pragma once

#include <cstdint>
#include <vector>

#include "drawlib/DrawQueue.h"
#include "drawlib/PictureLayer.h"

namespace draw {

// The composed picture, 0xAARRGGBB top-down; alpha is always 255.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    void Resize(int w, int h);
    void Fill(std::uint32_t colour);
    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
};

// One channel pair at a time: (s * a + d * (255 - a)) / 255, rounded.
inline std::uint32_t MixChannel(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
    const std::uint32_t v = s * a + d * (255 - a) + 128;
    return (v + (v >> 8)) >> 8;
}

// src over dst by src's alpha byte, rounded; the result is opaque. Inline: the map's shapes
// blend pixel by pixel in loops of their own.
inline std::uint32_t BlendPixel(std::uint32_t dst, std::uint32_t src) {
    const std::uint32_t a = src >> 24;
    const std::uint32_t r = MixChannel((src >> 16) & 0xFF, (dst >> 16) & 0xFF, a);
    const std::uint32_t g = MixChannel((src >> 8) & 0xFF, (dst >> 8) & 0xFF, a);
    const std::uint32_t b = MixChannel(src & 0xFF, dst & 0xFF, a);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Draws one queued draw of `layer` onto the frame; an empty layer draws nothing.
void DrawLayer(Frame& frame, const PictureLayer& layer, const QueuedDraw& draw);
// True when the draw puts the whole layer 1:1 onto the whole frame.
bool CoversFrame(const Frame& frame, const PictureLayer& layer, const QueuedDraw& draw);
// A covering draw onto a frame of the ground colour, in one pass: the same result as filling the
// frame and drawing, without writing the frame twice.
void DrawLayerOverGround(Frame& frame, const PictureLayer& layer, std::uint32_t ground);
// The same over a whole picture of the frame's size (the battle map) instead of one colour.
void DrawLayerOverPicture(Frame& frame, const PictureLayer& layer, const Frame& under);
// A one-pixel white frame around the draw's destination (the outline debug switch).
void OutlineDraw(Frame& frame, const QueuedDraw& draw);

}  // namespace draw
