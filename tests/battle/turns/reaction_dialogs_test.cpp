// The reaction panels in the running main window: which buttons they offer and how the others
// look, the answers clicks and the right button give, the hide payment at the click, the
// reacting units' list with its gaps, scrolling and its two buttons, the battle map's controls
// repeated on the panels, and the frames they show.
#include "battle/turns/ReactionDialogs.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "app/ScrollList.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/HideCost.h"
#include "battle/turns/BattlePicker.h"
#include "battle/turns/ModalPanel.h"
#include "battle/turns/PickerRows.h"
#include "media/Dib.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/NameTables.h"
#include "tests/battle/turns/PanelTest.h"
#include "tests/support/battle/BattleFixture.h"

namespace {

using testsupport::PostClick;
using testsupport::PostRightClick;
using testsupport::PostWheel;

// A screen that stands for the battle map's, to see the repeated map controls answer to it.
class MapScreen : public CGameScreen {};

// Run returns only once an answer has closed the dialog, so each test queues its input through
// hook->Post first. The queued steps read the open layer and write to the test's locals by
// reference, and the checks on those locals come after Run.
class ReactionDialogsTest : public paneltest::PanelTest {
protected:
    // The panel's corner for a picture of the sample data.
    static plat::POINT Corner(const char* picture) {
        // The picture is loaded only for its size, from which the corner follows. The check is an
        // EXPECT because gtest's ASSERT macros need a function that returns void.
        CDib p;
        EXPECT_EQ(p.Load(picture), 1);
        const plat::RECT r = ReactionPanelRect(p.GetWidth(), p.GetHeight());
        return {r.left, r.top};
    }
    // The middle of a control's rectangle given inside the panel.
    static plat::POINT Middle(plat::POINT corner, int left, int top, int right, int bottom) {
        // Turns an offset inside the panel into a screen point: the rectangle 10, 10, 74, 28 gives
        // the corner plus (42, 19).
        return {corner.x + (left + right) / 2, corner.y + (top + bottom) / 2};
    }
    // The ids of the controls of the current layer.
    static std::vector<int> LayerIds() {
        // The ids stay in the layer's own order, and the tests compare whole vectors, so a change
        // in the order of creation fails them too.
        std::vector<int> ids;
        for (const GuiControl& c : LayerControls()) ids.push_back(c.id);
        return ids;
    }
    // Whether the frame shows, at (x, y) of the panel, the look of the button sheet's face at
    // (faceX, faceY) of w x h wherever the face is not see-through.
    bool ShowsFace(const CDib& frame, plat::POINT corner, int x, int y, int faceX, int faceY, int w, int h) {
        std::unique_ptr<CDib> sheet = ModalPanel::LoadPicture("data\\button1.bmp", 0, 0);
        if (!sheet) return false;
        // The sheet's pixel at (799, 0) supplies the see-through colour. Face pixels of that
        // colour are skipped, as the panel behind shows there.
        const std::uint32_t key = Pixel(*sheet, 799, 0);
        int compared = 0;
        for (int dy = 0; dy < h; ++dy)
            for (int dx = 0; dx < w; ++dx) {
                const std::uint32_t face = Pixel(*sheet, faceX + dx, faceY + dy);
                if (face == key) continue;
                if (Pixel(frame, corner.x + x + dx, corner.y + y + dy) != face) return false;
                ++compared;
            }
        // More than half of the face must have been compared, so a mostly see-through area cannot
        // pass on a few pixels. For 64 x 18 that is at least 577 of 1152.
        return compared > w * h / 2;
    }

    // The experience the unit's knight and partner gathered in this battle, all attributes.
    static int Pending(const UnitRecord& unit) {
        // Only the difference between two calls matters: the tests take the sum before the dialog
        // runs and again afterwards.
        int sum = 0;
        for (const std::uint8_t row : {unit.knight, CharacterTable[unit.knight].partner})
            for (const std::uint16_t e : CharacterTable[row].pendingExperience) sum += e;
        return sum;
    }
    // A unit whose knight (row 2) has a partner (row 18).
    UnitRecord& Defender(int pp) {
        // Uses the same record and cell on each call and writes pp and concealed anew, so the
        // cases of one test do not inherit a payment or a hidden state.
        UnitRecord& unit = f.Place(1, testsupport::kTestPlayerMachine, 3, 3);
        unit.knight = 2;
        // This link makes Pending add up row 18 together with row 2.
        CharacterTable[2].partner = 18;
        unit.pp = static_cast<std::uint8_t>(pp);
        unit.concealed = 0;
        return unit;
    }

