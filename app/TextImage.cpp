/*
 * Cuts a Shift-JIS text into characters and paints them left to right into one picture whose width
 * follows from the byte count. MakeTextImage picks the path by the depth of the picture it
 * created: 8-bit pictures are painted in place through DrawGlyphAt, others get a separate picture
 * per character from RenderGlyph, which is then copied in. Both paths share NextCode, whose byte
 * count moves the text index and the column together.
 */
#include "app/TextImage.h"

#include <cstring>

#include "app/GlyphPaint.h"
#include "app/TextUtil.h"
#include "media/Dib.h"
#include "platform/Font.h"

namespace {

// The next character of the text at i: its code and byte count. A lead byte at the very end
// stands alone.
std::uint32_t NextCode(std::string_view text, std::size_t i, int* bytes) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (IsSjisLeadByte(b) && i + 1 < text.size()) {
        *bytes = 2;
        // The lead byte goes on top: 0x83 then 0x41 gives 0x8341. The unsigned casts keep bytes
        // above 0x7F from being sign-extended.
        return (static_cast<std::uint32_t>(b) << 8) | static_cast<std::uint8_t>(text[i + 1]);
    }
    *bytes = 1;
    return b;
}

}  // namespace

std::unique_ptr<CDib> RenderGlyph(std::uint32_t code, int bits, int size, const std::uint8_t fore[3],
                                  const std::uint8_t back[3], plat::Font* font) {
    // Codes above 0xFF are the two-byte ones: at size 16 they get 16 pixels, the others 8.
    const int cell = (size / 2) * (code > 0xFF ? 2 : 1);
    // The picture is the character's cell, so a font whose advance differs from the cell
    // neither leaves part of the cell unpainted nor paints into the next one.
    auto picture = std::make_unique<CDib>();
    if (!picture->Create(cell, size, bits, 0)) return picture;
    const plat::GlyphBitmap* glyph = font ? &font->Glyph(code) : nullptr;
    PaintGlyphColour(*picture, glyph, font ? font->Ascent() : 0, GlyphCell{0, 0, cell, size}, fore, back);
    return picture;
}

void DrawGlyphAt(std::uint32_t code, int size, std::uint8_t fore, std::uint8_t back, plat::Font* font, CDib& target,
                 int x) {
    const plat::GlyphBitmap* glyph = font ? &font->Glyph(code) : nullptr;
    // Sets how wide an area is painted; the caller steps x by its own cell width, whatever the
    // glyph's advance is.
    const int advance = glyph ? glyph->cellIncX : (size / 2) * (code > 0xFF ? 2 : 1);
    PaintGlyphIndexed(target, glyph, font ? font->Ascent() : 0, GlyphCell{x, 0, advance, size}, fore, back);
}

CDib* MakeTextImage(std::string_view text, int size, int bits, int bold, const void* foreground,
                    const void* background) {
    auto* picture = new CDib();
    // Computed in 64 bits and tested before the cast to int, so a very long text cannot overflow.
    // Ten bytes at size 16 give 80 pixels.
    const long long width = static_cast<long long>(text.size()) * (size / 2);
    if (size <= 0 || width <= 0 || width > 1 << 20 || !picture->Create(static_cast<int>(width), size, bits, 0)) {
        return picture;  // empty: the callers copy nothing from it
    }
    plat::Font* font =
        plat::Font::Get(plat::kMinchoFaceName, size, bold ? plat::kFontWeightBold : plat::kFontWeightLight);

    // Asks the picture for its depth because bits is a selector, not a bit count.
    if (picture->GetBitCount() == 8) {
        const std::uint8_t fore = foreground ? *static_cast<const std::uint8_t*>(foreground) : 0;
        const std::uint8_t back = background ? *static_cast<const std::uint8_t*>(background) : 0;
        int x = 0;
        for (std::size_t i = 0; i < text.size();) {
            int bytes = 1;
            const std::uint32_t code = NextCode(text, i, &bytes);
            DrawGlyphAt(code, size, fore, back, font, *picture, x);
            x += bytes == 2 ? size : size / 2;
            i += static_cast<std::size_t>(bytes);
        }
        return picture;
    }

    // A null colour pointer leaves its three bytes at zero, which is black.
    std::uint8_t fore[3] = {0, 0, 0};
    std::uint8_t back[3] = {0, 0, 0};
    if (foreground) std::memcpy(fore, foreground, 3);
    if (background) std::memcpy(back, background, 3);
    int x = 0;
    for (std::size_t i = 0; i < text.size();) {
        int bytes = 1;
        const std::uint32_t code = NextCode(text, i, &bytes);
        // The glyph is made in the depth of the target picture and freed at the end of each turn.
        const std::unique_ptr<CDib> glyph = RenderGlyph(code, picture->GetBitCount(), size, fore, back, font);
        picture->Blit(glyph.get(), x, 0, 0);
        x += (size / 2) * bytes;
        i += static_cast<std::size_t>(bytes);
    }
    return picture;
}
