/*
 * Checks the picture class CDib in memory, without loading a file. Tests that depend on content
 * put known bytes in through the fixtures' raw writers, run one CDib operation, then compare raw
 * bytes or CDib's own readers with worked-out values. The fixtures count rows from the top while
 * the memory is bottom-up, so the expected values depend on which of the two a check uses. The
 * live-picture count is shared by the whole process and is therefore compared with a starting
 * value. Non-const access to the pixels counts as a write, which the stamp test relies on.
 */
#include "media/Dib.h"

#include <gtest/gtest.h>

#include <functional>

#include <cstring>

#include "tests/media/DibFixtures.h"

using dibtest::Get;
using dibtest::Make;
using dibtest::Set;

namespace {

struct CreateCase {
    int bits, greenBits;
    int wantBits;  // 0: Create fails
    // Red, green and blue masks, compared only when wantBits is 16; the empty ones in the other
    // rows are never looked at.
    std::uint32_t wantMasks[3];
};

// Runs Create on a fresh picture for each row, because a green-bit layout set once stays with its
// object. Depth 0 turns into 8 and depth 1 into 24, so the bit count is checked against wantBits,
// not against the depth asked for.
TEST(DibCreate, DepthsAndLayouts) {
    const CreateCase cases[] = {
        {0, 0, 8, {}},
        {1, 0, 24, {}},
        {8, 0, 8, {}},
        {16, 0, 32, {}},  // no layout: 32 bits instead
        {16, 6, 16, {0xF800, 0x07E0, 0x001F}},
        {16, 5, 16, {0x7C00, 0x03E0, 0x001F}},
        {24, 0, 24, {}},
        {32, 0, 32, {}},
        {4, 0, 0, {}},
        {7, 0, 0, {}},
        {64, 0, 0, {}},
    };
    for (const CreateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "bits " << c.bits << " green " << c.greenBits);
        CDib d;
        ASSERT_EQ(d.Create(10, 7, c.bits, c.greenBits), c.wantBits ? 1 : 0);
        EXPECT_EQ(d.GetBitCount(), c.wantBits);
        if (!c.wantBits) {
            EXPECT_FALSE(d.HasPixels());
            continue;
        }
        EXPECT_EQ(d.GetWidth(), 10);
        EXPECT_EQ(d.GetHeight(), 7);
        // A 16-bit picture describes its channels by masks, which a DIB header marks with
        // compression 3 (bit fields); the other depths are plain, 0.
        EXPECT_EQ(d.GetHeader()->info.compression, c.wantBits == 16 ? 3u : 0u);
        EXPECT_EQ(d.GetHeader()->info.xPelsPerMeter, 3410);
        // Rows are padded to a multiple of four bytes: at 24 bits, 10 pixels take 30 bytes, stored
        // as 32, and 7 rows make 224.
        EXPECT_EQ(d.GetImageBytes(), DibRowBytes(10, c.wantBits) * 7);
        if (c.wantBits == 16) {
            for (int i = 0; i < 3; ++i) EXPECT_EQ(d.GetHeader()->masks[i], c.wantMasks[i]);
        }
        // 32-bit pictures start opaque black, the others all zero.
        const std::uint32_t blank = c.wantBits == 32 ? 0xFF000000u : 0u;
        EXPECT_EQ(Get(d, 0, 0), blank);
        EXPECT_EQ(Get(d, 9, 6), blank);
        EXPECT_EQ(d.GetPalette() != nullptr, c.wantBits == 8);
    }
}

TEST(DibCreate, RefusesBadSizesAndLeavesThePictureEmpty) {
    // Zero and negative sides are refused, and so are sizes that are too large. 100000 x 10 would
    // need only 4,000,000 bytes at 32 bits, so the side itself is over the limit; 16384 x 16384
    // would need 1 GiB.
    const int sizes[][2] = {{0, 5}, {5, 0}, {-1, 5}, {5, -3}, {100000, 10}, {16384, 16384}};
    for (const auto& s : sizes) {
        CDib d;
        // A valid picture comes first, so the checks below also show that a refused Create drops
        // the old pixels and does not keep them.
        ASSERT_EQ(d.Create(4, 4, 24, 0), 1);
        EXPECT_EQ(d.Create(s[0], s[1], 32, 0), 0) << s[0] << "x" << s[1];
        EXPECT_FALSE(d.HasPixels());
        EXPECT_EQ(d.GetBitCount(), 0);
        plat::RECT r = d.GetRect();
        // An empty picture reports a 1 x 1 rectangle, not an empty one, and callers cannot use
        // GetRect to tell whether there are pixels.
        EXPECT_EQ(r.right, 1);
        EXPECT_EQ(r.bottom, 1);
    }
}

