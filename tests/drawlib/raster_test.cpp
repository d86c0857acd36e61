// The rasteriser: which pixels a polygon covers (their centres inside, so neighbours share no
// pixel and leave no gap), textured faces in the vector path and the plain one alike, tints,
// and the digit font.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drawlib/Raster.h"
#include "drawlib/ViewProjection.h"

namespace draw {
namespace {

// A frame of counters: each polygon adds one to every pixel it covers.
struct Coverage {
    // Members are built in declaration order, so frame must stay above raster: raster's
    // initialiser already resizes and fills it.
    Frame frame;
    Raster raster{frame};
    Coverage(int w, int h) : raster(Resized(frame, w, h)) {}
    // Runs inside the constructor's initialiser list, so the raster is made over a frame of its
    // final size. The fill is needed because a resized frame starts as opaque black (0xFF000000),
    // not as a count of zero.
    static Frame& Resized(Frame& f, int w, int h) {
        f.Resize(w, h);
        f.Fill(0);
        return f;
    }
    void Add(const std::vector<Vec2>& poly) {
        // Spans are half-open, x0 covered and x1 not. The callback checks no bounds: it relies on
        // the raster to cut rows and columns to the frame, as the case starting at -5 needs.
        raster.ForEachSpan(poly.data(), static_cast<int>(poly.size()), [&](int y, int x0, int x1) {
            for (int x = x0; x < x1; ++x) ++frame.Row(y)[x];
        });
    }
    std::uint32_t At(int x, int y) const { return frame.Row(y)[x]; }
};

TEST(Raster, APolygonCoversThePixelsWhoseCentresLieInside) {
    struct Case {
        std::vector<Vec2> poly;
        int x0, y0, x1, y1;  // the covered block, right and bottom excluded
    };
    // A pixel's centre lies at its index plus a half. A square from 1.6 to 3.4 passes 1.5 and
    // stops before 3.5, which leaves centre 2.5 alone: block 2 to 3, right end excluded.
    const Case cases[] = {
        {{{1, 1}, {3, 1}, {3, 3}, {1, 3}}, 1, 1, 3, 3},                          // on pixel edges
        {{{1.4f, 1.4f}, {3.6f, 1.4f}, {3.6f, 3.6f}, {1.4f, 3.6f}}, 1, 1, 4, 4},  // centres 1.5 .. 3.5
        {{{1.6f, 1.6f}, {3.4f, 1.6f}, {3.4f, 3.4f}, {1.6f, 3.4f}}, 2, 2, 3, 3},  // only (2, 2)
        {{{1, 3}, {1, 1}, {3, 1}, {3, 3}}, 1, 1, 3, 3},                          // the other winding
        {{{-5, -5}, {2, -5}, {2, 2}, {-5, 2}}, 0, 0, 2, 2},                      // clipped at the frame
    };
    for (const Case& c : cases) {
        Coverage cov(6, 6);
        cov.Add(c.poly);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                // Comparing the exact count, not just zero or non-zero, also catches a polygon
                // that visits one of its own pixels twice.
                EXPECT_EQ(cov.At(x, y), inside ? 1u : 0u) << "pixel " << x << "," << y;
            }
    }
    // Degenerate shapes cover nothing.
    Coverage flat(6, 6);
    // Three points on one line, a polygon of two points and one with a NaN corner. They can share
    // a frame because each must leave it at zero.
    flat.Add({{1, 1}, {4, 1}, {5, 1}});
    flat.Add({{1, 1}, {1, 1}});
    flat.Add({{NAN, 1}, {4, 2}, {3, 5}});
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(flat.At(x, y), 0u);
}

// Drawn inside a clip, each primitive leaves the pixels outside it alone and gives those inside
// what drawing it over the whole frame gives: a frame painted in parts equals one painted whole.
TEST(Raster, EveryPrimitiveDrawnInAClipEqualsItsWholeDrawingThere) {
    const Vec2 tri[3] = {{3, 2}, {37, 9}, {12, 28}};
    const struct {
        const char* what;
        // A plain function pointer, so the lambdas can capture nothing and the triangle has to
        // come in as an argument.
        void (*draw)(Raster& r, const Vec2* tri);
    } primitives[] = {
        {"opaque polygon", [](Raster& r, const Vec2* t) { r.FillPolygon(t, 3, 0xFF20A040u); }},
        {"blended polygon", [](Raster& r, const Vec2* t) { r.BlendPolygon(t, 3, 0x80FF2020u); }},
        {"line",
         [](Raster& r, const Vec2*) {
             r.Line({1, 28}, {38, 3}, 0xC0FFFFFFu);
         }},
        {"opaque disc",
         [](Raster& r, const Vec2*) {
             r.Disc({20, 15}, 14.3f, 0xFF3C78DCu);
         }},
        {"blended disc",
         [](Raster& r, const Vec2*) {
             r.Disc({20, 15}, 14.3f, 0x803C78DCu);
         }},
        {"ring",
         [](Raster& r, const Vec2*) {
             r.Ring({19.5f, 14.8f}, 14.5f, 8.0f, 0xA0FF3020u);
         }},
        {"digits",
         [](Raster& r, const Vec2*) {
             // One number near the top and one near the bottom, so the clips of rows 0 to 5 and 24
             // to 29 both meet digits.
             r.Number({20, 5}, 4096, 2, 0xFFFFFFFFu, 0xFF101010u);
             r.Number({20, 25}, -87, 3, 0xFFFFE040u, 0xFF101010u);
         }},
    };
    // Strips along the left, right, top and bottom edges, then a block in the middle. Right and
    // bottom are excluded: the first clip holds columns 0 to 8.
    const Raster::Clip clips[] = {{0, 0, 9, 30}, {31, 0, 40, 30}, {0, 0, 40, 6}, {0, 24, 40, 30}, {14, 8, 26, 20}};
    for (const auto& p : primitives) {
        Frame whole;
        whole.Resize(40, 30);
        whole.Fill(0xFF101820u);
        Raster wr(whole);
        p.draw(wr, tri);
        for (const auto& clip : clips) {
            // A new frame for each clip, or pixels painted under an earlier clip would count as
            // wrong outside this one.
            Frame part;
            part.Resize(40, 30);
            part.Fill(0xFF101820u);
            Raster pr(part);
            pr.SetClip(clip);
            p.draw(pr, tri);
            int wrong = 0, inside = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    const bool in = x >= clip.x0 && x < clip.x1 && y >= clip.y0 && y < clip.y1;
                    // Counts the pixels in the clip that the whole drawing changed. Without it, a
                    // clip that misses the shape would pass by comparing background with
                    // background.
                    inside += in && whole.Row(y)[x] != 0xFF101820u;
                    wrong += part.Row(y)[x] != (in ? whole.Row(y)[x] : 0xFF101820u);
                }
            EXPECT_EQ(wrong, 0) << p.what << " in " << clip.x0 << "," << clip.y0 << "-" << clip.x1 << "," << clip.y1;
            EXPECT_GT(inside, 0) << p.what << ": the clip cuts through what is drawn";
        }
    }
}

