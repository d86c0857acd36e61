// The pickers' modal choice in the running main window: scripted clicks, the wheel and the
// right button while the choice waits, the controls and list it puts up, what it takes away,
// and the frame it shows.
#include "battle/turns/BattlePicker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "app/ScrollList.h"
#include "battle/turns/ModalPanel.h"
#include "media/Dib.h"
#include "tests/battle/turns/PanelTest.h"

namespace {

using testsupport::PostClick;
using testsupport::PostRightClick;
using testsupport::PostWheel;

// A picker of given rows: text, usable, id.
struct Row {
    std::string text;
    bool usable;
    // Run leaves this id plus one in choice: the row with id 102 gives 103. A cancelled picker
    // leaves -1.
    int id;
};

// Takes its rows straight from the test, so the choice itself can be tried without a unit or a
// battle. The rows are added first and drawn once, when the list is complete.
class RowsPicker : public CBattlePicker {
public:
    RowsPicker(const std::vector<Row>& rows, const Layout& layout) : CBattlePicker(nullptr, layout) {
        for (const Row& r : rows) AddRow(r.text, r.usable, r.id);
        DrawRows();
    }
};

// Even rows are usable and odd ones are not, and row i has the id 100 + i. With three rows, rows 0
// and 2 can be taken (ids 100 and 102) and row 1 (id 101) cannot.
std::vector<Row> Numbered(int count) {
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i) rows.push_back({"row " + std::to_string(i), i % 2 == 0, 100 + i});
    return rows;
}

class BattlePickerTest : public paneltest::PanelTest {
protected:
    // The panel's corner on the screen for a layout's picture.
    static plat::POINT Corner(const char* picture) {
        CDib p;
        // EXPECT, not ASSERT: a gtest ASSERT returns without a value, which does not compile in a
        // function that returns a point.
        EXPECT_EQ(p.Load(picture), 1);
        const plat::RECT r = ModalPanel::CentredRect(p.GetWidth(), p.GetHeight());
        return {r.left, r.top};
    }
    // The middle of row k (counted from the first row shown) of a picker's rows area.
    static plat::POINT RowPoint(const plat::POINT& corner, int k) {
        // The 6 is half of a 12 pixel row, so the point stays clear of both neighbours. With the
        // rows at 27, k = 2 gives 27 + 24 + 6 = 57, inside the row's pixels 51 to 62. k is not
        // checked against the rows there are, so a test can also aim below the last one.
        return {corner.x + kPickerRowsX + 20, corner.y + kPickerRowsY + kPickerRowHeight * k + 6};
    }
};

}  // namespace

TEST(PickerLayouts, CentredInTheMapAreaAboveTheFrame) {
    // Across, the centring is in 800 pixels: (800 - 414) / 2 = 193, and 193 + 414 = 607 is the
    // right edge.
    const plat::RECT r = ModalPanel::CentredRect(414, 135);
    EXPECT_EQ(r.left, 193);
    EXPECT_EQ(r.top, 157);  // (450 - 135) / 2, truncated
    EXPECT_EQ(r.right, 607);
    EXPECT_EQ(r.bottom, 292);
    // The last two arguments move the centred rectangle. Both halves truncate here: (800 - 85) / 2
    // = 357 and (450 - 109) / 2 = 170, before 100 and 120 are added.
    const plat::RECT shifted = ModalPanel::CentredRect(85, 109, 100, 120);
    EXPECT_EQ(shifted.left, 357 + 100);
    EXPECT_EQ(shifted.top, 170 + 120);
}

