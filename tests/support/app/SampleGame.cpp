/*
 * Prepares the sample files and brings a game to its title screen; SetUp writes the files and the
 * setting before Start builds the game, which leaves a test room to change them in between.
 */
#include "tests/support/app/SampleGame.h"

#include "app/GuiManager.h"
#include "platform/Settings.h"
#include "tools/SampleMessages.h"
#include "tools/SamplePictures.h"

namespace testsupport {

void WriteSampleFolder(const std::filesystem::path& root) {
    tools::WriteSamplePictures(root);
    tools::WriteSampleMessages(root);
    WriteSettingDword("EFFECT", 0);
}

bool RunToTitle(HeadlessGame& game) {
    return game.RunUntil([] { return g_guiManager && g_guiManager->m_controls.size() == 3; });
}

void SampleGameTest::SetUp() { WriteSampleFolder(work.Path()); }

MainWindow& SampleGameTest::Start() {
    game = std::make_unique<HeadlessGame>();
    // EXPECT, since gtest's ASSERT macros need a function returning void.
    EXPECT_TRUE(game->Started());
    EXPECT_TRUE(RunToTitle(*game));
    return game->Window();
}

}  // namespace testsupport
