// A frame step that finds nothing changed keeps the frame it composed last: the same script run
// with the skip and without it must show the same front picture after every frame step, while
// the skip composes fewer frames.
#include "app/FrameSkip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/FrameInputs.h"
#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "media/Dib.h"
#include "tests/support/app/SampleGame.h"

namespace {

std::uint64_t Fnv(const CDib& d) {
    std::uint64_t h = 1469598103934665603ull;
    const std::uint8_t* p = d.GetBits();
    for (std::size_t i = 0; i < d.GetImageBytes(); ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

struct ScriptRun {
    std::vector<std::uint64_t> shown;  // the front picture after every frame step
    std::uint64_t steps = 0;
    std::uint64_t composed = 0;
};

class FrameSkipTest : public testsupport::SampleGameTest {
protected:
    void TearDown() override {
        SetUnchangedFrameSkip(true);
        SampleGameTest::TearDown();
    }

    // The script: frame steps after hovering and pressing a button, a text window typing, a
    // picture drawn to the screen, a layer pushed and popped, the background drawn into by a
    // screen, the controls taken away and a fade out; each change is followed by two steps.
    ScriptRun Script(bool skip) {
        SetUnchangedFrameSkip(skip);
        MainWindow& w = Start();
        const CDib& front = *w.m_frontPicture;
        ScriptRun run;
        const std::uint64_t composedBefore = FramesComposed();
        auto steps = [&](int n) {
            for (int i = 0; i < n; ++i) {
                w.Render();
                ++run.steps;
                run.shown.push_back(Fnv(front));
            }
        };
        steps(3);
        w.OnMouseMove(0, 600, 200);  // over the first title button
        steps(2);
        w.OnLButtonDown(0, 600, 200);
        steps(2);
        w.OnMouseMove(0, 10, 10);  // away with the button still down
        w.m_buttonDown = 0;
        steps(2);

        TextWindowRequest r;
        r.x = 40;
        r.y = 400;
        r.fontSize = 12;
        r.lineHeight = 16;
        r.columns = 40;
        r.lines = 3;
        const int window = OpenTextWindow(r);
        steps(2);
        // Shown before its text is typed: the typing alone changes the window.
        AppendMessageText(window, "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8");
        steps(2);
        for (int tick = 0; tick < 6; ++tick) {
            w.OnTick();
            steps(2);
        }
        CloseMessageWindow(window);
        steps(2);

        CDib patch;
        patch.Create(40, 30, 32, 0);
        patch.DrawRGB(0, 0, 39, 29, kRopSet, 0x22AA44, kDrawFilled);
        DrawToScreen32(&patch, 100, 100, 0x010101, plat::RECT{0, 0, -1, -1});
        steps(2);
        PushGuiLayer(plat::RECT{200, 200, 400, 300});
        steps(2);
        PopGuiLayer();
        steps(2);
        for (int y = 10; y < 20; ++y) std::memset(w.m_backPicture->GetRow(y), 0x7F, 4 * 200);
        steps(2);
        w.RemoveControls(1);
        w.LockRenderer(0);
        steps(2);
        FadeOutScreen(0);
        steps(2);
        run.composed = FramesComposed() - composedBefore;
        EXPECT_EQ(game->Close(), 0);
        game.reset();
        return run;
    }
};

}  // namespace

TEST_F(FrameSkipTest, KeptFramesShowWhatComposedFramesShow) {
    const ScriptRun every = Script(false);
    const ScriptRun skipping = Script(true);
    ASSERT_EQ(every.shown.size(), skipping.shown.size());
    for (std::size_t i = 0; i < every.shown.size(); ++i) EXPECT_EQ(skipping.shown[i], every.shown[i]) << "step " << i;
    EXPECT_EQ(every.composed, every.steps);  // without the skip every step composes
    EXPECT_LT(skipping.composed, skipping.steps / 2);
    EXPECT_GE(skipping.composed, 10u);  // but every change is composed
}

// What goes into a frame: a change of any of these makes a different list.
TEST_F(FrameSkipTest, TheInputsFollowEveryChangeThatShows) {
    MainWindow& w = Start();
    const auto before = FrameInputs(w);
    ASSERT_TRUE(before);
    GuiControl& button = *g_guiManager->m_controls[0];
    const struct {
        const char* what;
        std::function<void()> change, undo;
    } cases[] = {
        {"hover", [&] { button.state = GuiControl::kHovered; }, [&] { button.state = GuiControl::kNormal; }},
        {"moved", [&] { button.rect.left += 1; }, [&] { button.rect.left -= 1; }},
        {"layer", [&] { button.layer = 1; }, [&] { button.layer = 0; }},
        {"thumb", [&] { button.thumbOffset = 3; }, [&] { button.thumbOffset = 0; }},
        {"frame", [&] { button.imageY += 1; }, [&] { button.imageY -= 1; }},
        {"background", [&] { w.m_backPicture->Clear(); }, [] {}},
        {"button picture", [&] { w.m_buttonPictures[0]->GetBits(); }, [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto now = FrameInputs(w);
        c.change();
        EXPECT_NE(FrameInputs(w), now);
        c.undo();
    }
    // A hovered button with several frames animates: every step composes.
    button.state = GuiControl::kHovered;
    button.frames = 3;
    EXPECT_FALSE(FrameInputs(w));
    button.frames = 1;
    button.state = GuiControl::kNormal;
}
