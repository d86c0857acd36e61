// The JPEG path through the run-time-loaded JPEG library (libjpegio.so beside the test program).
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

#include "media/Dib.h"
#include "media/JpegLibrary.h"
#include "tests/media/DibFixtures.h"
#include "tools/BmpWriter.h"
#include "tools/JpegWriter.h"

using dibtest::LoadBytes;
using tools::Bytes;

namespace {

// Four 8 x 8 blocks: red, green / blue, white (8 x 8 keeps each block inside its own JPEG block).
tools::JpegImage Quadrants(int w = 16, int h = 16) {
    // The blocks are cut at x = 8 and y = 8 whatever the size. In a 64 x 64 picture red stays 8 x
    // 8 in the corner and white fills the rest below and to the right. White comes from the
    // right-and-bottom case setting all three channels.
    tools::JpegImage im;
    im.width = w;
    im.height = h;
    im.quality = 95;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool right = x >= 8, bottom = y >= 8;
            const std::uint8_t r = (!right && !bottom) || (right && bottom) ? 255 : 0;
            const std::uint8_t g = (right && !bottom) || (right && bottom) ? 255 : 0;
            const std::uint8_t b = (!right && bottom) || (right && bottom) ? 255 : 0;
            im.pixels.insert(im.pixels.end(), {r, g, b});
        }
    return im;
}

// Compares blue, green and red separately, because JPEG is lossy and each channel drifts on its
// own. Anything in the top byte is ignored.
void ExpectNear(std::uint32_t got, std::uint32_t want, int tolerance) {
    for (int shift : {0, 8, 16}) {
        const int g = static_cast<int>((got >> shift) & 0xFF), w = static_cast<int>((want >> shift) & 0xFF);
        EXPECT_LE(std::abs(g - w), tolerance) << std::hex << got << " vs " << want;
    }
}

TEST(JpegRead, ColoursWithinASmallTolerance) {
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive);
        tools::JpegImage im = Quadrants();
        im.progressive = progressive;
        CDib d;
        ASSERT_EQ(LoadBytes(d, tools::WriteJpeg(im), "data\\a.JPG"), 1);
        EXPECT_EQ(d.GetBitCount(), 24);
        EXPECT_EQ(d.GetWidth(), 16);
        EXPECT_EQ(d.GetHeight(), 16);
        EXPECT_EQ(d.GetPalette(), nullptr);
        // The sample points lie inside the four blocks, away from the colour edges. Each picture
        // is read once as baseline and once as progressive data.
        ExpectNear(d.GetPixelRGB(3, 3), 0xFF0000, 12);
        ExpectNear(d.GetPixelRGB(12, 3), 0x00FF00, 12);
        ExpectNear(d.GetPixelRGB(3, 12), 0x0000FF, 12);
        ExpectNear(d.GetPixelRGB(12, 12), 0xFFFFFF, 12);
    }
}

TEST(JpegRead, OddWidthRowsAndGrey) {
    tools::JpegImage im;
    im.width = 13;
    im.height = 7;
    im.components = 1;
    im.quality = 100;
    // Columns 0 to 5 are dark, 6 to 12 light. One grey component must come out as three equal
    // channels: 40 is 0x28 and 200 is 0xC8.
    for (int i = 0; i < 13 * 7; ++i) im.pixels.push_back(i % 13 < 6 ? 40 : 200);
    CDib d;
    ASSERT_EQ(LoadBytes(d, tools::WriteJpeg(im), "g.jpg"), 1);
    // 13 pixels of 3 bytes are 39, padded to 40. This also shows that the grey picture was widened
    // to 24 bits, as 8-bit rows would take 16 bytes.
    EXPECT_EQ(d.GetRowBytes(), 40u);
    ExpectNear(d.GetPixelRGB(1, 0), 0x282828, 6);
    ExpectNear(d.GetPixelRGB(11, 6), 0xC8C8C8, 6);
}

TEST(JpegRead, DamagedDataFails) {
    const Bytes good = tools::WriteJpeg(Quadrants(64, 64));
    Bytes flipped = good;
    // XOR with a nonzero value changes every one of the 40 bytes, so the damage is certain
    // whatever the encoder wrote. The start of the file stays intact, and the error turns up only
    // in the middle of reading.
    for (std::size_t i = 0; i < 40; ++i) flipped[good.size() / 2 + i] ^= 0xA5;
    const Bytes cases[] = {
        Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)),  // cut in half
        Bytes(good.begin(), good.begin() + 2),
        Bytes(100, 0x55),
        flipped,
    };
    int i = 0;
    for (const Bytes& b : cases) {
        CDib d;
        EXPECT_EQ(LoadBytes(d, b, "a.jpg"), 0) << i++;
        EXPECT_FALSE(d.HasPixels());
    }
    // No bytes at all must be refused like damaged data.
    CDib empty;
    EXPECT_EQ(LoadBytes(empty, Bytes{}, "a.jpg"), 0);
}

