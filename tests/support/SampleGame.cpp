/*
 * Prepares a folder and settings for the sample game and runs it until its title is up.
 */
#include "tests/support/SampleGame.h"

#include "app/GuiManager.h"
#include "app/Settings.h"
#include "tools/SampleMessages.h"
#include "tools/SamplePictures.h"

namespace testsupport {

void WriteSampleFolder(const std::filesystem::path& root) {
    tools::WriteSamplePictures(root);
    tools::WriteSampleMessages(root);
    WriteSettingDword("EFFECT", 0);
}

bool RunToTitle(HeadlessGame& game) {
    // The manager may still be null while the game starts.
    return game.RunUntil([] { return g_guiManager && g_guiManager->m_controls.size() == 3; });
}

}  // namespace testsupport
