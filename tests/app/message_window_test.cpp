// The message window's steps, driven tick by tick the way the main window's tick and the frame
// composer drive it: typing, click prompts, scrolling, pauses, voice waits, reset, "$c", and a
// window that is deleted by what its own step calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MessageWindow.h"
#include "media/Dib.h"
#include "platform/Encoding.h"
#include "platform/Messages.h"
#include "tests/support/app/FakeMessageWindowHost.h"

namespace {

// Steps a real message window against a fake host and checks its state, pending text, canvas
// pixels and drawn glyphs. RecordingWindow logs a Drawn entry for each DrawGlyph call and then
// lets the base class draw, so tests can check order and cells as well as ink. The Tick helper
// pairs a step with SetDirty, because a window not marked dirty since its last step does nothing.
// Clicks are simulated by raising the window's counters, and held keys by filling the host's
// keysDown.
struct Drawn {
    std::uint32_t code;
    int column;
    int line;
};

class RecordingWindow : public CMessageWindow {
public:
    RecordingWindow(int columns, int lines, int layer = 0)
        : CMessageWindow(plat::RECT{10, 20, 210, 120}, layer, 0, 32) {
        // Size 12 gives cells 6 pixels wide and the line height is 16, so the default 20 by 4 area
        // makes a canvas of 120 by 64 pixels, with text in index 7.
        SetupText(4, 4, 12, 16, columns, lines, 7);
    }
    void DrawGlyph(std::uint32_t code, int column, int line) override {
        drawn.push_back({code, column, line});
        CMessageWindow::DrawGlyph(code, column, line);
    }
    std::vector<Drawn> drawn;
};

class MessageWindowTick : public ::testing::Test {
protected:
    RecordingWindow& Make(int columns = 20, int lines = 4, int layer = 0) {
        // The assignment destroys the previous window, so a reference from an earlier Make must
        // not be used after this.
        window = std::make_unique<RecordingWindow>(columns, lines, layer);
        return *window;
    }
    // One tick of the main window, then a frame that draws the window.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            window->Tick();
            window->SetDirty();
        }
    }
    // Ticks until the state changes (at most `limit`); how many it took.
    int TicksUntilStateLeaves(int state, int limit = 1000) {
        // The tick that leaves the state is counted too, so the result is at least 1, even if the
        // state was already a different one on entry.
        for (int i = 1; i <= limit; ++i) {
            Tick();
            if (window->m_state != state) return i;
        }
        // No expected count is negative, so a state that never ends fails the caller's comparison
        // instead of hanging the test.
        return -1;
    }
    // Ink of the canvas in band [y0, y1): the count of pixels that differ from the background.
    int Ink(int y0, int y1) const {
        // Needs a window whose text area is set up, since there is no canvas before that, and a
        // band that lies within the canvas height.
        const CDib* c = window->GetCanvas();
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < c->GetWidth(); ++x) n += c->GetPixelIndex(x, y) != window->m_backIndex ? 1 : 0;
        return n;
    }

    // Declared before the window so that it is destroyed after it: the window can still reach its
    // host while it is torn down.
    testsupport::FakeMessageWindowHost host;
    std::unique_ptr<RecordingWindow> window;
};

// The window takes its text as code page 932 bytes, while the literals here are UTF-8.
std::string Sjis(const char* utf8) { return plat::Utf8ToCp932(utf8); }

}  // namespace

TEST_F(MessageWindowTick, AWindowThatIsNotDrawnTakesOneStepOnly) {
    RecordingWindow& w = Make();
    w.AppendText("AB@CD");
    // Calls the window directly, without the helper's SetDirty. This first step is allowed and
    // uses up the permission; it types A and B, consumes the "@" and leaves "CD".
    w.Tick();
    EXPECT_EQ(w.m_state, kMessageWaitClick);
    EXPECT_EQ(w.m_pending, "CD");
    EXPECT_EQ(w.m_stepAllowed, 0);
    const std::size_t drawn = w.drawn.size();
    for (int i = 0; i < 10; ++i) w.Tick();  // no frame in between
    EXPECT_EQ(w.drawn.size(), drawn);       // no prompt
    EXPECT_EQ(w.m_blinkWait, 0);
    w.SetDirty();  // drawn once: the prompt comes
    w.Tick();
    EXPECT_EQ(w.drawn.size(), drawn + 1);
}

