/*
 * Checks the loading of a scenario's two data files and the name tables beside them. The init data
 * is a fixed-size image that is copied into the squad, unit and mission tables, after which the
 * free player triples are counted; the tests build such an image by hand and mark single bytes at
 * known offsets. The message text is a separate file whose number is mapped from the scenario, and
 * it replaces whatever text was held before. Both loaders take the scenario from CurrentScenario,
 * so a test sets it before the call.
 */
#include "campaign/ScenarioData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "campaign/tables/CampaignNames.h"
#include "campaign/tables/CampaignState.h"
#include "tests/campaign/FakeScenarioHost.h"
#include "tests/campaign/SaveTestSupport.h"
#include "tests/support/InstallFolders.h"

namespace {

using testsupport::InstallFolders;

// The three tables lie end to end: 64 squads of 36 bytes make 2304, 256 units of 328 bytes bring
// it to 86272, and 17 missions of 144 bytes to 88720. A change to a row size or count moves the
// later offsets as well.
constexpr std::size_t kImageSize = 88720;
constexpr std::size_t kUnitsAt = 2304;
constexpr std::size_t kMissionsAt = 86272;

// An image with a marker byte at a known place of each table, and every player triple manned.
std::vector<std::uint8_t> MarkedImage() {
    std::vector<std::uint8_t> bytes(kImageSize, 0);
    bytes[1 * 36 + 17] = 0x41;   // squad 1, first member
    bytes[63 * 36 + 16] = 0x07;  // squad 63, start point
    // Rows 1, 4, 7 up to 34 are the first rows of the twelve player triples, and byte 1 of a row
    // is its knight. Using the row number as the value lets a test see which row was read.
    for (std::size_t row = 1; row <= 34; row += 3) bytes[kUnitsAt + row * 328 + 1] = static_cast<std::uint8_t>(row);
    // Low byte first: 0x34 and then 0x12 read back as 0x1234.
    bytes[kUnitsAt + 255 * 328 + 20] = 0x34;  // unit 255, hit points 0x1234
    bytes[kUnitsAt + 255 * 328 + 21] = 0x12;
    bytes[kMissionsAt + 16 * 144 + 8] = 0x05;                // mission 16, earliest turn
    // 16 + 15 * 8 + 4 is 140, so this y takes the last four bytes of the row and, in row 16, of
    // the whole image. All four must be 0xFF to read as -1.
    bytes[kMissionsAt + 16 * 144 + 16 + 15 * 8 + 4] = 0xFF;  // ... last arrival point's y = -1
    for (std::size_t i = 1; i < 4; ++i) bytes[kMissionsAt + 16 * 144 + 16 + 15 * 8 + 4 + i] = 0xFF;
    return bytes;
}

class ScenarioDataTest : public savetest::SaveTest {
protected:
    // The message text is held outside the fixture and would otherwise carry over into the next
    // test.
    void TearDown() override {
        FreeScenarioMessages();
        savetest::SaveTest::TearDown();
    }
    void PutInitData(int scenario, const std::vector<std::uint8_t>& bytes) {
        inst.Put(InstallFolders::hdd, ScenarioInitDataName(scenario), bytes);
    }

