// The sample scenarios' event messages played on the sample message file: every line of every
// event the hooks play has a speaker and a text of its own.
#include <gtest/gtest.h>

#include <string>

#include "battle/rules/UnitTables.h"
#include "campaign/EventMessages.h"
#include "campaign/ScenarioData.h"
#include "campaign/tables/CampaignState.h"
#include "media/MessageText.h"
#include "party/tables/SquadTable.h"
#include "platform/Encoding.h"
#include "tests/campaign/FakeScenarioHost.h"
#include "tests/campaign/SaveTestSupport.h"
#include "tests/support/InstallFolders.h"
#include "tools/SampleMessages.h"
#include "tools/SampleScenarioTexts.h"

namespace {

using testsupport::InstallFolders;

// Each test gets a fresh install folder and a recording host. SetUp fills the folder before any
// test loads from it, so the lookups run through real files and not through texts held in memory.
class SampleScenarioTest : public savetest::SaveTest {
protected:
    void SetUp() override {
        savetest::SaveTest::SetUp();
        // Drops a message file that may still be loaded, so later lookups are answered from the
        // file written on the next line.
        FreeMessageFile();
        tools::WriteSampleMessages(inst.Path(InstallFolders::hdd));
        for (int scenario : tools::kSampleEventScenarios) {
            inst.Put(InstallFolders::hdd, ScenarioMessageFileName(scenario), tools::SampleEventMessageFile(scenario));
        }
        // Makes the host resolve the real message texts, which the checks on speaker names and
        // text contents depend on.
        host.realTexts = true;
        // The built-in pairs 1-17, 2-18 and 6-22 on the map in squads 1 and 2.
        SquadTable = {};
        // Unit and knight of each pair. i / 2 picks the squad and i % 2 the slot: units 1 and 4
        // become members 0 and 1 of squad 1, and unit 7 becomes member 0 of squad 2.
        const std::pair<std::uint8_t, std::uint8_t> members[] = {{1, 1}, {4, 2}, {7, 6}};
        for (std::size_t i = 0; i < 3; ++i) {
            const auto [unit, knight] = members[i];
            SquadTable[1 + i / 2].members[i % 2] = unit;
            BattleUnitTable[unit].knight = knight;
            host.onMap[unit] = 1;
        }
    }
    void TearDown() override {
        FreeScenarioMessages();
        FreeMessageFile();
        savetest::SaveTest::TearDown();
    }
    InstallFolders inst;
    scenariotest::FakeScenarioHost host;
};

TEST_F(SampleScenarioTest, EveryEventOfTheHooksSpeaksWithRealTexts) {
    for (int scenario : tools::kSampleEventScenarios) {
        CurrentScenario = static_cast<std::uint8_t>(scenario);
        LoadScenarioMessages();
        ASSERT_TRUE(ScenarioMessageText().has_value()) << scenario;
        for (int event : {1, 2, 3, 10, 11}) {
            // Cleared for each event, so the count below covers the lines of this event alone.
            host.messages.clear();
            // Event 2 is spoken for the lowest unit of squad 1, the others for nobody.
            PlayEventMessages(event, 0, event == 2 ? &BattleUnitTable[1] : nullptr);
            ASSERT_GE(host.messages.size(), 2u) << scenario << "/" << event;
            for (const scenariotest::ShownMessage& m : host.messages) {
                const std::string utf8 = plat::Cp932ToUtf8(m.text);
                EXPECT_FALSE(m.text.empty()) << scenario << "/" << event;
                // The three searches catch placeholder wording. They run on UTF-8 because the
                // literals of this source are UTF-8 while the shown text is CP932.
                EXPECT_EQ(utf8.find("（仮）"), std::string::npos) << scenario << "/" << event << ": " << utf8;
                EXPECT_EQ(utf8.find("Message"), std::string::npos) << scenario << "/" << event << ": " << utf8;
                EXPECT_EQ(utf8.find("not found"), std::string::npos) << scenario << "/" << event << ": " << utf8;
                EXPECT_NE(m.character, 16) << scenario << "/" << event << ": no line falls back to the notice face";
                EXPECT_LE(m.name.size(), 7u);
            }
        }
    }
}

TEST_F(SampleScenarioTest, EventFilesAreShiftJisTextEndingInCtrlZ) {
    for (int scenario : tools::kSampleEventScenarios) {
        const std::string file = tools::SampleEventMessageFile(scenario);
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(file.back(), '\x1A');
        // Converting to UTF-8 and back must give the same bytes; a byte sequence that CP932 can't
        // represent would not survive the trip.
        EXPECT_EQ(plat::Utf8ToCp932(plat::Cp932ToUtf8(file)), file) << "the file is valid CP932";
        EXPECT_NE(file.find("\r\nT11\r\n"), std::string::npos);
    }
    // A scenario without sample events gives an empty string and not a file holding only the end
    // mark.
    EXPECT_EQ(tools::SampleEventMessageFile(5), "");
}

}  // namespace
