// The message-window requests of the running main window: the modal message box with its face
// and answer buttons (answered by real mouse messages while its loop waits), nested boxes, text
// windows, and the checked bookkeeping requests on the window list.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GuiManager.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/MainWindowHost.h"
#include "app/MessageBoxAnswer.h"
#include "app/MessageWindow.h"
#include "media/Dib.h"
#include "media/MessageText.h"
#include "platform/Settings.h"
#include "tests/support/TempSettingsDir.h"
#include "tests/support/TempWorkDir.h"
#include "tests/support/app/HeadlessGame.h"
#include "tests/support/app/PumpHook.h"
#include "tests/support/app/SampleGame.h"
#include "tools/BmpWriter.h"
#include "tools/SampleMessages.h"
#include "tools/SamplePictures.h"

namespace {

using testsupport::PostClick;

// The sample frame msg0.bmp is 660 x 150: the box is centred, then moved down by its offset
// (175 when the request says -1).
constexpr int kBoxLeft = 70;
constexpr int kDefault = 175;
int BoxTop(int yOffset) { return (600 - 150) / 2 + yOffset; }
// Centres of the answer buttons (56 x 20 at x 586 of the box, y 98 and 122).
constexpr int kButtonCentreX = kBoxLeft + 586 + 28;
int UpperButtonY(int yOffset) { return BoxTop(yOffset) + 98 + 10; }
int LowerButtonY(int yOffset) { return BoxTop(yOffset) + 122 + 10; }

constexpr int kRescued = 99;  // the answer of a box the test failed to answer in time

// A game in a fresh folder with the sample data, run to its title screen; a hook runs test code
// inside the modal loops. A box still waiting after ten seconds is ended with kRescued, so a
// broken answer fails the test instead of hanging it.
class MessageRequestsTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::WriteSampleFolder(work.Path()); }
    void TearDown() override {
        hook.reset();
        if (game) {
            EXPECT_EQ(game->Close(), 0);
        }
    }

    MainWindow& Start() {
        game = std::make_unique<testsupport::HeadlessGame>();
        EXPECT_TRUE(game->Started());
        EXPECT_TRUE(testsupport::RunToTitle(*game));
        MainWindow& w = game->Window();
        InstallMessageWindowHost(&w);  // as the window's creation does
        hook = std::make_unique<testsupport::PumpHook>();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        hook->Poll([&w, deadline] {
            if (std::chrono::steady_clock::now() > deadline && w.m_messageAnswer == kNoAnswer)
                w.m_messageAnswer = kRescued;
            return false;
        });
        return w;
    }

    plat::HWND Main() { return game->Window().Handle(); }

    // The newest window of the list.
    static CMessageWindow* NewestWindow() {
        for (auto i = g_guiManager->m_messageWindows.size(); i-- > 1;)
            if (CMessageWindow* w = g_guiManager->m_messageWindows[i]) return w;
        return nullptr;
    }

    // The ids of the controls that answer the mouse now (those of the current layer).
    static std::vector<int> CurrentLayerIds() {
        std::vector<int> ids;
        for (const GuiControl* c : g_guiManager->m_controls)
            if (c && c->layer == GuiLayer) ids.push_back(c->id);
        return ids;
    }

    // Everything a box set up is gone again.
    void ExpectBoxClosed(const MainWindow& w) {
        EXPECT_EQ(w.m_layerCount, 0);
        EXPECT_EQ(GuiLayer, 0);
        EXPECT_EQ(g_guiManager->m_messageWindows.size(), 1u);
        EXPECT_EQ(g_guiManager->m_controls.size(), 3u);  // the title's
        EXPECT_FALSE(g_guiManager->LockRequested());
        EXPECT_EQ(WaitingBoxCount(), 0);
    }

    void PutFace(const std::string& name, std::uint32_t rgb) {
        tools::BmpImage im;
        im.width = 96;
        im.height = 112;
        im.bitCount = 24;
        for (int i = 0; i < im.width * im.height; ++i)
            im.pixels.insert(im.pixels.end(), {static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
                                               static_cast<std::uint8_t>(rgb >> 16)});
        tools::WriteFileBytes(work.Path() / "data" / name, tools::WriteBmp(im));
    }

    testsupport::TempWorkDir work;
    testsupport::TempSettingsDir settings;
    std::unique_ptr<testsupport::HeadlessGame> game;
    std::unique_ptr<testsupport::PumpHook> hook;
};

}  // namespace

