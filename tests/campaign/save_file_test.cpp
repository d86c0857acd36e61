/*
 * Checks the trip of a save image through the disk: built from the global tables, written, read
 * back and applied to the tables again. Reading and judging are separate steps: LoadFileToBlock
 * returns whatever bytes the file holds, and only ApplySaveBlock refuses a bad version, size or
 * sum. Failures reach the player as notices, which the fixture collects, and a refused or failed
 * step must leave both the tables and the older file as they were. Each test works in its own
 * scratch folder, so the folder's listing also shows whether a temporary file was left behind.
 */
#include "campaign/SaveFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "media/MessageText.h"
#include "tests/campaign/SaveTestSupport.h"

namespace {

using savetest::SaveTest;
using savetest::ScratchFolder;

// Reads without the code under test, so a file is compared with what is really on disk. A file
// that can't be opened gives an empty vector.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Puts bytes on disk directly, because WriteBlockToFile would refuse a short block and cut a long
// one. The stream is closed on return, so the file can be read back at once.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// CP932 notices of a refused image.
const std::string kVersionNotice =
    "\x83\x5a\x81\x5b\x83\x75\x83\x66\x81\x5b\x83\x5e\x82\xcc\x83\x6f\x81\x5b\x83\x57\x83\x87\x83\x93"
    "\x82\xaa\x88\xd9\x82\xc8\x82\xe8\x82\xdc\x82\xb7";
const std::string kSizeNotice =
    "\x83\x5a\x81\x5b\x83\x75\x83\x66\x81\x5b\x83\x5e\x83\x54\x83\x43\x83\x59\x82\xaa\x88\xd9\x82\xc8"
    "\x82\xe8\x82\xdc\x82\xb7";
// Ends in the line break, so it can be compared as a prefix of the whole two-line notice.
const std::string kDamageNoticeFirstLine =
    "\x83\x8d\x81\x5b\x83\x68\x82\xb5\x82\xe6\x82\xa4\x82\xc6\x82\xb5\x82\xbd\x83\x66\x81\x5b\x83\x5e"
    "\x82\xcd\x89\xf3\x82\xea\x82\xc4\x82\xa2\x82\xe9\x82\xe6\x82\xa4\x82\xc5\x82\xb7\n";

class SaveFileTest : public SaveTest {
protected:
    ScratchFolder folder;
};

// Build, write, change everything, load, apply: every table comes back from the file.
TEST_F(SaveFileTest, RoundTripThroughAFileRestoresEveryTable) {
    g_randomState = 0x0BAD;
    // Has to come before the snapshot and the build, so that both hold the same knight bytes.
    SetKnightUnitRowNumbers();
    const std::vector<std::uint8_t> saved = savetest::TablesSnapshot();
    const std::string path = folder.File("DefData.dat");
    const SaveBlock block = BuildSaveBlock(kSaveKindField);
    ASSERT_EQ(WriteBlockToFile(path, block), 0);
    EXPECT_EQ(ReadBytes(path), block);

    // Without this the tables would still hold the saved values, and the comparison below would
    // pass even if nothing were applied.
    savetest::ChangeEveryTable();
    const std::optional<SaveBlock> loaded = LoadFileToBlock(path);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(ApplySaveBlock(*loaded), 1);
    EXPECT_EQ(savetest::TablesSnapshot(), saved);
    EXPECT_EQ(g_randomState, 0x0BAD);
    // The seed is wider than the state, so the stored word comes back as 0x0BAD with its upper
    // half zero.
    EXPECT_EQ(g_stockRefillSeed, 0x0BADu);
    EXPECT_TRUE(notices.empty());
}

// Damaged files are refused with their notice and change no table.
TEST_F(SaveFileTest, DamagedFilesAreRefusedAndLeaveTheTables) {
    // One way to spoil a good file, with the text its notice must begin with.
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        std::string notice;
    };
    // The image is 169445 bytes, so 169444 is its last index. The version is the little-endian
    // word at 0, and 0x2FFF is one below the accepted 0x3000. The size field at 36 starts with
    // 0xE5, as 169445 is 0x295E5, so adding 1 gives 169446 without a carry. The last three rows
    // keep version and size right, which leaves the sum as the only check that can refuse them.
    const Case cases[] = {
        {"one byte short", [](auto& b) { b.resize(169444); }, kSizeNotice},
        {"cut inside the header", [](auto& b) { b.resize(20); }, kSizeNotice},
        {"empty", [](auto& b) { b.clear(); }, kSizeNotice},
        {"version 0x2FFF", [](auto& b) { b[0] = 0xFF, b[1] = 0x2F; }, kVersionNotice},
        {"version 0", [](auto& b) { b[0] = 0, b[1] = 0; }, kVersionNotice},
        {"size field 169446", [](auto& b) { b[36] = static_cast<std::uint8_t>(b[36] + 1); }, kSizeNotice},
        {"one body byte flipped", [](auto& b) { b[100000] ^= 0x01; }, kDamageNoticeFirstLine},
        {"last body byte changed", [](auto& b) { b[169444] ^= 0x80; }, kDamageNoticeFirstLine},
        {"sum word changed", [](auto& b) { b[44] ^= 0x01; }, kDamageNoticeFirstLine},
    };
    const std::string path = folder.File("VRX_01.DAT");
    CurrentScenario = 4;
    ASSERT_EQ(WriteBlockToFile(path, BuildSaveBlock(kSaveKindField)), 0);
    const std::vector<std::uint8_t> good = ReadBytes(path);