TEST(DibCreate, GreenBitsSetEarlierStay) {
    CDib d;
    ASSERT_EQ(d.Create(4, 4, 16, 6), 1);
    // Asking for 5 green bits still succeeds, but the picture stays 5-6-5. Code that needs the
    // other layout has to look at GetGreenBits after Create, not at what it passed in.
    ASSERT_EQ(d.Create(4, 4, 16, 5), 1);  // the first layout is kept
    EXPECT_EQ(d.GetGreenBits(), 6);
    EXPECT_EQ(d.GetHeader()->masks[1], 0x07E0u);
}

TEST(DibCreate, DefaultColorTable) {
    // Depth 0 gives an 8-bit picture with its colour table already filled.
    auto d = Make(4, 4, 0);
    ASSERT_TRUE(d);
    struct Entry {
        int index;
        std::uint32_t rgb;
    };
    // Entries 0 to 9 and 246 to 255 are the twenty static Windows colours, listed in full. Between
    // them only 10 and 11 are checked for a colour; 12, 100 and 245 sample the black rest, at both
    // ends and inside.
    const Entry entries[] = {{0, 0x000000},   {1, 0x800000},   {2, 0x008000},   {3, 0x808000},   {4, 0x000080},
                             {5, 0x800080},   {6, 0x008080},   {7, 0xC0C0C0},   {8, 0xC0DCC0},   {9, 0xA6CAF0},
                             {10, 0x001CCA},  {11, 0x8A2B00},  {12, 0x000000},  {100, 0},        {245, 0},
                             {246, 0xFFFBF0}, {247, 0xA0A0A4}, {248, 0x808080}, {249, 0xFF0000}, {250, 0x00FF00},
                             {251, 0xFFFF00}, {252, 0x0000FF}, {253, 0xFF00FF}, {254, 0x00FFFF}, {255, 0xFFFFFF}};
    const std::uint8_t* t = d->GetColorTable();
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.index);
        // Stored blue, green, red, 0.
        EXPECT_EQ(t[e.index * 4], e.rgb & 0xFF);
        EXPECT_EQ(t[e.index * 4 + 1], (e.rgb >> 8) & 0xFF);
        EXPECT_EQ(t[e.index * 4 + 2], e.rgb >> 16);
        EXPECT_EQ(t[e.index * 4 + 3], 0);
        // The palette object repeats the table's colours in red, green, blue order, while the
        // table itself is stored blue first; mixing up the two swaps red and blue.
        const DibPaletteEntry& p = d->GetPalette()->entries[static_cast<std::size_t>(e.index)];
        EXPECT_EQ(p.red, e.rgb >> 16);
        EXPECT_EQ(p.blue, e.rgb & 0xFF);
        // Only the entries between the static colours carry the no-collapse flag, so 9 and 246
        // have 0 while 10 and 245 have it.
        EXPECT_EQ(p.flags, (e.index >= 10 && e.index <= 245) ? kPaletteNoCollapse : 0);
    }
    EXPECT_EQ(d->GetPalette()->entries.size(), 256u);
    // 0x300 is the version number Windows expects in a logical palette.
    EXPECT_EQ(d->GetPalette()->version, 0x300);
}

TEST(DibQuery, ColorCountByBitCount) {
    // Pairs of bit count and number of colours. The table takes four bytes a colour, so 8 bits
    // give 256 colours and 1024 bytes; from 16 bits up there is no table, and CreatePalette then
    // returns null.
    const int want[][2] = {{1, 2}, {4, 16}, {8, 256}, {16, 0}, {24, 0}, {32, 0}};
    for (const auto& w : want) {
        DibInfoHeader h;
        h.bitCount = static_cast<std::uint16_t>(w[0]);
        EXPECT_EQ(CDib::ColorCount(h), w[1]);
        EXPECT_EQ(CDib::ColorTableSize(h), w[1] * 4);
    }
    DibHeader h24;
    h24.info.bitCount = 24;
    EXPECT_EQ(CDib::CreatePalette(h24), nullptr);
}