    // gtest builds a new fixture object, and with it this member, for each test. The cases looped
    // over inside one test share it and have to reset what they change.
    testsupport::BattleFixture f;
};

}  // namespace

TEST(ReactionPanels, SitRightOfAndBelowTheMiddleOfTheMapArea) {
    const plat::RECT r = ReactionPanelRect(84, 109);
    // 358 is (800 - 84) / 2, the left edge of a centred panel; the panel then sits 100 further
    // right.
    EXPECT_EQ(r.left, 358 + 100);
    EXPECT_EQ(r.top, 170 + 120);  // (450 - 109) / 2, truncated
    EXPECT_EQ(r.right - r.left, 84);
    EXPECT_EQ(r.bottom - r.top, 109);
}

TEST_F(ReactionDialogsTest, TheAttackedUnitIsOfferedWhatItCanDoAndTheOthersShowTheirDimmedLook) {
    const plat::POINT corner = Corner("data\\RinkiDlg.bmp");
    // Without the means to pay, 1008 is missing; without the option, 1193 is missing. 1190, the
    // pass button, is there in each case. A button that is not offered has to leave its dimmed
    // picture in the same place.
    const struct {
        int canPay, optionAllowed;
        std::vector<int> ids;
        bool hideDimmed, optionDimmed;
    } cases[] = {
        {1, 1, {1008, 1193, 1190}, false, false},
        {0, 1, {1193, 1190}, true, false},
        {1, 0, {1008, 1190}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.canPay << c.optionAllowed);
        UnitRecord& unit = f.Place(1, testsupport::kTestPlayerMachine, 3, 3);
        CRinkiDlg dialog(&unit);
        // Both flags are set by hand, so the case does not depend on the PP or the surroundings of
        // the placed unit.
        dialog.canPay = c.canPay;
        dialog.optionAllowed = c.optionAllowed;
        std::vector<int> ids;
        bool hideDimmed = false, optionDimmed = false;
        hook->Post([&] {
            ids = LayerIds();
            PostClick(Main(), 2, 598);  // the cursor off the buttons
            Then([&] {
                const CDib& frame = Shot();
                if (c.canPay == 0) SaveShot(frame, "hide_dialog");
                // The last four numbers pick the dimmed face on the button sheet. The panel
                // offsets match the buttons' places: the option's face is 36 high from 33, which
                // ends at 69 as its click rectangle does.
                hideDimmed = ShowsFace(frame, corner, 10, 10, 128, 571, 64, 18);
                optionDimmed = ShowsFace(frame, corner, 10, 33, 320, 553, 64, 36);
                const plat::POINT pass = Middle(corner, 10, 81, 74, 99);
                PostClick(Main(), pass.x, pass.y);
            });
        });
        EXPECT_EQ(dialog.Run(), CRinkiDlg::kPassed);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(hideDimmed, c.hideDimmed);
        EXPECT_EQ(optionDimmed, c.optionDimmed);
        ExpectClosed();
    }
}