TEST_F(MessageRequestsTest, EachAnswerKindShowsItsButtonsAndTheClickedOneAnswers) {
    MainWindow& w = Start();
    const struct {
        int kind;
        std::vector<int> ids;
        bool upper;  // click the upper button (98) rather than the lower one (122)
        int answer;
    } cases[] = {
        {0, {1103}, false, 1},       {1, {1365}, false, 5}, {4, {1104, 1105}, true, 6},
        {4, {1104, 1105}, false, 7}, {7, {1103}, false, 1},  // an unknown kind gets the OK button instead of waiting
                                                             // for ever
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<int> ids;
        plat::RECT lower{};
        hook->Post([&] {
            ids = CurrentLayerIds();
            for (const GuiControl* b : g_guiManager->m_controls)
                if (b->layer == GuiLayer) lower = b->rect;
            PostClick(Main(), kButtonCentreX, c.upper ? UpperButtonY(kDefault) : LowerButtonY(kDefault));
        });
        EXPECT_EQ(ShowMessageWindow("\x82\xA0", c.kind, 16, -1, ""), c.answer);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(lower.left, kBoxLeft + 586);
        EXPECT_EQ(lower.top, BoxTop(kDefault) + 122);
        EXPECT_EQ(lower.right - lower.left, 56);
        ExpectBoxClosed(w);
    }
}

TEST_F(MessageRequestsTest, DollarCEndsOkBoxesWithOneButPressesNothingInAYesNoBox) {
    MainWindow& w = Start();
    // "$c" presses the OK button (1103) or the alternative one (1365): the box answers 1.
    EXPECT_EQ(ShowMessageWindow("\x82\xA0\x82\xA2$c", 0, 16, -1, ""), 1);
    ExpectBoxClosed(w);
    EXPECT_EQ(ShowMessageWindow("\x82\xA0\x82\xA2$c", 1, 16, -1, ""), 1);
    ExpectBoxClosed(w);
    ShowNotice("\x82\xA0$c");  // the notice's OK button
    ExpectBoxClosed(w);

    // A question has neither: it stays after its text is done until a button is clicked.
    int doneTicks = 0;
    hook->Poll([&] {
        CMessageWindow* box = NewestWindow();
        if (!box || !box->m_done) return false;
        if (++doneTicks < 3) return false;
        PostClick(Main(), kButtonCentreX, LowerButtonY(kDefault));
        return true;
    });
    EXPECT_EQ(ShowMessageWindow("\x82\xA0\x82\xA2$c", 4, 16, -1, ""), 7);
    EXPECT_EQ(doneTicks, 3);
    ExpectBoxClosed(w);
}

TEST_F(MessageRequestsTest, NestedBoxesEachGetTheirOwnAnswer) {
    MainWindow& w = Start();
    int inner = 0;
    hook->Post([&] {
        // Inside the outer box's wait: a second question above it, answered yes.
        PostClick(Main(), kButtonCentreX, UpperButtonY(-200));
        inner = ShowMessageWindow("\x82\xA2", 4, 16, -200, "");
        EXPECT_EQ(w.m_layerCount, 1);  // the outer box is still open
        EXPECT_EQ(WaitingBoxCount(), 1);
        // The outer box's own click comes a few ticks later, after its loop has looked again.
        int ticks = 0;
        hook->Poll([&, ticks]() mutable {
            if (++ticks < 3) return false;
            PostClick(Main(), kButtonCentreX, LowerButtonY(kDefault));
            return true;
        });
    });
    EXPECT_EQ(ShowMessageWindow("\x82\xA0", 4, 16, -1, ""), 7);
    EXPECT_EQ(inner, 6);
    ExpectBoxClosed(w);
}