TEST_F(BattlePickerTest, AClickOnAUsableRowChoosesItsIdAndEverythingGoesAgain) {
    RowsPicker picker(Numbered(3), kMagicSelectLayout);
    const plat::POINT corner = Corner(kMagicSelectLayout.picture);
    std::vector<GuiControl> controls;
    ScrollList record;
    int popupLevel = -1;
    std::size_t popups = 0;
    // Posted before Run, because Run does not return until the choice has ended; the hook calls
    // this while the picker waits. What it sees is copied into locals, as closing takes the
    // controls and the list away again.
    hook->Post([&] {
        controls = LayerControls();
        // Must hold before back() is used, which is undefined on an empty vector.
        ASSERT_EQ(mw->m_scrollLists.size(), 1u);
        record = *mw->m_scrollLists.back();
        popupLevel = mw->m_popupLevel;
        popups = mw->m_popups.size();
        EXPECT_EQ(GuiLayer, 1);
        EXPECT_FALSE(g_guiManager->LockRequested());
        const plat::POINT p = RowPoint(corner, 2);
        PostClick(Main(), p.x, p.y);
    });
    EXPECT_EQ(picker.Run(), 1);
    // Row 2 has the id 102, and choice is the id plus one.
    EXPECT_EQ(picker.choice, 103);

    // The rows area and the scroll column where the layout puts them.
    const GuiControl* area = Find(controls, 1344);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->kind, GuiControl::kListHighlight);
    EXPECT_EQ(area->rect.left, corner.x + 9);
    EXPECT_EQ(area->rect.top, corner.y + 27);
    EXPECT_EQ(area->Width(), 365);
    // Eight visible rows of 12 pixels.
    EXPECT_EQ(area->Height(), 96);
    EXPECT_EQ(area->frames, 12);
    EXPECT_EQ(area->listener, &picker);
    // The three parts stack without a gap: the upper button covers y 22 to 34, the track 34 to 114
    // and the lower button 114 to 126.
    const struct {
        int id, kind, x, y, h, faceX, faceY;
    } scroll[] = {
        {1111, GuiControl::kButton, 392, 22, 12, 288, 64},
        {1113, GuiControl::kScrollThumb, 392, 34, 80, 312, 64},
        {1112, GuiControl::kButton, 392, 114, 12, 288, 76},
    };
    for (const auto& s : scroll) {
        SCOPED_TRACE(s.id);
        const GuiControl* c = Find(controls, s.id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind, s.kind);
        EXPECT_EQ(c->rect.left, corner.x + s.x);
        EXPECT_EQ(c->rect.top, corner.y + s.y);
        EXPECT_EQ(c->Width(), 12);
        EXPECT_EQ(c->Height(), s.h);
        EXPECT_EQ(c->imageX, s.faceX);
        EXPECT_EQ(c->imageY, s.faceY);
        EXPECT_EQ(c->image, 1);
        // Only the rows area reports to the picker; the scroll parts have no listener and are tied
        // to the list through the ids in its record, checked below.
        EXPECT_EQ(c->listener, nullptr);
    }
    EXPECT_EQ(Find(controls, 1113)->thumbLength, 80);  // three rows fit: the whole track
    EXPECT_EQ(record.rows, 3);
    EXPECT_EQ(record.visible, 8);
    EXPECT_EQ(record.rowHeight, 12);
    EXPECT_EQ(record.rowsId, 1344);
    EXPECT_EQ(record.upId, 1111);
    EXPECT_EQ(record.downId, 1112);
    EXPECT_EQ(record.trackId, 1113);
    EXPECT_EQ(record.sliceX, 9);
    EXPECT_EQ(record.sliceY, 27);
    EXPECT_EQ(record.boxLeft, corner.x);
    EXPECT_EQ(record.boxTop, corner.y);
    EXPECT_EQ(popupLevel, 1);
    EXPECT_EQ(popups, 1u);
    ExpectClosed();
    EXPECT_EQ(mw->m_popupLevel, 0);
}

TEST_F(BattlePickerTest, UnusableRowsAndTheEmptyPlaceBelowTheRowsAreIgnoredUntilTheRightButtonCancels) {
    RowsPicker picker(Numbered(3), kUseCoDlgLayout);
    const plat::POINT corner = Corner(kUseCoDlgLayout.picture);
    std::vector<int> changedAfter;
    // Each Then runs its step after the clicks posted before it have been handled, so every check
    // sees the result of the click just above it.
    hook->Post([&] {
        const plat::POINT p = RowPoint(corner, 1);  // row 1 cannot be taken
        PostClick(Main(), p.x, p.y);
        Then([&] {
            changedAfter.push_back(mw->m_scrollLists.back()->changed);
            // The layout shows 6 rows and the list has 3, so place 4 is still inside the rows area
            // but has no row behind it.
            const plat::POINT below = RowPoint(corner, 4);  // no row there
            PostClick(Main(), below.x, below.y);
            Then([&] {
                changedAfter.push_back(mw->m_scrollLists.back()->changed);
                const plat::POINT usable = RowPoint(corner, 0);
                PostRightClick(Main(), usable.x, usable.y);  // over a usable row: still a cancel
            });
        });
    });
    EXPECT_EQ(picker.Run(), 2);
    EXPECT_EQ(picker.choice, -1);
    EXPECT_EQ(changedAfter, (std::vector<int>{0, 0}));
    ExpectClosed();
}