TEST_F(MessageWindowTick, ThePromptBlinksEveryFifthTickAndAClickEndsTheWait) {
    RecordingWindow& w = Make();
    w.AppendText("AB@CD");
    Tick();
    w.drawn.clear();
    std::vector<int> blinkTicks;
    for (int t = 1; t <= 12; ++t) {
        const std::size_t before = w.drawn.size();
        Tick();
        if (w.drawn.size() != before) blinkTicks.push_back(t);
    }
    // The first prompt is drawn at once and the next ones five ticks apart: 1, 1 + 5 = 6, 6 + 5 =
    // 11. The shape alternates each time.
    EXPECT_EQ(blinkTicks, (std::vector<int>{1, 6, 11}));
    ASSERT_EQ(w.drawn.size(), 3u);
    EXPECT_EQ(w.drawn[0].code, kPromptFilledTriangle);
    EXPECT_EQ(w.drawn[1].code, kPromptOpenTriangle);
    EXPECT_EQ(w.drawn[2].code, kPromptFilledTriangle);
    EXPECT_EQ(w.drawn[0].column, 2);  // at the cursor, which does not move
    EXPECT_EQ(w.drawn[2].column, 2);

    ++w.m_leftClicks;
    Tick();
    EXPECT_EQ(w.m_state, kMessageTyping);
    // The tick that takes the click only erases the prompt with one glyph; "CD" is typed by the
    // step after it.
    ASSERT_EQ(w.drawn.size(), 4u);
    EXPECT_EQ(w.drawn[3].code, kFullWidthSpace);  // the prompt erased
    EXPECT_EQ(w.drawn[3].column, 2);
    EXPECT_EQ(w.m_blinkOn, 0);
    Tick();
    EXPECT_EQ(w.m_pending, "");
    EXPECT_EQ(w.drawn.back().code, static_cast<std::uint32_t>('D'));
}

TEST_F(MessageWindowTick, CtrlPassesTheClickWaitAtTheNextTick) {
    RecordingWindow& w = Make();
    w.AppendText("A@B@C");
    Tick();
    // The key stays down for the rest of the test. Each wait still costs a tick of its own: one
    // tick leaves the first wait, the next types B and stops at the second "@", and another leaves
    // that.
    host.keysDown.insert(plat::VK_CONTROL);
    Tick();
    EXPECT_EQ(w.m_state, kMessageTyping);
    Tick();
    EXPECT_EQ(w.m_state, kMessageWaitClick);
    Tick();
    EXPECT_EQ(w.m_state, kMessageTyping);
}

TEST_F(MessageWindowTick, FullWidthTextGetsTheBarPromptDrawnAndErasedWithXor) {
    RecordingWindow& w = Make(20, 4);
    w.AppendText("$u1AB@C");
    Tick();
    const CDib* canvas = w.GetCanvas();
    // The bar takes the lowest two rows, 14 and 15, of the first 16-pixel line and spans 20
    // columns of 6 pixels. Rows 0 to 13 hold the text.
    const auto barRowsAre = [&](std::uint8_t value) {
        for (int y : {14, 15})
            for (int x = 0; x < 20 * 6; ++x)
                if (canvas->GetPixelIndex(x, y) != value) return false;
        return Ink(0, 14) > 0;  // the text itself is untouched
    };
    Tick();  // first blink: the bar on
    EXPECT_EQ(w.m_promptKind, 1);
    // XOR with bar index 7 turns background 0 into 7, and a second XOR gives 7 ^ 7 = 0, which is
    // why the same operation both draws and erases.
    EXPECT_TRUE(barRowsAre(7 ^ 0));
    Tick(5);  // second blink: off again
    EXPECT_TRUE(barRowsAre(0));
    Tick(5);  // on
    EXPECT_TRUE(barRowsAre(7));
    // Three blinks have left the bar on, so one more XOR removes it. Applied while the bar is off,
    // the same XOR would draw it.
    ++w.m_leftClicks;
    Tick();  // the click removes it
    EXPECT_TRUE(barRowsAre(0));
    EXPECT_EQ(w.m_state, kMessageTyping);
}