// GetPixelRGB reads 8-bit pictures by stored row (y from the bottom) and 24/32-bit ones from
// the top; GetPixelIndex counts from the top. Outside the picture both give 0.
TEST(DibQuery, PixelReadsAndTheirRowOrigins) {
    auto d8 = Make(3, 2, 8);
    Set(*d8, 0, 0, 1);  // top-left
    Set(*d8, 0, 1, 2);  // bottom-left
    EXPECT_EQ(d8->GetPixelIndex(0, 0), 1);
    EXPECT_EQ(d8->GetPixelIndex(0, 1), 2);
    EXPECT_EQ(d8->GetPixelRGB(0, 0), 0x008000u);  // entry 2, the bottom-left pixel
    EXPECT_EQ(d8->GetPixelRGB(0, 1), 0x800000u);  // entry 1
    d8->GetColorTable()[2 * 4 + 3] = 0x7F;        // the fourth byte comes along
    EXPECT_EQ(d8->GetPixelRGB(0, 0), 0x7F008000u);

    auto d24 = Make(3, 2, 24);
    Set(*d24, 0, 0, 0x123456);
    EXPECT_EQ(d24->GetPixelRGB(0, 0), 0x123456u);
    auto d32 = Make(3, 2, 32);
    // The top byte, 0x80, must be dropped on reading: GetPixelRGB gives 0xABCDEF for a 32-bit
    // pixel.
    Set(*d32, 2, 1, 0x80ABCDEF);
    EXPECT_EQ(d32->GetPixelRGB(2, 1), 0xABCDEFu);

    // Coordinates just outside the 3 x 2 picture: x = 3 and y = 2 are the first ones past the
    // edge, -1 the last one before it.
    for (const CDib* d : {d8.get(), d24.get(), d32.get()}) {
        EXPECT_EQ(d->GetPixelRGB(-1, 0), 0u);
        EXPECT_EQ(d->GetPixelRGB(3, 0), 0u);
        EXPECT_EQ(d->GetPixelRGB(0, 2), 0u);
        EXPECT_EQ(d->GetPixelIndex(0, -1), 0u);
        EXPECT_EQ(d->GetPixelIndex(0, 2), 0u);
    }
    EXPECT_EQ(d24->GetPixelIndex(0, 0), 0u);  // not 8-bit
    auto d16 = Make(2, 2, 16, 6);
    EXPECT_EQ(d16->GetPixelRGB(0, 0), 0u);
}

TEST(DibQuery, RowsAreStoredBottomUp) {
    auto d = Make(2, 3, 24);
    Set(*d, 1, 0, 0xAABBCC);
    // The top row is the last row in memory.
    const std::uint8_t* last = d->GetBits() + d->GetRowBytes() * 2;
    // Pixel 1 of a 24-bit row starts at byte 3 and is stored blue, green, red, so byte 3 is 0xCC
    // and byte 5 is 0xAA.
    EXPECT_EQ(last[3], 0xCC);
    EXPECT_EQ(last[5], 0xAA);
    EXPECT_EQ(d->GetRow(0), last);
    EXPECT_EQ(d->GetRow(3), nullptr);
    EXPECT_EQ(d->GetRow(-1), nullptr);
}

TEST(DibClear, ClearsEveryByteOrMakesOpaqueBlack) {
    auto d24 = Make(1, 3, 24);  // 3 pixel bytes + 1 padding byte per row
    // The pattern also covers the padding. Byte 3, the first row's padding byte, becomes 3 * 7 + 3
    // = 24, and a Clear that stopped at the last pixel would leave it there.
    dibtest::FillPattern(*d24);
    d24->Clear();
    for (std::uint8_t b : dibtest::Snapshot(*d24)) EXPECT_EQ(b, 0);
    auto d32 = Make(2, 2, 32);
    dibtest::FillPattern(*d32);
    d32->Clear();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(Get(*d32, x, y), 0xFF000000u);
    auto d8 = Make(5, 2, 8);
    dibtest::FillPattern(*d8);
    d8->Clear();
    for (std::uint8_t b : dibtest::Snapshot(*d8)) EXPECT_EQ(b, 0);
}

