/*
 * Builds small PNG pictures in memory, encodes them with the tools' writer, loads them into a CDib
 * and compares pixels, bit depth and alpha plane with worked-out values. All tests but the last
 * run in a fixture that collects message boxes in a list, so a test can tell a silent failure from
 * one that reports the PNG library's text. Matrix supplies the colour type cases and Image3x2 the
 * pictures behind them. The last test calls ConvertPngPixel directly and needs neither a file nor
 * the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/Dib.h"
#include "media/PngReader.h"
#include "platform/MessageBox.h"
#include "tests/media/DibFixtures.h"
#include "tools/BmpWriter.h"
#include "tools/PngWriter.h"

using dibtest::Get;
using dibtest::LoadBytes;
using tools::Bytes;
using tools::PngImage;

namespace {

// Records the boxes a load shows instead of showing them.
class PngBoxes : public testing::Test {
protected:
    void SetUp() override {
        SetPngErrorCaption("Game Title");
        // The handler captures this fixture's address, so TearDown has to replace it before the
        // fixture is destroyed.
        plat::SetMessageBoxHandler([this](const std::string& text, const std::string& caption, plat::UINT) {
            boxes.push_back(caption + ": " + text);
            return plat::IDOK;
        });
    }
    void TearDown() override {
        plat::SetMessageBoxHandler({});
        SetPngErrorCaption("");
    }
    std::vector<std::string> boxes;
};

// One expected pixel: colour 0xRRGGBB and alpha.
struct Px {
    std::uint32_t rgb;
    // Full range, 0 to 255; the alpha plane is compared with half of it.
    int alpha;
};

// One picture and what loading it must give. The pixels in want run left to right, top row first,
// so entry 4 is x 1, y 1.
struct MatrixCase {
    const char* name;
    PngImage image;  // 3 x 2
    bool withAlpha;  // 32-bit with a plane
    std::vector<Px> want;
};

// The pixel bytes are packed without padding, top row first: 6 bytes for grey or palette, 12 for
// grey with alpha, 18 for RGB and 24 for RGBA. The bit depth keeps its default unless the caller
// changes it.
PngImage Image3x2(int colorType, Bytes pixels) {
    PngImage im;
    im.width = 3;
    im.height = 2;
    im.colorType = colorType;
    im.pixels = std::move(pixels);
    return im;
}

// Each push_back stores a copy of the picture, so adding transparency to the same variable
// afterwards leaves the earlier opaque case as it was.
std::vector<MatrixCase> Matrix() {
    std::vector<MatrixCase> m;
    PngImage grey = Image3x2(tools::kPngGray, {0, 100, 200, 50, 255, 100});
    m.push_back({"grey",
                 grey,
                 false,
                 {{0, 255}, {0x646464, 255}, {0xC8C8C8, 255}, {0x323232, 255}, {0xFFFFFF, 255}, {0x646464, 255}}});
    // A grey picture's key sits in the first element. Value 100 is 0x64, so pixels 1 and 5 turn
    // transparent but keep their colour.
    grey.transparentColor = std::array<std::uint16_t, 3>{100, 0, 0};
    m.push_back({"grey tRNS",
                 grey,
                 true,
                 {{0, 255}, {0x646464, 0}, {0xC8C8C8, 255}, {0x323232, 255}, {0xFFFFFF, 255}, {0x646464, 0}}});

    PngImage rgb = Image3x2(tools::kPngRgb, {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 255, 255, 255, 10, 20, 30});
    m.push_back(
        {"rgb",
         rgb,
         false,
         {{0xFF0000, 255}, {0x00FF00, 255}, {0x0000FF, 255}, {0x0A141E, 255}, {0xFFFFFF, 255}, {0x0A141E, 255}}});
    // All three channels have to match: 10, 20, 30 is 0x0A141E, which is pixels 3 and 5.
    rgb.transparentColor = std::array<std::uint16_t, 3>{10, 20, 30};
    m.push_back({"rgb tRNS",
                 rgb,
                 true,
                 {{0xFF0000, 255}, {0x00FF00, 255}, {0x0000FF, 255}, {0x0A141E, 0}, {0xFFFFFF, 255}, {0x0A141E, 0}}});

    PngImage pal = Image3x2(tools::kPngPalette, {0, 1, 2, 3, 1, 0});
    pal.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 8, 7}};
    m.push_back(
        {"palette",
         pal,
         false,
         {{0xFF0000, 255}, {0x00FF00, 255}, {0x0000FF, 255}, {0x090807, 255}, {0x00FF00, 255}, {0xFF0000, 255}}});
    pal.paletteAlpha = {0, 128};  // entries 2 and 3 lie past the table: opaque
    m.push_back({"palette tRNS",
                 pal,
                 true,
                 {{0xFF0000, 0}, {0x00FF00, 128}, {0x0000FF, 255}, {0x090807, 255}, {0x00FF00, 128}, {0xFF0000, 0}}});

    // The bytes are pairs of grey and alpha: 40, 128 becomes colour 0x282828 with alpha 128.
    m.push_back({"grey alpha",
                 Image3x2(tools::kPngGrayAlpha, {10, 255, 20, 1, 30, 0, 40, 128, 50, 254, 60, 255}),
                 true,
                 {{0x0A0A0A, 255}, {0x141414, 1}, {0x1E1E1E, 0}, {0x282828, 128}, {0x323232, 254}, {0x3C3C3C, 255}}});
    m.push_back({"rgba",
                 Image3x2(tools::kPngRgba,
                          {1, 2, 3, 255, 4, 5, 6, 1, 7, 8, 9, 0, 10, 11, 12, 128, 13, 14, 15, 2, 16, 17, 18, 255}),
                 true,
                 {{0x010203, 255}, {0x040506, 1}, {0x070809, 0}, {0x0A0B0C, 128}, {0x0D0E0F, 2}, {0x101112, 255}}});
    return m;
}

TEST_F(PngBoxes, ColourTypesTransparencyAndInterlace) {
    for (MatrixCase c : Matrix()) {
        for (bool interlaced : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (interlaced ? " interlaced" : ""));
            c.image.interlaced = interlaced;
            CDib d;
            ASSERT_EQ(LoadBytes(d, tools::WritePng(c.image), "data\\a.png"), 1);
            // An assertion rather than an expectation, because the pixel checks below depend on
            // the depth being right.
            ASSERT_EQ(d.GetBitCount(), c.withAlpha ? 32 : 24);
            EXPECT_EQ(d.GetAlphaPlane() != nullptr, c.withAlpha);
            for (int i = 0; i < 6; ++i) {
                const int x = i % 3, y = i / 3;
                const Px& w = c.want[static_cast<std::size_t>(i)];
                if (c.withAlpha) {
                    // Get returns alpha in the top byte and the colour not multiplied by it: RGBA
                    // 10, 11, 12, 128 reads as 0x800A0B0C, and 7, 8, 9 with alpha 0 still reads as
                    // 0x00070809.
                    EXPECT_EQ(Get(d, x, y), static_cast<std::uint32_t>(w.alpha) << 24 | w.rgb) << i;
                    // The plane is bottom row first and holds alpha / 2.
                    EXPECT_EQ(d.GetAlphaPlane()[(1 - y) * 3 + x], w.alpha >> 1) << i;
                } else {
                    EXPECT_EQ(Get(d, x, y), w.rgb) << i;
                }
            }
        }
    }
    EXPECT_TRUE(boxes.empty());
}

// A bigger picture reaches every Adam7 pass: the interlaced file gives the plain one's picture.
TEST_F(PngBoxes, InterlacedEqualsPlainOnEveryPass) {
    for (int type : {tools::kPngGray, tools::kPngRgb, tools::kPngPalette, tools::kPngGrayAlpha, tools::kPngRgba}) {
        SCOPED_TRACE(type);
        PngImage im;
        // Neither side is a multiple of 8, so passes end in partial blocks: the first takes
        // columns 0, 8, 16 and rows 0, 8. A 3 x 2 picture would leave passes 2, 3 and 5 empty.
        im.width = 17;
        im.height = 11;
        im.colorType = type;
        if (type == tools::kPngPalette) {
            // The pixel bytes below take any value from 0 to 255, so the palette needs all 256
            // entries to keep each index inside it.
            for (int i = 0; i < 256; ++i)
                im.palette.push_back({static_cast<std::uint8_t>(i), 7, static_cast<std::uint8_t>(255 - i)});
        }
        im.pixels.resize(tools::PngRowBytes(im) * 11);
        // The factor 37 is odd, so 256 bytes in a row are all different before the pattern
        // repeats, and a pixel put in the wrong place shows up.
        for (std::size_t i = 0; i < im.pixels.size(); ++i) im.pixels[i] = static_cast<std::uint8_t>(i * 37 + 11);
        CDib plain, inter;
        ASSERT_EQ(LoadBytes(plain, tools::WritePng(im), "a.png"), 1);
        im.interlaced = true;
        ASSERT_EQ(LoadBytes(inter, tools::WritePng(im), "a.png"), 1);
        EXPECT_EQ(dibtest::Snapshot(inter), dibtest::Snapshot(plain));
        if (plain.GetAlphaPlane()) {
            // The plane has one byte per pixel and no row padding, hence 17 * 11 bytes.
            EXPECT_EQ(std::vector<std::uint8_t>(inter.GetAlphaPlane(), inter.GetAlphaPlane() + 17 * 11),
                      std::vector<std::uint8_t>(plain.GetAlphaPlane(), plain.GetAlphaPlane() + 17 * 11));
        }
    }
}

TEST_F(PngBoxes, OtherBitDepthsFailWithoutABox) {
    // Three 16-bit channels take 6 bytes a pixel, 36 in all.
    PngImage deep = Image3x2(tools::kPngRgb, Bytes(3 * 2 * 6, 0x80));
    deep.bitDepth = 16;
    // The indices are 0, 1, 2 and then 1, 0, 0, with a padding nibble ending each row. They all
    // lie inside the three-entry palette, so the depth is what makes the load fail.
    PngImage low = Image3x2(tools::kPngPalette, {0x01, 0x20, 0x10, 0x00});  // 4 bits: 2 bytes a row
    low.bitDepth = 4;
    low.palette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    for (const PngImage* im : {&deep, &low}) {
        CDib d;
        EXPECT_EQ(LoadBytes(d, tools::WritePng(*im), "a.png"), 0) << im->bitDepth;
        EXPECT_FALSE(d.HasPixels());
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PngBoxes, DamagedFilesFailWithTheLibrarysMessage) {
    PngImage im = Image3x2(tools::kPngRgb, Bytes(18, 0x33));
    const Bytes good = tools::WritePng(im);
    // The first IDAT's data: flipping a byte breaks its checksum.
    std::size_t idat = 0;
    // Chunks start after the 8-byte signature, each with a 4-byte length and a 4-byte type. The
    // type is looked for at i + 4, so a chunk starting at 33 has its data at 41. The bound keeps i
    // + 8 inside the file.
    for (std::size_t i = 8; i + 8 < good.size(); ++i) {
        if (good[i + 4] == 'I' && good[i + 5] == 'D' && good[i + 6] == 'A' && good[i + 7] == 'T') {
            idat = i + 8;
            break;
        }
    }
    ASSERT_NE(idat, 0u);
    Bytes corrupt = good;
    // Offset 2 is past the two-byte zlib header, so the damage falls in the compressed data.
    corrupt[idat + 2] ^= 0x55;
    const Bytes half(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    // Eight bytes are just enough to be recognised as a PNG, so this file fails with a box, unlike
    // the shorter ones in ShortFilesAreNotPngs.
    const Bytes signatureOnly(good.begin(), good.begin() + 8);
    for (const Bytes* b : std::initializer_list<const Bytes*>{&corrupt, &half, &signatureOnly}) {
        // Emptied for each file so that the count below belongs to this load alone.
        boxes.clear();
        CDib d;
        EXPECT_EQ(LoadBytes(d, *b, "a.png"), 0);
        EXPECT_FALSE(d.HasPixels());
        ASSERT_EQ(boxes.size(), 1u);
        // The box carries the caption the window handed in, then libpng's own text.
        EXPECT_EQ(boxes[0].rfind("Game Title: ", 0), 0u) << boxes[0];
        // Being longer than the caption prefix proves that some message text follows it.
        EXPECT_GT(boxes[0].size(), std::string("Game Title: ").size());
    }
}

TEST_F(PngBoxes, ShortFilesAreNotPngs) {
    // Fewer than 8 bytes: the BMP path gets them (and refuses them), no box.
    for (const Bytes& b : {Bytes{0x89, 'P', 'N'}, Bytes{}}) {
        CDib d;
        EXPECT_EQ(LoadBytes(d, b, "a.png"), 0);
    }
    // Long enough for the signature check but without a signature, so LoadPng must answer NotPng
    // rather than report a failure.
    Bytes notPng(40, 'x');
    DibMemoryStream s(notPng.data(), notPng.size());
    CDib d;
    EXPECT_EQ(d.LoadPng(s), PngLoadResult::NotPng);
    EXPECT_EQ(s.Position(), 0u);  // back at the start for the BMP path
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PngBoxes, PaletteIndexPastThePaletteReadsOpaqueBlack) {
    PngImage im = Image3x2(tools::kPngPalette, {0, 1, 7, 200, 1, 0});
    im.palette = {{10, 20, 30}, {40, 50, 60}};
    im.paletteAlpha = {5, 6};
    // Needed because indices 7 and 200 lie past the two palette entries.
    im.allowIndexPastPalette = true;
    CDib d;
    ASSERT_EQ(LoadBytes(d, tools::WritePng(im), "a.png"), 1);
    // Entry 0 is 10, 20, 30 with alpha 5, giving 0x05 above 0x0A141E.
    EXPECT_EQ(Get(d, 0, 0), 0x050A141Eu);
    // Index 7 here, and index 200 at (0, 1), lie past the palette and its alpha table: the colour
    // falls back to black and the alpha to 255.
    EXPECT_EQ(Get(d, 2, 0), 0xFF000000u);
    EXPECT_EQ(Get(d, 0, 1), 0xFF000000u);
}

// A picture that held a transparent PNG and is then loaded from a 24-bit BMP keeps no alpha:
// drawing it copies, not blends.
TEST_F(PngBoxes, ReloadingDropsTheOldAlphaPlane) {
    PngImage rgba = Image3x2(tools::kPngRgba, Bytes(24, 0x40));
    tools::BmpImage bmp;
    bmp.width = 8;
    bmp.height = 5;
    bmp.bitCount = 24;
    bmp.pixels = Bytes(8 * 5 * 3, 0xC0);
    CDib pic;
    ASSERT_EQ(LoadBytes(pic, tools::WritePng(rgba), "a.png"), 1);
    // Proves there was a plane to drop; without this the null check after the second load would
    // mean nothing.
    ASSERT_NE(pic.GetAlphaPlane(), nullptr);
    ASSERT_EQ(LoadBytes(pic, tools::WriteBmp(bmp), "b.bmp"), 1);
    EXPECT_EQ(pic.GetAlphaPlane(), nullptr);
    auto screen = dibtest::Make(8, 5, 24);
    // The background differs from the picture's 0xC0C0C0 in every channel, so any blending would
    // change the result.
    dibtest::Fill(*screen, 0x102030);
    screen->Blit(&pic, 0, 0, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(Get(*screen, x, y), 0xC0C0C0u);
}

TEST(PngConvert, PixelTable) {
    PngPixelFormat grey;
    grey.pixelBits = 8;
    grey.hasTrns = true;
    grey.trnsGray = 9;
    const std::uint8_t g9[] = {9}, g8[] = {8};
    EXPECT_EQ(ConvertPngPixel(grey, g9).alpha, 0);
    // One below the key stays opaque: the comparison is exact.
    EXPECT_EQ(ConvertPngPixel(grey, g8).alpha, 255);
    EXPECT_EQ(ConvertPngPixel(grey, g8).red, 8);

    PngPixelFormat pal;
    pal.pixelBits = 8;
    pal.color = true;
    // With a single entry, index 1 is the first one past the end.
    pal.paletteSize = 1;
    pal.palette[0] = 1;  // red
    pal.palette[1] = 2;
    pal.palette[2] = 3;
    const std::uint8_t i0[] = {0}, i1[] = {1};
    const PngBgra a = ConvertPngPixel(pal, i0);
    EXPECT_EQ(a.blue, 3);
    EXPECT_EQ(a.red, 1);
    const PngBgra b = ConvertPngPixel(pal, i1);
    // The channels are unsigned bytes, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(b.red + b.green + b.blue, 0);
    EXPECT_EQ(b.alpha, 255);
}

}  // namespace
