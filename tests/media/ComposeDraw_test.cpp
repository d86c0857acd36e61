// Lines, outlines and filled rectangles with raster operations, and the two line steppers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "media/Dib.h"
#include "tests/media/DibFixtures.h"

using dibtest::Get;
using dibtest::Make;

namespace {

using Points = std::set<std::pair<int, int>>;

// Collects the pixels that are not black, ignoring the top byte of 32-bit pictures. It works as a
// record of what was drawn only on a black picture with a nonblack colour, and a pixel drawn twice
// appears once.
Points SetPixels(const CDib& d) {
    Points p;
    for (int y = 0; y < d.GetHeight(); ++y)
        for (int x = 0; x < d.GetWidth(); ++x)
            if (Get(d, x, y) & 0xFFFFFF) p.insert({x, y});
    return p;
}

struct LineCase {
    const char* name;
    int x1, y1, x2, y2, mode;
    Points want;
};

TEST(Draw, LinesAndRectangles) {
    // In the equal-axes case, three columns spread over four rows give 0, 0.75, 1.5 and 2.25,
    // which round to the expected columns 0, 1, 2, 2. Shapes whose ends share a row or column
    // ignore the mode, so they are listed with modes that would otherwise mean something else or
    // nothing. Clamping moves the end points: -5 to 100 becomes 0 to 11 in the 12-pixel picture.
    const LineCase cases[] = {
        {"x longer: one pixel per column",
         10,
         10,
         0,
         5,
         kDrawLine,
         {{10, 10}, {9, 10}, {8, 9}, {7, 9}, {6, 8}, {5, 8}, {4, 7}, {3, 7}, {2, 6}, {1, 6}, {0, 5}}},
        // Equal axes follow y; the stepper aims one row past the end, so the last column is not reached.
        {"equal axes follow y", 0, 0, 3, 3, kDrawLine, {{0, 0}, {1, 1}, {2, 2}, {2, 3}}},
        {"y longer", 1, 0, 2, 3, kDrawLine, {{1, 0}, {1, 1}, {2, 2}, {2, 3}}},
        {"horizontal in any mode", 5, 2, 1, 2, 7, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        {"vertical in any mode", 3, 4, 3, 1, kDrawFilled, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}},
        {"a point", 2, 2, 2, 2, kDrawOutline, {{2, 2}}},
        {"outline",
         1,
         1,
         4,
         3,
         kDrawOutline,
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {1, 2}, {4, 2}}},
        {"filled with corners swapped", 3, 2, 1, 1, kDrawFilled, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},
        {"other modes draw nothing", 0, 0, 4, 2, 3, {}},
        {"clamped to the picture",
         -5,
         1,
         100,
         1,
         kDrawLine,
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}}},
        {"clamped rectangle", -3, -3, 1, 1, kDrawFilled, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto d8 = Make(12, 12, 8);
        d8->DrawIndexed(c.x1, c.y1, c.x2, c.y2, kRopSet, 7, c.mode);
        EXPECT_EQ(SetPixels(*d8), c.want);
        for (int bits : {24, 32}) {
            auto d = Make(12, 12, bits);
            d->DrawRGB(c.x1, c.y1, c.x2, c.y2, kRopSet, 0x00FF80, c.mode);
            EXPECT_EQ(SetPixels(*d), c.want) << bits;
        }
    }
}

TEST(Draw, XorOutlineLeavesTheCornersUnchanged) {
    auto d = Make(6, 6, 8);
    d->DrawIndexed(1, 1, 4, 3, kRopXor, 0xFF, kDrawOutline);
    // A corner belongs to both a row and a column of the outline, so it is hit twice: 0 ^ 0xFF ^
    // 0xFF = 0. The other edge pixels are hit once and keep 0xFF.
    for (auto [x, y] : {std::pair{1, 1}, {4, 1}, {1, 3}, {4, 3}}) EXPECT_EQ(d->GetPixelIndex(x, y), 0) << x << "," << y;
    EXPECT_EQ(d->GetPixelIndex(2, 1), 0xFF);
    EXPECT_EQ(d->GetPixelIndex(1, 2), 0xFF);
    EXPECT_EQ(d->GetPixelIndex(2, 2), 0);
}

