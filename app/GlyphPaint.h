// Painting one character cell of a text picture from a one-bit glyph: the shared inner step of
// the text pictures and the message window's canvas. Every pixel written lies inside both the
// cell and the picture, whatever the glyph's black box or origin.
#pragma once

#include <cstdint>

class CDib;
namespace plat {
struct GlyphBitmap;
}

// A character cell of a picture, y counted from the top.
struct GlyphCell {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The glyph's black box is placed with its top at ascent - originY rows and its left at originX
// columns inside the cell; set bits take the foreground, every other pixel of the cell the
// background. A null glyph paints a cell of background.
// 8-bit pictures: colour indexes.
void PaintGlyphIndexed(CDib& picture, const plat::GlyphBitmap* glyph, int ascent, const GlyphCell& cell,
                       std::uint8_t fore, std::uint8_t back);
// 24- and 32-bit pictures: colours as the picture stores them (blue, green, red); 32-bit
// pixels are made opaque. Other depths are left alone.
void PaintGlyphColour(CDib& picture, const plat::GlyphBitmap* glyph, int ascent, const GlyphCell& cell,
                      const std::uint8_t fore[3], const std::uint8_t back[3]);