TEST(JpegLibraryBinding, MissingLibraryFailsOnlyJpegs) {
    tools::BmpImage bmp;
    bmp.width = bmp.height = 1;
    bmp.bitCount = 24;
    bmp.pixels = {1, 2, 3};
    {
        CDib hold;  // keeps the count above zero while the file is swapped
        // A library that is already loaded would go on serving JPEGs, so it is dropped before the
        // new path is set.
        FreeJpegLibrary();
        SetJpegLibraryFile("/nonexistent/folder/libjpegio.so");
        CDib d;
        EXPECT_EQ(LoadBytes(d, tools::WriteJpeg(Quadrants()), "a.jpg"), 0);
        EXPECT_FALSE(JpegLibraryLoaded());
        EXPECT_EQ(LoadBytes(d, tools::WriteBmp(bmp), "a.bmp"), 1);
        SetJpegLibraryFile("libjpegio.so");  // a bare name is never searched for
        EXPECT_EQ(LoadBytes(d, tools::WriteJpeg(Quadrants()), "a.jpg"), 0);
        // An empty path brings back the default library. Later tests need it, since the path
        // outlives this test.
        SetJpegLibraryFile({});
        EXPECT_EQ(LoadBytes(d, tools::WriteJpeg(Quadrants()), "a.jpg"), 1);
    }
}

TEST(JpegLibraryBinding, AMissingEntryClosesTheLibrary) {
    // The check with RTLD_NOLOAD below means something only if nobody else holds the library. The
    // last picture's end frees it, so no picture may be alive and none may have left it loaded.
    ASSERT_EQ(CDib::LivePictureCount(), 0);
    ASSERT_FALSE(JpegLibraryLoaded());
    const std::filesystem::path file = JpegLibraryFile();
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    JpegLibraryEntries e;
    EXPECT_EQ(BindJpegLibrary(file, kJpegLoadEntry, kJpegLoadFromStreamEntry, "_JpegNoSuchEntry", e), nullptr);
    // The first two names do exist in the library, yet no entry is handed out: binding gives all
    // three or none.
    EXPECT_EQ(e.loadFromStream, nullptr);
    // With RTLD_NOLOAD, dlopen returns a handle only for a library already in the process; null
    // shows that the failed bind closed its own.
    EXPECT_EQ(dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);  // not left loaded
    void* h = BindJpegLibrary(file, kJpegLoadEntry, kJpegLoadFromStreamEntry, kJpegSaveEntry, e);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(e.load, nullptr);
    EXPECT_NE(e.save, nullptr);
    // The handle belongs to the caller once a bind succeeds, so it is closed here and does not
    // upset the loaded state that later tests check.
    dlclose(h);
}

TEST(JpegLibraryBinding, LoadedOnFirstUseAndFreedWithTheLastPicture) {
    ASSERT_EQ(CDib::LivePictureCount(), 0);
    const Bytes jpeg = tools::WriteJpeg(Quadrants());
    // Earlier tests may have loaded the library, so the checks use the difference from this count.
    const int loads = JpegLibraryLoadCount();
    {
        CDib a;
        // A picture alone does not load the library; the first JPEG does. The second picture then
        // shares it, and when both go at the end of the block the live count reaches zero and the
        // library is freed.
        EXPECT_FALSE(JpegLibraryLoaded());
        ASSERT_EQ(LoadBytes(a, jpeg, "a.jpg"), 1);
        EXPECT_TRUE(JpegLibraryLoaded());
        CDib b;
        ASSERT_EQ(LoadBytes(b, jpeg, "b.jpg"), 1);
        EXPECT_EQ(JpegLibraryLoadCount(), loads + 1);  // loaded once
    }
    EXPECT_FALSE(JpegLibraryLoaded());
    CDib c;
    ASSERT_EQ(LoadBytes(c, jpeg, "c.jpg"), 1);
    EXPECT_EQ(JpegLibraryLoadCount(), loads + 2);  // and again after the last picture went
}

}  // namespace