TEST_F(MessageRequestsTest, AnOuterBoxsDollarCWaitsUntilTheBoxAboveItCloses) {
    MainWindow& w = Start();
    int inner = 0;
    bool outerTypedThrough = false;
    hook->Post([&] {
        CMessageWindow* outer = NewestWindow();
        // The outer text reaches its "$c" while the question above it waits; the question must
        // not take that answer, and the outer box gets it once the question is gone.
        hook->Poll([&, outer] {
            if (!outer->m_pending.empty()) return false;
            outerTypedThrough = true;
            PostClick(Main(), kButtonCentreX, UpperButtonY(-200));
            return true;
        });
        inner = ShowMessageWindow("\x82\xA2", 4, 16, -200, "");
    });
    // Slow typing, so the text reaches "$c" only after the question has opened.
    EXPECT_EQ(ShowMessageWindow("$t3.\x82\xA0\x82\xA0\x82\xA0$c", 0, 16, -1, ""), 1);
    EXPECT_TRUE(outerTypedThrough);
    EXPECT_EQ(inner, 6);
    ExpectBoxClosed(w);
}

// A screen closes every window (2051 with -1) while a box waits and opens a text window of its
// own, which takes the box's slot and often the box's old address: the box, once answered,
// must leave that window alone.
TEST_F(MessageRequestsTest, ABoxWhoseWindowWasClosedUnderItLeavesTheNewWindowInItsSlot) {
    MainWindow& w = Start();
    int textWindow = 0;
    const CMessageWindow* boxWindow = nullptr;
    const CMessageWindow* newWindow = nullptr;
    hook->Post([&] {
        boxWindow = NewestWindow();
        CloseMessageWindow(-1);
        TextWindowRequest r;
        r.x = 10;
        r.y = 10;
        r.fontSize = 12;
        r.lineHeight = 16;
        r.columns = 20;
        r.lines = 2;
        textWindow = OpenTextWindow(r);
        newWindow = NewestWindow();
        PostClick(Main(), kButtonCentreX, LowerButtonY(kDefault));
    });
    EXPECT_EQ(ShowMessageWindow("\x82\xA0", 0, 16, -1, ""), 1);
    EXPECT_EQ(textWindow, 1);  // the box's slot
    SCOPED_TRACE(newWindow == boxWindow ? "the new window has the box's address" : "a new address");
    ASSERT_EQ(g_guiManager->m_messageWindows.size(), 2u);
    EXPECT_EQ(g_guiManager->m_messageWindows[1], newWindow);
    EXPECT_EQ(IsMessageDone(1), 0);  // still typing its start text: the window is there
    CloseMessageWindow(1);
    ExpectBoxClosed(w);
}

