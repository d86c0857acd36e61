// Loading pictures by their game names through the data-file lookup.
#include <gtest/gtest.h>

#include "media/Dib.h"
#include "tests/media/DibFixtures.h"
#include "tests/support/InstallFolders.h"
#include "tools/BmpWriter.h"
#include "tools/BundleWriter.h"
#include "tools/JpegWriter.h"
#include "tools/LzssEncoder.h"
#include "tools/PngWriter.h"

using testsupport::InstallFolders;
using tools::Bytes;

namespace {

// Builds a 3 x 2 picture at 24 bits, so 3 * 2 * 3 = 18 pixel bytes. All three channels hold the
// same value: SmallBmp(0x11) reads as 0x111111 at every position, whatever the row or channel
// order.
Bytes SmallBmp(std::uint8_t value) {
    tools::BmpImage im;
    im.width = 3;
    im.height = 2;
    im.bitCount = 24;
    im.pixels = Bytes(18, value);
    return tools::WriteBmp(im);
}

Bytes SmallPng() {
    tools::PngImage im;
    im.width = 2;
    im.height = 2;
    im.colorType = tools::kPngRgba;
    // Four bytes a pixel (red, green, blue, alpha), top row first. The alphas are 255 and 0 above,
    // 128 and 64 below; each differs, so a swapped row or column shows up in the alpha check.
    im.pixels = {1, 2, 3, 255, 4, 5, 6, 0, 7, 8, 9, 128, 10, 11, 12, 64};
    return tools::WritePng(im);
}

TEST(DibLoad, ByGameNameLooseInABundleOrCompressed) {
    InstallFolders inst;
    inst.Put(InstallFolders::hdd, "data\\Loose.bmp", SmallBmp(0x11));
    tools::JpegImage jpeg;
    jpeg.width = jpeg.height = 8;
    jpeg.pixels = Bytes(8 * 8 * 3, 0x80);
    inst.Put(InstallFolders::cd, "data\\photo.jpg", tools::WriteJpeg(jpeg));
    const Bytes bmp = SmallBmp(0x22);
    inst.Put(InstallFolders::hdd, "data\\packed.sld", tools::LzssEncodeFile(bmp));
    tools::WriteBundle(inst.Path(InstallFolders::hdd), "data", {{"mark.png", SmallPng()}, {"old.png", SmallBmp(0x33)}});

    // One picture takes every load in turn, so each load must fully replace the last. That is how
    // old.png, loaded right after mark.png, shows that the alpha plane of the earlier picture is
    // gone.
    CDib d;
    ASSERT_EQ(d.Load("data\\Loose.bmp"), 1);
    EXPECT_EQ(d.GetPixelRGB(2, 1), 0x111111u);
    ASSERT_EQ(d.Load("data/loose.BMP"), 1);  // any separator and letter case

    ASSERT_EQ(d.Load("data\\mark.png"), 1);  // a bundle entry
    EXPECT_EQ(d.GetBitCount(), 32);
    EXPECT_EQ(dibtest::Get(d, 0, 0), 0xFF010203u);
    EXPECT_EQ(d.GetAlphaPlane()[0], 64);    // bottom row first: pixel (0, 1), alpha 128 / 2
    ASSERT_EQ(d.Load("data\\old.png"), 1);  // a BMP named ".png", inside the bundle
    EXPECT_EQ(d.GetBitCount(), 24);
    EXPECT_EQ(d.GetAlphaPlane(), nullptr);

    ASSERT_EQ(d.Load("data\\photo.jpg"), 1);  // from the disc folder
    EXPECT_EQ(d.GetWidth(), 8);

    ASSERT_EQ(d.Load("data\\packed.sld"), 1);  // decoded while read
    EXPECT_EQ(d.GetPixelRGB(0, 0), 0x222222u);

    // The picture still holds packed.sld here; a failed load must empty it, not leave the old
    // pixels.
    EXPECT_EQ(d.Load("data\\missing.bmp"), 0);
    EXPECT_FALSE(d.HasPixels());
    EXPECT_EQ(d.Load(nullptr), 0);
}

}  // namespace
