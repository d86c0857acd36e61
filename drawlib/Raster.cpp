/*
 * Draws convex polygons, lines, discs, rings and small digits straight into a frame's pixels.
 * Polygons go through ForEachSpan, which hands each clipped row to a callback; lines and text end
 * in Dot, which clips for itself. Each drawing calls Keep before it writes, since afterwards the
 * old pixels are gone, and all but BlendWhereOwner then mark the pixels through Own. The edge
 * arrays m_left and m_right are shared by all polygons of a raster, so a span callback must not
 * start another polygon.
 */
#include "drawlib/Raster.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace draw {
namespace {

// The digits 0-9, a minus and a question mark, 3 x 5, one row a byte (bit 2 the left pixel).
constexpr std::uint8_t kDigits[12][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {0, 0, 7, 0, 0}, {7, 1, 2, 0, 2},
};

}  // namespace

std::uint32_t Blend(std::uint32_t dst, std::uint32_t src) {
    const std::uint32_t a = src >> 24;
    if (a == 255) return src;
    if (a == 0) return dst;
    return BlendPixel(dst, src);
}

// Laying a colour over "in * k / 256 + add" gives the same form again: k shrinks by what the
// colour lets through, and the sums are mixed towards the colour. White at alpha 128 over a fresh
// tint gives k = 256 * 127 / 255 = 127 and sums of 128, so a channel of 255 ends at 126 + 128 =
// 254. Starting from the default tint, scaled channel plus sum stays within 255, which is why the
// addition needs no clamp.
void Tint::Over(std::uint32_t argb) {
    const int a = static_cast<int>(argb >> 24);
    if (a == 0) return;
    const int keep = 255 - a;
    k = static_cast<std::uint32_t>(static_cast<int>(k) * keep / 255);
    r = (r * keep + static_cast<int>((argb >> 16) & 0xFF) * a) / 255;
    g = (g * keep + static_cast<int>((argb >> 8) & 0xFF) * a) / 255;
    b = (b * keep + static_cast<int>(argb & 0xFF) * a) / 255;
}

// The edge arrays get one entry a row here and are not resized later, so the frame must not grow
// taller while the raster is in use.
Raster::Raster(Frame& frame)
    : m_frame(frame),
      m_left(static_cast<std::size_t>(std::max(frame.height, 1))),
      m_right(static_cast<std::size_t>(std::max(frame.height, 1))),
      m_clip{0, 0, frame.width, frame.height} {}

// The span loops write without testing the frame again, so the clip has to be cut to it here. A
// clip with no area is allowed and draws nothing.
void Raster::SetClip(const Clip& clip) {
    m_clip = {std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, m_frame.width),
              std::min(clip.y1, m_frame.height)};
}

void Raster::FillPolygon(const Vec2* corners, int n, std::uint32_t colour) {
    ForEachSpan(corners, n, [&](int y, int x0, int x1) {
        Keep(y, x0, x1);
        std::uint32_t* row = m_frame.Row(y);
        std::fill(row + x0, row + x1, colour);
        Own(y, x0, x1);
    });
}

void Raster::BlendWhereOwner(const Vec2* corners, int n, std::uint32_t argb, const std::uint32_t* owners,
                             std::uint32_t value) {
    if ((argb >> 24) == 0) return;
    ForEachSpan(corners, n, [&](int y, int x0, int x1) {
        // The whole span is kept, including pixels the owner test then leaves alone. Own is not
        // called, so the owners still name what was painted underneath.
        Keep(y, x0, x1);
        std::uint32_t* row = m_frame.Row(y);
        const std::uint32_t* own = owners + static_cast<std::size_t>(y) * m_frame.width;
        for (int x = x0; x < x1; ++x)
            if (own[x] == value) row[x] = Blend(row[x], argb);
    });
}

void Raster::LineWhereVisible(Vec2 a, Vec2 b, std::uint32_t argb, const std::uint32_t* owners, std::uint32_t atMost) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    // Stepping along the longer axis moves at most one pixel a step, so the line has no gaps. From
    // (0.5, 0.5) to (4.5, 2.5) there are 4 steps, through (0,0), (1,1), (2,1), (3,2) and (4,2).
    const float len = std::max(std::fabs(dx), std::fabs(dy));
    // Lines far off the frame are not walked pixel by pixel.
    if (!std::isfinite(len) || len > 4.0f * static_cast<float>(m_frame.width + m_frame.height)) return;
    const int steps = std::max(1, CeilToInt(len));
    int lastX = INT32_MIN, lastY = INT32_MIN;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const int x = static_cast<int>(std::floor(a.x + dx * t));
        const int y = static_cast<int>(std::floor(a.y + dy * t));
        if (x == lastX && y == lastY) continue;  // a pixel is blended once
        lastX = x;
        lastY = y;
        // The owners cover just the frame, so this test must come before they are read; Dot tests
        // the narrower clip afterwards.
        if (x < 0 || y < 0 || x >= m_frame.width || y >= m_frame.height) continue;
        if (!owners || owners[static_cast<std::size_t>(y) * m_frame.width + x] <= atMost) Dot(x, y, argb);
    }
}

