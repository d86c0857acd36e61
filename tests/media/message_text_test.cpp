#include "media/MessageText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/LzssDecoder.h"
#include "media/MessageTextIndex.h"
#include "media/PackFileFormat.h"
#include "tests/support/InstallFolders.h"
#include "tools/BundleWriter.h"
#include "tools/LzssEncoder.h"
#include "tools/MessageFileWriter.h"

namespace {

using testsupport::InstallFolders;
using tools::Bytes;

// A file built by hand so that one reference copies across a NUL, ending one text and starting
// the next: literals "Hi\0Yo\0", then a reference to the 'Y' copying "Yo\0Y" (its last byte is
// its own first output), then literals "u\0". Texts: "Hi", "Yo", "Yo", "Yu".
Bytes CrossingNulFile() {
    const unsigned pos = CLzssDecoder::kRingStart + 3;
    const Bytes stream = {
        0xBF,  // items 0-5 literals, item 6 a reference, item 7 a literal
        'H',
        'i',
        0,
        'Y',
        'o',
        0,
        static_cast<std::uint8_t>(pos & 0xFF),
        static_cast<std::uint8_t>(((pos >> 4) & 0xF0) | (4 - 3)),
        'u',
        0x01,  // item 0 a literal
        0,
    };
    Bytes file = stream;
    file.insert(file.begin(), packfmt::kMessageHeaderSize, 0);  // a zero header
    return file;
}

std::vector<std::string> FixtureTexts() {
    std::vector<std::string> t;
    t.push_back("text zero");
    t.push_back("");
    t.push_back("CR LF\r\nline two");
    t.push_back("lone\rCR");
    for (int i = 0; i < 300; ++i) t.push_back(std::string("\x83\x41 repeated text ") + std::to_string(i % 7));
    t.push_back("the last one");
    return t;
}

TEST(MessageTextIndexTest, ReferenceAcrossANulEndsOneTextAndStartsTheNext) {
    const Bytes file = CrossingNulFile();
    const CMessageTextIndex index(file);
    ASSERT_EQ(index.Count(), 4u);
    const char* expected[] = {"Hi", "Yo", "Yo", "Yu"};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(index.Text(n), expected[n]) << n;
        EXPECT_EQ(DecodeMessageTextFromStart(file, n), expected[n]) << n;
    }
}

TEST(MessageTextIndexTest, IndexGivesWhatDecodingFromTheStartGives) {
    const std::vector<std::string> texts = FixtureTexts();
    const Bytes file = tools::BuildMessageFile(texts);
    const CMessageTextIndex index(file);
    ASSERT_EQ(index.Count(), texts.size());
    for (int n = -2; n < static_cast<int>(texts.size()) + 3; ++n) {
        EXPECT_EQ(index.Text(n), DecodeMessageTextFromStart(file, n)) << n;
    }
    const struct {
        int n;
        std::string expected;
    } cases[] = {
        {0, "text zero"},
        {1, ""},
        {2, "CR LF\n\nline two"},  // CR LF comes back as LF LF
        {3, "lone\nCR"},
        {static_cast<int>(texts.size()) - 1, "the last one"},
        {static_cast<int>(texts.size()), ""},  // past the last text
        {-1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(index.Text(c.n), c.expected) << c.n;
}

TEST(MessageTextIndexTest, DamagedFilesStayInsideTheirBytes) {
    // A 3000-byte text is cut to 2047 bytes, never inside a two-byte character.
    std::string longAscii(3000, 'a');
    std::string longSjis;
    longSjis += 'b';
    for (int i = 0; i < 1500; ++i) longSjis += "\x83\x41";  // ア: the cut falls on a lead byte
    const Bytes file = tools::BuildMessageFileUnchecked({longAscii, longSjis, "after"});
    const CMessageTextIndex index(file);
    EXPECT_EQ(index.Text(0), std::string(2047, 'a'));
    EXPECT_EQ(index.Text(1), longSjis.substr(0, 2047));
    EXPECT_EQ(index.Text(2), "after");
    std::string oddSjis = longSjis.substr(1);  // now the 2047th byte would be a lead byte
    const CMessageTextIndex odd(tools::BuildMessageFileUnchecked({oddSjis}));
    EXPECT_EQ(odd.Text(0), oddSjis.substr(0, 2046));
    EXPECT_EQ(DecodeMessageTextFromStart(tools::BuildMessageFileUnchecked({oddSjis}), 0), oddSjis.substr(0, 2046));

    // A stream cut short keeps the complete texts and has none past the cut.
    const Bytes whole = tools::BuildMessageFile(FixtureTexts());
    const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
    const CMessageTextIndex half(cut);
    EXPECT_GT(half.Count(), 3u);
    EXPECT_LT(half.Count(), FixtureTexts().size());
    EXPECT_EQ(half.Text(0), "text zero");
    EXPECT_EQ(half.Text(static_cast<int>(half.Count())), "");
    EXPECT_EQ(DecodeMessageTextFromStart(cut, static_cast<int>(FixtureTexts().size()) - 1), "");

    for (const Bytes& tiny : {Bytes{}, Bytes{1, 2, 3}, Bytes{1, 2, 3, 4}}) {
        EXPECT_EQ(CMessageTextIndex(tiny).Count(), 0u);
        EXPECT_EQ(DecodeMessageTextFromStart(tiny, 0), "");
    }
}

TEST(MessageTextIndexTest, IntactOnlyWhenWholeAndEveryTextEnded) {
    const Bytes whole = tools::BuildMessageFile(FixtureTexts());
    // The stream of the first two texts behind the header of them all: a file cut exactly where
    // a text ends.
    Bytes atTextEnd = tools::BuildMessageFile({FixtureTexts()[0], FixtureTexts()[1]});
    std::copy(whole.begin(), whole.begin() + packfmt::kMessageHeaderSize, atTextEnd.begin());
    // A last text without its NUL, the header saying just as much.
    const std::string open = "no end";
    Bytes unended = tools::LzssEncode(Bytes(open.begin(), open.end()));
    unended.insert(unended.begin(), {static_cast<std::uint8_t>(open.size()), 0, 0, 0});
    const struct {
        const char* what;
        Bytes file;
        bool intact;
    } cases[] = {
        {"the whole file", whole, true},
        {"no texts at all", tools::BuildMessageFile({}), true},
        {"a reference across a NUL, zero header", CrossingNulFile(), true},
        {"cut inside the stream", Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)), false},
        {"cut by one byte", Bytes(whole.begin(), whole.end() - 1), false},
        {"cut where a text ends", atTextEnd, false},
        {"the header alone", Bytes(whole.begin(), whole.begin() + packfmt::kMessageHeaderSize), false},
        {"shorter than the header", Bytes{1, 2}, false},
        {"a last text without its NUL", unended, false},
    };
    for (const auto& c : cases) EXPECT_EQ(CMessageTextIndex(c.file).Intact(), c.intact) << c.what;
}

