// The save functions' notices: through the game's standard message window once the main window
// can show one, as a plain system box before that.
#include "campaign/SaveNotice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "media/MessageText.h"
#include "platform/Encoding.h"
#include "platform/MessageBox.h"
#include "tests/support/TempSettingsDir.h"
#include "tests/support/TempWorkDir.h"
#include "tests/support/app/HeadlessGame.h"
#include "tests/support/app/PumpHook.h"
#include "tests/support/app/SampleGame.h"

namespace {

// Collects the texts of system boxes, so a test can tell which of the two ways a notice took.
class SaveNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteSampleFolder(work.Path());
        // The handler captures this, so it must not outlive the fixture; TearDown puts an empty
        // one in its place. Answering IDOK lets the caller go on without a real box.
        plat::SetMessageBoxHandler([this](const std::string& text, const std::string&, plat::UINT) {
            systemBoxes.push_back(text);
            return plat::IDOK;
        });
    }
    void TearDown() override { plat::SetMessageBoxHandler({}); }

    testsupport::TempWorkDir work;
    testsupport::TempSettingsDir settings;
    std::vector<std::string> systemBoxes;
};

}  // namespace

TEST_F(SaveNoticeTest, BeforeTheMainWindowANoticeIsASystemBox) {
    ShowSaveNotice("\x82\xA0");
    ShowSaveNoticeById(kTextReadFailed);
    ASSERT_EQ(systemBoxes.size(), 2u);
    // The CP932 bytes 82 A0 must arrive as the UTF-8 form of the same character.
    EXPECT_EQ(systemBoxes[0], "あ");  // the box shows the text as UTF-8
    EXPECT_EQ(systemBoxes[1], plat::Cp932ToUtf8(GetMessageText(kTextReadFailed)));
}

TEST_F(SaveNoticeTest, WithTheMainWindowANoticeIsTheMessageWindowWithItsOkButton) {
    testsupport::HeadlessGame game;
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(testsupport::RunToTitle(game));
    MainWindow& w = game.Window();
    testsupport::PumpHook hook;
    const struct {
        int number;  // -1: a text of its own
        const char* text;
    } cases[] = {{-1, "\x83\x5A\x81\x5B\x83\x75"}, {kTextReadFailed, nullptr}, {kTextDiskFull, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        std::vector<int> ids;
        int layers = 0;
        // Posted before the call, because the notice does not return until it is answered: the
        // hook looks at the open window from inside and then ends it. It writes to locals of this
        // round, so it has to run within the round.
        hook.Post([&] {
            layers = w.m_layerCount;
            for (const GuiControl* b : g_guiManager->m_controls)
                if (b && b->layer == GuiLayer) ids.push_back(b->id);
            w.m_messageAnswer = 1;  // as the OK button answers
        });
        if (c.number < 0)
            ShowSaveNotice(c.text);
        else
            ShowSaveNoticeById(c.number);
        EXPECT_EQ(layers, 1);
        EXPECT_EQ(ids, std::vector<int>{1103});
        // The layer is gone once the call returns, so the next case again counts from 0 to 1.
        EXPECT_EQ(w.m_layerCount, 0);
    }
    EXPECT_TRUE(systemBoxes.empty());
    EXPECT_EQ(game.Close(), 0);
}
