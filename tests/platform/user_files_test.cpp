/*
 * Checks that game file names resolve into the per-user folder and that this folder is made on
 * demand.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/UserFiles.h"
#include "tests/support/TempSettingsDir.h"

TEST(UserFiles, GameFilesGoToThePerUserFolderWhateverTheirCase) {
    testsupport::TempSettingsDir dir;
    EXPECT_EQ(plat::UserFolder(), dir.Path());
    { std::ofstream(dir.Path() / "VRX_01.DAT") << "x"; }
    // An existing file is returned under its spelling on disk; names without a match keep their
    // own.
    EXPECT_EQ(plat::UserFilePath("vrx_01.dat"), dir.Path() / "VRX_01.DAT");
    EXPECT_EQ(plat::UserFilePath("savedata.tmp"), dir.Path() / "savedata.tmp");
    EXPECT_EQ(plat::UserFilePath(".\\Command.VRC"), dir.Path() / "Command.VRC");
}

TEST(UserFiles, TheFolderIsCreatedWhenMissing) {
    testsupport::TempSettingsDir dir;
    // Two levels are missing, so the parent must be created too.
    const auto nested = dir.Path() / "new" / "folder";
    testsupport::ScopedEnv env("VRX_SETTINGS_DIR", nested.c_str());
    EXPECT_EQ(plat::UserFolder(), nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
}