TEST_F(MessageWindowTick, TextDoneIsSentOncePerCompletionAndMoreTextResumes) {
    RecordingWindow& w = Make();
    w.AppendText("AB");
    // The step that types the last character does not finish the text; completion is noticed by
    // the next step, which finds nothing pending.
    Tick();
    EXPECT_EQ(w.m_done, 0);
    EXPECT_EQ(host.textDone, 0);
    Tick();
    EXPECT_EQ(w.m_done, 1);
    EXPECT_EQ(host.textDone, 1);
    Tick(5);
    EXPECT_EQ(host.textDone, 1);

    // Appending clears the done flag at once, before any step, and typing goes on at column 2
    // behind "AB" rather than on a new line.
    w.AppendText("C");
    EXPECT_EQ(w.m_done, 0);
    Tick();
    EXPECT_EQ(w.drawn.back().code, static_cast<std::uint32_t>('C'));
    EXPECT_EQ(w.drawn.back().column, 2);
    Tick(3);
    EXPECT_EQ(host.textDone, 2);
}

TEST_F(MessageWindowTick, ResetKeepsThePendingTextOnlyWhileTyping) {
    {
        // 40 lines hold all 30 without a scroll, so the step can only stop on its own budget and
        // the state is still typing when Reset comes.
        RecordingWindow& w = Make(20, 40);
        std::string text;
        for (int i = 0; i < 30; ++i) text += "x\n";
        w.AppendText(text);
        Tick();  // 25 lines, then the budget stops it
        ASSERT_EQ(w.m_state, kMessageTyping);
        const std::string pending = w.m_pending;
        ASSERT_FALSE(pending.empty());
        w.Reset();
        EXPECT_EQ(w.m_pending, pending);
        EXPECT_EQ(w.m_line, 0);
        EXPECT_EQ(Ink(0, w.GetCanvas()->GetHeight()), 0);
    }
    {
        RecordingWindow& w = Make();
        w.AppendText("AB@CD");
        // One tick reaches the wait and the next draws the prompt, so Reset has both text and a
        // prompt to clear from the canvas.
        Tick(3);
        ASSERT_EQ(w.m_state, kMessageWaitClick);
        w.Reset();
        EXPECT_EQ(w.m_pending, "");
        EXPECT_EQ(w.m_state, kMessageTyping);
        EXPECT_EQ(w.m_done, 0);
        EXPECT_EQ(Ink(0, w.GetCanvas()->GetHeight()), 0);
        // With "CD" dropped nothing is pending, so a single step completes the text.
        Tick();
        EXPECT_EQ(w.m_done, 1);
    }
    {
        host.soundManager = true;
        RecordingWindow& w = Make();
        w.AppendText("$v5.AB");
        Tick();
        ASSERT_EQ(w.m_state, kMessageWaitVoice);
        w.Reset();
        // 3 is the channel the fake host gives for a played voice. Reset has to stop it before the
        // window forgets the number.
        EXPECT_EQ(host.stopped, (std::vector<int>{3}));
        EXPECT_EQ(w.m_voiceChannel, -1);
        EXPECT_EQ(w.m_pending, "");
        EXPECT_EQ(w.m_state, kMessageTyping);
    }
}

TEST_F(MessageWindowTick, DelaysWaitAfterEachStopAndTheRightButtonSkipsThemButNotClicks) {
    RecordingWindow& w = Make();
    w.AppendText("$t3.A@B@C");
    Tick();
    ASSERT_EQ(w.m_state, kMessageWaitClick);
    // The delay is armed on reaching the stop but does not run down during the click wait; the
    // tick that takes the click uses none of it either.
    EXPECT_EQ(w.m_delayLeft, 3);
    ++w.m_leftClicks;
    Tick();
    EXPECT_EQ(TicksUntilStateLeaves(kMessageTyping), 4);  // three ticks of delay, then typing
    EXPECT_EQ(w.m_pending, "C");

    // Held from here on. It shortens delays only, so the wait at the second "@" still needs a left
    // click.
    host.keysDown.insert(plat::VK_RBUTTON);
    Tick(20);
    EXPECT_EQ(w.m_state, kMessageWaitClick) << "the right button does not pass a click wait";
    ++w.m_leftClicks;
    Tick();  // prompt removed
    Tick();  // the held button clears the delay
    EXPECT_EQ(w.m_delayLeft, 0);
    Tick();
    EXPECT_EQ(w.m_pending, "");
}

