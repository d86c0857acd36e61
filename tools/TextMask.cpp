/*
 * Turns a text into a coverage mask in three passes: the text is split into CP932 codes, their
 * glyphs are set side by side on an enlarged one-bit sheet, and square blocks of that sheet are
 * averaged into pixels. Two further functions take a finished mask: one widens its ink for an
 * outline, the other finds the box around the ink for centring. They keep no state between calls
 * and leave the mask they are given unchanged.
 */
#include "tools/TextMask.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/Encoding.h"
#include "platform/Font.h"
#include "platform/SjisNames.h"

namespace tools {
namespace {

// The CP932 codes of a text: lead byte * 256 + trail byte, or the single byte.
std::vector<std::uint32_t> Codes(std::string_view utf8) {
    const std::string sjis = plat::Utf8ToCp932(utf8);
    std::vector<std::uint32_t> codes;
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(sjis[i]);
        // A lead byte at the very end has no partner, so it becomes a code by itself and the read
        // of i + 1 stays inside the string. The bytes 0x83 0x41 give the single code 0x8341.
        if (plat::IsSjisLead(b) && i + 1 < sjis.size()) {
            codes.push_back(std::uint32_t{b} << 8 | static_cast<std::uint8_t>(sjis[i + 1]));
            ++i;
        } else {
            codes.push_back(b);
        }
    }
    return codes;
}

}  // namespace

TextMask RenderTextMask(std::string_view utf8, std::string_view faceCp932, int pixelSize, int weight, int scale) {
    if (pixelSize < 1 || scale < 1 || pixelSize * scale > 255)
        throw std::runtime_error("text size " + std::to_string(pixelSize) + " x " + std::to_string(scale) +
                                 " is outside what the fonts draw");
    plat::Font* font = plat::Font::Get(faceCp932, pixelSize * scale, weight);
    if (!font)
        throw std::runtime_error("no Japanese font is installed (Debian: fonts-ipafont-gothic, fonts-ipafont-mincho)");

    // Lay the glyphs out at the large size, one bit per pixel.
    const std::vector<std::uint32_t> codes = Codes(utf8);
    // The advances are summed first because the sheet's row length must be known before any dot is
    // placed. An empty text gives a mask of width 0 that still has its height.
    int bigWidth = 0;
    for (std::uint32_t code : codes) bigWidth += font->Glyph(code).cellIncX;
    const int bigHeight = pixelSize * scale;
    std::vector<std::uint8_t> ink(static_cast<std::size_t>(bigWidth) * static_cast<std::size_t>(bigHeight), 0);
    int pen = 0;
    for (std::uint32_t code : codes) {
        const plat::GlyphBitmap& g = font->Glyph(code);
        // originY counts up from the baseline, which lies Ascent() rows below the sheet's top.
        const int top = font->Ascent() - g.originY;
        for (int y = 0; y < g.blackBoxY; ++y)
            for (int x = 0; x < g.blackBoxX; ++x) {
                const int bx = pen + g.originX + x;
                const int by = top + y;
                // A glyph's black box may reach outside its advance cell, so dots beyond the sheet
                // are cut off.
                if (bx < 0 || by < 0 || bx >= bigWidth || by >= bigHeight || !g.Bit(x, y)) continue;
                // Set rather than added, so that overlapping glyphs count once and no block
                // exceeds full coverage.
                ink[static_cast<std::size_t>(by) * static_cast<std::size_t>(bigWidth) + static_cast<std::size_t>(bx)] =
                    1;
            }
        pen += g.cellIncX;
    }

    // Average each scale x scale block into one pixel.
    TextMask mask;
    // Rounded up to keep a partly filled last column: 10 dots at scale 4 give 3 pixels, the third
    // averaged with two empty columns.
    mask.width = (bigWidth + scale - 1) / scale;
    mask.height = pixelSize;
    mask.coverage.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0);
    const int block = scale * scale;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            int set = 0;
            for (int sy = 0; sy < scale; ++sy)
                for (int sx = 0; sx < scale; ++sx) {
                    const int bx = x * scale + sx;
                    const int by = y * scale + sy;
                    if (bx < bigWidth)
                        set += ink[static_cast<std::size_t>(by) * static_cast<std::size_t>(bigWidth) +
                                   static_cast<std::size_t>(bx)];
                }
            // Half a block is added to round to nearest: at scale 4, 8 set dots of 16 give (2040 +
            // 8) / 16 = 128, and 16 give 255.
            mask.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) +
                          static_cast<std::size_t>(x)] = static_cast<std::uint8_t>((set * 255 + block / 2) / block);
        }
    return mask;
}

TextMask GrowMask(const TextMask& mask, int radius) {
    TextMask grown = mask;
    if (radius <= 0) return grown;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            int best = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx)
                    if (dx * dx + dy * dy <= radius * radius) best = std::max<int>(best, mask.At(x + dx, y + dy));
            grown.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) +
                           static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(best);
        }
    return grown;
}

InkBounds InkBoundsOf(const TextMask& mask) {
    // Starts inside out, so the first inked pixel sets all four sides. Even the faintest coverage
    // counts as ink.
    InkBounds b{mask.width, mask.height, 0, 0};
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            if (mask.At(x, y)) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    // Any ink makes right at least 1, so 0 here means none was found; the starting values would
    // otherwise give a negative width.
    if (b.right == 0) return {};
    return b;
}

}  // namespace tools