// CopyFrom takes pixels and colour table together, but only between pictures of equal width,
// height and depth. On a mismatch, a null source or an empty target it returns 0, and the refused
// target keeps its bytes.
TEST(DibCopy, CopyFromNeedsTheSameShape) {
    auto src = Make(3, 2, 8);
    dibtest::FillPattern(*src);
    dibtest::SetColor(*src, 7, 0x102030);
    auto dst = Make(3, 2, 8);
    ASSERT_EQ(dst->CopyFrom(src.get()), 1);
    EXPECT_EQ(dibtest::Snapshot(*dst), dibtest::Snapshot(*src));
    EXPECT_EQ(dst->GetColorTable()[7 * 4], 0x30);

    auto other = Make(3, 3, 8);
    const auto before = dibtest::Snapshot(*other);
    EXPECT_EQ(other->CopyFrom(src.get()), 0);
    EXPECT_EQ(dibtest::Snapshot(*other), before);
    auto deeper = Make(3, 2, 24);
    EXPECT_EQ(deeper->CopyFrom(src.get()), 0);
    EXPECT_EQ(deeper->CopyFrom(nullptr), 0);
    CDib empty;
    EXPECT_EQ(empty.CopyFrom(src.get()), 0);
}

TEST(DibCopy, CopyPaletteTakesAllEntriesBetween8BitPictures) {
    auto src = Make(2, 2, 8);
    // A grey ramp: entry 100 becomes 0x646464. The palette object's red for entry 100 is still 0
    // afterwards, which shows that CopyPalette changes the colour table alone.
    for (int i = 0; i < 256; ++i) dibtest::SetColor(*src, i, static_cast<std::uint32_t>(i * 0x010101));
    auto dst = Make(2, 2, 8);
    dst->CopyPalette(src.get());
    EXPECT_EQ(std::memcmp(dst->GetColorTable(), src->GetColorTable(), 1024), 0);
    // The palette object stays as it was.
    EXPECT_EQ(dst->GetPalette()->entries[100].red, 0);

    auto d24 = Make(2, 2, 24);
    d24->CopyPalette(src.get());  // nothing to take
    EXPECT_EQ(d24->GetColorTable(), nullptr);
}

TEST(DibLifecycle, LiveCountAndFreeBits) {
    // Counts from whatever is alive already. Pictures without pixels count too: a and b are never
    // created with a size.
    const int before = CDib::LivePictureCount();
    {
        CDib a, b;
        EXPECT_EQ(CDib::LivePictureCount(), before + 2);
    }
    EXPECT_EQ(CDib::LivePictureCount(), before);

    CDib d;
    ASSERT_EQ(d.Create(4, 4, 32, 0), 1);
    ASSERT_NE(d.CreateAlphaPlane(), nullptr);
    d.FreeBits();
    EXPECT_FALSE(d.HasPixels());
    EXPECT_EQ(d.GetAlphaPlane(), nullptr);  // no stale plane survives
    EXPECT_EQ(d.GetHeader(), nullptr);
    EXPECT_EQ(d.GetPalette(), nullptr);
    ASSERT_EQ(d.Create(4, 4, 32, 0), 1);
    ASSERT_NE(d.CreateAlphaPlane(), nullptr);
    ASSERT_EQ(d.Create(8, 8, 24, 0), 1);  // re-creating drops the plane of the old size
    EXPECT_EQ(d.GetAlphaPlane(), nullptr);
    d.Release();
    EXPECT_FALSE(d.HasPixels());
}

