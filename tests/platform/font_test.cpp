/*
 * Checks the font layer: which installed font file stands for each game face, how Font objects and
 * their glyphs are cached, and whether glyph sizes suit a layout of fixed cells. Most tests get a
 * shared object from Font::Get by face, size and weight, ask it for a glyph by CP932 code and
 * examine the bitmap's box, advance and set bits. Two work without a font: one reads a bitmap made
 * by hand, the other converts codes to Unicode. The last test repeats the cache checks from
 * several threads.
 */
#include "platform/Font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/Encoding.h"
#include "platform/FontMatch.h"

namespace {

using plat::Font;

// Makes the number that Glyph takes from one character: a single byte as it is, or two bytes with
// the first one high, so あ, bytes 0x82 0xA0, gives 0x82A0. The casts to std::uint8_t matter where
// char is signed, as 0x82 would otherwise widen to 0xFFFFFF82. The text must hold exactly one
// character; further bytes would be ignored.
std::uint32_t Code(const char* utf8) {
    const std::string s = plat::Utf8ToCp932(utf8);
    if (s.size() == 1) return static_cast<std::uint8_t>(s[0]);
    return (static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[0])) << 8) | static_cast<std::uint8_t>(s[1]);
}

// Measures how much is drawn by counting the set pixels inside the black box. A blank glyph with
// an empty box gives 0.
int SetBits(const plat::GlyphBitmap& g) {
    int n = 0;
    for (int y = 0; y < g.blackBoxY; ++y)
        for (int x = 0; x < g.blackBoxX; ++x) n += g.Bit(x, y) ? 1 : 0;
    return n;
}

}  // namespace

TEST(FontNames, TheGameFacesAreCp932AndMapToTheIpaFamilies) {
    EXPECT_EQ(std::string(plat::kGothicFaceName), plat::Utf8ToCp932("ＭＳ ゴシック"));
    EXPECT_EQ(std::string(plat::kMinchoFaceName), plat::Utf8ToCp932("ＭＳ 明朝"));
    EXPECT_EQ(plat::FontFamilyFor(plat::kGothicFaceName), "IPAGothic");
    EXPECT_EQ(plat::FontFamilyFor(plat::kMinchoFaceName), "IPAMincho");
    // A face without a mapping of its own is passed on unchanged as the family name.
    EXPECT_EQ(plat::FontFamilyFor("DejaVu Sans"), "DejaVu Sans");

    // The installed stand-ins are the ones found (the packages the build depends on).
    const struct {
        const char* face;
        const char* file;
    } cases[] = {{plat::kGothicFaceName, "ipag.ttf"}, {plat::kMinchoFaceName, "ipam.ttf"}};
    for (const auto& c : cases) {
        Font* font = Font::Get(c.face, 12, plat::kFontWeightLight);
        ASSERT_NE(font, nullptr);
        // Resolving links first compares the name of the real file, even if the font was found
        // through a symbolic link.
        EXPECT_EQ(std::filesystem::canonical(font->FilePath()).filename(), c.file);
    }
}

// The cache promises identity, not just equality: the same three values give the same pointer, and
// a change in any one of them gives another object. Weight 700 counts as bold and 300 does not.
TEST(FontCache, OneObjectPerFaceSizeAndWeight) {
    Font* a = Font::Get(plat::kGothicFaceName, 12, 300);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Font::Get(plat::kGothicFaceName, 12, 300), a);
    Font* bold = Font::Get(plat::kGothicFaceName, 12, 700);
    Font* larger = Font::Get(plat::kGothicFaceName, 16, 300);
    Font* mincho = Font::Get(plat::kMinchoFaceName, 12, 300);
    for (Font* other : {bold, larger, mincho}) {
        ASSERT_NE(other, nullptr);
        EXPECT_NE(other, a);
    }
    EXPECT_TRUE(bold->Bold());
    EXPECT_FALSE(a->Bold());
    EXPECT_EQ(larger->PixelSize(), 16);
    // Sizes 0 and 256 are refused with a null pointer, so the result of Get has to be checked
    // before use.
    EXPECT_EQ(Font::Get(plat::kGothicFaceName, 0, 300), nullptr);
    EXPECT_EQ(Font::Get(plat::kGothicFaceName, 256, 300), nullptr);
    // The glyph is made once and then handed out again.
    EXPECT_EQ(&a->Glyph(Code("あ")), &a->Glyph(Code("あ")));
}