void Raster::BlendPolygon(const Vec2* corners, int n, std::uint32_t argb) {
    if ((argb >> 24) == 0) return;
    // With 0 and 255 dealt with here, the loop can call BlendPixel directly without Blend's tests
    // on each pixel.
    if ((argb >> 24) == 255) return FillPolygon(corners, n, argb);
    ForEachSpan(corners, n, [&](int y, int x0, int x1) {
        Keep(y, x0, x1);
        std::uint32_t* row = m_frame.Row(y);
        for (int x = x0; x < x1; ++x) row[x] = BlendPixel(row[x], argb);
        Own(y, x0, x1);
    });
}

namespace {

// One row of a textured face: texel (u, v) in 16.16 steps, times k / 256, plus add.
void TextureRowPlain(std::uint32_t* out, int count, const std::uint32_t* texels, std::uint32_t u, std::uint32_t v,
                     std::uint32_t du, std::uint32_t dv, std::uint32_t k, std::uint32_t add) {
    for (int x = 0; x < count; ++x) {
        // Bits 16 to 21 hold the whole texel number modulo 64. Shifting v by 10 instead of 16
        // leaves it already multiplied by 64: v = 3 << 16 gives 192, and with u = 5 << 16 the
        // index is 197.
        const std::uint32_t t = texels[((v >> 10) & 0xFC0u) | ((u >> 16) & 0x3Fu)];
        // Scale leaves the alpha byte at 0, and add brings in 0xFF for it.
        out[x] = Scale(t, k) + add;
        u += du;
        v += dv;
    }
}

#if defined(__x86_64__)
// The same eight pixels at a time where the processor gathers texels itself.
__attribute__((target("avx2"))) void TextureRowWide(std::uint32_t* out, int count, const std::uint32_t* texels,
                                                    std::uint32_t u, std::uint32_t v, std::uint32_t du,
                                                    std::uint32_t dv, std::uint32_t k, std::uint32_t add) {
    int x = 0;
    const __m256i lane = _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    // Lane i starts at u + i * du, so the eight lanes are eight neighbouring pixels and each round
    // moves them all on by 8 * du.
    __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)),
                                  _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(du))));
    __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)),
                                  _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(dv))));
    const __m256i du8 = _mm256_set1_epi32(static_cast<int>(du * 8)), dv8 = _mm256_set1_epi32(static_cast<int>(dv * 8));
    const __m256i rowMask = _mm256_set1_epi32(0xFC0), columnMask = _mm256_set1_epi32(0x3F);
    const __m256i scale = _mm256_set1_epi16(static_cast<short>(k));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i plus = _mm256_set1_epi32(static_cast<int>(add));
    for (; x + 8 <= count; x += 8) {
        const __m256i i = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(vv, 10), rowMask),
                                          _mm256_and_si256(_mm256_srli_epi32(uu, 16), columnMask));
        const __m256i t = _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels), i, 4);
        // Each channel is widened to 16 bits for the product. With k at most 256 the largest is
        // 255 * 256 = 65280, which still fits unsigned, hence the logical shift. Unpack and pack
        // both work within 128-bit halves, so the pixels come back in their order.
        const __m256i lo = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), scale), 8);
        const __m256i hi = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), scale), 8);
        const __m256i p = _mm256_add_epi32(_mm256_and_si256(_mm256_packus_epi16(lo, hi), colour), plus);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), p);
        uu = _mm256_add_epi32(uu, du8);
        vv = _mm256_add_epi32(vv, dv8);
    }
    // The last pixels, fewer than eight, go one at a time from where the wide loop stopped: with
    // 21 pixels, 16 are done wide and 5 here, starting at u + 16 * du.
    TextureRowPlain(out + x, count - x, texels, u + du * static_cast<std::uint32_t>(x),
                    v + dv * static_cast<std::uint32_t>(x), du, dv, k, add);
}

using TextureRowFn = void (*)(std::uint32_t*, int, const std::uint32_t*, std::uint32_t, std::uint32_t, std::uint32_t,
                              std::uint32_t, std::uint32_t, std::uint32_t);