TEST(DibTables, BlendRowsAndGreenTable) {
    CDib d;
    const auto rows = CDib::BlendRows();
    struct Case {
        int k, diff, want;
    };
    // Each value is k * diff / 128 rounded down, not towards zero: 64 * 255 / 128 = 127.5 gives
    // 127, 64 * -255 / 128 gives -128, and 100 * -3 / 128 = -2.3 gives -3.
    const Case cases[] = {{0, 255, 0},       {0, -255, 0}, {64, 255, 127}, {64, -255, -128}, {127, 255, 253},
                          {127, -255, -254}, {1, -1, -1},  {1, 1, 0},      {100, -3, -3},    {100, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "k " << c.k << " d " << c.diff);
        // The column is diff + 255, which maps -255..255 to 0..510. Negative results are kept
        // modulo 256: -254 is stored as 2, and adding it to 255 in a byte gives 1, the same as 255
        // - 254.
        EXPECT_EQ(rows[c.k][c.diff + 255], static_cast<std::uint8_t>(c.want));
    }
    // Moves a 6-bit green value to its place in a 5-6-5 word: 63 * 32 = 0x07E0, the green mask.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(CDib::GreenTable()[i], i * 32);
}

}  // namespace

// Every write moves the stamp on and no read does, so frame composition can trust an unchanged
// stamp to mean an unchanged picture; two pictures never share one.
TEST(DibStamp, EveryWriteChangesItAndNoReadDoes) {
    CDib d, source;
    ASSERT_EQ(d.Create(8, 6, 32, 0), 1);
    ASSERT_EQ(source.Create(8, 6, 32, 0), 1);
    // Both pictures have the same size and the same blank content, yet their stamps differ: a
    // stamp identifies one picture's state, not what it looks like.
    EXPECT_NE(d.Stamp(), source.Stamp());
    // The entries run in order on the same picture. The stamp must move even when the pixels end
    // up equal, as when the blank source is copied over a blank target, so a change in stamp does
    // not prove a change in content.
    const struct {
        const char* what;
        std::function<void(CDib&)> write;
    } writes[] = {
        {"Blit", [&](CDib& p) { p.Blit(&source, 0, 0, 0); }},
        {"BlitRect",
         [&](CDib& p) {
             p.BlitRect(&source, 1, 1, plat::RECT{0, 0, 2, 2}, 0);
         }},
        {"BlitKey", [&](CDib& p) { p.BlitKey(&source, 0, 0, 0x123456); }},
        {"BlendBlit", [&](CDib& p) { p.BlendBlit(&source, 0, 0, 64); }},
        {"AlphaBlit",
         [&](CDib& p) {
             p.AlphaBlit(&source, 0, 0, plat::RECT{0, 0, -1, -1});
         }},
        {"DrawRGB", [](CDib& p) { p.DrawRGB(0, 0, 3, 3, kRopSet, 0x123456, kDrawFilled); }},
        {"Clear", [](CDib& p) { p.Clear(); }},
        {"CopyFrom", [&](CDib& p) { p.CopyFrom(&source); }},
        {"CopyPalette", [&](CDib& p) { p.CopyPalette(&source); }},
        {"GetBits", [](CDib& p) { p.GetBits()[0] = 1; }},
        {"GetRow", [](CDib& p) { p.GetRow(2)[0] = 1; }},
        {"GetColorTable", [](CDib& p) { (void)p.GetColorTable(); }},  // a writer's access
        {"CreateAlphaPlane", [](CDib& p) { p.CreateAlphaPlane(); }},
        {"Create", [](CDib& p) { p.Create(8, 6, 32, 0); }},
        {"FreeBits", [](CDib& p) { p.FreeBits(); }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        // FreeBits leaves the picture empty; pixels are made again for an entry that follows such
        // a write. This has to happen before the stamp is noted, since Create moves the stamp too.
        if (!d.HasPixels()) {
            ASSERT_EQ(d.Create(8, 6, 32, 0), 1);
        }
        const std::uint64_t before = d.Stamp();
        w.write(d);
        EXPECT_NE(d.Stamp(), before);
    }
    ASSERT_EQ(d.Create(8, 6, 32, 0), 1);
    // The const reference selects the const overloads. On d itself GetBits, GetRow and
    // GetColorTable would hand out writable memory and move the stamp, as the table above expects.
    const CDib& reader = d;
    const std::uint64_t before = d.Stamp();
    (void)reader.GetBits();
    (void)reader.GetRow(1);
    (void)reader.GetColorTable();
    (void)reader.GetPixelIndex(1, 1);
    (void)reader.GetPixelRGB(1, 1);
    source.Blit(&d, 0, 0, 0);  // read as a source
    EXPECT_EQ(d.Stamp(), before);
}
