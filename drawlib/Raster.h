// Software rasterising into the library's frame: convex polygons as rows of pixels whose
// centres lie inside (the same rule the pick applies), flat, blended and textured spans, lines,
// discs and a small digit font.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "drawlib/Composer.h"
#include "drawlib/MapGeometry.h"
#include "drawlib/SavedPixels.h"

namespace draw {

// A 64 x 64 texture, 0xFFRRGGBB, repeating.
struct Texture {
    static constexpr int kSide = 64;
    std::uint32_t texels[kSide * kSide];
};

// The smallest whole number not below f, for the pixel rules (f is kept inside +-1e8, far
// beyond any frame, so the conversion stays defined). Cheaper than std::ceil, which is a call
// on processors without rounding instructions.
inline int CeilToInt(float f) {
    if (!(f > -1e8f)) f = -1e8f;  // also takes NaN to the low end
    if (f > 1e8f) f = 1e8f;
    const int i = static_cast<int>(f);
    return i + (f > static_cast<float>(i) ? 1 : 0);
}

// Colour arithmetic on 0xAARRGGBB values.
inline std::uint32_t Scale(std::uint32_t c, std::uint32_t k) {  // k 0..256
    return ((((c & 0xFF00FFu) * k) >> 8) & 0xFF00FFu) | ((((c & 0x00FF00u) * k) >> 8) & 0x00FF00u);
}
std::uint32_t Blend(std::uint32_t dst, std::uint32_t src);  // src over dst by src's alpha

// A face's colour change: out = in * k / 256 + add, per channel. Layers laid over a face fold
// into it, so a face is drawn in one pass whatever lies on it.
struct Tint {
    std::uint32_t k = 256;
    int r = 0, g = 0, b = 0;
    // Lays a colour with its alpha over the tint.
    void Over(std::uint32_t argb);
    std::uint32_t Add() const {
        return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
    }
    std::uint32_t Apply(std::uint32_t c) const { return 0xFF000000u | (Scale(c, k) + Add()); }
};

class Raster {
public:
    explicit Raster(Frame& frame);

    Frame& Target() { return m_frame; }

    // What is drawn stays inside [x0, x1) x [y0, y1) of the frame (the whole frame at first).
    struct Clip {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    void SetClip(const Clip& clip);
    const Clip& GetClip() const { return m_clip; }

    // While set, every pixel drawn also gets `value` in the owners: one word a pixel of the
    // frame's size, telling what was drawn there.
    void SetOwner(std::uint32_t* owners, std::uint32_t value) {
        m_owners = owners;
        m_ownerValue = value;
    }
    // While set, the pixels every drawing is about to change are kept in `saved` first.
    void SetSaved(SavedPixels* saved) { m_saved = saved; }
    // Drawing over a painted frame that only reaches some pixels by their owner: pixels whose
    // owner equals `value` (a cell's top face), or is at most `value` (not covered by anything
    // drawn later). Without owners the line reaches every pixel.
    void BlendWhereOwner(const Vec2* corners, int n, std::uint32_t argb, const std::uint32_t* owners,
                         std::uint32_t value);
    void LineWhereVisible(Vec2 a, Vec2 b, std::uint32_t argb, const std::uint32_t* owners, std::uint32_t atMost);

    // Rows of the convex polygon (corners in either winding): fn(y, x0, x1) per row, x1
    // excluded, clipped to the frame.
    template <class Fn>
    void ForEachSpan(const Vec2* corners, int n, Fn&& fn);

    void FillPolygon(const Vec2* corners, int n, std::uint32_t colour);  // opaque
    void BlendPolygon(const Vec2* corners, int n, std::uint32_t argb);   // by alpha
    // Texture mapped by map position: texel (u, v) = 16.16 fixed point at the pixel centre of
    // (x, y) is origin + x * stepX + y * stepY; the texel passes through the tint.
    struct TextureMapping {
        std::int64_t u0 = 0, v0 = 0, duX = 0, dvX = 0, duY = 0, dvY = 0;
    };
    void TexturePolygon(const Vec2* corners, int n, const Texture& texture, const TextureMapping& map,
                        const Tint& tint);

