// A character's portrait and its pair's faces: which face lands on which side, and the
// expression the pair's affinity gives them.
#include <gtest/gtest.h>

#include <string>

#include "media/Dib.h"
#include "party/tables/CharacterPictures.h"
#include "party/tables/CharacterRules.h"
#include "party/tables/CharacterTable.h"
#include "tests/support/InstallFolders.h"
#include "tools/BmpWriter.h"
#include "tools/PngWriter.h"

using testsupport::InstallFolders;

namespace {

// A one-colour 24-bit face of 100 x 140.
tools::Bytes Face(std::uint32_t rgb) {
    tools::BmpImage im;
    im.width = 100;
    im.height = 140;
    im.bitCount = 24;
    // Each pixel goes in low byte first, the order a 24-bit BMP stores blue, green and red, so
    // 0x120000 is appended as 00 00 12 and is expected back from GetPixelRGB as the same number.
    for (int i = 0; i < 100 * 140; ++i)
        im.pixels.insert(im.pixels.end(), {static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
                                           static_cast<std::uint8_t>(rgb >> 16)});
    return tools::WriteBmp(im);
}

// Gives each test one full pair, knight 30 with partner 40, plus the lone knight 31 and the lone
// partner 41, and face files whose colours tell them apart.
class CharacterPicturesTest : public ::testing::Test {
protected:
    // The table is global, so it is reset before the rows are filled; fields not set here then
    // hold zero.
    void SetUp() override {
        ResetCharacterTable();
        // Rows past 22 pair with the fixed compatibility 51, so the affinity is
        // (partner's x knight's + 51) mod 256.
        Knight(30, 40);
        Partner(40);
        Knight(31, 0);  // a knight without partner
        Partner(41);    // a partner no knight names
        for (const auto& f : kFaces) inst.Put(InstallFolders::hdd, f.file, Face(f.colour));
    }
    void TearDown() override { ResetCharacterTable(); }
    // The row number doubles as the face number, so row 30 looks for the files named kao030. The
    // pair is recorded here, in the knight's partner byte.
    static void Knight(int row, int partner) {
        CharacterTable[static_cast<std::size_t>(row)].kind = kKindKnight;
        CharacterTable[static_cast<std::size_t>(row)].face = static_cast<std::uint8_t>(row);
        CharacterTable[static_cast<std::size_t>(row)].partner = static_cast<std::uint8_t>(partner);
    }
    // Leaves the partner byte at 0: a partner's row does not name its knight.
    static void Partner(int row) {
        CharacterTable[static_cast<std::size_t>(row)].kind = kKindPartner;
        CharacterTable[static_cast<std::size_t>(row)].face = static_cast<std::uint8_t>(row);
    }
    static void Affinities(int knight, int partner) {
        CharacterTable[30].affinity = static_cast<std::uint8_t>(knight);
        CharacterTable[40].affinity = static_cast<std::uint8_t>(partner);
    }
    // The colours of the partner's and the knight's half.
    static std::pair<std::uint32_t, std::uint32_t> Halves(const CDib& pair) {
        // The joined picture is two 100-pixel faces side by side, so x 50 and x 150 at half height
        // fall in the middle of each half, partner left and knight right.
        return {pair.GetPixelRGB(50, 70), pair.GetPixelRGB(150, 70)};
    }

