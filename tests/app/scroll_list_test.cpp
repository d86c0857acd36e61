/*
 * Checks a scrolling list first as a bare record, then through the main window's drag, wheel and
 * refresh requests. The top visible row, first, is what the thumb offset and the composed picture
 * are derived from; dragging the thumb goes the other way, from offset to first. The window tests
 * build the rows area, two buttons and a track around one list, set m_dragPart by hand and call
 * OnScrollListDrag. When a list cannot scroll, its controls act as plain commands to the listening
 * screen. With 10 rows and 3 visible, first runs from 0 to 7.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "app/MessageWindow.h"
#include "app/PrivateMessages.h"
#include "app/ScrollList.h"
#include "media/Dib.h"
#include "platform/Input.h"
#include "platform/Window.h"
#include "tests/support/app/GuiInputGame.h"

namespace {

using testsupport::RecordingScreen;

// The thumb can travel height - thumbLength pixels: a track of 60 with a thumb of 18 leaves 42,
// the figure behind the offsets expected in these tests.
GuiControl Track(int height, int thumbLength) {
    GuiControl t(GuiControl::kScrollThumb, 0, 100, 12, 100 + height, 0, 1, 0, 0, 0, 0, 1113, nullptr);
    t.thumbLength = thumbLength;
    return t;
}

TEST(ScrollListRecordTest, ResetClearsTheStateAndThePicturesOnlyWhenAsked) {
    CDib rows, back;
    CMessageWindow window;
    ScrollList list;
    EXPECT_EQ(list.rowsId, ScrollList::kNoControl);
    EXPECT_EQ(list.selection, -1);
    // Each field gets a value other than its cleared one, so a field that Reset skips is noticed.
    list.rowsId = 1;
    list.upId = 2;
    list.downId = 3;
    list.trackId = 4;
    list.changed = 1;
    list.selection = 5;
    list.first = 6;
    list.rows = 20;
    list.window = &window;
    list.rowsPicture = &rows;
    list.background = &back;

    list.Reset(0);
    for (std::uint16_t id : {list.rowsId, list.upId, list.downId, list.trackId}) EXPECT_EQ(id, 0xFFFF);
    EXPECT_EQ(list.changed, 0);
    EXPECT_EQ(list.selection, -1);
    EXPECT_EQ(list.first, 0);
    EXPECT_EQ(list.window.Get(), nullptr);
    EXPECT_EQ(list.rows, 20);  // the size is the creator's
    EXPECT_EQ(list.rowsPicture, &rows);
    EXPECT_EQ(list.background, &back);

    list.Reset(1);
    EXPECT_EQ(list.rowsPicture, nullptr);  // dropped, not freed: the owner still holds them
    EXPECT_EQ(list.background, nullptr);
}

TEST(ScrollListRecordTest, ThumbPositionAndDragShareTheTrackOverTheRange) {
    struct Case {
        int rows;
        int visible;
        int height;
        int thumb;
        int first;
        int offset;
    };
    // The offset is first * (height - thumb) / (rows - visible), rounded down: 3 * 42 / 7 = 18,
    // and 17 * 100 / 30 = 56.67 gives 56.
    const Case cases[] = {
        {10, 3, 60, 18, 7, 42},     {10, 3, 60, 18, 0, 0}, {10, 3, 60, 18, 3, 18}, {10, 3, 60, 18, 1, 6},
        {60, 30, 200, 100, 17, 56}, {2, 3, 60, 18, 0, 0},  // cannot scroll: the thumb stays at the top
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.rows << "/" << k.visible << " first " << k.first);
        ScrollList list;
        list.rows = k.rows;
        list.visible = k.visible;
        list.first = k.first;
        GuiControl track = Track(k.height, k.thumb);
        // No case expects 99, so PlaceThumb has to write the offset even where the answer is 0.
        track.thumbOffset = 99;
        list.PlaceThumb(track);
        EXPECT_EQ(track.thumbOffset, k.offset);
    }

    struct Drag {
        int offset;
        int thumbOffset;
        int first;
    };
    // The offset is clamped to 0..42 and kept as dragged, while first is rounded down from it: 21
    // * 7 / 42 = 3.5 gives 3 and 41 gives 6. The thumb stays at 21 rather than snapping to 18, the
    // offset PlaceThumb would give row 3.
    for (const Drag& d : {Drag{21, 21, 3}, Drag{42, 42, 7}, Drag{41, 41, 6}, Drag{-5, 0, 0}, Drag{90, 42, 7}}) {
        SCOPED_TRACE(d.offset);
        ScrollList list;
        list.rows = 10;
        list.visible = 3;
        GuiControl track = Track(60, 18);
        list.DragThumbTo(track, d.offset);
        EXPECT_EQ(track.thumbOffset, d.thumbOffset);
        EXPECT_EQ(list.first, d.first);
    }
}

TEST(ScrollListRecordTest, TrackIsFoundByItsIndexOrElseByItsIdOnTheListsLayer) {
    GuiControl a(GuiControl::kButton, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 1111, nullptr);
    GuiControl t1 = Track(60, 18);
    GuiControl t2 = Track(60, 18);
    // Both tracks share id 1113, so once the index fails the layer alone decides between them.
    t1.layer = 1;
    std::vector<GuiControl*> controls{&a, &t1, &t2};
    ScrollList list;
    list.trackId = 1113;
    list.thumbIndex = 2;
    EXPECT_EQ(list.FindTrack(controls), &t2);
    list.thumbIndex = 0;  // names another control now
    EXPECT_EQ(list.FindTrack(controls), &t2);
    list.layer = 1;
    list.thumbIndex = 7;  // beyond the list
    EXPECT_EQ(list.FindTrack(controls), &t1);
    list.trackId = 1200;
    EXPECT_EQ(list.FindTrack(controls), nullptr);
}

// ---- redraw

constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;

// An 8-bit rows picture 40 wide, rows of 10: every pixel index 4 (transparent), except pixel
// (5, 10 * i + 2) of row i, which has index 7 (red) in row 3 and index 8 (green) elsewhere.
std::unique_ptr<CDib> RowsPicture8(int rows) {
    // A colour table entry is four bytes in the order blue, green, red, spare, hence + 2 for red
    // and + 1 for green. The other channels of entries 7 and 8 are zeroed so that the colours
    // compare exactly with kRed and kGreen.
    auto p = std::make_unique<CDib>();
    p->Create(40, 10 * rows, 8, 0);
    std::uint8_t* table = p->GetColorTable();
    table[4 * 4 + 0] = 0x11;  // index 4 would show as a dark grey
    table[7 * 4 + 2] = 0xFF;
    table[8 * 4 + 1] = 0xFF;
    table[7 * 4 + 0] = table[7 * 4 + 1] = table[8 * 4 + 0] = table[8 * 4 + 2] = 0;
    for (int y = 0; y < p->GetHeight(); ++y) std::memset(p->GetRow(y), 4, 40);
    for (int i = 0; i < rows; ++i) p->GetRow(10 * i + 2)[5] = i == 3 ? 7 : 8;
    return p;
}

// The fourth byte of a 32-bit pixel is masked off, leaving a value comparable with the colour
// constants.
std::uint32_t Shown(const CMessageWindow& w, int x, int y) { return w.GetBackground()->GetPixelRGB(x, y) & 0xFFFFFF; }

TEST(ScrollListRedrawTest, EightBitRowsKeepIndexFourTransparentOverTheBackground) {
    auto rows = RowsPicture8(10);
    CDib back;
    ASSERT_TRUE(back.Create(60, 40, 32, 0));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) std::memcpy(back.GetRow(y) + 4 * x, "\xFF\x00\x00\xFF", 4);  // blue
    CMessageWindow window(plat::RECT{0, 0, 60, 40}, 0, 0, 32);
    ScrollList list;
    list.rows = 10;
    list.visible = 3;
    list.rowHeight = 10;
    list.first = 3;
    list.sliceX = 8;
    list.sliceY = 4;
    list.rowsPicture = rows.get();
    list.background = &back;
    list.window = &window;
    list.Redraw();

    EXPECT_EQ(Shown(window, 8 + 5, 4 + 2), kRed);     // row 3 is the first shown
    EXPECT_EQ(Shown(window, 8 + 5, 4 + 12), kGreen);  // row 4
    EXPECT_EQ(Shown(window, 8 + 6, 4 + 2), kBlue);    // index 4: the background shows
    EXPECT_EQ(Shown(window, 8 + 5, 4 + 32), kBlue);   // below the three visible rows
    EXPECT_EQ(Shown(window, 2, 2), kBlue);            // outside the slice
}

TEST(ScrollListRedrawTest, WithoutBackgroundTheRowsGoOnAZeroedPictureOfTheFullRowsHeight) {
    auto rows = RowsPicture8(5);
    CMessageWindow window(plat::RECT{0, 0, 40, 50}, 0, 0, 32);
    // Stale content makes the zero checks meaningful: a pixel that Redraw leaves alone would still
    // read 0x77.
    std::memset(window.GetBackground()->GetBits(), 0x77, window.GetBackground()->GetImageBytes());
    ScrollList list;
    list.rows = 5;
    list.visible = 2;
    list.rowHeight = 10;
    list.first = 2;
    list.rowsPicture = rows.get();
    list.window = &window;
    list.Redraw();
    EXPECT_EQ(Shown(window, 5, 12), kRed);  // row 3, the second shown
    EXPECT_EQ(Shown(window, 5, 2), kGreen);
    EXPECT_EQ(Shown(window, 6, 2), 0u);                           // transparent over the zeroed work picture
    EXPECT_EQ(Shown(window, 5, 45), 0u);                          // the work picture is as high as all rows
    EXPECT_EQ(window.GetBackground()->GetRow(45)[4 * 5 + 3], 0);  // every byte zero
}

// ---- requests through the main window

class ScrollListWindowTest : public testsupport::GuiInputGame {
protected:
    // rows 10, visible 3, rows of 20; rows area 100..160; track 112..172 with a thumb of 18.
    ScrollList& MakeList(CGameScreen* listener, int x = 400) {
        ScrollList& list = AddList();
        list.rowsId = 1110;
        list.upId = 1111;
        list.downId = 1112;
        list.trackId = 1113;
        list.rows = 10;
        list.visible = 3;
        list.rowHeight = 20;
        list.layer = GuiLayer;
        rowsArea = Add(GuiControl::kListHighlight, {x, 100, x + 50, 160}, 1110, listener);
        up = Add(GuiControl::kButton, {x + 50, 100, x + 62, 112}, 1111, listener);
        down = Add(GuiControl::kButton, {x + 50, 172, x + 62, 184}, 1112, listener);
        list.thumbIndex = Add(GuiControl::kScrollThumb, {x + 50, 112, x + 62, 172}, 1113, listener);
        track = list.thumbIndex;
        At(track).thumbLength = 18;
        return list;
    }
    // The default y serves the buttons and the track, where the control and m_dragPart decide the
    // outcome. A click on the rows needs a real y, in the same coordinates as the control's
    // rectangle.
    void Drag(int control, int y = 0) { mw->OnScrollListDrag(&At(control), 0, y); }

    // Indices into the window's controls, overwritten by each MakeList call; a test with two lists
    // must go through each list's own thumbIndex.
    int rowsArea = -1, up = -1, down = -1, track = -1;
};

TEST_F(ScrollListWindowTest, ButtonsAndTrackMoveTheListWithinItsEnds) {
    struct Op {
        // A pointer to the fixture's index, not its value: the cases are built before MakeList
        // fills the indices in, and each round fills them anew.
        int* control;
        int dragPart;
    };
    struct Case {
        const char* name;
        int first;
        std::vector<Op> ops;
        int expectFirst;
        int expectThumb;
    };
    // Paging moves by the 3 visible rows and is clamped to 0..7: 5 + 3 stops at 7, 2 - 3 at 0. The
    // thumb follows at 42 / 7 = 6 pixels a row.
    const Case cases[] = {
        {"down once", 0, {{&down, 255}}, 1, 6},
        {"down eight times stops at 7", 0, std::vector<Op>(8, Op{&down, 255}), 7, 42},
        {"up at the top stays", 0, {{&up, 255}}, 0, 0},
        {"up from 5", 5, {{&up, 255}}, 4, 24},
        {"page below the thumb from 5", 5, {{&track, 2}}, 7, 42},
        {"page above the thumb from 5", 5, {{&track, 0}}, 2, 12},
        {"page above the thumb from 2", 2, {{&track, 0}}, 0, 0},
        {"a release on the thumb itself", 5, {{&track, 1}}, 5, 33},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        mw->RemoveControls(1);
        mw->LockRenderer(0);
        DropLists();
        ScrollList& list = MakeList(nullptr);
        list.first = k.first;
        // 33 is not a multiple of 6, so it shows whether the thumb was placed again. Up at the top
        // must still bring it to 0, while a release on the thumb must leave it, where placing it
        // for row 5 would give 30.
        At(track).thumbOffset = 33;
        for (const Op& op : k.ops) {
            mw->m_dragPart = static_cast<std::uint8_t>(op.dragPart);
            Drag(*op.control);
        }
        EXPECT_EQ(list.first, k.expectFirst);
        EXPECT_EQ(At(track).thumbOffset, k.expectThumb);
    }
}

TEST_F(ScrollListWindowTest, ClickOnTheRowsSelectsTheRowAndTellsTheScreen) {
    RecordingScreen screen;
    ScrollList& list = MakeList(&screen);
    list.first = 3;
    // The click is 45 pixels below the area's top: 45 / 20 = 2, added to first gives row 5.
    Drag(rowsArea, 100 + 45);
    EXPECT_EQ(list.selection, 5);
    EXPECT_EQ(list.changed, 1);
    EXPECT_EQ(screen.commands, std::vector<int>{1110});
    EXPECT_EQ(mw->m_controlsEnabled, 0);
}

TEST_F(ScrollListWindowTest, ListThatCannotScrollHandsItsControlsToTheirScreen) {
    RecordingScreen screen;
    ScrollList& list = MakeList(&screen);
    list.rows = 2;
    for (int* c : {&up, &down, &track}) {
        // Delivering a command leaves m_controlsEnabled at 0, so it is raised again before the
        // next control is tried.
        mw->m_controlsEnabled = 1;
        mw->m_dragPart = 2;
        Drag(*c);
    }
    EXPECT_EQ(screen.commands, (std::vector<int>{1111, 1112, 1113}));
    EXPECT_EQ(list.first, 0);
    EXPECT_EQ(mw->m_controlsEnabled, 0);
}

TEST_F(ScrollListWindowTest, WheelOverAPopupWhoseListCannotScrollDeliversTheIdToTheListener) {
    RecordingScreen screen;
    ScrollList& list = MakeList(&screen);
    // As many rows as are visible also counts as unable to scroll.
    list.rows = 3;
    AddPopup({400, 100, 450, 160}, &At(down), &At(up));
    // Wheel positions arrive in screen coordinates, so the client point inside the popup is
    // converted first.
    plat::POINT p{420, 130};
    plat::ClientToScreen(mw->Handle(), &p);
    ASSERT_EQ(mw->OnMouseWheel(0, -120, p.x, p.y), 0);
    // The wheel handler only posts the request. The test takes it from the queue and sends it on
    // itself, and the negative delta must have picked the down button, 1112.
    const auto posted = TakePosted(MSG_SCROLL_LIST_DRAG);
    ASSERT_TRUE(posted);
    plat::SendMessage(mw->Handle(), MSG_SCROLL_LIST_DRAG, posted->wParam, posted->lParam);
    EXPECT_EQ(screen.commands, std::vector<int>{1112});
}

TEST_F(ScrollListWindowTest, TrackOfAListOnAnotherLayerStillPagesButItsButtonsDoNot) {
    RecordingScreen screen;
    ScrollList& list = MakeList(&screen);
    list.layer = GuiLayer + 1;
    list.first = 5;
    mw->m_dragPart = 2;
    Drag(track);
    EXPECT_EQ(list.first, 7);
    EXPECT_TRUE(screen.commands.empty());
    // The button no longer belongs to a list on its layer, so it reaches the screen as an ordinary
    // command; had the list taken it, first would be 6.
    Drag(up);
    EXPECT_EQ(list.first, 7);
    EXPECT_EQ(screen.commands, std::vector<int>{1111});
}

TEST_F(ScrollListWindowTest, ThumbSyncSkipsAListThatCannotScrollAndBringsTheOthersInLine) {
    // First list: 2 rows in 3, its track at a stale offset. Second: scrolled to 7, thumb at 0.
    ScrollList& still = MakeList(nullptr, 300);
    still.rows = 2;
    At(still.thumbIndex).thumbOffset = 5;
    ScrollList& moved = MakeList(nullptr, 500);
    // MakeList gives both tracks id 1113. The list's trackId and the control's id change together,
    // because the track is recognised by that id.
    moved.trackId = 1123;
    At(moved.thumbIndex).id = 1123;
    moved.first = 7;

    auto rows = RowsPicture8(10);
    CDib back;
    ASSERT_TRUE(back.Create(40, 30, 32, 0));
    moved.rowHeight = 10;
    moved.rowsPicture = rows.get();
    moved.background = &back;
    CMessageWindow window(plat::RECT{0, 0, 40, 30}, 0, 0, 32);
    moved.window = &window;

    plat::SendMessage(mw->Handle(), MSG_REFRESH_SCROLL_LISTS);
    // Placing this thumb would have set it to 0, so the surviving 5 shows that the list was passed
    // over.
    EXPECT_EQ(At(still.thumbIndex).thumbOffset, 5);
    EXPECT_EQ(At(moved.thumbIndex).thumbOffset, 42);
    EXPECT_EQ(Shown(window, 5, 2), kGreen);  // row 7 composed at the top
    // The pictures and the window are locals that end before the fixture's list does, so the list
    // must let go of them here.
    moved.rowsPicture = nullptr;
    moved.background = nullptr;
    moved.window = nullptr;
}

}  // namespace