TEST_F(MessageWindowTick, ScrollMovesTheCanvasUpAndTypingGoesOnOnTheFreedLine) {
    RecordingWindow& w = Make(10, 2);
    w.AppendText("$n0.$s1ABCDEFGHIJKLMNOPQRS");
    Tick();
    ASSERT_EQ(w.m_state, kMessageScrolling);
    const CDib* canvas = w.GetCanvas();
    // The lower line's pixels are saved before the scroll, because the step overwrites them; they
    // must turn up unchanged in rows 0 to 15.
    std::vector<std::uint8_t> secondLine;
    for (int y = 16; y < 32; ++y)
        for (int x = 0; x < canvas->GetWidth(); ++x) secondLine.push_back(canvas->GetPixelIndex(x, y));
    Tick();  // one step of a whole line
    EXPECT_EQ(w.m_state, kMessageTyping);
    std::vector<std::uint8_t> firstLine;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < canvas->GetWidth(); ++x) firstLine.push_back(canvas->GetPixelIndex(x, y));
    EXPECT_EQ(firstLine, secondLine);
    // The scroll has to clear the line it frees, or new glyphs would be drawn over the old ones.
    EXPECT_EQ(Ink(16, 32), 0);
    EXPECT_EQ(w.m_column, 0);
    Tick();
    EXPECT_EQ(w.drawn.back().code, static_cast<std::uint32_t>('S'));
    EXPECT_EQ(w.drawn.back().line, 1);
    EXPECT_EQ(w.drawn.back().column, 2);
}

TEST_F(MessageWindowTick, ScrollStepsByMode) {
    const struct {
        const char* mode;
        // The count is the line height of 16 divided by the pixels moved per step: 16 / 2 = 8, 16
        // / 1 = 16 and 16 / 16 = 1.
        int steps;
    } cases[] = {
        {"", 8},  // no "$s" yet: the constructor's step of 2, half a line height of steps
        {"$s0", 16},
        {"$s1", 1},
        {"$s2", 8},
    };
    for (const auto& c : cases) {
        // A new window for each case, so that the empty mode really meets the constructor's step
        // and not the one set by the case before.
        RecordingWindow& w = Make(10, 2);
        w.AppendText(std::string("$n0.") + c.mode + "ABCDEFGHIJKLMNOPQ");
        Tick();
        ASSERT_EQ(w.m_state, kMessageScrolling) << c.mode;
        EXPECT_EQ(TicksUntilStateLeaves(kMessageScrolling), c.steps) << c.mode;
    }
}

TEST_F(MessageWindowTick, PauseModesWaitForAClickBeforeScrolling) {
    // "$n2." in a box of 2 lines: every second scroll waits.
    RecordingWindow& w = Make(10, 2);
    // 48 letters make six lines of 8. Two fit in the box, so there are four scrolls, and the
    // expected list has four entries.
    w.AppendText("$n2.$s1" + std::string(16 + 8 * 4, 'X'));
    std::vector<int> stops;
    for (int i = 0; i < 200 && !w.m_done; ++i) {
        // Only moves out of typing are recorded. A scroll that follows a click wait is entered
        // from that wait, so it adds no second entry.
        const int before = w.m_state;
        Tick();
        if (before == kMessageTyping && w.m_state != kMessageTyping) stops.push_back(w.m_state);
        // The click is raised after the wait has been seen, and the next tick acts on it.
        if (w.m_state == kMessageWaitClickThenScroll) ++w.m_leftClicks;
    }
    EXPECT_EQ(stops, (std::vector<int>{kMessageScrolling, kMessageWaitClickThenScroll, kMessageScrolling,
                                       kMessageWaitClickThenScroll}));

    // "$n1." waits before every scroll; the click leads into the scroll.
    RecordingWindow& p = Make(10, 2);
    p.AppendText("$n1.$s1ABCDEFGHIJKLMNOPQ");
    Tick();
    ASSERT_EQ(p.m_state, kMessageWaitClickThenScroll);
    Tick(10);
    EXPECT_EQ(p.m_state, kMessageWaitClickThenScroll);
    // The click takes one tick to start the scroll. With "$s1" the scroll is then a single step of
    // a whole line.
    ++p.m_leftClicks;
    Tick();
    EXPECT_EQ(p.m_state, kMessageScrolling);
    Tick();
    EXPECT_EQ(p.m_state, kMessageTyping);
}