TEST(Raster, NeighbouringHexagonsCoverEveryPixelOnceAtAnyView) {
    for (float yaw : {-0.785f, 0.2f, 2.356f})
        for (float zoom : {0.625f, 1.3f, 2.5f}) {
            Camera cam;
            cam.x = 5;
            cam.y = 5;
            cam.yaw = yaw;
            cam.zoom = zoom;
            ViewProjection p;
            p.Set(cam, 200, 160);
            Coverage cov(200, 160);
            for (int y = -4; y < 16; ++y)
                for (int x = -4; x < 16; ++x) {
                    // Neighbours reach a shared corner from different centres, so its coordinates
                    // may differ by float rounding. The count below shows whether that opens a gap
                    // or an overlap.
                    const Vec2 c = p.Project(CellCentre(x, y), 0);
                    std::vector<Vec2> hex;
                    for (const Vec2& o : p.CornerOffsets()) hex.push_back({c.x + o.x, c.y + o.y});
                    cov.Add(hex);
                }
            // The middle of the frame lies well inside the tiled block.
            int wrong = 0;
            // A gap counts 0 and an overlap 2 or more, so both add to wrong.
            for (int y = 40; y < 120; ++y)
                for (int x = 50; x < 150; ++x) wrong += cov.At(x, y) != 1;
            EXPECT_EQ(wrong, 0) << "yaw " << yaw << " zoom " << zoom;
        }
}