TEST(Draw, RasterOperations) {
    struct Case {
        int rop;
        std::uint32_t want;
    };
    // Destination 0x0F3CF0, colour 0x33FF55.
    const Case cases[] = {{kRopSet, 0x33FF55}, {kRopBlack, 0x000000}, {kRopAnd, 0x033C50},
                          {kRopOr, 0x3FFFF5},  {kRopXor, 0x3CC3A5},   {9, 0x0F3CF0}};
    // One expected value serves both depths, because the 8-bit operands 0xF0 and 0x55 are the low
    // bytes of the 32-bit ones. For kRopAnd, 0x0F3CF0 & 0x33FF55 is 0x033C50, and the 8-bit result
    // is 0x50. Operation 9 is unknown and leaves the destination alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rop);
        auto d = Make(2, 2, 32);
        dibtest::Fill(*d, 0x7F0F3CF0);
        d->DrawRGB(0, 0, 1, 1, c.rop, 0x33FF55, kDrawFilled);
        EXPECT_EQ(Get(*d, 1, 1), 0x7F000000u | c.want);  // the alpha byte stays
        auto d8 = Make(2, 2, 8);
        dibtest::Fill(*d8, 0xF0);
        d8->DrawIndexed(0, 0, 1, 1, c.rop, 0x55, kDrawFilled);
        EXPECT_EQ(Get(*d8, 0, 0), c.want & 0xFF);
    }
}