TEST_F(MessageWindowTick, AVoiceHoldsTheTextUntilItEndsOrARightClick) {
    host.soundManager = true;
    {
        RecordingWindow& w = Make();
        w.AppendText("$v12.AB");
        Tick();
        ASSERT_EQ(w.m_state, kMessageWaitVoice);
        // The number is padded to five digits: 12 becomes 00012 in the file name.
        EXPECT_EQ(host.played, (std::vector<std::string>{"wave\\se00012.wav"}));
        Tick(5);
        ++w.m_leftClicks;  // a left click does nothing here
        Tick(5);
        EXPECT_EQ(w.m_state, kMessageWaitVoice);
        EXPECT_TRUE(host.stopped.empty());
        ++w.m_rightClicks;
        Tick();
        EXPECT_EQ(w.m_state, kMessageTyping);
        EXPECT_EQ(host.stopped, (std::vector<int>{3}));
        EXPECT_EQ(w.m_voiceChannel, -1);
        Tick();
        EXPECT_EQ(w.m_pending, "");
    }
    {
        // The host is shared by all three blocks, so the stop recorded above has to go before this
        // one is checked.
        host.stopped.clear();
        RecordingWindow& w = Make();
        w.AppendText("$v1.A");
        Tick();
        host.playing.clear();  // the voice ended by itself
        Tick();
        EXPECT_EQ(w.m_state, kMessageTyping);
        // A voice that ended by itself is stopped all the same, so both ways out of the wait give
        // the channel back.
        EXPECT_EQ(host.stopped, (std::vector<int>{3}));
    }
    {
        host.playChannel = -1;  // nothing could be played: the wait ends at the next step
        RecordingWindow& w = Make();
        w.AppendText("$v1.A");
        Tick();
        EXPECT_EQ(w.m_state, kMessageWaitVoice);
        Tick();
        EXPECT_EQ(w.m_state, kMessageTyping);
    }
}

