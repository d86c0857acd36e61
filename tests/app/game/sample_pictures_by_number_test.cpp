// The sample data set holds a picture for every number the loaders are asked for by the master
// tables, each its own: machines, weapons, spells, growth items, cards, portraits and faces with
// their expressions, places and the battle maps' ground.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "campaign/tables/CampaignState.h"
#include "campaign/tables/PlacePictures.h"
#include "campaign/tables/PlaceTable.h"
#include "media/Dib.h"
#include "media/PictureLoaders.h"
#include "party/tables/CharacterPictures.h"
#include "party/tables/CharacterRules.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/GrowthItemTable.h"
#include "party/tables/MachineTable.h"
#include "party/tables/NameTables.h"
#include "platform/Encoding.h"
#include "tests/support/TempSettingsDir.h"
#include "tests/support/TempWorkDir.h"
#include "tools/FileRegistry.h"

namespace {

// Writes the sample data set once for the whole suite, then asks the picture loaders for the
// numbers the tables hold. Real checks that a result has the expected size and depth, while Pixels
// turns an image into a byte vector. Sets of those vectors drop duplicates, so their size is the
// number of pictures that really differ. The place loader and the face numbers also depend on
// global tables and state, which the tests set before loading.
class SamplePicturesByNumber : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        work = new testsupport::TempWorkDir;
        settings = new testsupport::TempSettingsDir;
        ASSERT_EQ(tools::RunWriters(tools::SampleWriters(), work->Path()), 0);
    }
    static void TearDownTestSuite() {
        delete settings;
        delete work;
    }
    // A picture that loaded from its file: the fallbacks are 8-bit or have no pixels.
    static bool Real(const std::unique_ptr<CDib>& d, int w, int h) {
        // The null check comes first, so a loader's result can be passed straight in.
        return d && d->HasPixels() && d->GetBitCount() >= 24 && d->GetWidth() == w && d->GetHeight() == h;
    }
    // Two pointers in the braces select the vector's range constructor, which copies the bytes;
    // the image must have pixels.
    static std::vector<std::uint8_t> Pixels(const CDib& d) { return {d.GetBits(), d.GetBits() + d.GetImageBytes()}; }
    static testsupport::TempWorkDir* work;
    static testsupport::TempSettingsDir* settings;
};

testsupport::TempWorkDir* SamplePicturesByNumber::work = nullptr;
testsupport::TempSettingsDir* SamplePicturesByNumber::settings = nullptr;

TEST_F(SamplePicturesByNumber, EveryMachineHasBothPicturesAndNoTwoLookAlike) {
    std::set<std::vector<std::uint8_t>> seen;
    int machines = 0;
    for (const MachineRecord& m : MachineTable) {
        // Picture number 0 marks a row without a picture.
        if (m.picture == 0) continue;
        ++machines;
        const auto a = LoadRoboPictureA(m.picture), b = LoadRoboPictureB(m.picture);
        EXPECT_TRUE(Real(a, 320, 400)) << int{m.picture};
        EXPECT_TRUE(Real(b, 156, 220)) << int{m.picture};
        // The expectations above don't stop the test, so a missing picture has to be kept from
        // being dereferenced here. Only the A pictures are compared with each other.
        if (a && a->HasPixels()) seen.insert(Pixels(*a));
    }
    // Keeps the comparison below from passing on an empty table, as 0 equal to 0.
    EXPECT_GT(machines, 10);
    // Machines sharing a picture number share the picture; every number looks different.
    std::set<int> numbers;
    for (const MachineRecord& m : MachineTable)
        if (m.picture != 0) numbers.insert(m.picture);
    // Rows with numbers 5, 5 and 7 give two numbers and must give two images; if 5 and 7 looked
    // alike, only one image would remain.
    EXPECT_EQ(seen.size(), numbers.size());
    EXPECT_TRUE(Real(LoadRoboPictureA(0), 320, 400));  // the unit screen's empty machine
}