TEST_F(MessageRequestsTest, TheFaceFallsBackToThePlainOneAndTheNameIsCutToSevenBytes) {
    MainWindow& w = Start();
    PutFace("kao016.bmp", 0x102030);
    PutFace("kao016x.bmp", 0x405060);
    PutFace("kao016abcdefg.bmp", 0x708090);
    PutFace("kao016abcdef.bmp", 0xA0B0C0);
    PutFace("kao002.bmp", 0xC0D0E0);
    const struct {
        const char* name;
        int row;
        std::uint32_t face;
    } cases[] = {
        {"", 16, 0x102030},
        {"x", 16, 0x405060},
        {"missing", 16, 0x102030},
        {"abcdefgh", 16, 0x708090},        // eight bytes: the eighth is cut
        {"abcdef\x82\xA0", 16, 0xA0B0C0},  // a character across byte 7 is cut whole
        {"", -1, 0x102030},                // a negative row is row 16
        {"", 2, 0xC0D0E0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t face = 0;
        hook->Post([&] {
            face = NewestWindow()->GetBackground()->GetPixelRGB(40, 40) & 0xFFFFFF;
            PostClick(Main(), kButtonCentreX, LowerButtonY(kDefault));
        });
        EXPECT_EQ(ShowMessageWindow("\x82\xA0", 0, c.row, -1, c.name), 1);
        EXPECT_EQ(face, c.face);
    }
    // Called directly, without the request's 8-byte field, the same cut applies.
    std::uint32_t face = 0;
    hook->Post([&] {
        face = NewestWindow()->GetBackground()->GetPixelRGB(40, 40) & 0xFFFFFF;
        PostClick(Main(), kButtonCentreX, LowerButtonY(kDefault));
    });
    EXPECT_EQ(w.OpenMessageWindow("\x82\xA0", 0, 16, -1, "abcdef\x82\xA0xyz"), 1);
    EXPECT_EQ(face, 0xA0B0C0u);
    ExpectBoxClosed(w);
}

TEST_F(MessageRequestsTest, WithoutItsFramePictureAQuestionStillShowsItsButtonsAndIsAnswered) {
    std::filesystem::remove(work.Path() / "data" / "msg0.bmp");
    MainWindow& w = Start();
    plat::RECT box{};
    hook->Post([&] {
        box = NewestWindow()->GetBox();
        PostClick(Main(), kButtonCentreX, LowerButtonY(kDefault));
    });
    EXPECT_EQ(ShowMessageWindow("\x82\xA0", 4, 16, -1, ""), 7);
    EXPECT_EQ(box.left, kBoxLeft);
    EXPECT_EQ(box.bottom - box.top, 150);
    ExpectBoxClosed(w);
}

TEST_F(MessageRequestsTest, TheSampleTextWithEveryEscapeRunsToItsEndInABox) {
    MainWindow& w = Start();
    constexpr int kEscapeSample = 141;  // the sample file's text that uses every escape
    const std::string text = GetMessageText(kEscapeSample);
    for (const char* escape :
         {"$$", "$a", "$c", "$k", "$l", "$n", "$s", "$t", "$u", "$v", "$w", "@", "\\n", "\n", "\f", "\\@"})
        EXPECT_NE(text.find(escape), std::string::npos) << escape;

    // Every click wait is answered by a click on the text.
    int clicks = 0;
    hook->Poll([&] {
        CMessageWindow* box = NewestWindow();
        if (box && (box->m_state == kMessageWaitClick || box->m_state == kMessageWaitClickThenScroll)) {
            ++clicks;
            PostClick(Main(), kBoxLeft + 300, BoxTop(kDefault) + 60);
        }
        return false;
    });
    ShowNoticeById(kEscapeSample);
    EXPECT_GE(clicks, 1);
    EXPECT_NE(w.m_messageAnswer, kRescued);
    EXPECT_EQ(w.m_messageAnswer, 1);  // ended by its "$c"
    ExpectBoxClosed(w);
}

TEST_F(MessageRequestsTest, SlotsAreReusedAndTheLastCloseLeavesSlotZeroAlone) {
    Start();
    std::vector<CMessageWindow*>& list = g_guiManager->m_messageWindows;
    EXPECT_EQ(RegisterMessageWindow(new CMessageWindow()), 1);
    EXPECT_EQ(RegisterMessageWindow(new CMessageWindow()), 2);
    CloseMessageWindow(1);
    EXPECT_EQ(list.size(), 3u);  // window 2 is still open
    EXPECT_EQ(list[1], nullptr);
    EXPECT_EQ(RegisterMessageWindow(new CMessageWindow()), 1);
    CloseMessageWindow(-1);
    EXPECT_EQ(list.size(), 1u);
    CloseMessageWindow(-1);  // nothing open: still the one empty slot
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], nullptr);
    EXPECT_EQ(RegisterMessageWindow(new CMessageWindow()), 1);
    EXPECT_EQ(RegisterMessageWindow(new CMessageWindow()), 2);
    CloseMessageWindow(2);
    CloseMessageWindow(1);
    EXPECT_EQ(list.size(), 1u);  // the last window gone: one empty slot again
}