TEST_F(MessageWindowTick, DollarCPressesTheFirstOkButtonOfItsLayer) {
    // Buttons are pairs of layer and id, in the order they are added, and the window under test is
    // in layer 2. In the first case layer 1 is passed over, 1104 is not an OK button, 1365 is the
    // first match, and the later 1103 is left alone.
    const struct {
        const char* name;
        std::vector<std::pair<std::uint8_t, std::uint16_t>> buttons;
        std::vector<std::uint16_t> pressed;
    } cases[] = {
        {"first of 1103 and 1365 in the layer", {{1, 1103}, {2, 1104}, {2, 1365}, {2, 1103}}, {1365}},
        {"only its own layer", {{1, 1103}, {0, 1365}}, {}},
        {"yes/no buttons are not pressed", {{2, 1104}, {2, 1105}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A host of its own for each case keeps buttons and presses from carrying over. The
        // fixture's window outlives it until the next Make replaces that window.
        testsupport::FakeMessageWindowHost local;
        for (const auto& [layer, id] : c.buttons) local.AddButton(layer, id);
        RecordingWindow& w = Make(20, 4, 2);
        w.AppendText("AB$cCD@E");
        Tick();
        EXPECT_EQ(local.pressed, c.pressed);
        // "$c" throws away the rest of the text, here "CD@E", whether or not it found a button.
        // Only A and B are drawn, and the next step finishes.
        EXPECT_EQ(w.m_pending, "");
        EXPECT_EQ(w.drawn.size(), 2u);
        EXPECT_EQ(w.m_busy, 0);
        Tick();
        EXPECT_EQ(w.m_done, 1);
    }
}

// What a step calls may close the window (the OK button's listener closes its box, a nested
// request during a voice stop, the main window handling "text done"): the step must not touch
// the deleted window afterwards.
TEST_F(MessageWindowTick, AWindowDeletedByItsOwnStepIsNotUsedAfterwards) {
    host.AddButton(0, 1103);
    host.soundManager = true;
    // ticksBefore brings the window to the step that makes the call: the press comes in the first
    // step, while "text done" and the voice stop come in the second.
    const struct {
        const char* name;
        const char* text;
        int ticksBefore;  // before the deleting tick
        std::function<void()>* hook;
    } cases[] = {
        {"$c press", "AB$c", 0, &host.onPress},
        {"text done", "AB", 1, &host.onTextDone},
        {"voice stop", "$v3.AB", 1, &host.onStop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWindow& w = Make();
        w.AppendText(c.text);
        Tick(c.ticksBefore);
        // Ends the voice wait in the third case, which makes the window call the host's stop.
        ++w.m_rightClicks;
        // The hook captures this local by reference, so it has to be cleared before the loop pass
        // ends.
        bool deleted = false;
        *c.hook = [&] {
            window.reset();
            deleted = true;
        };
        // Uses a raw pointer and not the Tick helper, because the helper calls SetDirty through
        // `window` after the step, and that pointer is null by then.
        CMessageWindow* raw = window.get();
        raw->Tick();
        *c.hook = nullptr;
        EXPECT_TRUE(deleted);
        EXPECT_EQ(window, nullptr);
    }

    // Reset in a voice wait whose stop closes the window.
    RecordingWindow& w = Make();
    w.AppendText("$v3.AB");
    Tick();
    ASSERT_EQ(w.m_state, kMessageWaitVoice);
    host.onStop = [&] { window.reset(); };
    // The reference is dead once this returns, so only the owning pointer is looked at below.
    w.Reset();
    host.onStop = nullptr;
    EXPECT_EQ(window, nullptr);
}

TEST_F(MessageWindowTick, ANestedTickDuringAStepDoesNothing) {
    host.soundManager = true;
    RecordingWindow& w = Make();
    w.AppendText("$v3.AB");
    Tick();
    ++w.m_rightClicks;
    int nestedState = -1;
    host.onStop = [&] {
        // Marks the window as drawn first, so that a missing frame cannot be why the nested tick
        // does nothing; the step already running has to be the reason.
        w.SetDirty();
        w.Tick();  // a tick arriving while the stop pumps messages
        nestedState = w.m_state;
    };
    w.Tick();
    host.onStop = nullptr;
    EXPECT_EQ(host.stopped.size(), 1u);
    // The state changes only after the stop call has returned, so the nested tick still sees the
    // voice wait. It makes no second stop, and the outer step then goes on to typing.
    EXPECT_EQ(nestedState, kMessageWaitVoice);
    EXPECT_EQ(w.m_state, kMessageTyping);
    EXPECT_EQ(w.m_busy, 0);
}

TEST_F(MessageWindowTick, AWindowWithoutTextAreaNeverSteps) {
    // SetupText is not called, so there is no canvas. Text is still accepted and stays pending,
    // whatever the number of ticks and frames.
    CMessageWindow w(plat::RECT{0, 0, 50, 20}, 0, 0, 32);
    w.AppendText("AB");
    for (int i = 0; i < 5; ++i) {
        w.Tick();
        w.SetDirty();
    }
    EXPECT_EQ(w.m_pending, "AB");
    EXPECT_EQ(w.m_done, 0);
    EXPECT_EQ(host.textDone, 0);
    EXPECT_EQ(w.GetCanvas(), nullptr);
}

TEST_F(MessageWindowTick, SetUpKeepsItsLimitsAndDefaults) {
    CMessageWindow w(plat::RECT{0, 0, 300, 200}, 3, 1, 32);
    // Size 3 is raised to 8 and line height 4 to the size, 8. Cells are half the size, 4 pixels,
    // so 30 columns by 5 lines give a canvas of 120 by 40.
    w.SetupText(5, 6, 3, 4, 30, 5, 200);  // size below 8, line height below the size
    EXPECT_EQ(w.m_fontSize, 8);
    EXPECT_EQ(w.m_lineHeight, 8);
    EXPECT_EQ(w.m_cellWidth, 4);
    ASSERT_NE(w.GetCanvas(), nullptr);
    EXPECT_EQ(w.GetCanvas()->GetWidth(), 120);
    EXPECT_EQ(w.GetCanvas()->GetHeight(), 40);
    EXPECT_EQ(w.GetCanvas()->GetBitCount(), 8);
    EXPECT_EQ(w.m_foreIndex, 200);
    // The bar prompt starts in the text's own index.
    EXPECT_EQ(w.m_barIndex, 200);
    EXPECT_EQ(w.m_pauseMode, 2);
    EXPECT_EQ(w.m_scrollStep, 2);
    EXPECT_EQ(w.m_kinsokuOn, 1);
    EXPECT_EQ(w.m_layer, 3);
    EXPECT_EQ(w.m_keyed, 1);
    EXPECT_EQ(w.GetPosition(), (plat::POINT{0, 0}));
    EXPECT_NE(w.GetFont(), nullptr);
}

// The output: background, then the canvas with its key index transparent.
TEST_F(MessageWindowTick, TheOutputPutsTheCanvasOnTheBackgroundWithItsKey) {
    for (int key : {4, 0}) {
        SCOPED_TRACE(key);
        CMessageWindow w(plat::RECT{0, 0, 100, 60}, 0, 0, 32);
        CDib frame;
        ASSERT_TRUE(frame.Create(100, 60, 32, 0));
        frame.DrawRGB(0, 0, 99, 59, kRopSet, 0x102030, kDrawFilled);
        // Composed before there is any text, so the output must already show the frame behind the
        // window.
        w.Compose(&frame);
        EXPECT_EQ(w.GetImage()->GetPixelRGB(50, 50), 0x102030u);
        w.SetupText(10, 10, 12, 16, 10, 2, 7);
        // Text index 7, with the key used for the other two values as well: the canvas background
        // is then exactly the index that may be left out.
        w.AppendText("$a7," + std::to_string(key) + "," + std::to_string(key) + ".$w" + Sjis("■"));
        w.Tick();
        const CDib* out = w.GetImage();
        const CDib* canvas = w.GetCanvas();
        const std::uint8_t* table = canvas->GetColorTable();
        const auto colour = [&](int index) {
            const std::uint8_t* e = table + index * 4;
            return static_cast<std::uint32_t>(e[0]) | (e[1] << 8) | (e[2] << 16);
        };
        int ink = 0, back = 0;
        for (int y = 10; y < 10 + 32; ++y) {
            // The canvas sits at 10,10 and measures 10 columns of 6 by 2 lines of 16, which is 60
            // by 32 pixels.
            for (int x = 10; x < 10 + 60; ++x) {
                const std::uint8_t index = canvas->GetPixelIndex(x - 10, y - 10);
                // Key 0 means no transparency: index 0 is then drawn in its table colour and
                // covers the background. With key 4, pixels of index 4 show the frame's colour.
                const std::uint32_t expected = key != 0 && index == key ? 0x102030u : colour(index);
                ASSERT_EQ(out->GetPixelRGB(x, y), expected) << x << "," << y;
                (index == 7 ? ink : back) += 1;
            }
        }
        EXPECT_GT(ink, 20);
        EXPECT_GT(back, 0);
        EXPECT_EQ(out->GetPixelRGB(5, 5), 0x102030u);  // outside the canvas
        // The canvas ends before x = 70 and y = 42, so this point lies past its lower right
        // corner.
        EXPECT_EQ(out->GetPixelRGB(80, 50), 0x102030u);
    }
}

TEST_F(MessageWindowTick, TheComposerReadsTheBackIndexAndColourFromTheComposite) {
    {
        CMessageWindow w(plat::RECT{0, 0, 8, 4}, 0, 1, 0);  // 8-bit
        CDib frame;
        ASSERT_TRUE(frame.Create(8, 4, 0, 0));
        // The two corners get different indexes, so the result shows which one was read. The
        // indexed case takes the bottom-left pixel and leaves the colour at 0.
        frame.GetRow(3)[0] = 9;  // bottom-left: the first stored pixel
        frame.GetRow(0)[0] = 3;  // top-left
        w.Compose(&frame);
        EXPECT_EQ(w.GetBitCount(), 8);
        EXPECT_EQ(w.GetBackIndex(), 9);
        EXPECT_EQ(w.GetBackColour(), 0u);
    }
    // The 1 is not one bit per pixel, since a pixel of such a picture has to give back 0xABCDEF
    // whole. In both modes here the colour is read at the top-left.
    for (int bits : {1, 32}) {
        CMessageWindow w(plat::RECT{0, 0, 8, 4}, 0, 1, bits);
        CDib frame;
        ASSERT_TRUE(frame.Create(8, 4, bits, 0));
        frame.DrawRGB(0, 0, 0, 0, kRopSet, 0xABCDEF, kDrawFilled);
        w.Compose(&frame);
        EXPECT_EQ(w.GetBackColour(), 0xABCDEFu) << bits;
    }
}

TEST_F(MessageWindowTick, DrawPictureUsesTheKeyByDepth) {
    CMessageWindow w(plat::RECT{0, 0, 20, 10}, 0, 0, 32);
    CDib indexed;
    ASSERT_TRUE(indexed.Create(4, 2, 0, 0));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) indexed.GetRow(y)[x] = static_cast<std::uint8_t>(x == 0 ? 5 : 1);
    const std::uint32_t key5 = 5;
    // For an indexed picture the key is compared with the pixel's index, so column 0, which holds
    // 5, is left out and the other three columns are drawn.
    w.DrawPicture(&indexed, 2, 3, plat::RECT{0, 0, -1, -1}, &key5);
    const CDib* out = w.GetImage();
    EXPECT_EQ(out->GetPixelRGB(2, 3), 0u);                // index 5 stayed out: the black of the new picture
    const std::uint8_t* e = indexed.GetColorTable() + 4;  // index 1, drawn (the full rectangle)
    // The last pixel, 3,1 in the picture, lands at 2 + 3 = 5 and 3 + 1 = 4. The check at x = 6 is
    // the first column past the picture.
    EXPECT_EQ(out->GetPixelRGB(5, 4), static_cast<std::uint32_t>(e[0] | (e[1] << 8) | (e[2] << 16)));
    EXPECT_EQ(out->GetPixelRGB(6, 3), 0u);

    CDib colour;
    ASSERT_TRUE(colour.Create(2, 1, 32, 0));
    colour.DrawRGB(0, 0, 0, 0, kRopSet, 0x00FF00, kDrawFilled);
    colour.DrawRGB(1, 0, 1, 0, kRopSet, 0x0000FF, kDrawFilled);
    // For a 32-bit picture the key is a colour value and not an index: the green pixel stays out
    // and its neighbour is drawn.
    const std::uint32_t green = 0x00FF00;
    w.DrawPicture(&colour, 10, 0, plat::RECT{0, 0, -1, -1}, &green);
    EXPECT_EQ(out->GetPixelRGB(10, 0), 0u);
    EXPECT_EQ(out->GetPixelRGB(11, 0), 0x0000FFu);
    w.DrawPicture(&colour, 10, 5, plat::RECT{0, 0, -1, -1}, nullptr);  // no key: opaque
    EXPECT_EQ(out->GetPixelRGB(10, 5), 0x00FF00u);
}

TEST_F(MessageWindowTick, ACharacterStuckAtTheIndentOfTheLastLineStillFinishes) {
    RecordingWindow& w = Make(10, 2);
    // The 15 letters take a line of 8 and then 7 columns of the last line. A full-width character
    // needs two columns, so one more line would not help it if the indent is kept at that place.
    w.AppendText("ABCDEFGHIJKLMNO$l." + Sjis("あいう"));
    // No click is ever given, and the bound of 100 ticks turns an endless retry into a failed
    // check.
    for (int i = 0; i < 100 && !w.m_done; ++i) Tick();
    EXPECT_EQ(w.m_done, 1);
}
