/*
 * Feeds small scripts to the event message player and compares the windows that the fake host
 * records. The player looks for the block with the wanted number, splits its lines into speaker
 * word, character number, text number, name and an optional extra index, settles the speaker, and
 * shows a text or an error line. CurrentScenario picks the range of text numbers, CharacterTable
 * holds the pairs, and the squads with host.onMap tell whom a role word can find, so these must be
 * set before a play call. The script stays loaded until it is replaced or freed.
 */
#include "campaign/EventMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/rules/UnitTables.h"
#include "campaign/ScenarioData.h"
#include "campaign/tables/CampaignState.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/SquadTable.h"
#include "tests/campaign/FakeScenarioHost.h"
#include "tests/campaign/SaveTestSupport.h"

namespace {

using scenariotest::ShownMessage;

// Scenario 3's texts start at 150 + 256 x 3.
constexpr int kBase = 150 + 256 * 3;
// The error texts are written as byte escapes, so the comparison does not depend on the encoding
// in which this source is saved.
const std::string kNoUnitOnMap =
    "\x83\x7D\x83\x62\x83\x76\x8F\xE3\x82\xC9\x83\x86\x83\x6A\x83\x62\x83\x67\x82\xAA\x82\xA2\x82\xDC\x82\xB9\x82\xF1";
const std::string kUnknownSpeaker = "\x98\x62\x8E\xD2\x82\xCC\x8E\x77\x92\xE8\x82\xAA\x95\x73\x90\xB3\x82\xC5\x82\xB7";
const std::string kBadCharacter =
    "\x83\x4C\x83\x83\x83\x89\x83\x4E\x83\x5E\x81\x5B\x94\xD4\x8D\x86\x82\xAA\x95\x73\x90\xB3\x82\xC5\x82\xB7";
const std::string kNoSpeaker = "\x98\x62\x8E\xD2\x82\xAA\x82\xA2\x82\xDC\x82\xB9\x82\xF1";

// A line "T" with a number opens a block and a blank line ends it. The script holds the awkward
// forms: block 2 before block 1, a line after block 1 that belongs to no block, a header with
// nothing below it, a lower-case header, both kinds of line end, and a last block that ends with
// the text.
const std::string kFixture =
    "# test scenario 3\r\n"
    "T2\n"
    "cmd_p,0,20,other\n"
    "\n"
    "T1\n"
    ",5,10,\n"
    "  # a comment inside the block\n"
    "cmd_k,0,11,\xDA\xD0\n"
    "T2,0,12,\n"
    "s_mem_p,0,13,\n"
    "\n"
    ",6,99,\n"
    "T3\n"
    "\n"
    "t4\n"
    ",7,40,four\n"
    "l_mem_k,0,41,\n";

class EventMessagesTest : public savetest::SaveTest {
protected:
    void SetUp() override {
        savetest::SaveTest::SetUp();
        CurrentScenario = 3;
        SquadTable = {};
        CharacterTable = {};
        // Pairs: knight 3 with partner 20, knight 5 with partner 22, knight 2 alone; partner
        // 18 without a knight.
        Character(3, 0, 20);
        // The link is kept in the knight's row alone: row 3 names partner 20, but row 20 names
        // nobody. Going from a partner to its knight therefore means finding the row that names
        // it.
        Character(20, 2, 0);
        Character(5, 1, 22);
        Character(22, 2, 0);
        Character(2, 0, 0);
        Character(18, 2, 0);
        SetText(kFixture);
    }
    // The script is held outside the fixture, so without this it would still be loaded in the next
    // test.
    void TearDown() override {
        FreeScenarioMessages();
        savetest::SaveTest::TearDown();
    }
    static void Character(int row, std::uint8_t kind, std::uint8_t partner) {
        CharacterTable[static_cast<std::size_t>(row)].kind = kind;
        CharacterTable[static_cast<std::size_t>(row)].partner = partner;
    }
    // The bytes are passed without a closing zero, so the player has to find the end by the size.
    static void SetText(const std::string& text) {
        SetScenarioMessageText(std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // Unit u of squad s, ridden by a knight, on the map or not.
    void Member(std::size_t squad, std::uint8_t unit, std::uint8_t knight, bool onMap) {
        for (std::uint8_t& slot : SquadTable[squad].members) {
            if (slot == 0) {
                slot = unit;
                break;
            }
        }
        BattleUnitTable[unit].knight = knight;
        if (onMap) host.onMap[unit] = 1;
    }
    // One table row serves every call, so an earlier pointer shows the new knight as well. Unit 9
    // is in no squad, which keeps it out of the search for members.
    UnitRecord* UnitOf(std::uint8_t knight) {
        BattleUnitTable[9].knight = knight;
        return &BattleUnitTable[9];
    }
    static std::string Line(const ShownMessage& m) {
        return m.text + " | face " + std::to_string(m.character) + " | " + m.name;
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> lines;
        for (const ShownMessage& m : host.messages) lines.push_back(Line(m));
        return lines;
    }
    // The text the fake host gives for a number when no other was set, here for line number n of
    // scenario 3.
    static std::string Text(int n) { return "text " + std::to_string(kBase + n); }

    scenariotest::FakeScenarioHost host;
};

// The block mixes a plain character number, a role word, a comment and an unknown word. The error
// window for the unknown word does not stop the playback: the line after it is still shown.
TEST_F(EventMessagesTest, PlaysTheWantedBlockLineByLine) {
    Member(1, 1, 3, true);
    Member(2, 4, 5, true);
    EXPECT_EQ(PlayEventMessages(1, 0, UnitOf(3)), 1);
    const std::vector<std::string> expected = {
        Text(10) + " | face 5 | ",
        Text(11 + 3) + " | face 20 | \xDA\xD0",  // partner 20 of knight 3: offset 20 - 17
        "MessageError\n" + kUnknownSpeaker + "\nT2,0,12,@$c | face 16 | ",
        Text(13 + 2) + " | face 3 | ",  // lowest knight on the map: 3, offset 3 - 1
    };
    // A "T2" with more fields behind it is no header, so it neither ends block 1 nor opens block
    // 2.
    EXPECT_EQ(Shown(), expected) << "comments and other blocks are never shown; a T line inside is a line";
    for (const ShownMessage& m : host.messages) {
        EXPECT_EQ(m.kind, 1) << "window value 0 is taken as 1";
        EXPECT_EQ(m.height, -1);
    }
    EXPECT_EQ(host.pumps, 9) << "the sound is pumped once for every line read up to the block's end";
}

TEST_F(EventMessagesTest, BlocksAreFoundByTheirHeaderAlone) {
    Member(1, 1, 3, true);
    Member(3, 7, 5, true);
    struct Case {
        const char* name;
        int event;
        std::vector<std::string> shown;
    };
    // Offsets come from the speaker: knight 5 gives 5 - 1 = 4, so text 20 becomes 24, and partner
    // 22 gives 22 - 17 = 5, so 41 becomes 46. A header with a blank line below it counts as no
    // block. The window value 4 is handed on to the error windows too.
    const Case cases[] = {
        {"block before the wanted one", 2, {Text(20 + 4) + " | face 5 | other"}},
        {"header followed by a blank line", 3, {"Event=3 is not found | face 16 | "}},
        {"lower-case header, block up to the end of the text",
         4,
         {Text(40) + " | face 7 | four", Text(41 + 5) + " | face 22 | "}},
        {"no such block", 9, {"Event=9 is not found | face 16 | "}},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        PlayEventMessages(c.event, 4, UnitOf(5));
        EXPECT_EQ(Shown(), c.shown) << c.name;
        for (const ShownMessage& m : host.messages) EXPECT_EQ(m.kind, 4) << c.name;
    }
    FreeScenarioMessages();
    host.messages.clear();
    PlayEventMessages(2, 0, nullptr);
    EXPECT_EQ(Shown(), std::vector<std::string>{"SCN03 Event Message is not found.\nEvent Number = 2@$c | face 16 | "});
    // An empty script still counts as loaded, so the message is that of a missing block and not
    // that of a missing script.
    SetText("");
    host.messages.clear();
    PlayEventMessages(2, 0, nullptr);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Event=2 is not found | face 16 | "}) << "an empty file has no blocks";
}

// cmd_k takes the partner of the caller's unit and cmd_p the knight. s_mem and l_mem take the
// lowest and the highest character number among the members on the map, again as partner or
// knight.
TEST_F(EventMessagesTest, RoleWordsChooseTheirSpeaker) {
    // Squads 1-3: knights 5 and 3 on the map, knight 2 and partner 18 not, squad 4 ignored.
    Member(1, 1, 5, true);
    // Knight 3 sits in a later squad with a higher unit number than knight 5 and is still the
    // lowest, since character numbers are compared. Knight 2, partner 18 and knight 1 have lower
    // numbers in their kind, so a missed check of map or squad would choose them.
    Member(2, 4, 3, true);
    Member(3, 7, 2, false);
    Member(3, 8, 18, false);
    Member(4, 10, 1, true);
    struct Case {
        const char* word;
        int unitKnight;  // the caller's unit, or -1 for none
        int face;
        int textOffset;
    };
    const Case cases[] = {
        {"cmd_k", 3, 20, 3},                           // knight 3 speaks as its partner 20
        {"cmd_p", 3, 3, 2},    {"cmd_k", 20, 20, 3},   // a partner stays itself
        {"cmd_p", 20, 3, 2},                           // ... and turns into its knight
        {"cmd_k", 22, 22, 5},  {"s_mem_k", 3, 20, 3},  // partners 22 and 20 on the map: the lowest
        {"l_mem_k", 3, 22, 5}, {"s_mem_p", 3, 3, 2},  {"l_mem_p", 3, 5, 4},
    };
    for (const Case& c : cases) {
        SetText(std::string("T1\n") + c.word + ",0,10,\n");
        host.messages.clear();
        PlayEventMessages(1, 0, UnitOf(static_cast<std::uint8_t>(c.unitKnight)));
        ASSERT_EQ(host.messages.size(), 1u) << c.word << " " << c.unitKnight;
        EXPECT_EQ(host.messages[0].character, c.face) << c.word << " " << c.unitKnight;
        EXPECT_EQ(host.messages[0].text, Text(10 + c.textOffset)) << c.word << " " << c.unitKnight;
    }
}

// A command word without a unit gives a notice and then still plays the line with a stand-by
// speaker, 17 for cmd_k and 1 for cmd_p, both with offset 0. In the other failing cases one error
// window replaces the line and quotes it.
TEST_F(EventMessagesTest, MissingSpeakersGiveTheirNoticeOrAnErrorLine) {
    struct Case {
        const char* name;
        std::string line;
        bool withUnit;
        int unitKnight;
        std::vector<std::string> shown;
    };
    const std::string copy = "@$c | face 16 | ";
    const Case cases[] = {
        {"cmd_k without a unit",
         "cmd_k,0,10,",
         false,
         0,
         {"Event Unit Missiong S=3 E=1 | face 16 | ", Text(10) + " | face 17 | "}},
        {"cmd_p without a unit",
         "cmd_p,0,10,",
         false,
         0,
         {"Event Unit Missiong S=3 E=1 | face 16 | ", Text(10) + " | face 1 | "}},
        {"knight without a partner", "cmd_k,0,10,", true, 2, {"MessageError\n" + kNoSpeaker + "\ncmd_k,0,10," + copy}},
        {"partner without a knight", "cmd_p,0,10,", true, 18, {"MessageError\n" + kNoSpeaker + "\ncmd_p,0,10," + copy}},
        {"unit without a character", "cmd_p,0,10,", true, 0, {"MessageError\n" + kNoSpeaker + "\ncmd_p,0,10," + copy}},
        {"no member on the map",
         "s_mem_k,0,10,",
         false,
         0,
         {"MessageError\n" + kNoUnitOnMap + "\ns_mem_k,0,10," + copy}},
        {"unknown word", "boss,0,10,", false, 0, {"MessageError\n" + kUnknownSpeaker + "\nboss,0,10," + copy}},
        {"character past the table", ",300,10,", false, 0, {"MessageError\n" + kBadCharacter + "\n,300,10," + copy}},
        {"negative character", ",-1,10,", false, 0, {"MessageError\n" + kBadCharacter + "\n,-1,10," + copy}},
        {"last row of the table", ",254,10,", false, 0, {Text(10) + " | face 254 | "}},
        {"a fifth field without extra texts",
         ",5,10,name,1",
         false,
         0,
         {"MessageError Missing Argments2\n\n,5,10,name,1" + copy}},
    };
    // Character numbers are checked at both ends: 254 plays, while 300 and -1 give the error line
    // and so are not used as a table row.
    for (const Case& c : cases) {
        SetText("T1\n" + c.line + "\n");
        host.messages.clear();
        PlayEventMessages(1, 0, c.withUnit ? UnitOf(static_cast<std::uint8_t>(c.unitKnight)) : nullptr);
        EXPECT_EQ(Shown(), c.shown) << c.name;
    }
    // The notice of a missing unit is always shown with window value 0.
    SetText("T1\ncmd_k,0,10,\n");
    host.messages.clear();
    PlayEventMessages(1, 4, nullptr);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].kind, 0);
    EXPECT_EQ(host.messages[1].kind, 4);
}

// Bytes are counted by whole characters, and a two-byte character that would pass byte 7 is left
// out entirely. After "abcdef" one byte is free but two are needed, so six bytes remain.
TEST_F(EventMessagesTest, NamePlateIsCutToSevenBytesOnACharacterBoundary) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"seven77", "seven77"},
        {"nine56789", "nine567"},
        {"\x83\x8C\x83\x7E\x83\x8C\x83\x7E", "\x83\x8C\x83\x7E\x83\x8C"},    // four kana: three fit
        {"a\x83\x8C\x83\x7E\x83\x8C\x83\x7E", "a\x83\x8C\x83\x7E\x83\x8C"},  // exactly seven bytes
        {"ab\x83\x8C\x83\x7E\x83\x8C\x83\x7E", "ab\x83\x8C\x83\x7E"},        // the third kana would end at byte 8
        {"abcdef\x83\x8C", "abcdef"},
        {"abc\x83", "abc"},  // a lead byte without its trail byte
    };
    for (const auto& [name, plate] : cases) EXPECT_EQ(NamePlate(name), plate) << name;
    // The same cut has to apply to the name field of a played line.
    SetText("T1\n,5,10,nine56789\n");
    PlayEventMessages(1, 0, nullptr);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].name, "nine567");
}