// Chosen once at start-up, so rows don't ask the processor again. The wide version must not run
// where AVX2 is absent.
const TextureRowFn TextureRow = __builtin_cpu_supports("avx2") ? &TextureRowWide : &TextureRowPlain;
#else
constexpr auto TextureRow = &TextureRowPlain;
#endif

}  // namespace

void Raster::TexturePolygon(const Vec2* corners, int n, const Texture& texture, const TextureMapping& map,
                            const Tint& tint) {
    // The texture repeats every 64 texels, so 16.16 coordinates can wrap in 32 bits.
    const std::uint32_t du = static_cast<std::uint32_t>(map.duX), dv = static_cast<std::uint32_t>(map.dvX);
    const std::uint32_t k = tint.k;
    const std::uint32_t add = tint.Add() | 0xFF000000u;
    const std::uint32_t* texels = texture.texels;
    ForEachSpan(corners, n, [&, du, dv, k, add, texels](int y, int x0, int x1) {
        // The start is worked out in 64 bits and then cut to 32. Negative positions repeat
        // properly too: one texel left of the origin is 0xFFFF0000, whose column is 63.
        const std::uint32_t u = static_cast<std::uint32_t>(map.u0 + map.duX * x0 + map.duY * y);
        const std::uint32_t v = static_cast<std::uint32_t>(map.v0 + map.dvX * x0 + map.dvY * y);
        Keep(y, x0, x1);
        TextureRow(m_frame.Row(y) + x0, x1 - x0, texels, u, v, du, dv, k, add);
        Own(y, x0, x1);
    });
}

// The clip is tested before anything is touched, so callers may pass points off the frame.
void Raster::Dot(int x, int y, std::uint32_t argb) {
    if (x < m_clip.x0 || y < m_clip.y0 || x >= m_clip.x1 || y >= m_clip.y1) return;
    Keep(y, x, x + 1);
    std::uint32_t& p = m_frame.Row(y)[x];
    p = Blend(p, argb);
    Own(y, x, x + 1);
}

void Raster::Line(Vec2 a, Vec2 b, std::uint32_t argb) { LineWhereVisible(a, b, argb, nullptr, 0); }

void Raster::Disc(Vec2 c, float radius, std::uint32_t argb) {
    // Written as a negated comparison so that a NaN radius is turned away too.
    if (!(radius > 0) || (argb >> 24) == 0) return;
    // A row counts when its centre y + 0.5 lies within the disc's height. For centre 10 and radius
    // 2 this gives rows 8 to 11; row 8 is 1.5 from the centre, so its half width is 1.32 and it
    // covers pixels 9 and 10.
    const int y0 = std::max(m_clip.y0, CeilToInt((c.y - radius - 0.5f)));
    const int y1 = std::min(m_clip.y1, CeilToInt((c.y + radius - 0.5f)));
    for (int y = y0; y < y1; ++y) {
        const float dy = static_cast<float>(y) + 0.5f - c.y;
        const float half = std::sqrt(std::max(0.0f, radius * radius - dy * dy));
        const int x0 = std::max(m_clip.x0, CeilToInt((c.x - half - 0.5f)));
        const int x1 = std::min(m_clip.x1, CeilToInt((c.x + half - 0.5f)));
        std::uint32_t* row = m_frame.Row(y);
        if (x0 >= x1) continue;
        Keep(y, x0, x1);
        if ((argb >> 24) == 255) {
            std::fill(row + x0, row + x1, argb);
        } else {
            for (int x = x0; x < x1; ++x) row[x] = BlendPixel(row[x], argb);
        }
        Own(y, x0, x1);
    }
}

void Raster::Ring(Vec2 c, float radius, float thickness, std::uint32_t argb) {
    if (!(radius > 0) || (argb >> 24) == 0) return;
    const float inner = std::max(0.0f, radius - thickness);
    const int y0 = std::max(m_clip.y0, CeilToInt((c.y - radius - 0.5f)));
    const int y1 = std::min(m_clip.y1, CeilToInt((c.y + radius - 0.5f)));
    for (int y = y0; y < y1; ++y) {
        const float dy = static_cast<float>(y) + 0.5f - c.y;
        const float d2 = dy * dy;
        const float outerHalf = std::sqrt(std::max(0.0f, radius * radius - d2));
        // -1 marks a row that misses the hole and is drawn as one span; other rows get one span on
        // each side. With radius 5 and thickness 2 the hole's radius is 3, so a row 3.5 from the
        // centre is whole and one 0.5 away is split. A thickness of at least the radius fills the
        // disc.
        const float innerHalf = inner * inner > d2 ? std::sqrt(inner * inner - d2) : -1.0f;
        std::uint32_t* row = m_frame.Row(y);
        auto span = [&](float from, float to) {
            const int x0 = std::max(m_clip.x0, CeilToInt((from - 0.5f)));
            const int x1 = std::min(m_clip.x1, CeilToInt((to - 0.5f)));
            if (x0 < x1) Keep(y, x0, x1);
            for (int x = x0; x < x1; ++x) row[x] = Blend(row[x], argb);
            if (x0 < x1) Own(y, x0, x1);
        };
        if (innerHalf < 0) {
            span(c.x - outerHalf, c.x + outerHalf);
        } else {
            span(c.x - outerHalf, c.x - innerHalf);
            span(c.x + innerHalf, c.x + outerHalf);
        }
    }
}