class MessageFileTest : public ::testing::Test {
protected:
    void SetUp() override { FreeMessageFile(); }
    void TearDown() override { FreeMessageFile(); }
    InstallFolders inst;
};

TEST_F(MessageFileTest, MissingFileGivesTheErrorTextUntilItAppears) {
    EXPECT_FALSE(LoadMessageFile());
    EXPECT_FALSE(MessageFileLoaded());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GetMessageText(0), "MessageReadError");
    inst.Put(InstallFolders::hdd, "DATA/message.DAT", tools::BuildMessageFile({"zero", "one"}));
    EXPECT_EQ(GetMessageText(1), "one");
    EXPECT_TRUE(MessageFileLoaded());
    EXPECT_EQ(GetMessageText(2), "");
    FreeMessageFile();
    EXPECT_FALSE(MessageFileLoaded());
}

TEST_F(MessageFileTest, ACutFileStaysLoadedButIsNotIntact) {
    EXPECT_FALSE(MessageFileIntact()) << "nothing loaded";
    const Bytes whole = tools::BuildMessageFile(FixtureTexts());
    inst.Put(InstallFolders::hdd, "data/MESSAGE.dat", whole);
    ASSERT_TRUE(LoadMessageFile());
    EXPECT_TRUE(MessageFileIntact());
    inst.Put(InstallFolders::hdd, "data/MESSAGE.dat",
             Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 3)));
    EXPECT_TRUE(LoadMessageFile()) << "every byte there was read";
    EXPECT_TRUE(MessageFileLoaded());
    EXPECT_FALSE(MessageFileIntact());
    EXPECT_EQ(GetMessageText(0), "text zero") << "its complete texts are still served";
    FreeMessageFile();
    EXPECT_FALSE(MessageFileIntact());
}

TEST_F(MessageFileTest, LoadsFromTheDataBundleAndReloadsOnLoad) {
    tools::WriteBundle(inst.Path(InstallFolders::cd), "data", {{"MESSAGE.dat", tools::BuildMessageFile({"bundled"})}});
    ASSERT_TRUE(LoadMessageFile());
    EXPECT_EQ(GetMessageText(0), "bundled");
    inst.Put(InstallFolders::hdd, "data/MESSAGE.dat", tools::BuildMessageFile({"loose"}));
    EXPECT_EQ(GetMessageText(0), "bundled") << "nothing is reread while loaded";
    ASSERT_TRUE(LoadMessageFile());
    EXPECT_EQ(GetMessageText(0), "loose");
}

}  // namespace