// The queued results answer the windows in order. A 5 at the second window ends the playback, so
// the third line is not shown and 5 is returned; 7 and 6 let it go on.
TEST_F(EventMessagesTest, ResultFiveStopsThePlayback) {
    SetText("T1\n,1,1,\n,2,2,\n,3,3,\n");
    host.messageResults = {1, 5, 1};
    EXPECT_EQ(PlayEventMessages(1, 0, nullptr), 5);
    EXPECT_EQ(host.messages.size(), 2u);
    host.messages.clear();
    host.messageResults = {7, 6, 3};
    EXPECT_EQ(PlayEventMessages(1, 0, nullptr), 3) << "the last window's result";
    EXPECT_EQ(host.messages.size(), 3u);
}

// The fifth field counts the extra texts from 0. The first %s is replaced and %% becomes %, while
// later %s and %d stay as they are. An index outside the list leaves the whole text untouched,
// even its %%. When extra texts are given, a line without the field is an error.
TEST_F(EventMessagesTest, ExtraTextsFillTheLinesPercentS) {
    host.texts[kBase + 10] = "%s arrived, 100%% sure, %s %d";
    const std::vector<std::string> extras = {"Remi", "Iris"};
    struct Case {
        const char* line;
        std::string shown;
    };
    const Case cases[] = {
        {",5,10,,1", "Iris arrived, 100% sure, %s %d"}, {",5,10,,0", "Remi arrived, 100% sure, %s %d"},
        {",5,10,,2", "%s arrived, 100%% sure, %s %d"},  // no such extra text: shown as it stands
        {",5,10,,-1", "%s arrived, 100%% sure, %s %d"}, {",5,10,", "MessageError Missing Argment1\n\n,5,10,@$c"},
    };
    for (const Case& c : cases) {
        SetText(std::string("T1\n") + c.line + "\n");
        host.messages.clear();
        PlayEventMessages(1, 0, nullptr, extras);
        ASSERT_EQ(host.messages.size(), 1u) << c.line;
        EXPECT_EQ(host.messages[0].text, c.shown) << c.line;
    }
    // The byte 0x25 is also the percent sign, so a search byte by byte would find %s inside the
    // two-byte character and break it.
    EXPECT_EQ(FillExtraText("\x82\x25s %s", "x"), "\x82\x25s x") << "a trail byte is never the start of %s";
}

