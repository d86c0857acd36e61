// The pictures the campaign state chooses: the current place's picture and the battle map's
// ground picture of the current scenario, with the MAPBG switch.
#include <gtest/gtest.h>

#include "campaign/tables/CampaignState.h"
#include "campaign/tables/PlacePictures.h"
#include "campaign/tables/PlaceTable.h"
#include "media/Dib.h"
#include "platform/Settings.h"
#include "tests/render/RecordingDraw.h"
#include "tests/support/InstallFolders.h"
#include "tools/BmpWriter.h"
#include "tools/PngWriter.h"

using testsupport::InstallFolders;

namespace {

// Builds an RGBA picture with every byte 128, at four bytes a pixel: 6 by 4 gives 96 bytes. The
// tests check only its size and row stride, so the content doesn't matter.
tools::Bytes Png(int w, int h) {
    tools::PngImage im;
    im.width = w;
    im.height = h;
    im.colorType = tools::kPngRgba;
    im.pixels = tools::Bytes(static_cast<std::size_t>(w * h * 4), 128);
    return tools::WritePng(im);
}

class MapBackgroundTest : public rendertest::RenderCoreTest {
protected:
    // The scenario, the place and the place table are globals that outlive the fixture. Without
    // these resets, a picture number written by one test would still be there in the next.
    void TearDown() override {
        CurrentScenario = 0;
        CurrentPlace = 0;
        ResetPlaceTable();
        RenderCoreTest::TearDown();
    }
    InstallFolders inst;  // also a settings store of its own
};

TEST_F(MapBackgroundTest, EachScenarioHasItsGroundPictureAndTheTableEndsAt43) {
    // Picture 0 is a real answer, for scenario 0, so only -1 means "no picture". 43 and 44 pin
    // both sides of the table's end.
    const struct {
        int scenario, picture;
    } cases[] = {{0, 0},   {1, 12},  {3, 36},  {4, 10},   {10, 47}, {21, 23},
                 {32, 29}, {43, 38}, {44, -1}, {255, -1}, {-1, -1}};
    for (const auto& c : cases) EXPECT_EQ(MapBackgroundNumber(c.scenario), c.picture) << c.scenario;
}

TEST_F(MapBackgroundTest, TheGroundPictureIsHandedOverAs32BitsOrCleared) {
    // Only picture 36 is installed. Scenario 3 maps to it, while scenario 4 maps to 10, which has
    // no file and so gives the missing-picture case.
    inst.Put(InstallFolders::hdd, "data\\mbg36.png", Png(6, 4));
    ASSERT_NE(Create(), nullptr);
    struct Case {
        const char* what;
        int mapbg;  // -1: the setting is not written
        int scenario;
        std::vector<std::string> ops;
    };
    // The stride is 6 pixels * 4 bytes = 24, negative because the rows are handed over bottom-up.
    const Case cases[] = {
        {"the default is on", -1, 3, {"ShowGround(1)", "SetGroundImage(pixels,-24,6,4)"}},
        {"on", 1, 3, {"ShowGround(1)", "SetGroundImage(pixels,-24,6,4)"}},
        {"off: nothing is loaded", 0, 3, {"ShowGround(0)"}},
        {"a missing picture clears it", 1, 4, {"ShowGround(1)", "SetGroundImage(null,0,0,0)"}},
        {"a scenario past the table clears it", 1, 44, {"ShowGround(1)", "SetGroundImage(null,0,0,0)"}},
    };
    for (const Case& c : cases) {
        // The cases share one settings store, so the default has to be tried first, before MAPBG
        // is ever written.
        if (c.mapbg >= 0) WriteSettingDword("MAPBG", static_cast<std::uint32_t>(c.mapbg));
        CurrentScenario = static_cast<std::uint8_t>(c.scenario);
        // Drops the calls recorded by Create() and by the case before, so that the comparison sees
        // this load alone.
        lib.Clear();
        LoadMapBackground();
        EXPECT_EQ(lib.Ops(), c.ops) << c.what;
        EXPECT_EQ(g_draw->Ground().On(), c.mapbg != 0) << c.what;
    }
}

TEST_F(MapBackgroundTest, WithoutADrawSystemNothingHappens) {
    LoadMapBackground();  // no scene root: no crash, nothing to do
    EXPECT_TRUE(lib.calls.empty());
}

TEST_F(MapBackgroundTest, ThePlacePictureIsTheCurrentPlacesOrNone) {
    tools::BmpImage im;
    im.width = 7;
    im.height = 3;
    im.bitCount = 24;
    // Three bytes a pixel, 63 in all, without the padding to four bytes that rows have in a BMP
    // file.
    im.pixels = tools::Bytes(7 * 3 * 3, 9);
    inst.Put(InstallFolders::hdd, "data\\hi_014.bmp", tools::WriteBmp(im));
    // Number 14 matches the installed hi_014.bmp, with the number padded to three digits. Place 6
    // gets 15, which has no file, so its null result comes from the missing picture.
    PlaceTable[5].pictureNumber = 14;
    PlaceTable[6].pictureNumber = 15;
    CurrentPlace = 5;
    const auto picture = LoadPlacePicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetWidth(), 7);
    CurrentPlace = 6;
    EXPECT_EQ(LoadPlacePicture(), nullptr);
}

}  // namespace
