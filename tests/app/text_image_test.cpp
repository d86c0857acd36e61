// Text pictures: their size by bytes, the cell of each character, and colours at 8 and 24 bits.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/TextImage.h"
#include "media/Dib.h"
#include "platform/Encoding.h"

namespace {

std::unique_ptr<CDib> Make(const std::string& cp932, int size, int bits = 0, int bold = 0) {
    const std::uint8_t fore8 = 7, back8 = 4;
    const std::uint8_t fore24[3] = {0x10, 0x20, 0x30}, back24[3] = {0x40, 0x50, 0x60};
    const void* fore = bits == 0 ? static_cast<const void*>(&fore8) : fore24;
    const void* back = bits == 0 ? static_cast<const void*>(&back8) : back24;
    return std::unique_ptr<CDib>(MakeTextImage(cp932, size, bits, bold, fore, back));
}

std::string Sjis(const char* utf8) { return plat::Utf8ToCp932(utf8); }

// Foreground pixels in columns [x0, x1); fails on any pixel that is neither colour.
int Ink(const CDib& p, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < p.GetHeight(); ++y) {
        for (int x = x0; x < x1; ++x) {
            if (p.GetBitCount() == 8) {
                const std::uint8_t v = p.GetPixelIndex(x, y);
                EXPECT_TRUE(v == 7 || v == 4) << x << "," << y << " = " << int{v};
                n += v == 7 ? 1 : 0;
            } else {
                const std::uint32_t v = p.GetPixelRGB(x, y);
                EXPECT_TRUE(v == 0x302010u || v == 0x605040u) << x << "," << y << " = " << std::hex << v;
                n += v == 0x302010u ? 1 : 0;
            }
        }
    }
    return n;
}

}  // namespace

TEST(TextImage, SizeIsHalfTheFontSizePerByte) {
    const struct {
        const char* utf8;
        int size, width, height;
    } cases[] = {
        {"あい", 12, 24, 12}, {"12", 12, 12, 12},     {" ", 12, 6, 12},
        {"ＡB", 16, 24, 16},  {"漢字ab", 10, 30, 10}, {"騎士団ﾅｲﾄ", 12, 54, 12},  // half-width kana are one byte
    };
    for (const auto& c : cases) {
        for (int bits : {0, 1}) {
            const auto p = Make(Sjis(c.utf8), c.size, bits);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->GetWidth(), c.width) << c.utf8;
            EXPECT_EQ(p->GetHeight(), c.height) << c.utf8;
            EXPECT_EQ(p->GetBitCount(), bits == 0 ? 8 : 24) << c.utf8;
        }
    }
    const auto empty = Make("", 12);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->HasPixels());
}

// Each character in its own cell: a one-byte character size / 2 wide, a two-byte one size.
TEST(TextImage, EveryCharacterStaysInItsCell) {
    const struct {
        const char* utf8;
        int size;
        int inkFrom, inkTo;  // the only columns with ink
    } cases[] = {
        {"  あ", 12, 12, 24}, {"あ  ", 12, 0, 12}, {" 1 ", 12, 6, 12}, {"ab  ", 16, 0, 16}, {"  漢", 10, 10, 20},
    };
    for (int bits : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.utf8) + (bits ? " 24-bit" : " 8-bit"));
            const auto p = Make(Sjis(c.utf8), c.size, bits);
            ASSERT_TRUE(p->HasPixels());
            EXPECT_EQ(Ink(*p, 0, c.inkFrom), 0);
            EXPECT_GT(Ink(*p, c.inkFrom, c.inkTo), 4);
            EXPECT_EQ(Ink(*p, c.inkTo, p->GetWidth()), 0);
        }
    }
}

TEST(TextImage, EightBitPicturesHoldIndexesWithTheDefaultColourTable) {
    const auto p = Make(Sjis("騎士 12"), 12);
    EXPECT_GT(Ink(*p, 0, p->GetWidth()), 20);
    CDib fresh;
    ASSERT_TRUE(fresh.Create(1, 1, 0, 0));
    EXPECT_TRUE(std::equal(fresh.GetColorTable(), fresh.GetColorTable() + 1024, p->GetColorTable()));
    // A half-width space is a cell of background.
    const auto space = Make(" ", 12);
    EXPECT_EQ(Ink(*space, 0, 6), 0);
}

TEST(TextImage, TwentyFourBitPicturesHoldTheColoursInPictureOrder) {
    const auto p = Make(Sjis("漢字"), 16, 1);
    EXPECT_GT(Ink(*p, 0, 32), 40);
    EXPECT_EQ(p->GetPixelRGB(0, 0), 0x605040u);  // corner: background, stored blue-green-red
}

TEST(TextImage, BoldUsesTheSameCells) {
    const std::string text = Sjis("漢字AB");
    const auto light = Make(text, 16);
    const auto bold = Make(text, 16, 0, 1);
    EXPECT_EQ(bold->GetWidth(), light->GetWidth());
    EXPECT_EQ(bold->GetHeight(), light->GetHeight());
    EXPECT_GT(Ink(*bold, 0, 48), Ink(*light, 0, 48));
    EXPECT_EQ(Ink(*bold, 48, 48), 0);
}

// Odd sizes and a lone lead byte give cells the layout does not provide for; the glyphs are cut
// at the picture's edge instead of being written past it.
TEST(TextImage, OddSizesAndLoneLeadBytesStayInsideThePicture) {
    const auto odd = Make(Sjis("あい"), 11);
    EXPECT_EQ(odd->GetWidth(), 20);
    EXPECT_GT(Ink(*odd, 0, 20), 10);
    const auto oddColour = Make(Sjis("あい"), 11, 1);
    EXPECT_EQ(oddColour->GetWidth(), 20);
    EXPECT_GT(Ink(*oddColour, 0, 20), 10);

    const auto lone = Make("A\x82", 12);
    EXPECT_EQ(lone->GetWidth(), 12);
    EXPECT_GT(Ink(*lone, 0, 6), 0);
    EXPECT_EQ(Ink(*lone, 6, 12), 0);  // the lone byte is no character: background
}