// The start of the scenario's range, 918, is added to the number in the line: -918 gives text 0,
// and -919 falls below 0. Numbers too large for 32 bits must not wrap round to some existing text.
TEST_F(EventMessagesTest, TextNumbersPastAnyTextShowNoText) {
    // Gives number -1 a text of its own, so the cases can tell when the player asked for no text.
    host.texts[-1] = "no text";
    const std::pair<const char*, std::string> cases[] = {
        {",5,99999999999,", "no text"},
        {",5,-99999999999,", "no text"},
        {",5,-918,", "text 0"},
        {",5,-919,", "no text"},
    };
    for (const auto& [line, shown] : cases) {
        SetText(std::string("T1\n") + line + "\n");
        host.messages.clear();
        PlayEventMessages(1, 0, nullptr);
        ASSERT_EQ(host.messages.size(), 1u) << line;
        EXPECT_EQ(host.messages[0].text, shown) << line;
    }
}

TEST_F(EventMessagesTest, LongAndCutLinesStayInsideTheirBuffer) {
    // The first line is over 20000 bytes long and its character number fits no integer type. The
    // last line has neither a text number nor a line end.
    std::string text = "T1\n," + std::string(10000, '7') + ",10," + std::string(10000, 'n') + "\n,5,";
    SetText(text);
    PlayEventMessages(1, 0, nullptr);
    ASSERT_EQ(host.messages.size(), 2u);
    // The error window quotes the long line in full, and playback goes on to the next line.
    EXPECT_EQ(host.messages[0].text, "MessageError\n" + kBadCharacter + "\n," + std::string(10000, '7') + ",10," +
                                         std::string(10000, 'n') + "@$c");
    // The missing text number counts as 0, which gives the first text of the scenario's range.
    EXPECT_EQ(host.messages[1].text, Text(0)) << "a line cut at the end of the text still plays";
    EXPECT_EQ(host.messages[1].character, 5);
}

}  // namespace