TEST_F(BattlePickerTest, AnEmptyPickerEndsOnlyByTheRightButton) {
    RowsPicker picker({}, kMagicSelectLayout);
    const plat::POINT corner = Corner(kMagicSelectLayout.picture);
    bool stillOpen = false;
    hook->Post([&] {
        const plat::POINT p = RowPoint(corner, 0);
        PostClick(Main(), p.x, p.y);
        Then([&] {
            // Noted before the right click is posted; otherwise a picker that the left click had
            // wrongly closed could not be told from one closed by the cancel.
            stillOpen = mw->m_layerCount == 1;
            PostRightClick(Main(), 5, 5);
        });
    });
    EXPECT_EQ(picker.Run(), 2);
    EXPECT_TRUE(stillOpen);
    ExpectClosed();
}

TEST_F(BattlePickerTest, TheWheelOverTheRowsScrollsOneRowANotchWithinTheLastPage) {
    RowsPicker picker(Numbered(11), kUseCoDlgLayout);  // 6 shown: the first row goes 0..5
    const plat::POINT corner = Corner(kUseCoDlgLayout.picture);
    const plat::POINT over = RowPoint(corner, 3);
    std::vector<int> firsts;
    // Declared outside the posted steps because the nested ones call it by reference until Run
    // returns.
    auto record = [&] { firsts.push_back(mw->m_scrollLists.back()->first); };
    hook->Post([&] {
        PostWheel(Main(), -120, over.x, over.y);  // toward the user: down
        Then([&] {
            record();
            // Seven more notches would bring the first row from 1 to 8; it stops at 11 - 6 = 5,
            // where the last page is full.
            for (int i = 0; i < 7; ++i) PostWheel(Main(), -120, over.x, over.y);
            Then([&] {
                record();
                PostWheel(Main(), 120, over.x, over.y);  // away: up
                PostWheel(Main(), -120, 5, 5);           // outside the rows: nothing
                Then([&] {
                    record();
                    // The thumb followed; the top row shown is row 4, usable, id 104.
                    const plat::POINT p = RowPoint(corner, 0);
                    PostClick(Main(), p.x, p.y);
                });
            });
        });
    });
    EXPECT_EQ(picker.Run(), 1);
    EXPECT_EQ(firsts, (std::vector<int>{1, 5, 4}));
    // After the wheel the first row shown is 4, so a click on the top place takes id 104 and
    // choice is 105, not the 101 of row 0.
    EXPECT_EQ(picker.choice, 105);
    ExpectClosed();
}

TEST_F(BattlePickerTest, TheThumbIsAsLongAsTheShareOfRowsShownAtLeastTwo) {
    // The track is 56 long and 6 rows show, so the thumb is 56 * 6 / rows, truncated: 9 rows give
    // 336 / 9 = 37 and 100 give 3. For 200 the result would be 1, raised to 2. With 6 rows or
    // fewer it fills the track.
    const struct { int rows, thumb; } cases[] = {{0, 56}, {1, 56}, {6, 56}, {9, 37}, {200, 2}, {100, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        RowsPicker picker(Numbered(c.rows), kUseCoDlgLayout);
        int thumb = -1;
        hook->Post([&] {
            const std::vector<GuiControl> controls = LayerControls();
            // No ASSERT here: it would leave the step before the right click that ends Run. A
            // missing thumb keeps -1 and fails the comparison afterwards.
            if (const GuiControl* t = Find(controls, 1113)) thumb = t->thumbLength;
            PostRightClick(Main(), 5, 5);
        });
        EXPECT_EQ(picker.Run(), 2);
        EXPECT_EQ(thumb, c.thumb);
    }
    ExpectClosed();
}

TEST_F(BattlePickerTest, APickerWithoutScrollingRaisesNoPopUpLevel) {
    RowsPicker picker(Numbered(2), kEncDlgLayout);
    const plat::POINT corner = Corner(kEncDlgLayout.picture);
    std::vector<GuiControl> controls;
    int level = -1;
    hook->Post([&] {
        controls = LayerControls();
        level = mw->m_popupLevel;
        const plat::POINT p = RowPoint(corner, 0);
        PostClick(Main(), p.x, p.y);
    });
    EXPECT_EQ(picker.Run(), 1);
    EXPECT_EQ(picker.choice, 101);
    // One control and no scroll parts: the area of 24 pixels holds just the two rows of 12.
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0].id, 1345);
    EXPECT_EQ(controls[0].Width(), 340);
    EXPECT_EQ(controls[0].Height(), 24);
    EXPECT_EQ(level, 0);
    ExpectClosed();
}