    void Line(Vec2 a, Vec2 b, std::uint32_t argb);
    void Disc(Vec2 centre, float radius, std::uint32_t argb);
    void Ring(Vec2 centre, float radius, float thickness, std::uint32_t argb);
    // A number in the 3 x 5 digit font at `size` pixels a font pixel, centred on the point,
    // outlined in `outline` (alpha 0: none). Negative numbers get a minus.
    void Number(Vec2 centre, int number, int size, std::uint32_t argb, std::uint32_t outline);
    // The same for a text of digits, '-' and '?' (up to 16 characters; others are blanks).
    void Text(Vec2 centre, const char* text, int size, std::uint32_t argb, std::uint32_t outline);
    void Dot(int x, int y, std::uint32_t argb);

private:
    // Out of line when set, so that the drawings without it stay small.
    void Keep(int y, int x0, int x1) {
        if (m_saved) [[unlikely]]
            m_saved->Keep(m_frame, y, x0, x1);
    }
    void Own(int y, int x0, int x1) {
        if (m_owners)
            std::fill(m_owners + static_cast<std::size_t>(y) * m_frame.width + x0,
                      m_owners + static_cast<std::size_t>(y) * m_frame.width + x1, m_ownerValue);
    }

    Frame& m_frame;
    std::vector<float> m_left, m_right;
    std::uint32_t* m_owners = nullptr;
    std::uint32_t m_ownerValue = 0;
    SavedPixels* m_saved = nullptr;
    Clip m_clip;
};

template <class Fn>
void Raster::ForEachSpan(const Vec2* v, int n, Fn&& fn) {
    if (n < 3) return;
    float area = 0, ymin = v[0].y, ymax = v[0].y;
    for (int i = 0; i < n; ++i) {
        const Vec2& a = v[i];
        const Vec2& b = v[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
        ymin = a.y < ymin ? a.y : ymin;
        ymax = a.y > ymax ? a.y : ymax;
    }
    if (!(area > 1e-6f || area < -1e-6f)) return;  // no area (or not a number)
    int r0 = CeilToInt(ymin - 0.5f);
    int r1 = CeilToInt(ymax - 0.5f);  // excluded
    if (r0 < m_clip.y0) r0 = m_clip.y0;
    if (r1 > m_clip.y1) r1 = m_clip.y1;
    if (r0 >= r1) return;
    for (int r = r0; r < r1; ++r) {
        m_left[static_cast<std::size_t>(r)] = 1e30f;
        m_right[static_cast<std::size_t>(r)] = -1e30f;
    }
    // Clockwise on screen (y down, positive area): edges going down bound the right side.
    const bool clockwise = area > 0;
    for (int i = 0; i < n; ++i) {
        Vec2 a = v[i], b = v[(i + 1) % n];
        if (!clockwise) std::swap(a, b);
        if (a.y == b.y) continue;
        const bool right = a.y < b.y;
        if (!right) std::swap(a, b);
        int e0 = CeilToInt(a.y - 0.5f);
        int e1 = CeilToInt(b.y - 0.5f);
        if (e0 < r0) e0 = r0;
        if (e1 > r1) e1 = r1;
        const float slope = (b.x - a.x) / (b.y - a.y);
        std::vector<float>& side = right ? m_right : m_left;
        for (int r = e0; r < e1; ++r)
            side[static_cast<std::size_t>(r)] = a.x + (static_cast<float>(r) + 0.5f - a.y) * slope;
    }
    for (int r = r0; r < r1; ++r) {
        const float xl = m_left[static_cast<std::size_t>(r)], xr = m_right[static_cast<std::size_t>(r)];
        if (!(xl < xr)) continue;
        int x0 = xl < -1e6f ? m_clip.x0 : CeilToInt(xl - 0.5f);
        int x1 = xr > 1e6f ? m_clip.x1 : CeilToInt(xr - 0.5f);
        if (x0 < m_clip.x0) x0 = m_clip.x0;
        if (x1 > m_clip.x1) x1 = m_clip.x1;
        if (x0 < x1) fn(r, x0, x1);
    }
}

}  // namespace draw
