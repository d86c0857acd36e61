// Shapes and labels of the sample pictures drawn on a colour canvas: colours of their own for
// numbers, filled shapes with a darker edge, gradients, outlined texts in the game's Gothic
// font, and the characters' faces.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/SampleCanvas.h"

namespace tools {

// A colour of its own for each number (0x00RRGGBB): hues a golden angle apart.
std::uint32_t HueOf(int n, double saturation = 0.65, double value = 0.9);
Rgba8 Px(std::uint32_t rgb);
// Mixes rgb into the pixel by weight 0..255.
void BlendInto(Rgba8& p, std::uint32_t rgb, int weight);

// Fills what `inside` holds, with its edge a shade darker.
template <class Inside>
void Shape(Rgba& c, std::uint32_t rgb, Inside inside) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            if (!inside(x + 0.5, y + 0.5)) continue;
            const bool edge = !inside(x - 0.5, y + 0.5) || !inside(x + 1.5, y + 0.5) || !inside(x + 0.5, y - 0.5) ||
                              !inside(x + 0.5, y + 1.5);
            c.At(x, y) = Px(edge ? tools::MixRgb(rgb, 0x101018, 150) : rgb);
        }
}

void Ellipse(Rgba& c, double cx, double cy, double rx, double ry, std::uint32_t rgb);
void Box(Rgba& c, double x0, double y0, double x1, double y1, std::uint32_t rgb);
// A polygon of corners as (x, y) pairs.
void Polygon(Rgba& c, const std::vector<double>& pts, std::uint32_t rgb);
// A vertical gradient over the whole canvas.
void Backdrop(Rgba& c, std::uint32_t top, std::uint32_t bottom);
// A text (CP932, as the game's tables hold it, or ASCII) centred at cx below top, outlined.
void Label(Rgba& c, const std::string& cp932, int size, int cx, int top, std::uint32_t rgb);

// A character's 96 x 112 face with an expression: none, "a" smiling, "b" cross, "e" beaming;
// face 0 is the empty slot.
Rgba SampleFace(int face, std::string_view suffix);

}  // namespace tools
