/*
 * Draws simple figures, gradients and outlined text onto RGBA canvases, and builds the sample
 * portraits from them. Ellipse, Box and Polygon each hand Shape a test for whether a point lies
 * inside, while Backdrop and Label write the pixels themselves. Colours travel as packed 0xRRGGBB
 * values and become opaque pixels in Px. Nothing is kept between calls, so later drawing simply
 * covers earlier drawing.
 */
#include "tools/SampleShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/Encoding.h"
#include "platform/Font.h"
#include "tools/TextMask.h"

namespace tools {

// Steps the hue by the golden angle, so neighbouring n get clearly different colours, then
// converts HSV to RGB. n must not be negative, because fmod keeps the sign. HueOf(0, 0.45, 0.55)
// has c = 0.2475 and m = 0.3025, giving 140, 77, 77.
std::uint32_t HueOf(int n, double saturation, double value) {
    const double h = std::fmod(n * 137.508, 360.0) / 60.0;
    const double c = value * saturation, x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1)), m = value - c;
    double r = 0, g = 0, b = 0;
    if (h < 1)
        r = c, g = x;
    else if (h < 2)
        r = x, g = c;
    else if (h < 3)
        g = c, b = x;
    else if (h < 4)
        g = x, b = c;
    else if (h < 5)
        r = x, b = c;
    else
        r = c, b = x;
    auto ch = [m](double v) { return static_cast<std::uint32_t>(std::lround((v + m) * 255)); };
    return ch(r) << 16 | ch(g) << 8 | ch(b);
}

Rgba8 Px(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb),
            255};
}

// The old alpha is dropped: the result is opaque even where the weight is 0.
void BlendInto(Rgba8& p, std::uint32_t rgb, int weight) {
    const std::uint32_t was = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    p = Px(tools::MixRgb(was, rgb, weight));
}

void Ellipse(Rgba& c, double cx, double cy, double rx, double ry, std::uint32_t rgb) {
    Shape(c, rgb,
          [=](double x, double y) { return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) < 1; });
}

// The right and bottom edges are excluded, so boxes that share an edge do not overlap.
void Box(Rgba& c, double x0, double y0, double x1, double y1, std::uint32_t rgb) {
    Shape(c, rgb, [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
}

// pts holds x, y pairs; the last corner joins back to the first.
void Polygon(Rgba& c, const std::vector<double>& pts, std::uint32_t rgb) {
    Shape(c, rgb, [&](double x, double y) {
        bool in = false;
        const std::size_t n = pts.size() / 2;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const double xi = pts[2 * i], yi = pts[2 * i + 1], xj = pts[2 * j], yj = pts[2 * j + 1];
            // Even-odd rule: each edge crossed to the right of the point flips the result. The
            // first test also rules out horizontal edges, which would divide by zero. In the
            // smile, (48, 76) meets edges at x = 39 and 57; only 57 lies to its right, so it is
            // inside.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    });
}

void Backdrop(Rgba& c, std::uint32_t top, std::uint32_t bottom) {
    // The weight runs from 0 in the first row to 255 in the last; max keeps a one-row canvas from
    // dividing by zero.
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) c.At(x, y) = Px(tools::MixRgb(top, bottom, y * 255 / std::max(1, c.h - 1)));
}

void Label(Rgba& c, const std::string& cp932, int size, int cx, int top, std::uint32_t rgb) {
    if (cp932.empty()) return;
    const tools::TextMask mask =
        tools::RenderTextMask(plat::Cp932ToUtf8(cp932), plat::kGothicFaceName, size, plat::kFontWeightBold, 3);
    const tools::InkBounds ink = tools::InkBoundsOf(mask);
    const tools::TextMask grown = tools::GrowMask(mask, 1);
    // Centres the visible ink rather than the whole mask: ink from 3 to 13 with cx = 12 puts the
    // mask at 4.
    const int x0 = cx - (ink.left + ink.right) / 2;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            const int px = x0 + x, py = top + y;
            if (px < 0 || py < 0 || px >= c.w || py >= c.h) continue;
            // The dark outline goes first so that the letter covers its middle. Zero coverage is
            // skipped, since blending would make a transparent pixel opaque.
            if (const int g = grown.At(x, y)) BlendInto(c.At(px, py), 0x101010, g);
            if (const int m = mask.At(x, y)) BlendInto(c.At(px, py), rgb, m);
        }
}

Rgba SampleFace(int face, std::string_view suffix) {
    Rgba c(96, 112, Px(HueOf(face * 7, 0.45, 0.55)));
    if (face == 0) {  // an empty slot: a shadow
        Ellipse(c, 48, 56, 30, 38, 0x3A3E48);
        return c;
    }
    // Painted back to front: head, hair over its top, eyes, mouth, then the number.
    Ellipse(c, 48, 58, 32, 40, 0xF0C8A8);
    Ellipse(c, 48, 24, 36, 18, HueOf(face * 13 + 5, 0.6, 0.5));
    Box(c, 32, 48, 40, 54, 0x202030);
    Box(c, 56, 48, 64, 54, 0x202030);
    if (suffix == "a")
        Polygon(c, {36, 74, 60, 74, 48, 82}, 0xB03030);  // a smile
    else if (suffix == "b")
        Box(c, 38, 78, 58, 81, 0x803030), Box(c, 30, 42, 42, 45, 0x202030), Box(c, 54, 42, 66, 45, 0x202030);  // cross
    else if (suffix == "e")
        Ellipse(c, 48, 76, 12, 7, 0xB03030), Ellipse(c, 30, 66, 6, 4, 0xF09090), Ellipse(c, 66, 66, 6, 4, 0xF09090);
    else
        Box(c, 40, 76, 56, 79, 0x803030);
    Label(c, std::to_string(face), 12, 84, 96, 0xFFFFFF);
    return c;
}

}  // namespace tools
