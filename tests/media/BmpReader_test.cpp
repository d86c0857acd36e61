/*
 * Builds BMP files in memory, loads them through LoadBytes and compares the resulting picture with
 * values worked out by hand or with a second load. Well-formed files cover 8, 16, 24 and 32 bits
 * and RLE8. Broken input falls into two groups with different rules: a bad header or missing data
 * makes the load return 0 and leaves no pixels, while bad RLE8 codes still load with 1 and keep
 * whatever fitted. Expected pixels are written top row first, except where a test compares the
 * stored bytes, which run bottom row first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "media/Dib.h"
#include "tests/media/DibFixtures.h"
#include "tools/BmpWriter.h"

using dibtest::Get;
using dibtest::LoadBytes;
using tools::Bytes;

namespace {

// Entry i has i * 0x11 in all three channels, so 15 is white. Equal channels mean that this
// palette cannot reveal swapped red and blue.
std::vector<std::uint32_t> Gray16() {
    std::vector<std::uint32_t> p;
    for (std::uint32_t i = 0; i < 16; ++i) p.push_back(i * 0x111111);
    return p;
}

TEST(BmpRead, EightBitWithSixteenColoursUsed) {
    tools::BmpImage im;
    im.width = 3;
    im.height = 2;
    im.bitCount = 8;
    im.pixels = {1, 2, 15,  // top row
                 0, 3, 9};
    im.palette = Gray16();
    CDib d;
    ASSERT_EQ(LoadBytes(d, tools::WriteBmp(im), "data\\a.bmp"), 1);
    EXPECT_EQ(d.GetBitCount(), 8);
    EXPECT_EQ(d.GetWidth(), 3);
    EXPECT_EQ(d.GetHeight(), 2);
    const int want[2][3] = {{1, 2, 15}, {0, 3, 9}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(d.GetPixelIndex(x, y), want[y][x]) << x << "," << y;
    const std::uint8_t* t = d.GetColorTable();
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t v = i < 16 ? static_cast<std::uint8_t>(i * 0x11) : 0;  // 16..255 black
        EXPECT_EQ(t[i * 4], v) << i;
        EXPECT_EQ(t[i * 4 + 2], v) << i;
    }
    // The file supplies 16 colours, but the picture holds a full table of 256 entries, and its
    // header says so.
    EXPECT_EQ(d.GetHeader()->info.clrUsed, 256u);
    EXPECT_EQ(d.GetHeader()->info.xPelsPerMeter, 0);
    ASSERT_NE(d.GetPalette(), nullptr);
    EXPECT_EQ(d.GetPalette()->entries[15].green, 0xFF);
}

TEST(BmpRead, Rle8RunsEndOfLineAndOddAbsoluteRun) {
    // 5 x 3, rows of 8 bytes; data bottom row first.
    const Bytes rle = {3, 7, 0, 0,                    // bottom: 7 7 7, end of line before the row is full
                       0, 3, 1, 2, 3, 0, 2, 9, 0, 0,  // absolute run of 3 (padded), run of 2
                       1, 4, 0, 1};                   // top: 4, end of bitmap
    tools::BmpFields f;
    f.width = 5;
    f.height = 3;
    f.bitCount = 8;
    f.compression = 1;
    // The length of compressed data does not follow from width and height, so the field has to
    // give it.
    f.sizeImage = static_cast<std::uint32_t>(rle.size());
    f.clrUsed = 16;
    Bytes table(16 * 4, 0x40);
    CDib d;
    ASSERT_EQ(LoadBytes(d, tools::AssembleBmp(f, table, rle), "x.bmp"), 1);
    EXPECT_EQ(d.GetHeader()->info.compression, 0u);  // stored decoded
    // The middle row shows that the padding byte after the absolute run 1 2 3 is skipped. Without
    // that, the bytes 0, 2, 9, 0 would be read as a delta escape instead of a run of two nines.
    const int want[3][5] = {{4, 0, 0, 0, 0}, {1, 2, 3, 9, 9}, {7, 7, 7, 0, 0}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(d.GetPixelIndex(x, y), want[y][x]) << x << "," << y;
    // The padding of each row stays 0.
    for (int y = 0; y < 3; ++y)
        for (int x = 5; x < 8; ++x) EXPECT_EQ(d.GetRow(y)[x], 0);
}

TEST(BmpRead, Rle8FromTheWriterMatchesThePlainFile) {
    tools::BmpImage im;
    im.width = 13;
    im.height = 4;
    im.bitCount = 8;
    im.palette = Gray16();
    // Values stay within 0 to 5. Groups of three equal pixels are broken at each multiple of 7:
    // pixels 6, 7 and 8 are 2, 3, 2, so the data mixes repeats with single values.
    for (int i = 0; i < 13 * 4; ++i) im.pixels.push_back(static_cast<std::uint8_t>((i / 3) % 5 + (i % 7 == 0)));
    CDib plain, rle;
    ASSERT_EQ(LoadBytes(plain, tools::WriteBmp(im), "p.bmp"), 1);
    ASSERT_EQ(LoadBytes(rle, tools::WriteBmpRle8(im), "r.bmp"), 1);
    // Snapshots hold the stored bytes with the row padding, so the decoder must leave the padding
    // as the plain load does.
    EXPECT_EQ(dibtest::Snapshot(rle), dibtest::Snapshot(plain));
}

TEST(BmpRead, TwentyFourBitRowsArePadded) {
    for (int w : {1, 3}) {
        SCOPED_TRACE(w);
        tools::BmpImage im;
        im.width = w;
        im.height = 2;
        im.bitCount = 24;
        for (int i = 0; i < w * 2; ++i) {
            im.pixels.insert(im.pixels.end(),
                             {static_cast<std::uint8_t>(i), 0x80, static_cast<std::uint8_t>(0xF0 + i)});
        }
        CDib d;
        ASSERT_EQ(LoadBytes(d, tools::WriteBmp(im), "a.bmp"), 1);
        // Rows round up to four bytes: one pixel takes 3 and is stored in 4, three pixels take 9
        // and are stored in 12.
        EXPECT_EQ(d.GetRowBytes(), w == 1 ? 4u : 12u);
        for (int i = 0; i < w * 2; ++i) {
            // The bytes go in as blue, green, red, so pixel 2 (0x02, 0x80, 0xF2) reads back as
            // 0xF28002.
            const std::uint32_t want = (0xF0u + i) << 16 | 0x8000u | static_cast<std::uint32_t>(i);
            EXPECT_EQ(d.GetPixelRGB(i % w, i / w), want) << i;
        }
        EXPECT_EQ(d.GetPalette(), nullptr);
    }
}

TEST(BmpRead, ThirtyTwoBitAlphaIsForcedOpaque) {
    tools::BmpImage im;
    im.width = 2;
    im.height = 1;
    im.bitCount = 32;
    im.pixels = {0x10, 0x20, 0x30, 0x00, 0x40, 0x50, 0x60, 0x80};
    CDib d;
    ASSERT_EQ(LoadBytes(d, tools::WriteBmp(im), "a.bmp"), 1);
    // Both file alphas, 0x00 here and 0x80 in the next pixel, come out as 0xFF.
    EXPECT_EQ(Get(d, 0, 0), 0xFF302010u);
    EXPECT_EQ(Get(d, 1, 0), 0xFF605040u);
}

TEST(BmpRead, SixteenBitWithAndWithoutMasks) {
    tools::BmpImage im;
    im.width = 3;
    im.height = 1;
    im.bitCount = 16;
    im.pixels = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00};  // 0xF800, 0x07E0, 0x001F
    CDib d;
    ASSERT_EQ(LoadBytes(d, tools::WriteBmp(im), "a.bmp"), 1);
    EXPECT_EQ(d.GetBitCount(), 16);
    // The green bit count stays 0 for this loaded picture, although green has six bits; the
    // header's masks carry the layout.
    EXPECT_EQ(d.GetGreenBits(), 0);
    EXPECT_EQ(Get(d, 0, 0), 0xF800u);
    EXPECT_EQ(Get(d, 2, 0), 0x001Fu);
    EXPECT_EQ(d.GetHeader()->masks[1], 0x07E0u);

    // A plain 16-bit file has no masks: its pixels follow the info header and mean 5-5-5.
    im.bitfields = false;
    im.pixels = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00};
    CDib p;
    ASSERT_EQ(LoadBytes(p, tools::WriteBmp(im), "a.bmp"), 1);
    EXPECT_EQ(Get(p, 0, 0), 0x7C00u);
    EXPECT_EQ(Get(p, 1, 0), 0x03E0u);
    EXPECT_EQ(Get(p, 2, 0), 0x001Fu);
    // The reader fills in the masks that the file lacks, and the pixel values above are kept as
    // they were, not converted to 5-6-5.
    EXPECT_EQ(p.GetHeader()->masks[0], 0x7C00u);
}

TEST(BmpRead, OtherDepthsFailAndLeaveThePictureEmpty) {
    for (std::uint16_t bits : {1, 4, 0, 64}) {
        tools::BmpFields f;
        f.width = 4;
        f.height = 4;
        f.bitCount = bits;
        CDib d;
        // The picture starts with pixels, so the test also proves that a failed load discards the
        // old contents.
        ASSERT_EQ(d.Create(2, 2, 24, 0), 1);
        EXPECT_EQ(LoadBytes(d, tools::AssembleBmp(f, Bytes(64, 0), Bytes(64, 0)), "a.bmp"), 0) << bits;
        EXPECT_FALSE(d.HasPixels());
    }
}

TEST(BmpRead, ABmpNamedPngStillLoads) {
    tools::BmpImage im;
    im.width = 2;
    im.height = 2;
    im.bitCount = 24;
    im.pixels = Bytes(12, 0x5A);
    CDib d;
    ASSERT_EQ(LoadBytes(d, tools::WriteBmp(im), "data\\thing.PNG"), 1);
    EXPECT_EQ(d.GetBitCount(), 24);
    EXPECT_EQ(d.GetPixelRGB(1, 1), 0x5A5A5Au);
}

// Damaged headers and short files: each refused before anything is read outside the data.
TEST(BmpRead, DamagedFilesAreRefused) {
    // Starts from a valid 4 x 2 file and lets the edit change its fields, table and pixels by
    // reference before assembly. Table (2 * 4) and pixels (4 * 2) have exactly the needed size, so
    // cutting a single byte makes the file too short.
    auto file = [](auto edit) {
        tools::BmpFields f;
        f.width = 4;
        f.height = 2;
        f.bitCount = 8;
        f.clrUsed = 2;
        Bytes table(8, 1), pixels(8, 1);
        edit(f, table, pixels);
        return tools::AssembleBmp(f, table, pixels);
    };
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Bytes good = file([](auto&, auto&, auto&) {});
    // The cuts are file offsets: the headers end at 54, the table at 62 and the pixels at 70.
    // Hence 30 falls inside the info header and 59 inside the table.
    std::vector<Case> cases = {
        {"five bytes", Bytes(good.begin(), good.begin() + 5)},
        {"not BM",
         [&] {
             Bytes b = good;
             b[1] = 'A';
             return b;
         }()},
        {"short info header", Bytes(good.begin(), good.begin() + 30)},
        {"short colour table", Bytes(good.begin(), good.begin() + 54 + 5)},
        {"one pixel byte short", Bytes(good.begin(), good.end() - 1)},
        {"colours used 1000", file([](auto& f, auto&, auto&) { f.clrUsed = 1000; })},
        {"colours used 257", file([](auto& f, auto& t, auto&) {
             f.clrUsed = 257;
             // The table really has 257 entries, so the count itself must cause the refusal, not a
             // short file.
             t.assign(257 * 4, 0);
         })},
        {"top-down height", file([](auto& f, auto&, auto&) { f.height = -2; })},
        {"zero width", file([](auto& f, auto&, auto&) { f.width = 0; })},
        {"negative width", file([](auto& f, auto&, auto&) { f.width = -4; })},
        {"huge width", file([](auto& f, auto&, auto&) { f.width = INT_MAX; })},
        {"size overflows 32 bits", file([](auto& f, auto&, auto&) {
             // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits and would then pass a size
             // check.
             f.width = 65536;
             f.height = 65536;
         })},
        {"size past the file", file([](auto& f, auto&, auto&) {
             f.width = 4000;
             f.height = 4000;
         })},
        {"RLE4", file([](auto& f, auto&, auto&) { f.compression = 2; })},
        {"RLE data past the file", file([](auto& f, auto&, auto&) {
             f.compression = 1;
             f.sizeImage = 100000;
         })},
        {"24-bit RLE", file([](auto& f, auto& t, auto&) {
             f.bitCount = 24;
             f.compression = 1;
             t.clear();
         })},
        {"32-bit bitfields", file([](auto& f, auto& t, auto& p) {
             f.bitCount = 32;
             f.compression = 3;
             t.clear();
             p.assign(32, 0);
         })},
        {"16-bit RLE", file([](auto& f, auto& t, auto& p) {
             f.bitCount = 16;
             f.compression = 1;
             t.clear();
             p.assign(16, 0);
         })},
    };
    // The unedited file must load, otherwise the refusals below would prove nothing about the
    // edits.
    ASSERT_EQ(
        [&] {
            CDib d;
            return LoadBytes(d, good, "a.bmp");
        }(),
        1);
    for (const Case& c : cases) {
        CDib d;
        EXPECT_EQ(LoadBytes(d, c.bytes, "a.bmp"), 0) << c.name;
        EXPECT_FALSE(d.HasPixels()) << c.name;
    }
}

// Hostile RLE data: writes stay inside the pixels and reads inside the data; what fits is kept.
TEST(BmpRead, HostileRle8IsBounded) {
    struct Case {
        const char* name;
        int width, height;
        Bytes rle;
        std::vector<std::uint8_t> stored;  // expected pixel bytes in storage order (bottom row first)
    };
    // The write position runs through the stored bytes, and rows are padded to four. At width 2 a
    // run therefore fills the padding as well. In the first delta case one pixel is written at 0,
    // then the skip of 2 right and 1 up moves from 1 to 1 + 2 + 4 = 7, where the 2 lands. Writes
    // beyond the last byte are dropped, and a delta lacking its second byte has no effect.
    const Case cases[] = {
        {"run past the row spills on", 4, 2, {6, 5, 0, 1}, {5, 5, 5, 5, 5, 5, 0, 0}},
        {"run past the picture", 2, 2, {255, 3}, {3, 3, 3, 3, 3, 3, 3, 3}},
        {"no end of bitmap", 4, 2, {2, 8}, {8, 8, 0, 0, 0, 0, 0, 0}},
        {"cut inside a run", 4, 1, {2}, {0, 0, 0, 0}},
        {"cut inside an escape", 4, 1, {0}, {0, 0, 0, 0}},
        {"absolute run cut short", 4, 1, {0, 5, 1, 2}, {1, 2, 0, 0}},
        {"absolute run past the picture", 2, 1, {0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, {1, 2, 3, 4}},
        {"delta skips right and up", 4, 3, {1, 1, 0, 2, 2, 1, 1, 2, 0, 1}, {1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0}},
        {"delta past the picture", 4, 2, {1, 1, 0, 2, 255, 255, 1, 9}, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"delta cut short", 4, 1, {1, 1, 0, 2, 3}, {1, 0, 0, 0}},
        {"end of line past the last row", 4, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 7}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"empty data", 4, 1, {}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        tools::BmpFields f;
        f.width = c.width;
        f.height = c.height;
        f.bitCount = 8;
        f.compression = 1;
        f.sizeImage = static_cast<std::uint32_t>(c.rle.size());
        f.clrUsed = 1;
        CDib d;
        ASSERT_EQ(LoadBytes(d, tools::AssembleBmp(f, Bytes(4, 0), c.rle), "a.bmp"), 1) << c.name;
        EXPECT_EQ(dibtest::Snapshot(d), c.stored) << c.name;
    }
}

}  // namespace
