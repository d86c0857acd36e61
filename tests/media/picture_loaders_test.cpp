// The loaders of numbered pictures: which file each number names (in any letter case), and
// what each gives when the file is missing.
#include <gtest/gtest.h>

#include <string>

#include "media/PictureLoaders.h"
#include "tests/support/InstallFolders.h"
#include "tools/BmpWriter.h"

using testsupport::InstallFolders;

namespace {

// A 24-bit picture whose width tells which file it came from.
tools::Bytes Marked(int width) {
    // The pixel block is width * 2 rows * 3 bytes, so a width of 11 makes 66 bytes. The fill value
    // 0x40 is never compared; the width alone carries the identity of the file.
    tools::BmpImage im;
    im.width = width;
    im.height = 2;
    im.bitCount = 24;
    im.pixels = tools::Bytes(static_cast<std::size_t>(width) * 2 * 3, 0x40);
    return tools::WriteBmp(im);
}

// Tells apart two ways of having no picture: exists is false for a null pointer, while exists true
// with pixels false is a CDib object that holds no image. The values are copied out, so the
// picture itself need not be kept.
struct Shape {
    bool exists;
    bool pixels;
    int width, height, bits;
};

Shape ShapeOf(const std::unique_ptr<CDib>& d) {
    if (!d) return {false, false, 0, 0, 0};
    return {true, d->HasPixels(), d->GetWidth(), d->GetHeight(), d->GetBitCount()};
}

// The widths 11 to 24 are all different, so a wrong file shows up as a wrong width. Face 0 with
// the suffix "a" must give 20, the width of kaon01.bmp, which proves that number 0 drops the
// suffix.
TEST(PictureLoaders, EachNumberNamesItsFile) {
    InstallFolders inst;
    // Spelled as a data set may spell them: the lookup ignores the letter case.
    const struct {
        const char* file;
        int width;
    } files[] = {{"data\\card03.bmp", 11},   {"data\\ROBOA07.bmp", 12},  {"data\\robob07.bmp", 13},
                 {"data\\armb012.bmp", 14},  {"data\\armb012s.bmp", 15}, {"data\\mag045.bmp", 16},
                 {"data\\raise009.bmp", 17}, {"data\\kao017.bmp", 18},   {"data\\kao017a.bmp", 19},
                 {"data\\kaon01.bmp", 20},   {"data\\wblank.bmp", 21},   {"data\\wblanks.bmp", 22},
                 {"data\\card07.bmp", 23},   {"data\\kao200e.bmp", 24}};
    // The files must be in place before the next table is built, because its initialisers already
    // call the loaders.
    for (const auto& f : files) inst.Put(InstallFolders::hdd, f.file, Marked(f.width));
    const struct {
        const char* what;
        std::unique_ptr<CDib> picture;
        int width;
    } cases[] = {
        {"card 3", LoadCardPicture(3), 11},
        {"card 7, the last", LoadCardPicture(7), 23},
        {"machine 7, large", LoadRoboPictureA(7), 12},
        {"machine 7, small", LoadRoboPictureB(7), 13},
        {"weapon 12", LoadArmPicture(12, false), 14},
        {"weapon 12, small", LoadArmPicture(12, true), 15},
        {"weapon 0: the blank", LoadArmPicture(0, false), 21},
        {"weapon 0, small: the small blank", LoadArmPicture(0, true), 22},
        {"spell 45", LoadMagicPicture(45), 16},
        {"growth item 9", LoadRaisePicture(9), 17},
        {"face 17", LoadFacePicture(17, nullptr), 18},
        {"face 17 a", LoadFacePicture(17, "a"), 19},
        {"face 0 is the empty face, whatever the suffix", LoadFacePicture(0, "a"), 20},
        {"three digits", LoadFacePicture(200, "e"), 24},
    };
    for (const auto& c : cases) {
        // A null picture has to end the test here, since the next checks dereference it.
        ASSERT_TRUE(c.picture) << c.what;
        EXPECT_TRUE(c.picture->HasPixels()) << c.what;
        EXPECT_EQ(c.picture->GetWidth(), c.width) << c.what;
    }
}

// A missing file has three outcomes. Card 8 gives a null pointer, card 2 gives an 8-bit picture of
// 128 x 328, and spell 4 gives an object without pixels. Number 0 differs between loaders: spell
// and growth item 0 get a 32 x 32 picture, weapon 0 and face 0 get none.
TEST(PictureLoaders, MissingFilesGiveTheirFallbacks) {
    InstallFolders inst;  // an installation without pictures
    const struct {
        const char* what;
        Shape got, want;
    } cases[] = {
        {"card above 7: none", ShapeOf(LoadCardPicture(8)), {false, false, 0, 0, 0}},
        {"card", ShapeOf(LoadCardPicture(2)), {true, true, 128, 328, 8}},
        {"machine, large", ShapeOf(LoadRoboPictureA(3)), {true, true, 320, 400, 8}},
        {"machine, small", ShapeOf(LoadRoboPictureB(3)), {true, true, 156, 220, 8}},
        {"weapon", ShapeOf(LoadArmPicture(5, false)), {true, true, 168, 48, 8}},
        {"weapon, small", ShapeOf(LoadArmPicture(5, true)), {true, true, 100, 32, 8}},
        {"weapon 0 has no further fallback", ShapeOf(LoadArmPicture(0, true)), {true, false, 0, 0, 0}},
        {"spell 0", ShapeOf(LoadMagicPicture(0)), {true, true, 32, 32, 8}},
        {"spell", ShapeOf(LoadMagicPicture(4)), {true, false, 0, 0, 0}},
        {"growth item 0", ShapeOf(LoadRaisePicture(0)), {true, true, 32, 32, 8}},
        {"growth item", ShapeOf(LoadRaisePicture(4)), {true, false, 0, 0, 0}},
        {"face", ShapeOf(LoadFacePicture(3, "b")), {true, false, 0, 0, 0}},
        {"face 0", ShapeOf(LoadFacePicture(0, nullptr)), {true, false, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got.exists, c.want.exists) << c.what;
        EXPECT_EQ(c.got.pixels, c.want.pixels) << c.what;
        // Sizes count only where pixels are expected; the zeros in the other rows are not checked.
        if (c.want.pixels) {
            EXPECT_EQ(c.got.width, c.want.width) << c.what;
            EXPECT_EQ(c.got.height, c.want.height) << c.what;
            EXPECT_EQ(c.got.bits, c.want.bits) << c.what;
        }
    }
    // A suffix longer than any the game uses does not overrun the name.
    EXPECT_FALSE(LoadFacePicture(5, "abcdefghijklmnopqrstuvwxyz0123456789")->HasPixels());
}

}  // namespace