    struct FaceFile {
        const char* file;
        std::uint32_t colour;
    };
    // Colours must stay unique, since a pixel is the sole evidence of which file was loaded. For
    // 30 and 40 the low digit of the nonzero byte follows the suffix: 0 none, 1 "a", 2 "b", 3 "e".
    // The two greys are the empty faces.
    static constexpr FaceFile kFaces[] = {
        {"data\\kao030.bmp", 0x100000},  {"data\\kao030a.bmp", 0x110000}, {"data\\kao030b.bmp", 0x120000},
        {"data\\kao030e.bmp", 0x130000}, {"data\\kao040.bmp", 0x001000},  {"data\\kao040a.bmp", 0x001100},
        {"data\\kao040b.bmp", 0x001200}, {"data\\kao040e.bmp", 0x001300}, {"data\\kao031.bmp", 0x000010},
        {"data\\kao041.bmp", 0x000011},  {"data\\kaon01.bmp", 0x505050},  {"data\\kaon02.bmp", 0x606060},
    };
    InstallFolders inst;
};

// The cases sit on both sides of each change of expression: up to 20 "b", 21 to 40 plain, 41 to 60
// "a", from 61 "e". Moving a limit by one breaks a case.
TEST_F(CharacterPicturesTest, ThePairsAffinityChoosesTheExpression) {
    const struct {
        // The low affinities need a wrapped sum: 15 x 15 + 51 = 276 gives 20, and 2 x 113 + 51 =
        // 277 gives 21.
        int knight, partner;  // affinity bytes
        int affinity;
        std::uint32_t partnerFace, knightFace;
    } cases[] = {
        {15, 15, 20, 0x001200, 0x120000},                                   // "b"
        {2, 113, 21, 0x001000, 0x100000},                                   // no suffix
        {5, 49, 40, 0x001000, 0x100000},  {6, 41, 41, 0x001100, 0x110000},  // "a"
        {3, 3, 60, 0x001100, 0x110000},   {2, 5, 61, 0x001300, 0x130000},   // "e"
    };
    for (const auto& c : cases) {
        Affinities(c.knight, c.partner);
        // Stops the test if the sum is off, because the expected faces below depend on it.
        ASSERT_EQ(PairAffinity(30, 40), c.affinity);
        for (int row : {30, 40}) {  // asked for by either member
            const auto pair = LoadPairFacePicture(static_cast<std::uint8_t>(row), true);
            EXPECT_EQ(pair->GetBitCount(), 24);
            EXPECT_EQ(pair->GetWidth(), 200);
            EXPECT_EQ(pair->GetHeight(), 140);
            EXPECT_EQ(Halves(*pair), std::pair(c.partnerFace, c.knightFace)) << c.affinity << " row " << row;
        }
    }
    // Without the affinity the faces keep their plain expression.
    Affinities(2, 5);
    // 2 x 5 + 51 = 61 would select "e" if the flag were true.
    EXPECT_EQ(Halves(*LoadPairFacePicture(30, false)), std::pair(0x001000u, 0x100000u));
}

TEST_F(CharacterPicturesTest, AMissingMemberLeavesItsSideToTheEmptyFace) {
    const struct {
        const char* what;
        int row;
        std::uint32_t partnerFace, knightFace;
    } cases[] = {
        {"a knight without partner", 31, 0x606060, 0x000010},
        {"a partner without knight", 41, 0x000011, 0x505050},
        {"row 0: both empty", 0, 0x606060, 0x505050},
    };
    // Both flag values expect the same faces: rows 31 and 41 have a plain file and no suffixed one
    // here.
    for (const auto& c : cases)
        for (bool affinity : {false, true})
            EXPECT_EQ(Halves(*LoadPairFacePicture(static_cast<std::uint8_t>(c.row), affinity)),
                      std::pair(c.partnerFace, c.knightFace))
                << c.what;
}

// The pictures differ in width, so the width shows which file was read: 3 for the plain one, 5 for
// the one with suffix "c", which kind 3 selects.
TEST_F(CharacterPicturesTest, APortraitByKindForKnightsAndPartnersOnly) {
    tools::PngImage png;
    png.width = 3;
    png.height = 2;
    png.colorType = tools::kPngRgba;
    png.pixels = tools::Bytes(3 * 2 * 4, 200);
    inst.Put(InstallFolders::hdd, "data\\chara30.png", tools::WritePng(png));
    png.width = 5;
    // The buffer must match the new width at four bytes a pixel, so it is rebuilt along with it.
    png.pixels = tools::Bytes(5 * 2 * 4, 200);
    inst.Put(InstallFolders::hdd, "data\\chara30c.png", tools::WritePng(png));
    EXPECT_EQ(LoadCharaPicture(30, 3)->GetWidth(), 5);
    EXPECT_EQ(LoadCharaPicture(30, 7)->GetWidth(), 3);  // no suffix for other kinds
    EXPECT_EQ(LoadCharaPicture(30, 0)->GetWidth(), 3);
    // A missing file still yields an object, one without pixels, and there is no fallback to the
    // plain portrait. Callers have to test HasPixels as well as null.
    EXPECT_FALSE(LoadCharaPicture(30, 1)->HasPixels());  // "a" is missing
    // A null result means the row's kind has no portrait, as for this teacher.
    CharacterTable[50].kind = kKindTeacher;
    EXPECT_EQ(LoadCharaPicture(50, 0), nullptr);
}

}  // namespace