TEST_F(ReactionDialogsTest, TheAttackedUnitsAnswersByClickAndTheRightButton) {
    const plat::POINT corner = Corner("data\\RinkiDlg.bmp");
    // The last case presses the right button on the same point where a left click chooses the
    // option, so the result shows that the button counts and not the place.
    const struct {
        const char* what;
        plat::POINT at;
        bool right;
        int result;
    } cases[] = {
        {"pass", Middle(corner, 10, 81, 74, 99), false, CRinkiDlg::kPassed},
        {"combat option", Middle(corner, 10, 33, 74, 69), false, CRinkiDlg::kOption},
        {"right button over the option", Middle(corner, 10, 33, 74, 69), true, CRinkiDlg::kCancelled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRecord& unit = Defender(40);
        const int pending = Pending(unit);
        CRinkiDlg dialog(&unit);
        dialog.canPay = 1;
        dialog.optionAllowed = 1;
        // The lambda holds c by reference. That works because it runs inside Run, before this pass
        // of the loop ends.
        hook->Post([&] { c.right ? PostRightClick(Main(), c.at.x, c.at.y) : PostClick(Main(), c.at.x, c.at.y); });
        EXPECT_EQ(dialog.Run(), c.result);
        EXPECT_EQ(unit.pp, 40);  // only hiding pays
        EXPECT_EQ(unit.concealed, 0);
        EXPECT_EQ(Pending(unit), pending);
        ExpectClosed();
    }
}

TEST_F(ReactionDialogsTest, HidingPaysTheCostOfTheCellAtTheClickNeverBelowZero) {
    const plat::POINT corner = Corner("data\\RinkiDlg.bmp");
    const plat::POINT hide = Middle(corner, 10, 10, 74, 28);
    // The probe is the same record the cases use later, so its cost has to be worked out here,
    // while the cell still has no effect on it.
    const UnitRecord& probe = Defender(0);
    const int cost = HideCost(BattleUnits(), probe);  // on plain ground
    // From 3 upwards the cases can be told apart: half the cost is at least 1, and double the cost
    // is at least 6, more than the 5 PP of the last case.
    ASSERT_GE(cost, 3);
    // Effect 26 doubles the cost and 27 halves it, rounded down. With a cost of 3 the results
    // would be 37, 34 and 39, and in the last case 5 - 6 stops at 0.
    const struct {
        int pp;
        std::uint8_t effectAtClick;  // the cell's effect changes while the dialog is open
        int ppAfter;
    } cases[] = {
        {40, 0, 40 - cost},
        {40, 26, 40 - 2 * cost},
        {40, 27, 40 - cost / 2},
        {5, 26, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pp << " " << int(c.effectAtClick));
        UnitRecord& unit = Defender(c.pp);
        // Experience from earlier cases stays in the table, so the starting sum is taken anew for
        // each case.
        const int pending = Pending(unit);
        // Cleared before the dialog is built, since the previous case left its own effect here. A
        // cost fixed at opening would then give 40 - cost and fail the cases with 26 and 27.
        f.State(3, 3).effectType = 0;
        CRinkiDlg dialog(&unit);
        dialog.canPay = 1;
        hook->Post([&] {
            f.State(3, 3).effectType = c.effectAtClick;
            PostClick(Main(), hide.x, hide.y);
        });
        EXPECT_EQ(dialog.Run(), CRinkiDlg::kHidden);
        EXPECT_EQ(unit.pp, c.ppAfter);
        EXPECT_EQ(unit.concealed, 1);
        EXPECT_GT(Pending(unit), pending);  // hiding is an act the pair learns from
        ExpectClosed();
    }
    f.State(3, 3).effectType = 0;
}

TEST_F(ReactionDialogsTest, TheReactingUnitIsPickedFromTheWaitingRecordsAcrossTheGaps) {
    // Records 3 and 7 wait; 5 has reacted, 6 is no candidate, 9 names no unit.
    std::array<AttackerRecord, kAttackerEntries> list{};
    // The first number names the unit. The second and third are the weapon and magic flags, and
    // one of them must be set for a candidate. The last marks a unit that has already reacted.
    list[3] = {3, 1, 0, 0, 0, 0};
    list[5] = {5, 0, 1, 0, 0, 1};
    list[6] = {6, 0, 0, 0, 0, 0};
    list[7] = {7, 0, 1, 0, 0, 0};
    list[9] = {0, 1, 0, 0, 0, 0};
    // Each number is derived from n so that a mix-up shows: unit 7 has 70 PP and partner row 27,
    // and that row carries name 7. The row's text must therefore come from the partner.
    for (const int n : {3, 7}) {
        UnitRecord& u = f.Place(n, testsupport::kTestPlayerMachine, n, 2);
        u.knight = static_cast<std::uint8_t>(n);
        u.pp = static_cast<std::uint8_t>(10 * n);
        CharacterTable[static_cast<std::size_t>(n)].partner = static_cast<std::uint8_t>(20 + n);
        CharacterTable[static_cast<std::size_t>(20 + n)].name = static_cast<std::uint8_t>(n);
    }
    UnitRecord& mover = f.Place(80, testsupport::kTestEnemyMachine, 5, 5);
    CRinkiSel dialog(&mover);
    // The dialog is handed a pointer to the test's array, which has to stay alive until Run has
    // returned.
    dialog.records = list.data();
    // The result holds record numbers by row: row 0 stands for record 3 and row 1 for record 7.
    EXPECT_EQ(dialog.RowRecords(), (std::vector<int>{3, 7}));

    const plat::POINT corner = Corner("data\\RinkiSel.bmp");
    CDib refer;
    ASSERT_EQ(refer.Load("data\\refer.bmp"), 1);
    bool rowShown = false, waitedBelow = false;
    hook->Post([&] {
        PostClick(Main(), 2, 598);
        Then([&] {
            const CDib& frame = Shot();
            SaveShot(frame, "reactor_dialog");
            // Row 1 shows the second waiting unit's partner and PP.
            std::unique_ptr<CDib> text = PickerRowText(ReactorRowText(CharacterName(7), 70), refer);
            ASSERT_NE(text, nullptr);
            // The expected text colour is read from the reference picture; the mask keeps the 24
            // colour bits.
            const std::uint32_t ink = refer.GetPixelRGB(200, refer.GetHeight() - 1) & 0xFFFFFF;
            int inked = 0, matched = 0;
            // At most 120 columns are compared, the width of the list between 10 and 130.
            for (int y = 0; y < text->GetHeight(); ++y)
                for (int x = 0; x < std::min(text->GetWidth(), 120); ++x) {
                    // Index 4 is the text picture's background; the remaining pixels must appear
                    // in the ink colour.
                    if (text->GetPixelIndex(x, y) == 4) continue;
                    ++inked;
                    // Rows are 12 high and start at 10, so row 1 begins at 22.
                    if (Pixel(frame, corner.x + 10 + x, corner.y + 22 + y) == ink) ++matched;
                }
            // The lower limit keeps an empty text from passing as a match.
            rowShown = inked > 20 && matched == inked;
            // Offset 52 is the middle of row 3, inside the list but past its two filled rows. The
            // dialog must stay open and report no change.
            PostClick(Main(), corner.x + 40, corner.y + 10 + 12 * 3 + 6);  // below the rows
            Then([&] {
                waitedBelow = mw->m_layerCount == 1 && mw->m_scrollLists.back()->changed == 0;
                PostClick(Main(), corner.x + 40, corner.y + 10 + 12 + 6);  // row 1
            });
        });
    });
    // 100 plus the record number 7 behind the clicked row, not the row's own number.
    EXPECT_EQ(dialog.Run(), 107);
    EXPECT_TRUE(rowShown);
    EXPECT_TRUE(waitedBelow);
    EXPECT_EQ(mover.turnFlag, 0);
    ExpectClosed();
}

TEST_F(ReactionDialogsTest, TheReactingUnitsButtonsPassOrStopTheReactionsAndTheRightButtonDoesNotEndIt) {
    std::array<AttackerRecord, kAttackerEntries> list{};
    list[2] = {2, 1, 0, 0, 0, 0};
    f.Place(2, testsupport::kTestPlayerMachine, 2, 2);
    const plat::POINT corner = Corner("data\\RinkiSel.bmp");
    const struct {
        const char* what;
        plat::POINT button;
        int result, turnFlag;
    } cases[] = {
        {"pass", Middle(corner, 17, 96, 137, 114), CRinkiSel::kPassed, 0},
        {"no more reactions", Middle(corner, 17, 119, 137, 137), CRinkiSel::kNoMore, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRecord& mover = f.Place(80, testsupport::kTestEnemyMachine, 5, 5);
        mover.turnFlag = 0;
        CRinkiSel dialog(&mover);
        dialog.records = list.data();
        bool openAfterRight = false;
        hook->Post([&] {
            // Offset 16 is the middle of row 0, where the one waiting unit stands, so the right
            // button must neither pick it nor close the panel.
            PostRightClick(Main(), corner.x + 40, corner.y + 16);
            Then([&] {
                openAfterRight = mw->m_layerCount == 1;
                PostClick(Main(), c.button.x, c.button.y);
            });
        });
        EXPECT_EQ(dialog.Run(), c.result);
        EXPECT_TRUE(openAfterRight);
        EXPECT_EQ(mover.turnFlag, c.turnFlag);
        ExpectClosed();
    }
}

TEST_F(ReactionDialogsTest, NineReactingUnitsScrollUnderTheWheelWithAThumbOfTheShareShown) {
    std::array<AttackerRecord, kAttackerEntries> list{};
    for (int n = 1; n <= 9; ++n) {
        list[static_cast<std::size_t>(10 + n)] = {10 + n, 1, 0, 0, 0, 0};
        f.Place(10 + n, testsupport::kTestPlayerMachine, n, 1);
    }
    UnitRecord& mover = f.Place(80, testsupport::kTestEnemyMachine, 5, 5);
    CRinkiSel dialog(&mover);
    dialog.records = list.data();
    const plat::POINT corner = Corner("data\\RinkiSel.bmp");
    std::vector<GuiControl> controls;
    int first = -1, level = -1;
    hook->Post([&] {
        // Copied while the dialog is open and before the wheel turns, because the layer is gone
        // once Run returns.
        controls = LayerControls();
        level = mw->m_popupLevel;
        // One wheel notch downwards, which moves the list by a single row.
        PostWheel(Main(), -120, corner.x + 40, corner.y + 40);
        Then([&] {
            first = mw->m_scrollLists.back()->first;
            PostClick(Main(), corner.x + 40, corner.y + 10 + 6);  // the top row shown: row 1
        });
    });
    // After the scroll the top line is row 1. Row 0 is record 11, so the click picks record 12.
    EXPECT_EQ(dialog.Run(), 100 + 12);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(level, 1);
    // The highlight and the two lower buttons report to the dialog; the arrows and the thumb have
    // no listener. The thumb's rectangle spans the whole track from 22 to 70.
    const struct {
        int id, kind, left, top, right, bottom;
        bool panelListens;
    } expected[] = {
        {1110, GuiControl::kListHighlight, 10, 10, 130, 82, true}, {1111, GuiControl::kButton, 132, 10, 144, 22, false},
        {1113, GuiControl::kScrollThumb, 132, 22, 144, 70, false}, {1112, GuiControl::kButton, 132, 70, 144, 82, false},
        {1348, GuiControl::kButton, 17, 96, 137, 114, true},       {1349, GuiControl::kButton, 17, 119, 137, 137, true},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.id);
        const GuiControl* c = Find(controls, e.id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind, e.kind);
        EXPECT_EQ(c->rect.left, corner.x + e.left);
        EXPECT_EQ(c->rect.top, corner.y + e.top);
        EXPECT_EQ(c->rect.right, corner.x + e.right);
        EXPECT_EQ(c->rect.bottom, corner.y + e.bottom);
        EXPECT_EQ(c->listener, e.panelListens ? &dialog : nullptr);
    }
    // The track is 48 high and 6 of 9 rows are visible, which gives 32. Multiplying first matters,
    // as 6 / 9 in whole numbers is 0.
    EXPECT_EQ(Find(controls, 1113)->thumbLength, 48 * 6 / 9);
    EXPECT_EQ(controls.size(), 6u);  // no map controls without the map's screen
    ExpectClosed();
    EXPECT_EQ(mw->m_popupLevel, 0);
}

TEST_F(ReactionDialogsTest, TheWeaponOrMagicPanelOffersWhatTheRecordAllowsAndCancelsByTheRightButton) {
    const plat::POINT corner = Corner("data\\Rinkiwm.bmp");
    const plat::POINT weapon = Middle(corner, 10, 10, 74, 28);
    const plat::POINT magic = Middle(corner, 10, 33, 74, 51);
    const plat::POINT cancel = Middle(corner, 10, 63, 74, 81);
    // 1190 is the cancel button here, while the attacked unit's panel uses the same id for
    // passing.
    const struct {
        const char* what;
        int hasWeapon, hasMagic;
        plat::POINT at;
        bool right;
        std::vector<int> ids;
        int result;
    } cases[] = {
        {"weapon", 1, 1, weapon, false, {1347, 1191, 1190}, CRinkiWm::kWeapon},
        {"magic", 0, 1, magic, false, {1191, 1190}, CRinkiWm::kMagic},
        {"cancel", 1, 0, cancel, false, {1347, 1190}, CRinkiWm::kCancel},
        {"the right button", 1, 1, weapon, true, {1347, 1191, 1190}, CRinkiWm::kCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRinkiWm dialog;
        dialog.record = {4, c.hasWeapon, c.hasMagic, 0, 0, 0};
        std::vector<int> ids;
        bool weaponDimmed = false, magicDimmed = false;
        hook->Post([&] {
            ids = LayerIds();
            const CDib& frame = Shot();
            if (c.hasWeapon == 0) SaveShot(frame, "weapon_or_magic_dialog");
            weaponDimmed = ShowsFace(frame, corner, 10, 10, 320, 517, 64, 18);
            magicDimmed = ShowsFace(frame, corner, 10, 33, 320, 535, 64, 18);
            c.right ? PostRightClick(Main(), c.at.x, c.at.y) : PostClick(Main(), c.at.x, c.at.y);
        });
        EXPECT_EQ(dialog.Run(), c.result);
        EXPECT_EQ(ids, c.ids);
        // Checked both ways: the dimmed face must be there when the record lacks the weapon and
        // absent when it has one.
        EXPECT_EQ(weaponDimmed, c.hasWeapon == 0);
        EXPECT_EQ(magicDimmed, c.hasMagic == 0);
        ExpectClosed();
    }
    // A command whose button was not offered changes nothing.
    CRinkiWm dialog;
    dialog.record = {4, 0, 0, 0, 0, 0};
    // The handler is called directly, without Run, because no click could reach a button that was
    // never created.
    dialog.OnCommand(1347);
    dialog.OnCommand(1191);
    EXPECT_EQ(dialog.result, 0);
}

TEST_F(ReactionDialogsTest, TheMapsControlsAreRepeatedAtTheirPlacesForTheMapsScreen) {
    MapScreen map;
    UnitRecord& unit = f.Place(1, testsupport::kTestPlayerMachine, 3, 3);
    CRinkiDlg dialog(&unit);
    // Set before Run, so the repeated controls are already in the layer when the queued step
    // copies it.
    dialog.mapListener = &map;
    std::vector<GuiControl> controls;
    hook->Post([&] {
        controls = LayerControls();
        // The point lies far from the panel and inside the repeated control 1341, yet the right
        // button still cancels the dialog.
        PostRightClick(Main(), 5, 5);
    });
    EXPECT_EQ(dialog.Run(), CRinkiDlg::kCancelled);
    // These are screen coordinates, compared without the panel's corner, because the controls keep
    // the map's places wherever the panel sits.
    const struct {
        int id, left, top, right, bottom;
    } rows[] = {
        {1337, 600, 555, 636, 591}, {1338, 759, 555, 795, 591}, {1339, 602, 394, 794, 586},
        {1340, 36, 36, 772, 422},   {1364, 0, 450, 800, 600},   {1341, 4, 4, 804, 454},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        const GuiControl* c = Find(controls, r.id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->rect.left, r.left);
        EXPECT_EQ(c->rect.top, r.top);
        EXPECT_EQ(c->rect.right, r.right);
        EXPECT_EQ(c->rect.bottom, r.bottom);
        // The listener must be the map's screen and not the dialog, so that these controls answer
        // to the map while the panel is open.
        EXPECT_EQ(c->listener, &map);
    }
    ExpectClosed();
}