    for (const Case& c : cases) {
        // Each case starts from the good bytes, so damage never adds up across cases.
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        WriteBytes(path, bytes);
        // Makes the tables differ from those in the file, so even a partly applied image would
        // show up against the snapshot taken next.
        savetest::ChangeEveryTable();
        const std::vector<std::uint8_t> before = savetest::TablesSnapshot();
        const std::uint32_t seedBefore = g_stockRefillSeed;
        notices.clear();

        const std::optional<SaveBlock> loaded = LoadFileToBlock(path);
        // Loading succeeds even for the empty file; a block is judged only when it is applied.
        ASSERT_TRUE(loaded.has_value()) << c.what;
        EXPECT_EQ(loaded->size(), bytes.size()) << c.what;
        EXPECT_EQ(ApplySaveBlock(*loaded), 0) << c.what;
        ASSERT_EQ(notices.size(), 1u) << c.what;
        // These notices carry their own text and have -1 as number, unlike the read and write
        // failures with 23, 24 and 25.
        EXPECT_EQ(notices[0].textNumber, -1) << c.what;
        // Only the beginning is compared, because the damage notice goes on with a second line.
        EXPECT_EQ(notices[0].text.substr(0, c.notice.size()), c.notice) << c.what;
        EXPECT_EQ(savetest::TablesSnapshot(), before) << c.what;
        EXPECT_EQ(g_stockRefillSeed, seedBefore) << c.what;
    }
}

TEST_F(SaveFileTest, DamageNoticeHasItsTwoLines) {
    const std::string path = folder.File("VRX_02.DAT");
    ASSERT_EQ(WriteBlockToFile(path, BuildSaveBlock(kSaveKindField)), 0);
    std::vector<std::uint8_t> bytes = ReadBytes(path);
    // Inverting a byte v changes the sum by 255 - 2v, which is odd and so never zero: the sum is
    // certain to mismatch whatever the byte held.
    bytes[5000] ^= 0xFF;
    WriteBytes(path, bytes);
    ASSERT_EQ(ApplySaveBlock(*LoadFileToBlock(path)), 0);
    ASSERT_EQ(notices.size(), 1u);
    const std::string secondLine =
        "\x82\xc5\x82\xb7\x82\xa9\x82\xe7\x81\x41\x97\x98\x97\x70\x82\xb7\x82\xe9\x82\xb1\x82\xc6\x82\xaa"
        "\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";
    EXPECT_EQ(notices[0].text, kDamageNoticeFirstLine + secondLine);
}

TEST_F(SaveFileTest, WriteIntoAMissingFolderFailsWithText23AndLeavesNoFile) {
    const std::filesystem::path missing = folder.Path() / "missing";
    const int result = WriteBlockToFile((missing / "DefData.dat").string(), BuildSaveBlock(kSaveKindField));
    EXPECT_EQ(result, kTextWriteFailed);
    EXPECT_EQ(NoticeNumbers(), std::vector<int>{23});
    EXPECT_EQ(notices[0].text, GetMessageText(23));
    // The writer must not create the folder on its own.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(SaveFileTest, OverwriteReplacesTheFileAndLeavesNoTemporaryFile) {
    const std::string path = folder.File("VRX_05.DAT");
    // Longer than an image on purpose: if the old file were overwritten in place without being
    // cut, its tail would remain and the comparison would fail.
    WriteBytes(path, std::vector<std::uint8_t>(300000, 0x11));
    CurrentPlace = 2;
    const SaveBlock block = BuildSaveBlock(kSaveKindField);
    ASSERT_EQ(WriteBlockToFile(path, block), 0);
    EXPECT_EQ(ReadBytes(path), block);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"VRX_05.DAT"});
}

// Only the image is written, even when the block holds more.
TEST_F(SaveFileTest, WritesTheFirst169445BytesOnly) {
    SaveBlock block = BuildSaveBlock(kSaveKindBattle);
    const SaveBlock image = block;
    // The extra bytes have no place in the image, so the file must equal the copy taken before the
    // block grew.
    block.resize(block.size() + 500, 0x77);
    const std::string path = folder.File("savedata.tmp");
    ASSERT_EQ(WriteBlockToFile(path, block), 0);
    EXPECT_EQ(ReadBytes(path), image);
}

