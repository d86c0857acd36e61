// The sample data set's message file and archives read back through the game's own readers.
#include <gtest/gtest.h>

#include <string>

#include "media/MessageText.h"
#include "media/PackFile.h"
#include "platform/Encoding.h"
#include "tests/support/InstallFolders.h"
#include "tools/MessageFileWriter.h"
#include "tools/SampleArchives.h"
#include "tools/SampleMessages.h"

namespace {

using testsupport::InstallFolders;
using tools::Bytes;

// The message file stays loaded between calls, so it is freed before the samples are written, or
// texts from an earlier test could still answer. Freeing it again afterwards keeps these texts
// from the next test.
class SampleDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreeMessageFile();
        tools::WriteSampleMessages(inst.Path(InstallFolders::hdd));
        tools::WriteSampleArchives(inst.Path(InstallFolders::hdd));
    }
    void TearDown() override { FreeMessageFile(); }
    InstallFolders inst;
};

TEST_F(SampleDataTest, EveryTextNumberTheGameUsesHasAText) {
    std::vector<int> used = {5, 6, 9, 12, 20, 21, 22, 23, 24, 25, 26, 27, 28, 30, 34, 35, 36, 37, 38, 39, 40, 140};
    for (int s = 0; s < 128; ++s)
        for (int k : {1, 4, 5, 6, 7, 30, 31}) used.push_back(150 + 256 * s + k);
    // These numbers take the last place of a 256-wide block, which the offsets above leave out:
    // block 81 gives 150 + 20736 + 255 = 21141.
    for (int block : {81, 82, 85, 122, 125, 132}) used.push_back(150 + 256 * block + 255);
    used.push_back(34198);
    for (int row = 1; row <= 16; ++row) {
        // Each row takes 64 numbers, starting at 1: row 2 starts at 65. The last one, row 16 with
        // j = 63, is 34198 + 961 + 63 = 35222, which is also the first number of the next group,
        // so it is checked twice.
        const int t = 1 + 64 * (row - 1);
        for (int j : {0, 2, 3, 4, 28, 29, 63}) used.push_back(34198 + t + j);
    }
    for (int p = 0; p < 256; ++p) used.push_back(35222 + p);
    for (int m = 0; m < 128; ++m) used.push_back(35990 + m);
    for (int n : used) {
        const std::string t = GetMessageText(n);
        EXPECT_FALSE(t.empty()) << n;
        // A failed read comes back as this text and not as an empty string, so the check for empty
        // alone would miss it.
        EXPECT_NE(t, "MessageReadError") << n;
        EXPECT_LE(t.size(), 2047u) << n;
    }
    EXPECT_EQ(GetMessageText(tools::kSampleMessageCount), "") << "nothing past the magic descriptions";
    EXPECT_EQ(GetMessageText(41), "") << "unused numbers stay empty";
}

TEST_F(SampleDataTest, PlaceholdersAreJapaneseAndKeepTheirCallersArguments) {
    EXPECT_EQ(plat::Cp932ToUtf8(GetMessageText(140)), "プレイヤーターン");
    // The texts are stored in code page 932 and converted to match the UTF-8 literals. Number 150
    // + 768 + 5 = 923 shows how block and offset appear in the text: scenario 3, page 5.
    EXPECT_EQ(plat::Cp932ToUtf8(GetMessageText(150 + 256 * 3 + 5)), "（仮）シナリオ3 作戦説明 3/5");
    const struct {
        int n;
        const char* argument;
    } formatted[] = {{20, "%d"}, {21, "%d"}, {26, "%s"}, {34, "%s"}};
    for (const auto& f : formatted) {
        const std::string t = GetMessageText(f.n);
        EXPECT_NE(t.find(f.argument), std::string::npos) << f.n;
        // The first and the last percent sign are the same one, so there is no second conversion,
        // nor an escaped percent sign.
        EXPECT_EQ(t.find('%'), t.rfind('%')) << f.n << " takes exactly one argument";
    }
    // No other text carries a conversion that a caller would not fill in.
    const auto texts = tools::SampleMessageTexts();
    for (std::size_t n = 0; n < texts.size(); ++n) {
        if (n == 20 || n == 21 || n == 26 || n == 34) continue;
        EXPECT_EQ(texts[n].find('%'), std::string::npos) << n;
    }
    EXPECT_NO_THROW(tools::BuildMessageFile(texts));
}

TEST_F(SampleDataTest, ArchivesReadBack) {
    for (const auto& f : tools::SampleBundleFiles()) {
        CPackFile file;
        ASSERT_TRUE(file.Open(f.gameName)) << f.gameName;
        // Ten bytes more than expected, so that a reader running past the end of the content gives
        // a longer result and fails the comparison.
        Bytes got(f.content.size() + 10);
        got.resize(file.Read(got.data(), static_cast<unsigned>(got.size())));
        EXPECT_EQ(got, f.content) << f.gameName;
        EXPECT_EQ(file.GetLength(), f.content.size());
    }
    const auto entries = tools::SamplePackEntries();
    CPackFile pack;
    for (std::size_t n = 0; n < entries.size(); ++n) {
        unsigned size = 0;
        // Entry 0 opens the pack; the later entries are sought in the same open file, so the loop
        // has to start at 0 and stop at the first failure.
        ASSERT_TRUE(n == 0 ? pack.OpenPackEntry(tools::kSamplePackName, 0, 1, &size)
                           : pack.SeekPackEntry(static_cast<int>(n), &size));
        // Must hold before the read, because the buffer is sized from the value the pack reports.
        ASSERT_EQ(size, entries[n].size());
        Bytes got(size + 10);
        got.resize(pack.Read(got.data(), static_cast<unsigned>(got.size())));
        EXPECT_EQ(got, entries[n]) << n;
    }
}

}  // namespace
