/*
 * Paints one character cell by visiting the pixels shared by cell and picture and choosing
 * foreground or background for each. Clip works out that area and the glyph's offset, Paint walks
 * it, and the two public functions pass in how a pixel is stored at their depth.
 */
#include "app/GlyphPaint.h"

#include <algorithm>

#include "media/Dib.h"
#include "platform/Font.h"

namespace {

// The part of the cell that lies inside the picture, and the glyph's offset in the cell.
struct PaintArea {
    int x0, x1, y0, y1;  // picture columns and rows, half-open
    int top, left;       // black box position inside the cell
};

bool Clip(const CDib& picture, const plat::GlyphBitmap* glyph, int ascent, const GlyphCell& cell, PaintArea& a) {
    if (!picture.HasPixels() || cell.width <= 0 || cell.height <= 0) return false;
    a.x0 = std::max(cell.x, 0);
    // The sum is taken in 64 bits because cell.x + cell.width can exceed int; capped by the
    // picture's width, the result fits again.
    a.x1 = std::min<long long>(static_cast<long long>(cell.x) + cell.width, picture.GetWidth());
    a.y0 = std::max(cell.y, 0);
    a.y1 = std::min<long long>(static_cast<long long>(cell.y) + cell.height, picture.GetHeight());
    // With ascent 14 and originY 11 the black box starts 3 rows below the cell's top.
    a.top = glyph ? ascent - glyph->originY : 0;
    a.left = glyph ? glyph->originX : 0;
    return a.x0 < a.x1 && a.y0 < a.y1;
}

template <typename PutFn>
void Paint(CDib& picture, const plat::GlyphBitmap* glyph, int ascent, const GlyphCell& cell, PutFn put) {
    PaintArea a{};
    if (!Clip(picture, glyph, ascent, cell, a)) return;
    for (int py = a.y0; py < a.y1; ++py) {
        std::uint8_t* row = picture.GetRow(py);
        // Row inside the black box: with cell.y = -5 and top 3, picture row 0 shows glyph row 2.
        const int gy = py - cell.y - a.top;
        const bool inBox = glyph && gy >= 0 && gy < glyph->blackBoxY;
        for (int px = a.x0; px < a.x1; ++px) {
            put(row, px, inBox && glyph->Bit(px - cell.x - a.left, gy));
        }
    }
}

}  // namespace

void PaintGlyphIndexed(CDib& picture, const plat::GlyphBitmap* glyph, int ascent, const GlyphCell& cell,
                       std::uint8_t fore, std::uint8_t back) {
    if (picture.GetBitCount() != 8) return;
    Paint(picture, glyph, ascent, cell, [&](std::uint8_t* row, int x, bool on) { row[x] = on ? fore : back; });
}

void PaintGlyphColour(CDib& picture, const plat::GlyphBitmap* glyph, int ascent, const GlyphCell& cell,
                      const std::uint8_t fore[3], const std::uint8_t back[3]) {
    const int bpp = picture.GetBitCount() / 8;
    // These are whole bytes per pixel: a 16-bit picture gives 2 and is left alone.
    if (bpp != 3 && bpp != 4) return;
    Paint(picture, glyph, ascent, cell, [&](std::uint8_t* row, int x, bool on) {
        std::uint8_t* p = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(bpp);
        const std::uint8_t* c = on ? fore : back;
        p[0] = c[0];
        p[1] = c[1];
        p[2] = c[2];
        if (bpp == 4) p[3] = 0xFF;
    });
}
