// The title's new game through the game's own parts: the new-game image read back and applied.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameParts.h"
#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "app/game/GameAssembly.h"
#include "campaign/SaveFile.h"
#include "campaign/SaveImage.h"
#include "campaign/SaveNotice.h"
#include "campaign/tables/CampaignState.h"
#include "platform/UserFiles.h"
#include "tests/support/app/GuiInputGame.h"

namespace {

// The title's two commands over a game running on the game's parts; the save notices are
// written down instead of shown.
class NewGameTest : public testsupport::GuiInputGame {
protected:
    void SetUp() override {
        GuiInputGame::SetUp();
        SetSaveNoticeHandler([this](const SaveNotice& n) { notices.push_back(n.textNumber); });
        VictoryFlags.fill(0);
        VictoryFlags[0] = 1;
        VictoryFlags[128] = 0xFFFFFFFF;
        mw->m_gameActive = 0;
        Add(GuiControl::kButton, {0, 0, 50, 50}, 1101);
        Add(GuiControl::kButton, {60, 0, 110, 50}, 1102);
    }
    void TearDown() override {
        SetSaveNoticeHandler({});
        GuiInputGame::TearDown();
    }

    // Installed before the game starts (the fixture's members exist before SetUp runs).
    GameAssembly parts;
    ScopedGameParts installed{parts};
    std::vector<int> notices;
};

}  // namespace

TEST_F(NewGameTest, NewGameAppliesTheImageClearsTheVictoryFlagsAndOpensThePrologue) {
    ASSERT_EQ(WriteBlockToFile(plat::UserFilePath("DefData.dat").string(), BuildSaveBlock(kSaveKindField)), 0);
    Click(10, 10);
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(g_guiManager->m_controls.empty());
    EXPECT_EQ(GuiLayer, 0);
    EXPECT_FALSE(g_guiManager->LockRequested());
    EXPECT_EQ(mw->m_gameActive, 1);
    EXPECT_TRUE(std::all_of(VictoryFlags.begin(), VictoryFlags.end(), [](std::uint32_t v) { return v == 0; }));
    const auto posted = TakePosted(MSG_SHOW_SCREEN);
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->wParam, 18u);
    EXPECT_EQ(posted->lParam, 1);
}

TEST_F(NewGameTest, NewGameWithoutItsImageTellsWhyAndStaysAtTheTitle) {
    std::filesystem::remove(plat::UserFilePath("DefData.dat"));
    Click(10, 10);
    EXPECT_EQ(notices, std::vector<int>{kTextReadFailed});
    EXPECT_EQ(g_guiManager->m_controls.size(), 2u);  // the title keeps its menu
    EXPECT_EQ(mw->m_gameActive, 0);
    EXPECT_EQ(VictoryFlags[0], 1u);
    EXPECT_FALSE(TakePosted(MSG_SHOW_SCREEN));
}

// An image that is read but refused (cut short, too old, of another size, damaged) starts no
// game: the player is told why, the title keeps its menu and no table is changed.
TEST_F(NewGameTest, NewGameOnARefusedImageTellsWhyAndChangesNothing) {
    const SaveBlock good = BuildSaveBlock(kSaveKindField);
    const auto with = [&](std::size_t at, std::uint8_t value) {
        SaveBlock b = good;
        b[at] = value;
        return b;
    };
    const struct {
        const char* what;
        SaveBlock image;
    } cases[] = {
        {"cut short", SaveBlock(good.begin(), good.begin() + 1000)},
        {"too old a version", with(save_header::kVersion + 1, 0x10)},
        {"another size", with(save_header::kSize, static_cast<std::uint8_t>(good[save_header::kSize] + 1))},
        {"a wrong sum", with(save_header::kEnd + 100, static_cast<std::uint8_t>(good[save_header::kEnd + 100] ^ 0x5A))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        notices.clear();
        const std::string path = plat::UserFilePath("DefData.dat").string();
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(c.image.data()), static_cast<std::streamsize>(c.image.size()));
        }
        const SaveBlock before = BuildSaveBlock(kSaveKindField);
        Click(10, 10);
        EXPECT_EQ(notices.size(), 1u);
        EXPECT_EQ(g_guiManager->m_controls.size(), 2u);  // the title keeps its menu
        EXPECT_EQ(mw->m_gameActive, 0);
        EXPECT_EQ(VictoryFlags[0], 1u);
        EXPECT_EQ(VictoryFlags[128], 0xFFFFFFFFu);
        EXPECT_EQ(BuildSaveBlock(kSaveKindField), before) << "a state table changed";
        EXPECT_FALSE(TakePosted(MSG_SHOW_SCREEN));
    }
}