TEST_F(SaveFileTest, ShortBlockIsNotWritten) {
    const std::string path = folder.File("VRX_06.DAT");
    WriteBytes(path, {1, 2, 3});
    SaveBlock block = BuildSaveBlock(kSaveKindField);
    block.resize(1000);
    // A block smaller than the image is refused before the target is touched, so the three old
    // bytes survive.
    EXPECT_EQ(WriteBlockToFile(path, block), kTextWriteFailed);
    EXPECT_EQ(NoticeNumbers(), std::vector<int>{23});
    EXPECT_EQ(ReadBytes(path), (std::vector<std::uint8_t>{1, 2, 3}));
}

// A write that fails half way (here: the file-size limit of the process) keeps the old save
// whole and leaves no partial file behind.
TEST_F(SaveFileTest, FailedWriteKeepsTheOldSave) {
    const std::string path = folder.File("VRX_07.DAT");
    CurrentScenario = 1;
    const SaveBlock old = BuildSaveBlock(kSaveKindField);
    ASSERT_EQ(WriteBlockToFile(path, old), 0);

    CurrentScenario = 2;
    const SaveBlock next = BuildSaveBlock(kSaveKindField);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write return an error that the code can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Far below the 169445 bytes of the image, so the write must fail part of the way. Only the
    // soft limit is lowered, which lets the process raise it again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = WriteBlockToFile(path, next);
    // Limit and handler are put back before the checks, so later writes of the test process are
    // not affected.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, kTextWriteFailed);
    EXPECT_EQ(NoticeNumbers(), std::vector<int>{23});
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"VRX_07.DAT"});
}

// The mapping is checked by error number alone, since a full disk can't be produced here. Running
// out of space or of quota gives 25, and the other errors listed give 23.
TEST_F(SaveFileTest, FullDiskGivesText25AndOtherErrorsText23) {
    struct Case {
        int error;
        int notice;
    };
    const Case cases[] = {{ENOSPC, 25}, {EDQUOT, 25}, {ENOENT, 23}, {EACCES, 23}, {EFBIG, 23}, {EIO, 23}, {EROFS, 23}};
    for (const Case& c : cases) {
        EXPECT_EQ(SaveWriteNoticeFor(c.error), c.notice) << "errno " << c.error;
    }
}

TEST_F(SaveFileTest, UnreadableFilesGiveText24) {
    const std::string tooLarge = folder.File("huge.dat");
    // One byte over the limit, the smallest size that must be refused.
    WriteBytes(tooLarge, std::vector<std::uint8_t>(kMaxSaveFileSize + 1, 0));
    // A folder bearing a save's name exists but can't be read as a file.
    std::filesystem::create_directory(folder.Path() / "VRX_09.DAT");
    const std::string cases[] = {folder.File("absent.dat"), folder.File("VRX_09.DAT"), tooLarge, ""};
    for (const std::string& path : cases) {
        notices.clear();
        EXPECT_FALSE(LoadFileToBlock(path).has_value()) << path;
        EXPECT_EQ(NoticeNumbers(), std::vector<int>{24}) << path;
    }
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices[0].text, GetMessageText(24));
}

// Game names are matched without regard to case, for reading and for overwriting.
TEST_F(SaveFileTest, FileNamesMatchInAnyCase) {
    ASSERT_EQ(WriteBlockToFile(folder.File("DefData.dat"), BuildSaveBlock(kSaveKindField)), 0);
    CurrentPlace = 3;
    const SaveBlock newer = BuildSaveBlock(kSaveKindField);
    // Differs from the existing name only in case, so it must replace that file. The listing shows
    // one entry that still has its first spelling.
    ASSERT_EQ(WriteBlockToFile(folder.File("DEFDATA.DAT"), newer), 0);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"DefData.dat"});
    const std::optional<SaveBlock> loaded = LoadFileToBlock(folder.File("defdata.DAT"));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, newer);
}

// A slot file of a battle save: the image plus its battle block, read whole.
TEST_F(SaveFileTest, LoadReadsTheWholeFile) {
    std::vector<std::uint8_t> bytes = BuildSaveBlock(kSaveKindBattle);
    // Adds 100008 bytes, which makes 269453 in all. Loading must not cut at the image's end, while
    // applying uses just the first 169445 bytes.
    bytes.resize(bytes.size() + 100002 + 6, 0x42);
    const std::string path = folder.File("VRX_10.DAT");
    WriteBytes(path, bytes);
    const std::optional<SaveBlock> loaded = LoadFileToBlock(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, bytes);
    EXPECT_EQ(ApplySaveBlock(*loaded), 1);
}

}  // namespace
