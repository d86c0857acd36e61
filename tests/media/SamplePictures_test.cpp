// The sample data set's pictures load through the data-file lookup with the sizes, depths and
// marker pixels the screens read from them.
#include <gtest/gtest.h>

#include <string>

#include "media/Dib.h"
#include "tests/support/InstallFolders.h"
#include "tools/SamplePictures.h"

using testsupport::InstallFolders;

namespace {

struct SampleCase {
    std::string name;
    int width, height, bits;
    bool alpha;
};

TEST(SamplePictures, EveryPictureLoads) {
    InstallFolders inst;
    tools::WriteSamplePictures(inst.Path(InstallFolders::hdd));
    std::vector<SampleCase> cases = {
        {"data\\button0.bmp", 800, 600, 8, false},  {"data\\button1.bmp", 800, 600, 8, false},
        {"data\\button2.bmp", 800, 600, 8, false},  {"data\\button3.bmp", 800, 600, 8, false},
        {"data\\refer.bmp", 640, 16, 8, false},     {"data\\msg0.bmp", 660, 150, 8, false},
        {"data\\texa.bmp", 64, 64, 24, false},      {"data\\Title.bmp", 800, 600, 24, false},
        {"data\\Title.jpg", 800, 600, 24, false},   {"data\\kao016.bmp", 96, 112, 24, false},
        {"data\\unitfrm.bmp", 592, 142, 24, false}, {"data\\TacFrame.png", 800, 600, 32, true},
        {"data\\mapmark.png", 64, 16, 32, true},    {"data\\status.bmp", 44 * 16, 16, 8, false},
        {"data\\allmapbg.png", 199, 202, 32, true},
    };
    for (int i = 0; i < 9; ++i) cases.push_back({"data\\tokei" + std::to_string(i) + ".bmp", 32, 32, 24, false});
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDib d;
        ASSERT_EQ(d.Load(c.name.c_str()), 1);
        EXPECT_EQ(d.GetWidth(), c.width);
        EXPECT_EQ(d.GetHeight(), c.height);
        EXPECT_EQ(d.GetBitCount(), c.bits);
        EXPECT_EQ(d.GetAlphaPlane() != nullptr, c.alpha);
    }
    CDib buttons, refer, clock, frame;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(buttons.Load(("data\\button" + std::to_string(i) + ".bmp").c_str()), 1);
        EXPECT_EQ(buttons.GetPixelIndex(799, 0), 4) << i;  // the transparent index
    }
    ASSERT_EQ(refer.Load("data\\refer.bmp"), 1);
    EXPECT_EQ(refer.GetPixelIndex(200, 0), 255);        // text colour
    EXPECT_EQ(refer.GetPixelIndex(300, 0), 82);         // text-window colour
    EXPECT_EQ(refer.GetPixelIndex(550, 0), 249);        // the minimap's found enemies
    EXPECT_EQ(refer.GetPixelIndex(600, 0), 30);         // a selected line's background
    EXPECT_EQ(refer.GetColorTable()[4 * 4 + 2], 0xFF);  // index 4: magenta
    ASSERT_EQ(clock.Load("data\\tokei3.bmp"), 1);
    EXPECT_EQ(clock.GetPixelRGB(0, 0), 0xFF00FFu);  // the key colour at (0, 0)
    ASSERT_EQ(frame.Load("data\\TacFrame.png"), 1);
    EXPECT_EQ(frame.GetAlphaPlane()[300 * 800 + 400], 0);  // the map shows through the middle
    EXPECT_EQ(frame.GetPixelRGB(450, 540), 0x1E233Cu);     // the status picture
    CDib panel;
    ASSERT_EQ(panel.Load("data\\unitfrm.bmp"), 1);
    EXPECT_EQ(panel.GetPixelRGB(591, 141), 0xFF00FFu);  // the see-through colour at the corner
    EXPECT_EQ(panel.GetPixelRGB(560, 100), 0xFF00FFu);  // where the battle map's buttons lie
}

}  // namespace