// The layout counts half a size per byte; the fonts must advance the same way at the sizes the
// game uses, and their glyphs must stand inside the size-high cell below the ascent.
TEST(FontMetrics, AdvancesMatchTheCellsAndGlyphsFitTheCell) {
    // Mixes one-byte and two-byte codes with shapes that reach different edges of the cell, such
    // as the g below the baseline and the wide Ｗ.
    const char* samples[] = {"A", "g", "1", "ｱ", "あ", "漢", "。", "▼", "ー", "（", "Ｗ"};
    for (const char* face : {plat::kGothicFaceName, plat::kMinchoFaceName}) {
        for (int size : {10, 12, 16}) {
            Font* font = Font::Get(face, size, plat::kFontWeightLight);
            ASSERT_NE(font, nullptr);
            EXPECT_GT(font->Ascent(), size / 2);
            EXPECT_LE(font->Ascent(), size);
            for (const char* s : samples) {
                const std::uint32_t code = Code(s);
                const plat::GlyphBitmap& g = font->Glyph(code);
                SCOPED_TRACE(std::string(s) + " size " + std::to_string(size));
                // A one-byte code advances half the size and a two-byte code the full size: 6 and
                // 12 at size 12, 5 and 10 at size 10.
                EXPECT_EQ(g.cellIncX, (code > 0xFF ? 2 : 1) * (size / 2));
                ASSERT_GT(g.blackBoxX, 0);
                EXPECT_GT(SetBits(g), 0);
                // originY is the height of the box's top edge above the baseline, so this is the
                // number of free rows above the glyph. With an ascent of 14 and an originY of 12
                // the box starts at row 2, and at size 16 it may be at most 14 rows high.
                const int top = font->Ascent() - g.originY;
                EXPECT_GE(top, 0);
                EXPECT_LE(top + g.blackBoxY, size);
                EXPECT_GE(g.originX, 0);
                EXPECT_LE(g.originX + g.blackBoxX, g.cellIncX);
            }
        }
    }
}

// A code without a picture still takes up its cell, so the text after it stays in its columns. The
// width follows from the number alone: up to 0xFF it is half the size, above that the full size,
// even for 0x4142, which is no valid pair.
TEST(FontGlyphs, BlankAndUndrawableCodesAreEmptyCells) {
    Font* font = Font::Get(plat::kGothicFaceName, 12, plat::kFontWeightLight);
    ASSERT_NE(font, nullptr);
    const struct {
        std::uint32_t code;
        int advance;
    } cases[] = {
        {0x20, 6},     // space
        {0x8140, 12},  // full-width space, the prompt's eraser
        {0x8540, 12},  // a row CP932 leaves unassigned
        {0xA0, 6},     // no character
        {0x4142, 12},  // not a lead byte: no character
        {0x0A, 6},     // a control character
    };
    for (const auto& c : cases) {
        const plat::GlyphBitmap& g = font->Glyph(c.code);
        EXPECT_EQ(g.blackBoxX, 0) << std::hex << c.code;
        EXPECT_EQ(g.blackBoxY, 0) << std::hex << c.code;
        EXPECT_TRUE(g.bits.empty()) << std::hex << c.code;
        EXPECT_EQ(g.cellIncX, c.advance) << std::hex << c.code;
    }
}

TEST(FontGlyphs, BoldIsThickerInTheSameCell) {
    Font* light = Font::Get(plat::kMinchoFaceName, 16, plat::kFontWeightLight);
    Font* bold = Font::Get(plat::kMinchoFaceName, 16, plat::kFontWeightBold);
    ASSERT_NE(light, nullptr);
    ASSERT_NE(bold, nullptr);
    for (const char* s : {"漢", "あ", "A"}) {
        const plat::GlyphBitmap& l = light->Glyph(Code(s));
        const plat::GlyphBitmap& b = bold->Glyph(Code(s));
        // Bold may use more pixels, but the advance and the box height must stay, so switching the
        // weight never shifts the text around it. The box width is left open.
        EXPECT_GT(SetBits(b), SetBits(l)) << s;
        EXPECT_EQ(b.cellIncX, l.cellIncX) << s;
        EXPECT_EQ(b.blackBoxY, l.blackBoxY) << s;
    }
}

