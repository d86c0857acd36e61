#include "app/game/BattleResultFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "campaign/BattleSave.h"
#include "campaign/SaveFile.h"
#include "campaign/SaveImage.h"
#include "platform/UserFiles.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempSettingsDir.h"

namespace {

using testsupport::FileBytes;
constexpr auto WriteBytes = testsupport::WriteFileBytes;

class BattleResultFileTest : public ::testing::Test {
protected:
    void TearDown() override { ForgetKeptBattleResult(); }
    testsupport::TempSettingsDir settings;
    std::filesystem::path File() const { return plat::UserFilePath(kBattleResultFile); }
};

TEST_F(BattleResultFileTest, TheResultIsWrittenAsTwoBytesInThePerUserFolder) {
    for (const int result : {0, 1}) {
        ASSERT_EQ(WriteBattleResult(result), 0);
        EXPECT_EQ(File().parent_path(), settings.Path());
        EXPECT_EQ(FileBytes(File()), (std::vector<std::uint8_t>{0, static_cast<std::uint8_t>(result)}));
        EXPECT_EQ(ReadBattleResult(), (BattleResultCommand{0, static_cast<std::uint8_t>(result)}));
    }
}

// What the return from a battle reads from files it did not write itself.
TEST_F(BattleResultFileTest, FilesOfEveryLength) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::optional<BattleResultCommand> read;
    };
    const Case cases[] = {
        {"empty", {}, std::nullopt},
        {"one byte", {1}, std::nullopt},
        {"quit to the title", {1, 0}, BattleResultCommand{1, 0}},
        {"load slot 5", {2, 4}, BattleResultCommand{2, 4}},
        {"longer", {0, 1, 9, 9}, BattleResultCommand{0, 1}},
    };
    for (const Case& c : cases) {
        WriteBytes(File(), c.bytes);
        EXPECT_EQ(ReadBattleResult(), c.read) << c.name;
    }
    std::filesystem::remove(File());
    EXPECT_EQ(ReadBattleResult(), std::nullopt);
}

// A write that fails keeps this battle's result, which wins over an earlier battle's file that
// the failed write left in place; a successful write or the next battle forgets it.
TEST_F(BattleResultFileTest, AFailedWriteKeepsTheResultInMemory) {
    std::filesystem::create_directories(File() / "blocked");  // the name is taken by a folder
    EXPECT_NE(WriteBattleResult(1), 0);
    EXPECT_EQ(ReadBattleResult(), (BattleResultCommand{0, 1}));
    ForgetKeptBattleResult();
    EXPECT_EQ(ReadBattleResult(), std::nullopt);

    EXPECT_NE(WriteBattleResult(1), 0);
    std::filesystem::remove_all(File());
    WriteBytes(File(), {0, 0});  // an earlier battle's win
    EXPECT_EQ(ReadBattleResult(), (BattleResultCommand{0, 1}));
    ASSERT_EQ(WriteBattleResult(0), 0);
    WriteBytes(File(), {2, 7});
    EXPECT_EQ(ReadBattleResult(), (BattleResultCommand{2, 7}));
}

// A process killed at any moment while it writes the result file, the end-of-battle image or a
// battle save leaves each file whole: one of the contents written, never a mixture or a cut file.
TEST_F(BattleResultFileTest, AKillWhileWritingLeavesThePreviousFileWhole) {
    const std::filesystem::path image = plat::UserFilePath("savedata.tmp");
    const std::filesystem::path slot = plat::UserFilePath("VRX_05.DAT");
    SaveBlock first = BuildSaveBlock(kSaveKindBattle);
    SaveBlock second = first;
    SetSaveTitle(second, "second");
    SaveBlock firstSlot = BuildBattleSaveFile(3, "first");
    SaveBlock secondSlot = BuildBattleSaveFile(4, "second");
    ASSERT_EQ(WriteBattleResult(0), 0);
    ASSERT_EQ(WriteBlockToFile(image.string(), first), 0);
    ASSERT_EQ(WriteBattleSaveFile(slot.string(), firstSlot), 0);

    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                WriteBattleResult(i & 1);
                WriteBlockToFile(image.string(), (i & 1) ? second : first);
                WriteBattleSaveFile(slot.string(), (i & 1) ? secondSlot : firstSlot);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + 7 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::vector<std::uint8_t> result = FileBytes(File());
        EXPECT_TRUE(result == (std::vector<std::uint8_t>{0, 0}) || result == (std::vector<std::uint8_t>{0, 1}))
            << round;
        const std::vector<std::uint8_t> saved = FileBytes(image);
        EXPECT_TRUE(saved == first || saved == second) << round << ": " << saved.size() << " bytes";
        const std::vector<std::uint8_t> battleSave = FileBytes(slot);
        EXPECT_TRUE(battleSave == firstSlot || battleSave == secondSlot) << round << ": " << battleSave.size();
    }
}

}  // namespace