// Every shape with every raster operation over a picture whose bytes all differ (padding too):
// each pixel the shape covers n times is the operation applied n times to what it held, every
// other byte is left as it was, and the 32-bit alpha byte stays.
TEST(Draw, ShapesWithRasterOperationsChangeOnlyTheCoveredPixels) {
    struct Shape {
        const char* name;
        int x1, y1, x2, y2, mode;
    };
    const Shape shapes[] = {
        {"filled", 2, 3, 9, 7, kDrawFilled},
        {"filled and clamped on three sides", -4, 5, 40, 40, kDrawFilled},
        {"filled wholly left of the picture", -9, 2, -3, 6, kDrawFilled},
        {"outline", 8, 1, 1, 6, kDrawOutline},
        {"outline clamped", -2, -2, 5, 20, kDrawOutline},
        {"line, x longer", 0, 8, 12, 2, kDrawLine},
        {"line, y longer, clamped", 11, -3, 4, 30, kDrawLine},
        {"horizontal", 12, 4, 1, 4, kDrawFilled},
        {"vertical below the picture", 5, 12, 5, 30, kDrawOutline},
        {"a point", 6, 6, 6, 6, kDrawFilled},
        {"unknown mode", 1, 1, 6, 6, 5},
    };
    // A width of 13 leaves padding at two depths: 8-bit rows take 13 of 16 bytes and 24-bit rows
    // 39 of 40, so stray writes after a row's last pixel show up.
    constexpr int kW = 13, kH = 11;
    // Each operation with what it makes of a byte v and the colour's byte c.
    struct Op {
        int rop;
        std::uint8_t (*apply)(std::uint8_t v, std::uint8_t c);
    };
    const Op ops[] = {
        {kRopSet, [](std::uint8_t, std::uint8_t c) { return c; }},
        {kRopBlack, [](std::uint8_t, std::uint8_t) { return std::uint8_t{0}; }},
        {kRopAnd, [](std::uint8_t v, std::uint8_t c) { return static_cast<std::uint8_t>(v & c); }},
        {kRopOr, [](std::uint8_t v, std::uint8_t c) { return static_cast<std::uint8_t>(v | c); }},
        {kRopXor, [](std::uint8_t v, std::uint8_t c) { return static_cast<std::uint8_t>(v ^ c); }},
        {9, [](std::uint8_t v, std::uint8_t) { return v; }},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        // How often the shape covers each pixel: lines and filled areas once, an outline's
        // corners twice (its rows and columns are drawn apart).
        int count[kH][kW] = {};
        // Ends are clamped, not clipped, so a shape wholly outside still marks the nearest edge.
        // The filled area from x = -9 to -3 becomes column 0, rows 2 to 6, and the vertical line
        // below the picture becomes the single pixel (5, 10).
        const int cx1 = std::clamp(s.x1, 0, kW - 1), cx2 = std::clamp(s.x2, 0, kW - 1);
        const int cy1 = std::clamp(s.y1, 0, kH - 1), cy2 = std::clamp(s.y2, 0, kH - 1);
        const int left = std::min(cx1, cx2), right = std::max(cx1, cx2);
        const int top = std::min(cy1, cy2), bottom = std::max(cy1, cy2);
        // This must be judged after clamping, since clamping can flatten a rectangle into a column
        // or a point.
        const bool straight = cx1 == cx2 || cy1 == cy2;
        if (s.mode == kDrawLine && !straight) {
            // The stepped line's pixels are pinned by the shape table above.
            auto blank = Make(kW, kH, 8);
            // Drawing index 1 on a blank picture makes each pixel's index its own count, 0 or 1.
            // Only the raster operation is tested for these lines, not their path.
            blank->DrawIndexed(s.x1, s.y1, s.x2, s.y2, kRopSet, 1, kDrawLine);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) count[y][x] = blank->GetPixelIndex(x, y);
        } else if (s.mode == kDrawOutline && !straight) {
            for (int y = top; y <= bottom; ++y)
                for (int x = left; x <= right; ++x)
                    count[y][x] = (y == top) + (y == bottom) + (x == left) + (x == right);
        } else if (straight || s.mode == kDrawFilled) {
            // Straight shapes come here in any mode, so one given as an outline still counts each
            // pixel once. Mode 5 with both axes differing matches no branch and keeps a count of
            // zero.
            for (int y = top; y <= bottom; ++y)
                for (int x = left; x <= right; ++x) count[y][x] = 1;
        }
        for (const Op& op : ops) {
            for (const int bits : {8, 24, 32}) {
                SCOPED_TRACE(testing::Message() << "rop " << op.rop << ", " << bits << " bits");
                auto d = Make(kW, kH, bits);
                dibtest::FillPattern(*d);
                const std::vector<std::uint8_t> before = dibtest::Snapshot(*d);
                const std::uint32_t color = 0x5AC31E;
                if (bits == 8) {
                    d->DrawIndexed(s.x1, s.y1, s.x2, s.y2, op.rop, 0xC3, s.mode);
                } else {
                    d->DrawRGB(s.x1, s.y1, s.x2, s.y2, op.rop, color, s.mode);
                }
                std::vector<std::uint8_t> want = before;
                const int bytes = bits / 8;
                // The stride is 16, 40 or 52 bytes. At 24 bits, pixel (2, 3) starts at 40 * (11 -
                // 1 - 3) + 2 * 3 = 286.
                const std::size_t stride = d->GetRowBytes();
                for (int y = 0; y < kH; ++y) {
                    for (int x = 0; x < kW; ++x) {
                        // Rows are stored bottom-up; 8-bit pictures take the index 0xC3.
                        const std::size_t at = stride * static_cast<std::size_t>(kH - 1 - y) +
                                               static_cast<std::size_t>(x) * static_cast<std::size_t>(bytes);
                        // Stopping at three bytes leaves the fourth byte of a 32-bit pixel at its
                        // old value in the expectation.
                        for (int b = 0; b < std::min(bytes, 3); ++b) {
                            const std::uint8_t c = bits == 8 ? 0xC3 : static_cast<std::uint8_t>(color >> (8 * b));
                            // The repeat matters for xor, where a second pass restores the byte;
                            // the other operations give the same result after one pass or two.
                            for (int n = 0; n < count[y][x]; ++n) want[at + b] = op.apply(want[at + b], c);
                        }
                    }
                }
                EXPECT_EQ(dibtest::Snapshot(*d), want);
            }
        }
    }
}