TEST(FontGlyphs, BitsAreReadHighestBitFirstAndNeverOutsideTheBox) {
    plat::GlyphBitmap g;
    g.blackBoxX = 10;
    g.blackBoxY = 2;
    g.rowBytes = 2;
    // Pixel (x, y) is in byte y * rowBytes + x / 8 under the mask 0x80 >> (x % 8). For (9, 0) that
    // is byte 1 with mask 0x40, and for (7, 1) it is byte 2 with mask 0x01.
    g.bits = {0x80, 0x40, 0x01, 0x00};  // (0,0), (9,0), (7,1)
    EXPECT_TRUE(g.Bit(0, 0));
    EXPECT_TRUE(g.Bit(9, 0));
    EXPECT_TRUE(g.Bit(7, 1));
    EXPECT_FALSE(g.Bit(1, 0));
    EXPECT_FALSE(g.Bit(8, 1));
    EXPECT_FALSE(g.Bit(-1, 0));
    // Column 10 still has storage, since two bytes hold 16 bits, but it is outside the box of 10.
    // The limit is therefore blackBoxX and not the row's byte length. Row 2 would lie past the end
    // of bits.
    EXPECT_FALSE(g.Bit(10, 0));
    EXPECT_FALSE(g.Bit(0, 2));
}

TEST(FontCodes, Cp932CodesConvertWithTheSystemTable) {
    // The result 0 means that the code stands for no character. A code above 0xFF needs a valid
    // lead byte and a valid trail byte, a lead byte alone doesn't count, and 0x10000 is too large
    // for two bytes.
    const struct {
        std::uint32_t code;
        char32_t unicode;
    } cases[] = {
        {0x41, U'A'},        {0x5C, U'\\'}, {0x3F, U'?'}, {0xB1, U'\uFF71'},  // half-width katakana
        {0x82A0, U'\u3042'},                                                  // あ
        {0x8160, U'\uFF5E'},                                                  // ～ as the system code page maps it
        {0x8740, U'\u2460'},                                                  // ① (NEC row 13)
        {0xFA40, U'\u2170'},                                                  // ⅰ (IBM extension)
        {0x81A5, U'\u25BC'},                                                  // ▼
        {0x8540, 0},                                                          // unassigned
        {0x4142, 0},                                                          // two bytes, but no lead byte
        {0x81, 0},                                                            // a lone lead byte
        {0x8100, 0},                                                          // a lead byte without a trail byte
        {0x82FF, 0},                                                          // a trail byte outside the trail range
        {0x10000, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::Cp932CodeToUnicode(c.code), c.unicode) << std::hex << c.code;
}

TEST(FontCache, ThreadsGetTheSameFontsAndGlyphs) {
    std::vector<std::thread> threads;
    std::vector<Font*> fonts(4, nullptr);
    std::vector<int> bits(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &fonts, &bits] {
            // Threads 0 and 2 ask for size 10 and threads 1 and 3 for size 12, so each font is
            // requested by two threads that may arrive together.
            Font* f = Font::Get(plat::kMinchoFaceName, 10 + 2 * (t % 2), plat::kFontWeightLight);
            fonts[static_cast<std::size_t>(t)] = f;
            int n = 0;
            // Goes through the 93 codes from 0x889F to 0x88FB and adds up their pixels, so two
            // threads fill the same glyph cache. A null font adds nothing and leaves the sum at 0.
            for (std::uint32_t c = 0x889F; c < 0x88FC; ++c) n += f ? SetBits(f->Glyph(c)) : 0;
            bits[static_cast<std::size_t>(t)] = n;
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(fonts[0], fonts[2]);
    EXPECT_EQ(fonts[1], fonts[3]);
    EXPECT_NE(fonts[0], fonts[1]);
    EXPECT_EQ(bits[0], bits[2]);
    EXPECT_EQ(bits[1], bits[3]);
    // Without this check the comparisons above would also hold if two threads both got a null font
    // or only blank glyphs.
    EXPECT_GT(bits[0], 0);
}