TEST_F(MessageRequestsTest, RequestsNamingAWindowByIndexCheckTheIndex) {
    Start();
    std::vector<CMessageWindow*>& list = g_guiManager->m_messageWindows;
    ASSERT_EQ(RegisterMessageWindow(new CMessageWindow(plat::RECT{0, 0, 8, 8}, 0, 0, 32)), 1);
    ASSERT_EQ(RegisterMessageWindow(new CMessageWindow()), 2);
    CloseMessageWindow(2);  // slot 2 is empty now, slot 1 holds a window
    ASSERT_EQ(list.size(), 3u);
    CDib picture;
    ASSERT_TRUE(picture.Create(2, 2, 24, 0));
    for (int index : {-7, -1, 0, 2, 3, 1000}) {
        SCOPED_TRACE(index);
        AppendMessageText(index, "\x82\xA0");
        ResetMessageWindow(index);
        DrawInMessageWindow(index, &picture, 0, 0, 0);
        EXPECT_EQ(IsMessageDone(index), 1);
        if (index != -1) CloseMessageWindow(index);
        EXPECT_EQ(list.size(), 3u);
        EXPECT_NE(list[1], nullptr);
    }
    // The one real window answers for itself.
    EXPECT_EQ(IsMessageDone(1), 0);
    list[1]->m_done = 1;
    EXPECT_EQ(IsMessageDone(1), 1);
    AppendMessageText(1, "\x82\xA0");
    EXPECT_EQ(list[1]->m_pending, "\x82\xA0");
    EXPECT_EQ(IsMessageDone(1), 0);  // more text clears the done flag
    AppendMessageText(1, nullptr);
    EXPECT_EQ(list[1]->m_pending, "\x82\xA0");
    ResetMessageWindow(1);
    EXPECT_EQ(list[1]->m_pending, "\x82\xA0");  // typing: the page clears, the text stays
    EXPECT_EQ(RegisterMessageWindow(nullptr), 0);
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(MessageRequestsTest, APictureDrawnIntoAWindowUsesTheKeyByteAsItsWholeValue) {
    Start();
    auto* window = new CMessageWindow(plat::RECT{0, 0, 4, 1}, 0, 0, 32);
    const int index = RegisterMessageWindow(window);
    CDib colour;
    ASSERT_TRUE(colour.Create(2, 1, 24, 0));
    const std::uint8_t bgr[6] = {0x20, 0x00, 0x00, 0x56, 0x34, 0x12};  // 0x000020, then 0x123456
    std::memcpy(colour.GetRow(0), bgr, sizeof bgr);
    DrawInMessageWindow(index, &colour, 0, 0, 0x20);
    const CDib* back = window->GetBackground();
    EXPECT_EQ(back->GetPixelRGB(0, 0) & 0xFFFFFF, 0u);  // the colour 0x000020 is transparent
    EXPECT_EQ(back->GetPixelRGB(1, 0) & 0xFFFFFF, 0x123456u);

    CDib indexed;
    ASSERT_TRUE(indexed.Create(2, 1, 8, 0));
    indexed.CopyPalette(game->Window().m_referPicture);
    indexed.GetRow(0)[0] = 4;
    indexed.GetRow(0)[1] = 30;
    DrawInMessageWindow(index, &indexed, 2, 0, 4);  // an 8-bit picture: the key is an index
    EXPECT_EQ(back->GetPixelRGB(2, 0) & 0xFFFFFF, 0u);
    EXPECT_NE(back->GetPixelRGB(3, 0) & 0xFFFFFF, 0u);
    CloseMessageWindow(index);
}

TEST_F(MessageRequestsTest, ATextWindowShowsACopyOfTheScreenOrItsOwnBackground) {
    MainWindow& w = Start();
    CDib& front = *w.m_frontPicture;
    for (int y = 100; y < 140; ++y)
        for (int x = 100; x < 230; ++x) {
            const std::uint32_t c = 0xFF000000u | static_cast<std::uint32_t>(x << 8 | y);
            std::memcpy(front.GetRow(y) + x * 4, &c, 4);
        }
    TextWindowRequest r;
    r.x = 100;
    r.y = 100;
    r.textX = 4;
    r.textY = 2;
    r.fontSize = 12;
    r.lineHeight = 16;
    r.columns = 20;
    r.lines = 2;
    r.keyed = 1;
    const int index = OpenTextWindow(r);
    ASSERT_EQ(index, 1);
    CMessageWindow* window = g_guiManager->m_messageWindows[1];
    EXPECT_EQ(window->GetBox().right - window->GetBox().left, 120);  // 12 x 20 / 2
    EXPECT_EQ(window->GetBox().bottom - window->GetBox().top, 32);   // 2 x 16
    EXPECT_EQ(window->m_shown, 1);
    EXPECT_EQ(window->m_keyed, 1);
    EXPECT_EQ(window->m_layer, 0);
    EXPECT_EQ(window->m_fontSize, 12);
    EXPECT_EQ(window->m_barIndex, 255);
    EXPECT_EQ(window->m_pending.rfind("$a", 0), 0u);  // the start text: colours, scroll, a new page
    EXPECT_FALSE(g_guiManager->LockRequested());
    // The copy was taken when the window opened: a later change of the screen stays out.
    const std::uint32_t before = window->GetBackground()->GetPixelRGB(10, 5);
    EXPECT_EQ(before, front.GetPixelRGB(110, 105));
    front.Clear();
    EXPECT_EQ(window->GetBackground()->GetPixelRGB(10, 5), before);

    // With a background the window takes its size; font size 0 gives no text area.
    CDib background;
    ASSERT_TRUE(background.Create(40, 30, 24, 0));
    background.DrawRGB(0, 0, 39, 29, kRopSet, 0x336699, kDrawFilled);
    TextWindowRequest plain;
    plain.x = 300;
    plain.y = 200;
    plain.background = &background;
    plain.columns = 74;
    plain.lines = 8;
    EXPECT_EQ(OpenTextWindow(plain), 2);
    CMessageWindow* second = g_guiManager->m_messageWindows[2];
    EXPECT_EQ(second->GetBox().left, 300);
    EXPECT_EQ(second->GetBox().right, 340);
    EXPECT_EQ(second->GetBox().bottom, 230);
    EXPECT_EQ(second->GetBackground()->GetPixelRGB(20, 20) & 0xFFFFFF, 0x336699u);
    EXPECT_EQ(second->m_fontSize, 0);
    EXPECT_TRUE(second->m_pending.empty());
    CloseMessageWindow(-1);
    EXPECT_EQ(g_guiManager->m_messageWindows.size(), 1u);
}

TEST(MessageBoxAnswer, WaitsNestAndAnswersForALowerLayerAreHeld) {
    int answer = 1;  // a box long answered: nothing waits below the first box
    BeginBoxWait(answer, 1);
    EXPECT_EQ(answer, kNoAnswer);
    BeginBoxWait(answer, 2);
    AnswerLayer(answer, 1, 1);  // meant for the box on layer 1
    EXPECT_EQ(answer, kNoAnswer);
    AnswerLayer(answer, 2, 6);
    EXPECT_EQ(EndBoxWait(answer), 6);
    EXPECT_EQ(answer, 1);  // held for the box below, which now ends
    EXPECT_EQ(EndBoxWait(answer), 1);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(WaitingBoxCount(), 0);

    // Without a held answer the box below keeps waiting.
    BeginBoxWait(answer, 1);
    BeginBoxWait(answer, 2);
    answer = 7;
    EXPECT_EQ(EndBoxWait(answer), 7);
    EXPECT_EQ(answer, kNoAnswer);
    answer = 5;
    EXPECT_EQ(EndBoxWait(answer), 5);
    EXPECT_EQ(answer, 5);  // nothing waited below: the answer stays, as for a single box
}