TEST(Raster, TexturedFacesEqualTheirFormulaInEveryLaneAndTail) {
    Texture tex;
    // The product wraps at 32 bits and its upper 24 bits become the colour, so neighbouring texels
    // differ clearly and a lookup one texel off shows. Texel 1 is 0xFF9E3779.
    for (int i = 0; i < Texture::kSide * Texture::kSide; ++i)
        tex.texels[i] = 0xFF000000u | (static_cast<std::uint32_t>(i) * 2654435761u >> 8);
    struct Case {
        std::uint32_t k;
        int r, g, b;
        // Steps per pixel to the right in 16.16 fixed point: 65536 is one texel, and a negative
        // step walks backwards through the texture.
        std::int64_t du, dv;
    };
    const Case cases[] = {{256, 0, 0, 0, 65536, 0},
                          {200, 10, 20, 30, 30000, -12000},
                          {77, 100, 0, 60, -90000, 45000},
                          {0, 255, 255, 255, 1, 1}};
    // Widths 1 to 21 give every remainder for groups of 4, 8 or 16 pixels, so full groups and
    // leftovers are both compared.
    for (const Case& c : cases)
        for (int width = 1; width <= 21; ++width) {
            Frame f;
            f.Resize(32, 2);
            Raster r(f);
            Raster::TextureMapping m;
            // The start values belong to pixel (0, 0) of the frame, not to the quad's corner. The
            // negative v0 tests wrapping below zero.
            m.u0 = 12345678;
            m.v0 = -7654321;
            m.duX = c.du;
            m.dvX = c.dv;
            m.duY = 5000;
            m.dvY = 70000;
            Tint t;
            t.k = c.k;
            t.r = c.r;
            t.g = c.g;
            t.b = c.b;
            const float x1 = 2.0f + static_cast<float>(width);
            const Vec2 quad[4] = {{2, 0}, {x1, 0}, {x1, 2}, {2, 2}};
            r.TexturePolygon(quad, 4, tex, m, t);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 32; ++x) {
                    std::uint32_t want = 0xFF000000u;  // untouched
                    if (x >= 2 && x < 2 + width) {
                        // The cast keeps the low 32 bits, which wraps negatives correctly as 64
                        // texels divide that range evenly. In the first case pixel (2, 0) has u at
                        // 190 and v at -117, masked to 62 and 11, so texel 11 * 64 + 62 = 766.
                        const auto u = static_cast<std::uint32_t>(m.u0 + m.duX * x + m.duY * y);
                        const auto v = static_cast<std::uint32_t>(m.v0 + m.dvX * x + m.dvY * y);
                        const std::uint32_t texel = tex.texels[((v >> 16) & 63) * 64 + ((u >> 16) & 63)];
                        want = t.Apply(texel);
                    }
                    ASSERT_EQ(f.Row(y)[x], want) << "width " << width << " pixel " << x << "," << y << " k " << c.k;
                }
        }
}

TEST(Raster, TintsLayColoursOverAFaceAsBlendingWould) {
    // The top byte is the layer's alpha: just below and above half, in between, opaque, and zero,
    // where the colour must not show.
    for (std::uint32_t over : {0x7FFF0000u, 0x80FF0000u, 0x99000000u, 0xFF00FF00u, 0x00123456u})
        for (std::uint32_t texel : {0xFF000000u, 0xFFFFFFFFu, 0xFF336699u}) {
            Tint t;
            t.Over(over);
            const std::uint32_t got = t.Apply(texel), want = Blend(texel, over);
            // Compares the three colour channels and not alpha. The tolerance of 2 allows the tint
            // to round differently from a direct blend.
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF), 2)
                    << std::hex << over << " over " << texel;
        }
    // Two layers in turn, and no channel ever spills into the next.
    Tint t;
    t.k = 250;
    t.Over(0x80FFFFFFu);
    t.Over(0x80FFFFFFu);
    const std::uint32_t white = t.Apply(0xFFFFFFFFu);
    EXPECT_EQ(white >> 24, 0xFFu);
    // A lowest channel that ran past 255 would wrap to a small value and fail here.
    EXPECT_GE(white & 0xFF, 0xF8u);  // near white, within the rounding of two layers
}

TEST(Raster, TheDigitFontDrawsEachGlyphWithItsOutline) {
    // Counts pixels exactly equal to the text colour and to the grey 0xFF808080. At scale 1 each
    // lit cell of a glyph is one pixel.
    auto lit = [](const char* text, std::uint32_t outline) {
        Frame f;
        f.Resize(40, 20);
        f.Fill(0xFF000000u);
        Raster r(f);
        r.Text({20, 10}, text, 1, 0xFFFFFFFFu, outline);
        int white = 0, grey = 0;
        for (std::uint32_t p : f.pixels) {
            white += p == 0xFFFFFFFFu;
            grey += p == 0xFF808080u;
        }
        return std::pair{white, grey};
    };
    // Lit pixels of the 3 x 5 glyphs: 1 has 8, 8 has 13, "-" 3, "?" 6.
    EXPECT_EQ(lit("1", 0).first, 8);
    EXPECT_EQ(lit("8", 0).first, 13);
    EXPECT_EQ(lit("-", 0).first, 3);
    EXPECT_EQ(lit("?", 0).first, 6);
    // 8 + 13: side by side, the glyphs hide none of each other's pixels.
    EXPECT_EQ(lit("18", 0).first, 21);
    EXPECT_GT(lit("1", 0xFF808080u).second, 8);  // the outline surrounds it
    EXPECT_EQ(lit("1", 0xFF808080u).first, 8);   // and covers none of it
    EXPECT_EQ(lit("x", 0).first, 0);             // no glyph: nothing
}

}  // namespace
}  // namespace draw