    InstallFolders inst;
    scenariotest::FakeScenarioHost host;
};

TEST_F(ScenarioDataTest, InitDataFillsTheTablesFromTheirOffsets) {
    CurrentScenario = 3;
    PutInitData(3, MarkedImage());
    ASSERT_EQ(LoadScenarioInitData(), 1);
    EXPECT_EQ(SquadTable[1].members[0], 0x41);
    EXPECT_EQ(SquadTable[63].startPoint, 7);
    EXPECT_EQ(SquadTable[1].members[1], 0) << "built-in squad rows are replaced whole";
    EXPECT_EQ(BattleUnitTable[255].hp, 0x1234);
    EXPECT_EQ(BattleUnitTable[34].knight, 34);
    EXPECT_EQ(MissionTable[16].earliestTurn, 5);
    EXPECT_EQ(MissionTable[16].arrivalPoints[15].y, -1);
    EXPECT_EQ(MissionTable[1].recordNumber, 0u) << "built-in mission rows are replaced whole";
    EXPECT_EQ(FreeTripleCount, 0);
    EXPECT_TRUE(host.notices.empty());
}

TEST_F(ScenarioDataTest, FreeActionScenariosReplaceOnlyTheSquads) {
    for (int scenario : {126, 127}) {
        // Undoes the first round, whose loaded squads would let the second pass without loading
        // anything.
        ResetSaveBodyTables();
        CurrentScenario = static_cast<std::uint8_t>(scenario);
        // Differs from the image's 0x1234 for the same unit, so a unit table that was overwritten
        // would show.
        BattleUnitTable[255].hp = 77;
        const MissionRows missionsBefore = MissionTable;
        PutInitData(scenario, MarkedImage());
        ASSERT_EQ(LoadScenarioInitData(), 1) << scenario;
        EXPECT_EQ(SquadTable[1].members[0], 0x41) << scenario;
        EXPECT_EQ(BattleUnitTable[255].hp, 77) << scenario;
        EXPECT_EQ(MissionTable, missionsBefore) << scenario;
        EXPECT_EQ(FreeTripleCount, 12) << scenario << ": the kept units have no knights";
    }
}

TEST_F(ScenarioDataTest, FreeTripleCountCountsTriplesWithoutAKnight) {
    CurrentScenario = 4;
    for (int free = 0; free <= 12; ++free) {
        std::vector<std::uint8_t> bytes = MarkedImage();
        // Clears the knight in the first row of a triple: t = 0 is row 1 and t = 11 is row 34.
        for (int t = 0; t < free; ++t) bytes[kUnitsAt + (1 + 3 * t) * 328 + 1] = 0;
        // Row 2 is a member of the first triple. With free at 12 the count must still be 12,
        // although this row has a knight.
        bytes[kUnitsAt + 2 * 328 + 1] = 9;  // a member row with a knight counts for nothing
        PutInitData(4, bytes);
        ASSERT_EQ(LoadScenarioInitData(), 1);
        EXPECT_EQ(FreeTripleCount, free);
    }
}

TEST_F(ScenarioDataTest, AFileOfAnyOtherSizeIsRefusedWholeAndAMissingOneSilently) {
    CurrentScenario = 3;
    struct Case {
        const char* name;
        // An absent file and one of size 0 are different cases: the first is silent, the second is
        // reported as broken.
        std::optional<std::size_t> size;  // none: no file
        std::size_t notices;
    };
    const Case cases[] = {
        {"missing", std::nullopt, 0},
        {"one byte short", kImageSize - 1, 1},
        {"empty", 0, 1},
        {"one byte over", kImageSize + 1, 1},
    };
    for (const Case& c : cases) {
        // Removes what the previous case stored, so that "missing" does not depend on its place in
        // the list.
        inst.Remove(InstallFolders::hdd, ScenarioInitDataName(3));
        if (c.size) {
            std::vector<std::uint8_t> bytes = MarkedImage();
            // Cuts the image for the short sizes and pads it with 0x5A for the long one. The
            // marked bytes that remain would show in the tables if part of the file were copied.
            bytes.resize(*c.size, 0x5A);
            PutInitData(3, bytes);
        }
        host.notices.clear();
        const std::vector<std::uint8_t> before = savetest::TablesSnapshot();
        EXPECT_EQ(LoadScenarioInitData(), 0) << c.name;
        EXPECT_EQ(savetest::TablesSnapshot(), before) << c.name << ": no table changed";
        ASSERT_EQ(host.notices.size(), c.notices) << c.name;
        if (c.notices) {
            EXPECT_EQ(host.notices[0], "Scenario Initialize data is broken") << c.name;
        }
    }
}

TEST_F(ScenarioDataTest, MessageFileNumbersFollowTheScenarioMapping) {
    // clang-format off
    const std::pair<int, std::optional<int>> cases[] = {
        {0, 0},   {19, 19}, {20, 20}, {21, 20}, {22, 22},          {38, 38},          {39, 33},
        {40, 34}, {41, 41}, {43, 43}, {44, std::nullopt}, {126, std::nullopt}, {-1, std::nullopt},
    };
    // clang-format on
    for (const auto& [scenario, file] : cases) EXPECT_EQ(ScenarioMessageFileNumber(scenario), file) << scenario;
    // The message name has two digits and uses the mapped number, so 40 gives M34; the init data
    // name has three and uses the scenario itself.
    EXPECT_EQ(ScenarioMessageFileName(3), "data\\M03_mes.txt");
    EXPECT_EQ(ScenarioMessageFileName(40), "data\\M34_mes.txt");
    EXPECT_EQ(ScenarioMessageFileName(127), "");
    EXPECT_EQ(ScenarioInitDataName(4), "initdata\\Data004.dat");
    EXPECT_EQ(ScenarioInitDataName(126), "initdata\\Data126.dat");
}

TEST_F(ScenarioDataTest, MessagesAreKeptWholeFromTheMappedFile) {
    // The length 12 takes in the literal's closing zero after the 0x1A byte. Neither of them may
    // end the text early.
    inst.Put(InstallFolders::hdd, "data\\M20_mes.txt", std::string("T1\n,5,10,\n\x1A", 12));
    // Stored on the CD folder and in other letter case, yet scenario 3 must find it.
    inst.Put(InstallFolders::cd, "DATA\\m03_MES.TXT", "T3\n");
    struct Case {
        int scenario;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {21, std::string("T1\n,5,10,\n\x1A", 12)},
        {3, std::string("T3\n")},
        {4, std::nullopt},    // no such file
        {126, std::nullopt},  // no message file at all
    };
    for (const Case& c : cases) {
        // Some old text is present before each load, so the cases without a file prove that it is
        // dropped and not kept.
        SetScenarioMessageText(std::vector<std::uint8_t>{'o', 'l', 'd'});
        CurrentScenario = static_cast<std::uint8_t>(c.scenario);
        LoadScenarioMessages();
        const auto text = ScenarioMessageText();
        ASSERT_EQ(text.has_value(), c.text.has_value()) << c.scenario << ": the old text is always freed";
        if (c.text) {
            EXPECT_EQ(std::string(text->begin(), text->end()), *c.text) << c.scenario;
        }
    }
    FreeScenarioMessages();
    EXPECT_FALSE(ScenarioMessageText().has_value());
}

// The rows chosen sit at the edges of each range. Places 25 to 255 answer with their number as
// text and 256 with an empty name.
TEST(CampaignNamesTest, NameTablesHoldTheirRows) {
    // clang-format off
    const std::pair<std::size_t, std::string> places[] = {
        {0, "\x82\xC8\x82\xB5"},  {1, "\x95\xD3\x8B\xAB\x8A\x4A\x91\xF1\x91\xBA"},
        {2, "\x82\xC8\x82\xB5"},  {24, "\x82\xC8\x82\xB5"},
        {25, "25"},               {255, "255"},
        {256, ""},
    };
    // clang-format on
    for (const auto& [i, name] : places) EXPECT_EQ(PlaceNameTable(i), name) << i;
    // Numbers stand in as names from 44 to 125, then 126 and 127 share one name. 128 still has a
    // row, and 129 is past the end and gives an empty name.
    const std::pair<std::size_t, std::string> scenarios[] = {
        {0, "\x82\xC8\x82\xB5"},
        {1, "\x89\x89\x8F\x4B\x20\x88\xEA"},
        {3, "\x89\x89\x8F\x4B\x20\x8E\x4F"},
        {4, "\x8F\x50\x8C\x82"},
        {5, "\x82\xC8\x82\xB5"},
        {43, "\x82\xC8\x82\xB5"},
        {44, "44"},
        {125, "125"},
        {126, "\x8E\xA9\x97\x52\x8D\x73\x93\xAE"},
        {127, "\x8E\xA9\x97\x52\x8D\x73\x93\xAE"},
        {128, "-"},
        {129, ""},
    };
    for (const auto& [i, name] : scenarios) EXPECT_EQ(ScenarioNameTable(i), name) << i;
}

}  // namespace
