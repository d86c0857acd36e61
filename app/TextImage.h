// Short texts (names, numbers, table entries, menu rows) turned into pictures in the Mincho
// face, which screens then copy like any other picture.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class CDib;
namespace plat {
class Font;
}

// A new picture of the Shift-JIS text, (bytes x size / 2) by size pixels: a one-byte character
// takes a cell of size / 2 pixels, a two-byte one of size pixels. bits 0 gives an 8-bit picture
// whose pixels are the foreground and background colour indexes (one byte each behind the
// pointers); bits 1 a 24-bit one painted with 3-byte colours in the picture's order (blue,
// green, red). bold nonzero draws with the bold weight in the same cells. The caller owns the
// picture. An empty text gives an empty picture; a character the font cannot draw, or every
// character when no font is installed, gives a cell of background.
CDib* MakeTextImage(std::string_view text, int size, int bits, int bold, const void* foreground,
                    const void* background);

// One character as a new picture of its cell, size pixels high, in 3-byte colours (bits as for
// CDib::Create). Used by the colour path of MakeTextImage.
std::unique_ptr<CDib> RenderGlyph(std::uint32_t code, int bits, int size, const std::uint8_t fore[3],
                                  const std::uint8_t back[3], plat::Font* font);

// One character drawn into an 8-bit picture at column x, over the glyph's advance and size
// rows, clipped to the picture. Used by the index path of MakeTextImage.
void DrawGlyphAt(std::uint32_t code, int size, std::uint8_t fore, std::uint8_t back, plat::Font* font, CDib& target,
                 int x);
