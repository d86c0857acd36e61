// Painting a glyph into its cell: the black box lands at ascent - originY, originX, and
// nothing outside the cell or the picture is written, whatever the glyph's size or origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/GlyphPaint.h"
#include "media/Dib.h"
#include "platform/Font.h"

namespace {

constexpr std::uint8_t kSentinel = 0xEE;

// A glyph whose black box is w x h with every bit set.
plat::GlyphBitmap SolidGlyph(int w, int h, int originX, int originY) {
    plat::GlyphBitmap g;
    g.blackBoxX = w;
    g.blackBoxY = h;
    g.originX = originX;
    g.originY = originY;
    g.cellIncX = w;
    g.rowBytes = (w + 7) / 8;
    g.bits.assign(static_cast<std::size_t>(g.rowBytes) * h, 0xFF);
    return g;
}

// An 8-bit picture whose every byte, row padding included, is the sentinel.
std::unique_ptr<CDib> Picture(int w, int h, int bits = 0) {
    auto p = std::make_unique<CDib>();
    p->Create(w, h, bits, 0);
    std::fill(p->GetBits(), p->GetBits() + p->GetImageBytes(), kSentinel);
    return p;
}

// Every byte of the picture outside the cell (in picture pixels) still holds the sentinel.
void ExpectUntouchedOutside(const CDib& p, const GlyphCell& cell, int bytesPerPixel) {
    const std::uint8_t* bits = p.GetBits();
    const std::size_t rowBytes = p.GetRowBytes();
    for (int storedRow = 0; storedRow < p.GetHeight(); ++storedRow) {
        const int y = p.GetHeight() - 1 - storedRow;
        for (std::size_t b = 0; b < rowBytes; ++b) {
            const int x = static_cast<int>(b) / bytesPerPixel;
            const bool inCell =
                x < p.GetWidth() && x >= cell.x && x < cell.x + cell.width && y >= cell.y && y < cell.y + cell.height;
            if (!inCell) {
                ASSERT_EQ(bits[static_cast<std::size_t>(storedRow) * rowBytes + b], kSentinel)
                    << "byte " << b << " of row " << y;
            }
        }
    }
}

}  // namespace

TEST(GlyphPaint, TheBlackBoxIsPlacedByAscentAndOrigin) {
    const auto picture = Picture(12, 12);
    CDib& p = *picture;
    // One bit at (0, 0) of the box, and one at (2, 1); top = 10 - 8 = 2, left = 3.
    plat::GlyphBitmap g;
    g.blackBoxX = 3;
    g.blackBoxY = 2;
    g.originX = 3;
    g.originY = 8;
    g.rowBytes = 1;
    g.bits = {0x80, 0x20};
    const GlyphCell cell{0, 0, 12, 12};
    PaintGlyphIndexed(p, &g, 10, cell, 7, 1);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool on = (x == 3 && y == 2) || (x == 5 && y == 3);
            EXPECT_EQ(p.GetPixelIndex(x, y), on ? 7 : 1) << x << "," << y;
        }
    }
}

TEST(GlyphPaint, GlyphsStayInsideTheirCellAndThePicture) {
    const struct {
        const char* name;
        GlyphCell cell;
        plat::GlyphBitmap glyph;
        int ascent;
    } cases[] = {
        {"wider than the cell at the picture's right edge", {18, 0, 6, 12}, SolidGlyph(20, 8, 0, 8), 10},
        {"starting left of the cell", {6, 0, 6, 12}, SolidGlyph(8, 8, -4, 8), 10},
        {"taller than the cell", {6, 2, 6, 8}, SolidGlyph(6, 30, 0, 25), 10},
        {"hanging below the picture", {0, 6, 12, 12}, SolidGlyph(12, 12, 0, 4), 10},
        {"cell partly left of and above the picture", {-3, -2, 6, 12}, SolidGlyph(6, 12, 0, 10), 10},
        {"cell wholly outside", {30, 0, 6, 12}, SolidGlyph(6, 12, 0, 10), 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 24 wide: the 8-bit rows are padded to 24 bytes, the 24-bit ones to 72.
        const auto indexed = Picture(24, 12);
        PaintGlyphIndexed(*indexed, &c.glyph, c.ascent, c.cell, 7, 1);
        ExpectUntouchedOutside(*indexed, c.cell, 1);
        const auto colour = Picture(23, 12, 24);  // 69 bytes of pixels, 3 of padding per row
        const std::uint8_t fore[3] = {1, 2, 3}, back[3] = {4, 5, 6};
        PaintGlyphColour(*colour, &c.glyph, c.ascent, c.cell, fore, back);
        ExpectUntouchedOutside(*colour, c.cell, 3);
    }
}

TEST(GlyphPaint, TheWholeVisibleCellIsPaintedAndANullGlyphIsBackground) {
    const auto picture = Picture(24, 12);
    CDib& p = *picture;
    const plat::GlyphBitmap tall = SolidGlyph(20, 30, -5, 25);
    const GlyphCell cell{18, 0, 12, 12};  // half of it beyond the picture
    PaintGlyphIndexed(p, &tall, 10, cell, 7, 1);
    for (int y = 0; y < 12; ++y)
        for (int x = 18; x < 24; ++x) EXPECT_EQ(p.GetPixelIndex(x, y), 7) << x << "," << y;

    PaintGlyphIndexed(p, nullptr, 10, GlyphCell{0, 0, 6, 12}, 7, 1);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(p.GetPixelIndex(x, y), 1);
    EXPECT_EQ(p.GetPixelIndex(6, 0), kSentinel);
}

TEST(GlyphPaint, ColourPixelsAreOpaqueAtThirtyTwoBits) {
    CDib p;
    ASSERT_TRUE(p.Create(6, 4, 32, 0));
    const plat::GlyphBitmap g = SolidGlyph(2, 2, 1, 4);
    const std::uint8_t fore[3] = {0x10, 0x20, 0x30}, back[3] = {0x40, 0x50, 0x60};
    PaintGlyphColour(p, &g, 4, GlyphCell{0, 0, 6, 4}, fore, back);
    EXPECT_EQ(p.GetPixelRGB(1, 0), 0x302010u);
    EXPECT_EQ(p.GetPixelRGB(0, 0), 0x605040u);
    EXPECT_EQ(p.GetRow(0)[3], 0xFF);
    EXPECT_EQ(p.GetRow(3)[5 * 4 + 3], 0xFF);
}
