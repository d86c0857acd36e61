// Japanese text fonts for the game's two faces, rasterised one bit per pixel.
//
// The game names its faces in CP932 ("ＭＳ ゴシック", "ＭＳ 明朝"); they map to installed
// Japanese fonts found through fontconfig and drawn with FreeType, without anti-aliasing. Glyphs
// are asked for by their CP932 code (lead byte * 256 + trail byte, or the single byte) and carry
// the metrics the text drawing places them with: black box, origin and advance, and per font
// the ascent. A font object is made once per face, pixel size and weight and kept for the
// program's life, and each glyph is rasterised once; both lookups are cheap enough for the
// texts drawn every frame. Safe to use from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The face names as the game's texts spell them (CP932 bytes).
extern const char kGothicFaceName[];  // "ＭＳ ゴシック": monospaced Gothic, the message windows
extern const char kMinchoFaceName[];  // "ＭＳ 明朝": monospaced Mincho, text pictures

constexpr int kFontWeightLight = 300;
constexpr int kFontWeightBold = 700;

// One rasterised character. A glyph without set pixels (a space, or a character the font does
// not have) has an empty black box.
struct GlyphBitmap {
    int blackBoxX = 0;               // width of the black box in pixels
    int blackBoxY = 0;               // height of the black box in pixels
    int originX = 0;                 // left edge of the black box, from the pen position
    int originY = 0;                 // top edge of the black box above the baseline (up is positive)
    int cellIncX = 0;                // advance of the pen in pixels
    int rowBytes = 0;                // bytes per row of `bits`
    std::vector<std::uint8_t> bits;  // blackBoxY rows from the top, highest bit of a byte first

    // Pixel (x, y) of the black box; false outside it.
    bool Bit(int x, int y) const {
        if (x < 0 || y < 0 || x >= blackBoxX || y >= blackBoxY) return false;
        const std::uint8_t byte =
            bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes) + static_cast<std::size_t>(x / 8)];
        return (byte & (0x80u >> (x % 8))) != 0;
    }
};

class Font {
public:
    // The font for a face name (CP932), a pixel height (the em of the font) and a weight
    // (700 and above bold). The object lives as long as the program. Null when no font file
    // can be found or opened, or for a size outside 1..255.
    static Font* Get(std::string_view faceNameCp932, int pixelSize, int weight);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int PixelSize() const { return m_size; }
    int Weight() const { return m_weight; }
    bool Bold() const { return m_bold; }
    // Baseline below the top of a line of this font, in pixels.
    int Ascent() const { return m_ascent; }
    // The font file that was chosen for the face.
    const std::string& FilePath() const { return m_file; }

    // The glyph of a CP932 code; never fails: a code without a character, or one the font does
    // not have, gives an empty glyph that advances by its cell (half the size per byte).
    const GlyphBitmap& Glyph(std::uint32_t code);

private:
    struct Impl;
    Font(std::unique_ptr<Impl> impl, std::string file, int size, int weight, bool bold, int ascent);

    std::unique_ptr<Impl> m_impl;
    std::string m_file;
    int m_size = 0;
    int m_weight = 0;
    bool m_bold = false;
    int m_ascent = 0;
};

// The Unicode character of a CP932 code (converted with the CP932 table, so the NEC and IBM
// extensions map as the game's fonts draw them); 0 when the code is no character.
char32_t Cp932CodeToUnicode(std::uint32_t code);

}  // namespace plat