TEST_F(SamplePicturesByNumber, EveryWeaponSpellAndGrowthItemHasItsOwnPicture) {
    std::set<std::vector<std::uint8_t>> weapons, spells;
    int named = 0;
    for (int id = 1; id < 128; ++id) {
        const std::string name = WeaponName(static_cast<std::size_t>(id));
        // Names are held in code page 932, so the literal is converted before comparing. The word
        // for "none" takes four bytes there and passes the length test, hence its own check.
        if (name.size() <= 2 || name == plat::Utf8ToCp932("なし")) continue;
        ++named;
        const auto large = LoadArmPicture(static_cast<std::uint8_t>(id), false);
        EXPECT_TRUE(Real(large, 168, 48)) << id;
        EXPECT_TRUE(Real(LoadArmPicture(static_cast<std::uint8_t>(id), true), 100, 32)) << id;
        if (large->HasPixels()) weapons.insert(Pixels(*large));
    }
    // Counted per weapon id, not per picture number as for the machines, so two named weapons with
    // the same image fail.
    EXPECT_EQ(static_cast<int>(weapons.size()), named);
    EXPECT_TRUE(LoadArmPicture(0, false)->HasPixels());
    EXPECT_TRUE(LoadArmPicture(0, true)->HasPixels());
    for (int id = 1; id <= 98; ++id) {
        const auto icon = LoadMagicPicture(static_cast<std::uint8_t>(id));
        // Asserted, since the next line dereferences the icon.
        ASSERT_TRUE(Real(icon, 32, 32)) << id;
        spells.insert(Pixels(*icon));
    }
    EXPECT_EQ(spells.size(), 98u);
    for (std::size_t id = 1; id < GrowthItemTable.size(); ++id) {
        // A row equal to a default-built record is unused and needs no picture.
        if (GrowthItemTable[id] == GrowthItemRecord{}) continue;
        EXPECT_TRUE(Real(LoadRaisePicture(static_cast<std::uint8_t>(id)), 32, 32)) << id;
    }
    for (int n = 0; n <= 7; ++n) EXPECT_TRUE(Real(LoadCardPicture(static_cast<std::uint8_t>(n)), 128, 328)) << n;
}

TEST_F(SamplePicturesByNumber, ThePartyHasPortraitsFacesAndExpressions) {
    // The face numbers below come from this global table, so it is put into its initial state
    // first.
    ResetCharacterTable();
    for (std::uint8_t row : {1, 2, 3, 4, 5, 6, 17, 18, 19, 20, 21, 22}) {
        EXPECT_TRUE(LoadCharaPicture(row, 0) && LoadCharaPicture(row, 0)->HasPixels()) << int{row};
        std::set<std::vector<std::uint8_t>> expressions;
        // The cast gives all four entries one type, without which the list can't be deduced. Null
        // asks for the face without a suffix.
        for (const char* suffix : {static_cast<const char*>(nullptr), "a", "b", "e"}) {
            const auto face = LoadFacePicture(CharacterRow(row).face, suffix);
            ASSERT_TRUE(face->HasPixels()) << int{row} << (suffix ? suffix : "");
            expressions.insert(Pixels(*face));
        }
        EXPECT_EQ(expressions.size(), 4u) << int{row};
    }
    EXPECT_TRUE(LoadFacePicture(0, nullptr)->HasPixels());  // the empty face
    // A pair: the knight's face on the right, the partner's on the left, each in its own colours.
    const auto pair = LoadPairFacePicture(1, true);
    // The points of each comparison lie 100 pixels apart, one in each face: x 48 and 148 must not
    // be black, and x 4 and 104 must differ in colour.
    EXPECT_NE(pair->GetPixelRGB(48, 60), 0u);
    EXPECT_NE(pair->GetPixelRGB(148, 60), 0u);
    EXPECT_NE(pair->GetPixelRGB(4, 4), pair->GetPixelRGB(104, 4));
}

TEST_F(SamplePicturesByNumber, EveryPlaceAndEveryScenariosGroundHasItsPicture) {
    for (std::size_t place = 0; place < PlaceTable.size(); ++place) {
        // LoadPlacePicture takes no argument and goes by this global, so it must be set before
        // each call.
        CurrentPlace = static_cast<std::uint8_t>(place);
        EXPECT_TRUE(LoadPlacePicture()) << place;
    }
    CurrentPlace = 0;
    // The first negative background number ends the list of scenarios.
    for (int scenario = 0; MapBackgroundNumber(scenario) >= 0; ++scenario) {
        CDib ground;
        // Numbers below 10 get a leading zero: 7 gives MBG07.png and 12 gives MBG12.png.
        EXPECT_EQ(ground.Load(("data\\MBG" + std::string(MapBackgroundNumber(scenario) < 10 ? "0" : "") +
                               std::to_string(MapBackgroundNumber(scenario)) + ".png")
                                  .c_str()),
                  1)
            << scenario;
    }
}

}  // namespace