TEST_F(BattlePickerTest, ClosingTakesAwayOnlyItsOwnListsAndPopUpRecords) {
    // A list and a pop-up record of a screen below the picker.
    ScrollList below;
    below.Reset(1);
    mw->m_scrollLists.push_back(&below);
    // The level goes up before the record is made, so the record carries level 1 and the picker
    // opened above it must reach 2.
    ++mw->m_popupLevel;
    PopupRecord belowRecord{mw->m_popupLevel, plat::RECT{0, 0, 10, 10}, nullptr, nullptr};
    mw->m_popups.push_back(&belowRecord);

    RowsPicker picker(Numbered(12), kMagicSelectLayout);
    int levelInside = -1;
    hook->Post([&] {
        levelInside = mw->m_popupLevel;
        PostRightClick(Main(), 5, 5);
    });
    EXPECT_EQ(picker.Run(), 2);
    EXPECT_EQ(levelInside, 2);
    ASSERT_EQ(mw->m_scrollLists.size(), 1u);
    // The addresses are compared, so removing the wrong entry fails even though the count would
    // still be 1.
    EXPECT_EQ(mw->m_scrollLists[0], &below);
    ASSERT_EQ(mw->m_popups.size(), 1u);
    EXPECT_EQ(mw->m_popups[0], &belowRecord);
    EXPECT_EQ(mw->m_popupLevel, 1);
    // The window holds pointers to this test's locals, so they have to be taken out before the
    // locals go.
    mw->m_scrollLists.clear();
    mw->m_popups.clear();
    mw->m_popupLevel = 0;
    ExpectClosed();
}

TEST_F(BattlePickerTest, TheFrameShowsThePanelWithTheRowsShownInTheRowsArea) {
    RowsPicker picker(Numbered(10), kMagicSelectLayout);
    const plat::POINT corner = Corner(kMagicSelectLayout.picture);
    CDib panel;
    ASSERT_EQ(panel.Load(kMagicSelectLayout.picture), 1);
    CDib refer;
    ASSERT_EQ(refer.Load("data\\refer.bmp"), 1);
    int checked = 0, textPixels = 0;
    std::vector<int> rowsWithText;
    hook->Post([&] {
        // The cursor away from the rows, so no row is highlighted.
        PostClick(Main(), 2, 598);
        Then([&] {
            const CDib& frame = Shot();
            SaveShot(frame, "magic_picker");
            // Each pixel of the panel shows the panel picture, or the text colour of a row
            // where that row's text has ink; rows 8 and 9 are not shown yet.
            const std::uint32_t ink = refer.GetPixelRGB(200, refer.GetHeight() - 1) & 0xFFFFFF;  // (200, 0)
            std::vector<bool> rowInk(10, false);
            for (int y = 0; y < panel.GetHeight(); ++y)
                for (int x = 0; x < panel.GetWidth(); ++x) {
                    const std::uint32_t shown = Pixel(frame, corner.x + x, corner.y + y);
                    const std::uint32_t back = panel.GetPixelRGB(x, y) & 0xFFFFFF;
                    ++checked;
                    // A pixel equal to the picture is accepted anywhere; only the changed ones
                    // must be explained by the scroll controls or by row text.
                    if (shown == back) continue;
                    if (x >= 392 && x < 404 && y >= 22 && y < 126) continue;  // the scroll controls
                    // y 27 to 38 give row 0 and y 122 gives row 7. Above the area the quotient is
                    // 0 or negative and means nothing, so it is used as an index only when inRows
                    // holds.
                    const int row = (y - 27) / 12;
                    const bool inRows = x >= 9 && x < 9 + 365 && y >= 27 && y < 27 + 96;
                    EXPECT_TRUE(inRows && shown == ink) << x << "," << y;
                    if (inRows) rowInk[static_cast<std::size_t>(row)] = true, ++textPixels;
                }
            for (int k = 0; k < 10; ++k)
                if (rowInk[static_cast<std::size_t>(k)]) rowsWithText.push_back(k);
            PostRightClick(Main(), 5, 5);
        });
    });
    EXPECT_EQ(picker.Run(), 2);
    // Shows that the posted step really ran and went over the whole panel; without it, a step that
    // never ran would leave no failed pixel.
    EXPECT_EQ(checked, panel.GetWidth() * panel.GetHeight());
    EXPECT_GT(textPixels, 100);
    EXPECT_EQ(rowsWithText, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}
