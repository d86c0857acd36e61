/*
 * Drives the main window's mouse handlers directly and checks what they leave behind: control
 * states, commands received by listeners, list positions and posted messages. A move finds the
 * hovered control, a press remembers it, and a release turns it into a listener command, an action
 * of the main window or a posted scroll request. Scroll requests are taken from the queue and
 * handed to OnScrollListRequest by the tests, so each half can be checked alone. Later tests cover
 * the wheel, the other two buttons and the edge bands that scroll the battle map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "app/MessageWindow.h"
#include "app/PrivateMessages.h"
#include "app/ScrollList.h"
#include "media/Dib.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "tests/support/app/GuiInputGame.h"

namespace {

using testsupport::RecordingScreen;

class MainWindowInputTest : public testsupport::GuiInputGame {};

// ---- hover

TEST_F(MainWindowInputTest, ShapedButtonOverItsTransparentColourIsNoControlWhileAPlainButtonIsHit) {
    // Control picture: transparent index 9 at (799, 0); index 9 at (10, 5), index 3 at (20, 5).
    auto* picture = new CDib();
    ASSERT_TRUE(picture->Create(800, 20, 8, 0));
    picture->GetRow(0)[799] = 9;
    picture->GetRow(5)[10] = 9;
    picture->GetRow(5)[20] = 3;
    // The size before the push is the index the new picture will get. Controls refer to their
    // picture by this index.
    const auto image = static_cast<std::uint8_t>(mw->m_buttonPictures.size());
    mw->m_buttonPictures.push_back(picture);  // the window frees it with the others

    struct Case {
        std::uint8_t kind;
        int x;
        bool hit;
    };
    const Case cases[] = {
        {GuiControl::kShapedButton, 110, false},  // over index 9: no control, not even the one below
        {GuiControl::kShapedButton, 120, true},   // over index 3
        {GuiControl::kButton, 110, true},         // a plain button ignores the picture
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(k.kind) << " x " << k.x);
        // The table's rounds share one window, so the controls of the round before are cleared
        // first. Otherwise an old button under the same point could be found instead of the new
        // one.
        mw->RemoveControls(1);
        mw->LockRenderer(0);
        const int top = Add(k.kind, {100, 100, 150, 120}, 2001);
        At(top).image = image;
        Add(GuiControl::kButton, {100, 100, 150, 120}, 2002);  // a later control under the same point
        // The cursor is turned into a picture position relative to the control: x 110 and y 105
        // over a control at (100, 100) read pixel 10 of row 5, which is index 9. At x 120 it is
        // pixel 20, index 3.
        mw->OnMouseMove(0, k.x, 105);
        EXPECT_EQ(mw->m_hoverControl, k.hit ? top : -1);
        EXPECT_EQ(At(top).state, k.hit ? GuiControl::kHovered : GuiControl::kNormal);
        EXPECT_EQ(At(top + 1).state, GuiControl::kNormal);
    }
}

TEST_F(MainWindowInputTest, HoverSkipsDisabledAndOtherLayerControlsAndMovesBetweenControls) {
    // The first three controls cover the same rectangle. The search has to pass over the disabled
    // one and the one of another layer before it reaches the third, so a wrong skip shows up as a
    // wrong index.
    const int disabled = Add(GuiControl::kButton, {0, 0, 50, 50}, 2001);
    At(disabled).state = GuiControl::kDisabled;
    const int lower = Add(GuiControl::kButton, {0, 0, 50, 50}, 2002);
    At(lower).layer = GuiLayer + 1;  // a layer that does not answer now
    const int a = Add(GuiControl::kButton, {0, 0, 50, 50}, 2003);
    const int b = Add(GuiControl::kButton, {60, 0, 110, 50}, 2004);

    mw->OnMouseMove(0, 10, 10);
    EXPECT_EQ(mw->m_hoverControl, a);
    EXPECT_EQ(At(a).state, GuiControl::kHovered);
    EXPECT_EQ(g_guiManager->m_animFrame, 0);
    // Any value but 0 will do here: it makes the restart visible when the hover moves from one
    // control straight to another.
    g_guiManager->m_animFrame = 5;
    mw->OnMouseMove(0, 70, 10);
    EXPECT_EQ(mw->m_hoverControl, b);
    EXPECT_EQ(At(a).state, GuiControl::kNormal);
    EXPECT_EQ(At(b).state, GuiControl::kHovered);
    EXPECT_EQ(g_guiManager->m_animFrame, 0);  // a new hover starts its animation again
    mw->OnMouseMove(0, 300, 300);
    EXPECT_EQ(mw->m_hoverControl, -1);
    EXPECT_EQ(At(b).state, GuiControl::kNormal);
    EXPECT_EQ(At(disabled).state, GuiControl::kDisabled);
}

TEST_F(MainWindowInputTest, ListHighlightMarksTheRowUnderTheCursorAndLosesItsHoverOnRelease) {
    const int list = Add(GuiControl::kListHighlight, {100, 100, 300, 220}, 2001);
    At(list).frames = 20;  // row height
    mw->OnMouseMove(0, 150, 100);
    EXPECT_EQ(At(list).image, 0);
    // A list highlight keeps the hovered row in its image field: (165 - 100) / 20 = 3, rounded
    // down. The move before it, at y 100, is the first pixel of row 0.
    mw->OnMouseMove(0, 150, 165);
    EXPECT_EQ(At(list).image, 3);
    mw->OnLButtonDown(0, 150, 165);
    mw->OnLButtonUp(0, 150, 165);
    // The hover is dropped although the cursor is still over the list.
    EXPECT_EQ(mw->m_hoverControl, -1);
}

// ---- press and release

struct Step {
    enum What { kMove, kDown, kUp } what;
    int x;
    int y;
};

struct ClickCase {
    const char* name;
    std::vector<Step> steps;
    // Ids expected at the listener of each button, in order of arrival. An empty list means the
    // listener must not be called at all. textClicks is the count expected at the message window
    // of the current layer.
    std::vector<int> commandsA;
    std::vector<int> commandsB;
    int textClicks;
};

// The press decides who gets the command, the release decides whether there is one. Released over
// B after a press on A, the command is still A's 2001. Released over no control, neither button
// hears of it and the click goes to the text window, as it does for a release without a press.
TEST_F(MainWindowInputTest, PressAndReleaseSequencesDeliverCommandsToTheControlHoveredAtThePress) {
    const ClickCase cases[] = {
        {"press and release on A", {{Step::kMove, 10, 10}, {Step::kDown, 10, 10}, {Step::kUp, 10, 10}}, {2001}, {}, 0},
        {"press on A, leave every control, release",
         {{Step::kMove, 10, 10}, {Step::kDown, 10, 10}, {Step::kMove, 300, 300}, {Step::kUp, 300, 300}},
         {},
         {},
         1},
        {"press on A, move onto B, release there",
         {{Step::kMove, 10, 10}, {Step::kDown, 10, 10}, {Step::kMove, 70, 10}, {Step::kUp, 70, 10}},
         {2001},
         {},
         0},
        {"release with nothing under the cursor", {{Step::kMove, 300, 300}, {Step::kUp, 300, 300}}, {}, {}, 1},
    };
    for (const ClickCase& k : cases) {
        SCOPED_TRACE(k.name);
        mw->RemoveControls(1);
        mw->LockRenderer(0);
        RecordingScreen screenA, screenB;
        const int a = Add(GuiControl::kButton, {0, 0, 50, 50}, 2001, &screenA);
        Add(GuiControl::kButton, {60, 0, 110, 50}, 2002, &screenB);
        CMessageWindow& text = AddWindow(GuiLayer);
        CMessageWindow& other = AddWindow(GuiLayer + 1);
        for (const Step& s : k.steps) {
            if (s.what == Step::kMove) mw->OnMouseMove(0, s.x, s.y);
            if (s.what == Step::kDown) {
                mw->OnLButtonDown(0, s.x, s.y);
                // Only the hovered control may turn to pressed, so the expected state depends on
                // what the last move found.
                EXPECT_EQ(At(a).state, mw->m_hoverControl == a ? GuiControl::kPressed : GuiControl::kNormal);
            }
            if (s.what == Step::kUp) mw->OnLButtonUp(0, s.x, s.y);
        }
        EXPECT_EQ(screenA.commands, k.commandsA);
        EXPECT_EQ(screenB.commands, k.commandsB);
        EXPECT_EQ(text.m_leftClicks, k.textClicks);
        // The second window belongs to another layer and must not count clicks meant for the
        // current one.
        EXPECT_EQ(other.m_leftClicks, 0);
        EXPECT_EQ(mw->m_buttonDown, 0);
        EXPECT_EQ(mw->m_pressedControl, -1);
        // The release asks for a move at the cursor so that the hover is found again.
        EXPECT_GE(CountPosted(plat::WM_MOUSEMOVE), 1);
        // The screens are gone after this round: nothing may call them any more.
        mw->RemoveControls(1);
        mw->LockRenderer(0);
    }
}

// After one listener command m_controlsEnabled is 0, and further controls with a listener are
// treated as if they were not there. This keeps a second click from reaching a screen before
// MSG_REFRESH_HOVER sets the flag again. Controls without a listener are exempt, so a question can
// still be answered.
TEST_F(MainWindowInputTest, ListenerCommandMakesListenerControlsInertUntilTheHoverIsRefreshed) {
    RecordingScreen screen;
    Add(GuiControl::kButton, {0, 0, 50, 50}, 2001, &screen);
    Add(GuiControl::kButton, {60, 0, 110, 50}, 2002, &screen);
    Add(GuiControl::kButton, {120, 0, 170, 50}, 1104);  // an answer button, no listener

    Click(10, 10);
    EXPECT_EQ(screen.commands, std::vector<int>{2001});
    EXPECT_EQ(mw->m_controlsEnabled, 0);

    Click(70, 10);  // ignored: no hover, no state change, no command
    EXPECT_EQ(screen.commands, std::vector<int>{2001});
    EXPECT_EQ(At(1).state, GuiControl::kNormal);

    mw->m_messageAnswer = 0;
    Click(130, 10);  // controls without a listener still answer
    EXPECT_EQ(mw->m_messageAnswer, 6);

    plat::SendMessage(mw->Handle(), MSG_REFRESH_HOVER);
    EXPECT_EQ(mw->m_controlsEnabled, 1);
    Click(70, 10);
    EXPECT_EQ(screen.commands, (std::vector<int>{2001, 2002}));
}

TEST_F(MainWindowInputTest, OwnCommandsSetTheAnswerOrOpenTheSystemMenu) {
    struct Case {
        std::uint16_t id;
        int answer;
    };
    const Case cases[] = {{1103, 1}, {1104, 6}, {1105, 7}, {1365, 5}, {2999, 0xFFFF}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        mw->RemoveControls(1);
        mw->LockRenderer(0);
        Add(GuiControl::kButton, {0, 0, 50, 50}, k.id);
        // The preset value shows whether the click wrote an answer. Id 2999 has no meaning to the
        // main window, so it must leave 0xFFFF in place.
        mw->m_messageAnswer = 0xFFFF;
        Click(10, 10);
        EXPECT_EQ(mw->m_messageAnswer, k.answer);
    }

    mw->RemoveControls(1);
    mw->LockRenderer(0);
    Add(GuiControl::kButton, {0, 0, 50, 50}, 1136);
    // Starts away from 0 so that the reset made by the click can be seen.
    mw->m_systemMenuReturn = 3;
    Click(10, 10);
    EXPECT_EQ(mw->m_systemMenuReturn, 0);
    const auto posted = TakePosted(MSG_SHOW_SCREEN);
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->wParam, 16u);
    EXPECT_EQ(posted->lParam, 1);
}

class TitleCommandTest : public MainWindowInputTest {
protected:
    void SetUp() override {
        MainWindowInputTest::SetUp();
        // The handler stands in for the real box, which would wait for a user. It captures this
        // fixture, so TearDown has to take it out again before the fixture is destroyed.
        plat::SetMessageBoxHandler([this](const std::string& text, const std::string&, plat::UINT) {
            boxes.push_back(text);
            return plat::IDOK;
        });
        mw->m_gameActive = 0;
        Add(GuiControl::kButton, {0, 0, 50, 50}, 1101);
        Add(GuiControl::kButton, {60, 0, 110, 50}, 1102);
    }
    void TearDown() override {
        plat::SetMessageBoxHandler({});
        MainWindowInputTest::TearDown();
    }
    std::vector<std::string> boxes;
};

// The main window alone has no campaign to start (the game parts bring it): the player is told
// so and the title stays as it is.
TEST_F(TitleCommandTest, NewGameWithoutTheGamePartsSaysItCannotStartAndStaysAtTheTitle) {
    Click(10, 10);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "新しいゲームを始められません。");
    EXPECT_EQ(g_guiManager->m_controls.size(), 2u);  // the title keeps its menu
    EXPECT_EQ(mw->m_gameActive, 0);
    EXPECT_FALSE(TakePosted(MSG_SHOW_SCREEN));
}

// Answers the question the main window asks by clicking the box's button with an id. Armed
// before the question, its message comes out inside the box's message pump; until the box's
// buttons are up it asks again.
class QuestionAnswerer : public plat::Window {
public:
    static constexpr plat::UINT kAnswer = plat::WM_USER + 77;

    QuestionAnswerer(MainWindow& mw, std::uint16_t id) : m_mw(mw), m_id(id) { CreateMessageWindow(0); }
    ~QuestionAnswerer() override { DestroyWindow(); }
    // Must be called before the click that raises the question: that click does not return until
    // the question is answered, so nothing after it could help.
    void Arm() { plat::PostMessage(Handle(), kAnswer); }

    plat::LRESULT WindowProc(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) override {
        if (message != kAnswer) return plat::Window::WindowProc(message, wParam, lParam);
        for (const GuiControl* c : g_guiManager->m_controls) {
            // The layer has to match as well as the id, because the question opens a layer of its
            // own above the title's controls.
            if (!c || c->id != m_id || c->layer != GuiLayer) continue;
            // The middle of the button is worked out before the clicks, and the loop is left right
            // after them. Neither c nor the loop position is used once the handlers have run,
            // since they may change the control list.
            const int x = (c->rect.left + c->rect.right) / 2, y = (c->rect.top + c->rect.bottom) / 2;
            m_mw.OnMouseMove(0, x, y);
            m_mw.OnLButtonDown(0, x, y);
            m_mw.OnLButtonUp(0, x, y);
            clicked = true;
            return 0;
        }
        // Each try posts the message again, which gives the box's pump a turn to put its buttons
        // up. The limit of 2000 tries ends the wait; the answer 7 is the one button 1105 gives, so
        // a failed run declines and clicked stays false.
        if (++m_tries < 2000) {
            plat::PostMessage(Handle(), kAnswer);
        } else {
            m_mw.m_messageAnswer = 7;  // no box came up: end its wait rather than hang the test
        }
        return 0;
    }

    bool clicked = false;

private:
    MainWindow& m_mw;
    std::uint16_t m_id;
    int m_tries = 0;
};

TEST_F(TitleCommandTest, QuitAskedAndDeclinedLeavesTheTitleAsItWas) {
    QuestionAnswerer no(*mw, 1105);
    no.Arm();
    // x 70 lies on the second title button, id 1102, which asks before it quits. The call returns
    // only after the answerer has clicked inside the box.
    Click(70, 10);
    EXPECT_TRUE(no.clicked);
    EXPECT_EQ(g_guiManager->m_controls.size(), 2u);
    EXPECT_EQ(GuiLayer, 0);  // the question's layer is closed again
    EXPECT_FALSE(TakePosted(plat::WM_CLOSE));
}

TEST_F(TitleCommandTest, QuitAskedAndConfirmedTakesTheControlsAwayAndClosesTheWindow) {
    QuestionAnswerer yes(*mw, 1104);
    yes.Arm();
    Click(70, 10);
    EXPECT_TRUE(yes.clicked);
    // A confirmed quit clears the controls first and leaves the render lock free, then posts
    // WM_CLOSE instead of closing inside the click.
    EXPECT_TRUE(g_guiManager->m_controls.empty());
    EXPECT_FALSE(g_guiManager->LockRequested());
    EXPECT_TRUE(TakePosted(plat::WM_CLOSE));
}

TEST_F(MainWindowInputTest, PressedIndexLeftBehindByARemovalIsDropped) {
    Add(GuiControl::kButton, {0, 0, 50, 50}, 2001);
    // Index 40 is far beyond the single control in the list. With the button marked as held, the
    // move has to check the index against the list before it uses it.
    mw->m_pressedControl = 40;
    mw->m_buttonDown = 1;
    mw->OnMouseMove(0, 10, 10);
    EXPECT_EQ(mw->m_pressedControl, -1);
    // No release was sent, so the flag is cleared by hand.
    mw->m_buttonDown = 0;
}

// ---- sliders

TEST_F(MainWindowInputTest, SliderKnobFollowsTheCursorOnItsRailAndSetsItsVolume) {
    // The volumes are globals shared with other tests. They are saved here and restored at the
    // end.
    const std::uint8_t bgm = g_bgmVolume, voice = g_voiceVolume, se = g_seVolume;
    struct Case {
        std::uint16_t id;
        int offset;  // knob left minus the press x
        int x;
        int knobX;
        int value;
        int knobY;
        std::uint8_t* volume;
    };
    // The knob's left edge is the cursor plus the offset, held between 366 and 566, and the volume
    // is (left - 366) / 2 rounded down. So 470 - 5 = 465 gives 49, 476 - 10 = 466 gives 50, and
    // 700 - 10 = 690 is cut to 566, which gives 100. The knob's top depends on the id alone.
    const Case cases[] = {
        {1106, -10, 700, 566, 100, 122, &g_bgmVolume},
        {1107, 0, 300, 366, 0, 174, &g_voiceVolume},
        {1108, -5, 470, 465, 49, 226, &g_seVolume},
        {1106, -10, 476, 466, 50, 122, &g_bgmVolume},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.id << " at " << k.x);
        mw->RemoveControls(1);
        mw->LockRenderer(0);
        // The knob starts 5 pixels left of the press and at a height that is on none of the rails,
        // so the checks below prove that the drag moved it to its own rail.
        const int knob = Add(GuiControl::kButton, {k.x - 5, 150, k.x + 15, 170}, k.id);
        mw->OnMouseMove(0, k.x, 160);
        mw->OnLButtonDown(0, k.x, 160);
        EXPECT_EQ(mw->m_dragPart, 1);
        EXPECT_EQ(mw->m_dragOffsetX, -5);  // the knob's left minus the press
        // Replaces the offset taken from the press, so that each row of the table can try its own.
        mw->m_dragOffsetX = k.offset;
        *k.volume = 77;
        mw->OnMouseMove(0, k.x, 160);
        EXPECT_EQ(*k.volume, k.value);
        EXPECT_EQ(At(knob).rect.left, k.knobX);
        EXPECT_EQ(At(knob).rect.right, k.knobX + 20);
        EXPECT_EQ(At(knob).rect.top, k.knobY);
        EXPECT_EQ(At(knob).rect.bottom, k.knobY + 20);
        mw->OnLButtonUp(0, k.x, 160);
    }
    // With the button up the knob stays where it is.
    const int knob = 0;
    // Index 0 is the knob of the last round, id 1106, because the list was cleared before it was
    // added. It belongs to g_bgmVolume, which is why that volume is the one watched below.
    const plat::RECT before = At(knob).rect;
    g_bgmVolume = 33;
    mw->OnMouseMove(0, before.left + 2, before.top + 2);
    EXPECT_EQ(At(knob).rect.left, before.left);
    EXPECT_EQ(g_bgmVolume, 33);
    g_bgmVolume = bgm;
    g_voiceVolume = voice;
    g_seVolume = se;
}

// ---- scroll lists from the mouse

class ListInputTest : public MainWindowInputTest {
protected:
    // rows 10, visible 3, rows of 20; the track is 60 high with a thumb of 18.
    ScrollList& MakeList(std::uint16_t base, CGameScreen* listener) {
        ScrollList& list = AddList();
        list.rowsId = base;
        list.upId = static_cast<std::uint16_t>(base + 1);
        list.downId = static_cast<std::uint16_t>(base + 2);
        list.trackId = static_cast<std::uint16_t>(base + 3);
        list.rows = 10;
        list.visible = 3;
        list.rowHeight = 20;
        list.layer = GuiLayer;
        // The column follows from the base id: 1110 gives 400 + 10 * 2 = 420, so the rows cover x
        // 420 to 469 and the buttons and track x 470 to 481.
        const int x = 400 + (base % 100) * 2;
        // The order of these calls matters to the tests. For the first list made, the rows are
        // index 0, the up button 1, the down button 2 and the track 3, and tests reach the down
        // button as At(2).
        Add(GuiControl::kListHighlight, {x, 100, x + 50, 160}, base, listener);
        Add(GuiControl::kButton, {x + 50, 100, x + 62, 112}, list.upId, listener);
        Add(GuiControl::kButton, {x + 50, 172, x + 62, 184}, list.downId, listener);
        list.thumbIndex = Add(GuiControl::kScrollThumb, {x + 50, 112, x + 62, 172}, list.trackId, listener);
        // The thumb takes the visible share of the track: 60 * 3 / 10 = 18. That leaves 42 pixels
        // of travel for the 7 rows that can be scrolled.
        At(list.thumbIndex).thumbLength = 18;
        return list;
    }
};

TEST_F(ListInputTest, TwoListsSharingTheReleasedIdOnlyTheFirstGetsTheRequestAndTheListenerIsNotCalled) {
    RecordingScreen screen;
    ScrollList& first = MakeList(1110, &screen);
    ScrollList& second = AddList();
    second = first;  // the same four ids
    const GuiControl& down = At(2);

    Click(down.rect.left + 2, down.rect.top + 2);
    EXPECT_TRUE(screen.commands.empty());
    const auto posted = TakePosted(MSG_SCROLL_LIST_DRAG);
    ASSERT_TRUE(posted);
    // Both lists match the released id, yet just one request may be posted. Otherwise one click
    // would scroll twice.
    EXPECT_FALSE(TakePosted(MSG_SCROLL_LIST_DRAG));
    EXPECT_EQ(mw->FindScrollRequestControl(posted->wParam), &down);

    // TakePosted removed the message from the queue, so the test delivers it itself. The down
    // button scrolls by one row and, unlike a row, does not report to the listener.
    mw->OnScrollListRequest(posted->wParam, posted->lParam);
    EXPECT_EQ(first.first, 1);
    EXPECT_EQ(second.first, 0);
    EXPECT_TRUE(screen.commands.empty());
}

// Two rows areas of one layer may share an id (two lists of one screen): the request names the
// control that was released, so its own row and its own listener answer.
TEST_F(ListInputTest, TheReleasedOneOfTwoControlsSharingAnIdAnswersTheRequest) {
    RecordingScreen upper, lower;
    ScrollList& list = AddList();
    list.rowsId = 1110;
    list.rows = 10;
    list.visible = 3;
    list.rowHeight = 20;
    list.layer = GuiLayer;
    Add(GuiControl::kListHighlight, {400, 100, 450, 160}, 1110, &upper);
    const int second = Add(GuiControl::kListHighlight, {400, 300, 450, 360}, 1110, &lower);
    const struct {
        int y;
        // The row is counted from the top of the control that was released. y 345 is 45 pixels
        // into the lower area, 45 / 20 = 2, and y 325 gives 25 / 20 = 1. Measured from the upper
        // area, both would fall outside the list.
        int selection;
        const RecordingScreen* told;
    } cases[] = {{300 + 45, 2, &lower}, {100 + 5, 0, &upper}, {300 + 25, 1, &lower}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        upper.commands.clear();
        lower.commands.clear();
        // The listener command of the round before leaves controls with a listener inert, so they
        // are switched on again by hand.
        mw->m_controlsEnabled = 1;
        Click(420, c.y);
        const auto posted = TakePosted(MSG_SCROLL_LIST_DRAG);
        ASSERT_TRUE(posted);
        EXPECT_EQ(mw->FindScrollRequestControl(posted->wParam), c.told == &lower ? &At(second) : &At(0));
        mw->OnScrollListRequest(posted->wParam, posted->lParam);
        EXPECT_EQ(list.selection, c.selection);
        EXPECT_EQ(list.changed, 1);
        EXPECT_EQ(c.told->commands, std::vector<int>{1110});
        EXPECT_TRUE((c.told == &lower ? upper : lower).commands.empty());
        list.changed = 0;
    }
}

TEST_F(ListInputTest, ListOfAnotherLayerDoesNotTakeTheReleaseAndTheListenerGetsIt) {
    RecordingScreen screen;
    ScrollList& list = MakeList(1110, &screen);
    // No list of the current layer owns the id now, so the release is treated as a plain button
    // and its listener gets 1112 at once, without a scroll request.
    list.layer = GuiLayer + 1;
    Click(At(2).rect.left + 2, At(2).rect.top + 2);
    EXPECT_FALSE(TakePosted(MSG_SCROLL_LIST_DRAG));
    EXPECT_EQ(screen.commands, std::vector<int>{1112});
}

TEST_F(ListInputTest, PressOnTheTrackPicksThePartAndDraggingTheThumbMovesTheList) {
    ScrollList& list = MakeList(1110, nullptr);
    GuiControl& track = At(list.thumbIndex);  // top 112, height 60, thumb 18
    list.first = 3;
    // The offset fits the first row: 3 of 7 scrollable rows over 42 pixels of travel is 18. The
    // thumb starts at 112 + 18 = 130 and ends before 148. Part 0 is above it, 1 the thumb, 2 below
    // it.
    track.thumbOffset = 18;  // the thumb covers 130..147

    struct Part {
        int y;
        int part;
    };
    for (const Part& p : {Part{129, 0}, Part{130, 1}, Part{147, 1}, Part{148, 2}}) {
        SCOPED_TRACE(p.y);
        mw->OnMouseMove(0, track.rect.left + 2, p.y);
        mw->OnLButtonDown(0, track.rect.left + 2, p.y);
        EXPECT_EQ(mw->m_dragPart, p.part);
        EXPECT_EQ(mw->m_pressedControl, list.thumbIndex);
        EXPECT_EQ(track.state, GuiControl::kPressed);
        // The press is undone by hand instead of released, so that no scroll request results and
        // the list keeps its position for the next part.
        mw->m_buttonDown = 0;
        mw->m_pressedControl = -1;
    }

    // Grab the thumb at 135 and drag: offset = 18 + dy, first = 7 * offset / 42.
    struct Drag {
        int y;
        int offset;
        int first;
    };
    mw->OnLButtonDown(0, track.rect.left + 2, 135);
    ASSERT_EQ(list.dragStart, 18);
    // Offsets count from the press, not from the last move, and stay within 0 and 42. At 156 the
    // offset is 18 + 21 = 39 and the row 7 * 39 / 42 = 6, rounded down. At 141, after the thumb
    // was pushed to the top, it is again 18 + 6 = 24, row 4.
    for (const Drag& d : {Drag{156, 39, 6}, Drag{300, 42, 7}, Drag{0, 0, 0}, Drag{141, 24, 4}}) {
        SCOPED_TRACE(d.y);
        mw->OnMouseMove(0, 900, d.y);  // the pressed track keeps the moves off its rectangle
        EXPECT_EQ(track.thumbOffset, d.offset);
        EXPECT_EQ(list.first, d.first);
    }
    mw->OnLButtonUp(0, 900, 141);
    EXPECT_EQ(mw->m_pressedControl, -1);
}

TEST_F(MainWindowInputTest, WheelOverAPopupScrollsItsListAndNeverTouchesTheView) {
    const int down = Add(GuiControl::kButton, {0, 0, 10, 10}, 1112);
    const int up = Add(GuiControl::kButton, {0, 10, 10, 20}, 1111);
    mw->m_popupLevel = 1;
    AddPopup({100, 100, 300, 200}, &At(down), &At(up));
    // Battle mode and a known zoom are set so that a wheel turn leaking through to the view can be
    // noticed.
    mw->m_inBattle = 1;
    mw->m_zoom = 2;

    struct Case {
        int delta;
        int x;
        int y;
        int result;
        int control;  // -1: nothing posted
    };
    // A result of 0 means that a popup took the wheel, 1 that none did. Turning by -120 names the
    // down button, 120 the up button, and x 350 is right of the popup.
    const Case cases[] = {{-120, 150, 150, 0, down}, {120, 150, 150, 0, up}, {-120, 350, 150, 1, -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.delta << " at " << k.x);
        plat::POINT screen{k.x, k.y};
        // The wheel handler takes screen coordinates, while the request it posts carries client
        // coordinates, hence the comparison with the original point below.
        plat::ClientToScreen(mw->Handle(), &screen);
        EXPECT_EQ(mw->OnMouseWheel(0, k.delta, screen.x, screen.y), k.result);
        const auto posted = TakePosted(MSG_SCROLL_LIST_DRAG);
        if (k.control < 0) {
            EXPECT_FALSE(posted);
        } else {
            ASSERT_TRUE(posted);
            EXPECT_EQ(mw->FindScrollRequestControl(posted->wParam), &At(k.control));
            EXPECT_EQ(plat::GetXLParam(posted->lParam), k.x);
            EXPECT_EQ(plat::GetYLParam(posted->lParam), k.y);
        }
        EXPECT_EQ(mw->m_zoom, 2);
    }
    mw->m_inBattle = 0;
    mw->m_popupLevel = 0;
}

TEST_F(MainWindowInputTest, PopupOfAnotherLevelOrWithoutControlsPostsNothingUsable) {
    mw->m_popupLevel = 2;
    PopupRecord& old = AddPopup({100, 100, 300, 200}, nullptr, nullptr);
    // The record covers the point but belongs to level 1 while level 2 is open, so it must not
    // catch the wheel.
    old.level = 1;
    plat::POINT screen{150, 150};
    plat::ClientToScreen(mw->Handle(), &screen);
    EXPECT_EQ(mw->OnMouseWheel(0, -120, screen.x, screen.y), 1);
    EXPECT_FALSE(TakePosted(MSG_SCROLL_LIST_DRAG));

    AddPopup({100, 100, 300, 200}, nullptr, nullptr);  // current level, no scroll controls
    // The popup still claims the wheel without having buttons. The request it posts then names no
    // control, and the receiver has to cope with that.
    EXPECT_EQ(mw->OnMouseWheel(0, -120, screen.x, screen.y), 0);
    const auto posted = TakePosted(MSG_SCROLL_LIST_DRAG);
    ASSERT_TRUE(posted);
    EXPECT_EQ(mw->FindScrollRequestControl(posted->wParam), nullptr);
    mw->OnScrollListRequest(posted->wParam, posted->lParam);  // nothing to do, nothing breaks
    mw->m_popupLevel = 0;
}

TEST_F(ListInputTest, ScrollRequestForAControlRemovedBeforeItArrivesIsDropped) {
    RecordingScreen screen;
    MakeList(1110, &screen);
    Click(At(2).rect.left + 2, At(2).rect.top + 2);
    const auto posted = TakePosted(MSG_SCROLL_LIST_DRAG);
    ASSERT_TRUE(posted);
    // The control goes away while its request is on the way. The new one has the same id but
    // another layer, so looking it up by id alone would find the wrong control and scroll the
    // list.
    mw->RemoveControls(1);
    mw->LockRenderer(0);
    Add(GuiControl::kButton, {0, 0, 10, 10}, 1112, &screen);
    At(0).layer = GuiLayer + 1;  // same id, other layer: not the control the request named
    mw->OnScrollListRequest(posted->wParam, posted->lParam);
    EXPECT_TRUE(screen.commands.empty());
    EXPECT_EQ(lists[0]->first, 0);
}

// ---- right and middle buttons

TEST_F(MainWindowInputTest, RightButtonCancelsEveryListSelectionAndCountsATextClickOfTheLayer) {
    ScrollList& a = AddList();
    ScrollList& b = AddList();
    a.selection = 4;
    b.selection = 0;
    CMessageWindow& here = AddWindow(GuiLayer);
    CMessageWindow& other = AddWindow(GuiLayer + 1);
    EXPECT_EQ(mw->OnRButtonUp(0, 10, 10), 1);
    for (const ScrollList* l : {&a, &b}) {
        // Selection -1 with changed set is how a cancel is reported to whoever waits on the list.
        // Row 0 is a valid choice, so b, which had it selected, must also end at -1.
        EXPECT_EQ(l->selection, -1);
        EXPECT_EQ(l->changed, 1);
    }
    EXPECT_EQ(here.m_rightClicks, 1);
    EXPECT_EQ(other.m_rightClicks, 0);
}

TEST_F(MainWindowInputTest, MiddleButtonTogglesTheWheelModeInMemoryOnly) {
    mw->m_wheelMode = 0;
    mw->OnMButtonUp();
    EXPECT_EQ(mw->m_wheelMode, 1);
    mw->OnMButtonUp();
    EXPECT_EQ(mw->m_wheelMode, 0);
    // 7 is the fallback passed to the read. Getting it back shows that no value was stored.
    EXPECT_EQ(ReadSettingDword("WheelMode", 7), 7);
}

// ---- battle map edges

TEST_F(MainWindowInputTest, ScrollDirectionFollowsTheEdgeBands) {
    mw->m_mapScroll = 1;
    mw->m_layerCount = 0;
    struct Case {
        int x;
        int y;
        int direction;
    };
    // Directions run clockwise from 0 for up to 7 for up and left, and 8 means no scrolling. The
    // bands are x or y up to 31, x from 769 and y from 419, within an area of 800 by 450. Away
    // from the corners the bottom band works only up to x 601: (601, 430) scrolls down, (602, 430)
    // does not, yet the corner at (769, 419) still gives 3.
    const Case cases[] = {
        {700, 430, 8}, {100, 430, 4}, {10, 10, 7},   {10, 460, 8},  {780, 200, 2}, {400, 10, 0},
        {790, 10, 1},  {10, 200, 6},  {400, 200, 8}, {10, 440, 5},  {790, 440, 3}, {601, 430, 4},
        {602, 430, 8}, {31, 31, 7},   {32, 32, 8},   {768, 418, 8}, {769, 419, 3}, {799, 449, 3},
        {800, 10, 8},  {-1, 10, 8},   {10, -1, 8},   {10, 450, 8},
    };
    for (const Case& k : cases) EXPECT_EQ(mw->GetScrollDirection(k.x, k.y), k.direction) << k.x << "," << k.y;

    mw->m_layerCount = 1;
    // The flag is looked up by the number of open layers, so entry 1 belongs to the one layer
    // opened here.
    mw->m_layerScrollable[1] = 0;
    EXPECT_EQ(mw->GetScrollDirection(10, 10), 8);  // a modal layer that does not scroll the map
    mw->m_layerScrollable[1] = 1;
    EXPECT_EQ(mw->GetScrollDirection(10, 10), 7);
    mw->m_layerCount = 0;
    mw->m_layerScrollable[1] = 0;
    // With map scrolling off, even a point in a corner gives 8.
    mw->m_mapScroll = 0;
    EXPECT_EQ(mw->GetScrollDirection(10, 10), 8);
}

}  // namespace