// A call that does not suit the picture's depth draws nothing. New pictures are zero and the
// colours are not, so a centre pixel of 0 means it was left untouched.
TEST(Draw, EachDepthOnlyItsOwnOperation) {
    auto d24 = Make(3, 3, 24);
    d24->DrawIndexed(0, 0, 2, 2, kRopSet, 9, kDrawFilled);
    EXPECT_EQ(Get(*d24, 1, 1), 0u);
    auto d8 = Make(3, 3, 8);
    d8->DrawRGB(0, 0, 2, 2, kRopSet, 0xFFFFFF, kDrawFilled);
    EXPECT_EQ(Get(*d8, 1, 1), 0u);
    auto d16 = Make(3, 3, 16, 6);
    d16->DrawRGB(0, 0, 2, 2, kRopSet, 0xFFFFFF, kDrawFilled);
    EXPECT_EQ(Get(*d16, 1, 1), 0u);
}

struct StepCase {
    int x1, y1, x2, y2, n, wantX, wantY;
};

TEST(LineSteppers, LinePointAfter) {
    // Each step moves one pixel along the longer axis, and the other coordinate is rounded. Halves
    // go up here: on the line to (10, 5), one step gives 0.5, so row 1, and three give 1.5, so row
    // 2. From (5, 5) to (0, 3), two steps give 5 - 0.8 = 4.2, so row 4.
    const StepCase cases[] = {
        {0, 0, 10, 5, 0, 0, 0}, {0, 0, 10, 5, 1, 1, 1}, {0, 0, 10, 5, 2, 2, 1},
        {0, 0, 10, 5, 3, 3, 2}, {0, 0, 2, 6, 3, 1, 3},  {0, 0, 3, 3, 2, 2, 2},
        {5, 5, 0, 3, 2, 3, 4},  {0, 0, 2, 1, 4, 4, 2},  // it does not stop at the end
    };
    for (const StepCase& c : cases) {
        // No case expects -99, so an output that was not written is noticed, even for n = 0.
        int x = -99, y = -99;
        LinePointAfter(c.x1, c.y1, c.x2, c.y2, c.n, &x, &y);
        EXPECT_EQ(x, c.wantX) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2 << " n " << c.n;
        EXPECT_EQ(y, c.wantY) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2 << " n " << c.n;
    }
}

TEST(LineSteppers, LineAdvanceStopsAtTheEnd) {
    // The two steppers are not interchangeable: after one step towards (10, 5) this one is still
    // on row 0, where LinePointAfter is already on row 1. Fractions above a half do move on: two
    // steps towards (2, 6) give 0.67, so column 1. Too many steps end on the end point, and a line
    // of no length stays where it is.
    const StepCase cases[] = {
        {0, 0, 10, 5, 0, 0, 0},    {0, 0, 10, 5, 1, 1, 0}, {0, 0, 10, 5, 2, 2, 1}, {0, 0, 10, 5, 4, 4, 2},
        {0, 0, 10, 5, 100, 10, 5}, {0, 0, 2, 6, 2, 1, 2},  {0, 0, 2, 6, 5, 2, 5},  {0, 0, 2, 6, 9, 2, 6},
        {3, 3, 0, 0, 2, 1, 1},     {4, 4, 4, 4, 7, 4, 4},
    };
    for (const StepCase& c : cases) {
        const plat::POINT p = LineAdvance(c.x1, c.y1, c.x2, c.y2, c.n);
        EXPECT_EQ(p.x, c.wantX) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2 << " n " << c.n;
        EXPECT_EQ(p.y, c.wantY) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2 << " n " << c.n;
    }
}

}  // namespace