void Raster::Number(Vec2 centre, int number, int size, std::uint32_t argb, std::uint32_t outline) {
    char text[16];
    int n = 0;
    // Widened first, because the lowest int has no positive counterpart in an int.
    long long v = number;
    const bool negative = v < 0;
    if (negative) v = -v;
    do {
        // Digits come out lowest first, so -42 is collected as "24-" and then reversed. The loop
        // runs at least once, which gives 0 its digit.
        text[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 && n < 12);
    if (negative) text[n++] = '-';
    std::reverse(text, text + n);
    text[n] = 0;
    Text(centre, text, size, argb, outline);
}

namespace {

// The pixels of a glyph at a font size, and those of its outline (the pixels next to it).
struct GlyphPixels {
    // Offsets from the glyph's top left corner. Outlines reach from -1 to 40 at size 8, well
    // inside an int8.
    std::vector<std::pair<std::int8_t, std::int8_t>> glyph, outline;
};

// The table for all glyphs and sizes is built on the first call and kept. There is no range check:
// g must be 0 to 11 and size 1 to 8, which Text ensures.
const GlyphPixels& GlyphAt(int g, int size) {
    static const auto table = [] {
        std::vector<GlyphPixels> t(12 * 8);
        for (int gi = 0; gi < 12; ++gi)
            for (int sz = 1; sz <= 8; ++sz) {
                GlyphPixels& p = t[static_cast<std::size_t>(gi * 8 + sz - 1)];
                const int w = 3 * sz, h = 5 * sz;
                auto on = [&](int x, int y) {
                    // Dividing by sz turns a screen pixel into a font pixel: at size 2, x = 3 is
                    // column 1, tested with 4 >> 1 = 2.
                    return x >= 0 && y >= 0 && x < w && y < h && (kDigits[gi][y / sz] & (4 >> (x / sz)));
                };
                for (int y = -1; y <= h; ++y)
                    for (int x = -1; x <= w; ++x) {
                        const auto px = std::pair{static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)};
                        if (on(x, y))
                            p.glyph.push_back(px);
                        else if (on(x - 1, y) || on(x + 1, y) || on(x, y - 1) || on(x, y + 1))
                            p.outline.push_back(px);
                    }
            }
        return t;
    }();
    return table[static_cast<std::size_t>(g * 8 + size - 1)];
}

int GlyphIndex(char ch) { return ch == '-' ? 10 : ch == '?' ? 11 : (ch >= '0' && ch <= '9') ? ch - '0' : -1; }

}  // namespace

void Raster::Text(Vec2 centre, const char* text, int size, std::uint32_t argb, std::uint32_t outline) {
    size = std::clamp(size, 1, 8);
    int n = 0;
    while (text[n] && n < 16) ++n;
    if (n == 0) return;
    // Each character advances 3 font pixels plus a gap of 1, and the last gap is taken off: two
    // characters at size 2 are 16 - 2 = 14 wide.
    const int w = n * 4 * size - size, h = 5 * size;
    const int x0 = static_cast<int>(std::lround(centre.x)) - w / 2;
    const int y0 = static_cast<int>(std::lround(centre.y)) - h / 2;
    // Outlines first, so no outline covers a neighbouring glyph.
    for (int pass = (outline >> 24) != 0 ? 0 : 1; pass < 2; ++pass)
        for (int i = 0; i < n; ++i) {
            const int g = GlyphIndex(text[i]);
            // An unknown character draws nothing, but i still moves on, so its place stays blank.
            if (g < 0) continue;
            const GlyphPixels& px = GlyphAt(g, size);
            const int gx = x0 + i * 4 * size;
            for (const auto& p : pass == 0 ? px.outline : px.glyph)
                Dot(gx + p.first, y0 + p.second, pass == 0 ? outline : argb);
        }
}

}  // namespace draw
