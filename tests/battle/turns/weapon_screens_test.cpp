// The weapon screens in the running main window: the panels with their text boxes as the screen
// shows them, the controls' commands (the hand menus, a stowed item discarded, ammunition
// exchanged, a slot selected on either side, moves toward either unit) with the questions and
// notices they ask, OK with and without the AP, reset and cancel, and that each screen takes
// away exactly what it put up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/MessageWindow.h"
#include "battle/rules/UnitRecord.h"
#include "battle/turns/ModalPanel.h"
#include "battle/turns/WeaponChangeScreen.h"
#include "battle/turns/WeaponExchangeScreen.h"
#include "battle/turns/WeaponScreens.h"
#include "media/Dib.h"
#include "tests/battle/turns/PanelTest.h"
#include "tests/battle/turns/WeaponTestRows.h"
#include "tests/support/battle/BattleFixture.h"

namespace {

using testsupport::PostClick;
using weapontest::Put;
using weapontest::Row;

// The costs noted here are the third argument of the rows SetUp writes. The expected AP figures
// are worked from them, so a changed cost means changed expectations: the bow's 6 takes a's 20 AP
// to 14, and bow plus sword, 6 + 3, take 12 to 3.
constexpr std::uint8_t kSword = 1;    // cost 3
constexpr std::uint8_t kShield = 13;  // cost 2
constexpr std::uint8_t kBow = 18;     // cost 6
constexpr std::uint8_t kArrows = 122;
constexpr std::uint8_t kSteel = 124;  // durability 7

// A screen's Run() does not come back until the screen has a result, so the screen tests queue
// their clicks with hook->Post first, note what they see in locals, and check those locals once
// Run() has returned.
class WeaponScreensTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        Row(kSword, kWeaponMelee, 3, 1);
        Row(kShield, kWeaponShield, 2, 1);
        Row(kBow, kWeaponBow, 6, 1);
        Row(kArrows, kWeaponArrow, 0, 0);
        Row(kSteel, kWeaponArrow, 0, 0);
        WeaponTable[kSteel].durability = 7;
        // This base is the 10 that the exchange test expects in a's maxAp and b's maxPp after OK.
        for (std::uint8_t m : {testsupport::kTestPlayerMachine, testsupport::kTestPlayerFlyer})
            MachineTable[m].basePp = 10;
        a = &f->Place(1, testsupport::kTestPlayerMachine, 3, 3);
        b = &f->Place(2, testsupport::kTestPlayerFlyer, 3, 4);
        ASSERT_EQ(refer.Load("data\\refer.bmp"), 1);
    }

    // Every text box typed out at once, so the frame shows what they hold.
    static void TypeOut(const TextBoxes& boxes) {
        // Boxes without a window, index 0 or below, are skipped. The 4000 steps are a ceiling, so
        // a box whose pending text does not run out ends in a failed expectation and not in a
        // hang.
        for (int n = 0; n < boxes.Count(); ++n) {
            const int index = boxes.WindowIndex(n);
            if (index <= 0) continue;
            CMessageWindow* w = g_guiManager->m_messageWindows[static_cast<std::size_t>(index)];
            for (int step = 0; step < 4000 && !w->m_pending.empty(); ++step) {
                w->SetDirty();
                w->Tick();
            }
        }
    }
    // The pixels of a rectangle of the panel in a colour.
    int Count(const CDib& shot, const plat::RECT& panel, const plat::RECT& r, std::uint32_t rgb) {
        // The rectangle is relative to the panel, with right and bottom excluded: {10, 19, 165,
        // 31} looks at 155 x 12 = 1860 pixels. Two rectangles that share an edge therefore count
        // no pixel twice.
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (Pixel(shot, panel.left + x, panel.top + y) == rgb) ++n;
        return n;
    }
    // Takes the palette index found at column x in the top row of refer.bmp and packs that entry's
    // first three bytes, the first one lowest: the bytes 10 20 30 in hex give 0x302010. Colour
    // table entries are 4 bytes long, hence the 4 * i. The result has to keep the layout that
    // Pixel() returns, as the two are compared directly.
    std::uint32_t IndexColour(int x) {
        const std::uint8_t i = refer.GetPixelIndex(x, 0);
        const std::uint8_t* e = refer.GetColorTable() + 4 * i;
        return static_cast<std::uint32_t>(e[0]) | static_cast<std::uint32_t>(e[1]) << 8 |
               static_cast<std::uint32_t>(e[2]) << 16;
    }
    std::uint32_t Ink() { return IndexColour(200); }
    // Which pixels of a rectangle of the panel are in a colour.
    std::vector<bool> Pattern(const CDib& shot, const plat::RECT& panel, const plat::RECT& r, std::uint32_t rgb) {
        // Keeps where the colour lies and not just how much of it there is, so two figures with
        // equally many inked pixels still compare as different. The order is row by row; the cost
        // box {226, 142, 246, 154} gives 20 x 12 = 240 entries.
        std::vector<bool> inked;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) inked.push_back(Pixel(shot, panel.left + x, panel.top + y) == rgb);
        return inked;
    }
    // A click at (x, y) of the panel, then the action once the click was handled.
    void ClickThen(const plat::RECT& panel, int x, int y, std::function<void()> action) {
        // The call returns before the click has been handled, so whatever depends on the click
        // belongs in the action, and a sequence of clicks is nested. The second click parks the
        // cursor at the bottom left, which keeps a control under the cursor from altering the next
        // picture or taking part in the next step.
        PostClick(Main(), panel.left + x, panel.top + y);
        Then([this, action] {
            PostClick(Main(), 2, 598);  // the cursor off every control again
            Then(action);
        });
    }

    // A screen still open after ten seconds is cancelled.
    void Rescue() override {
        // 2 is the result that Run() gives for cancel, so a stuck test fails at its expectation of
        // the result. With no screen registered there is nothing to do.
        if (running) *running = 2;
    }

    // Points into a screen that is local to the test body, so it has to be set before Run() and is
    // good just as long as that body runs.
    int* running = nullptr;  // the result of the screen under test
    std::unique_ptr<testsupport::BattleFixture> f = std::make_unique<testsupport::BattleFixture>();
    UnitRecord* a = nullptr;
    UnitRecord* b = nullptr;
    // The source of the text and highlight colours, so the tests follow the palette and hold no
    // colour values of their own.
    CDib refer;
};

}  // namespace

// ---- weapon change screen

TEST_F(WeaponScreensTest, TheChangeScreenShowsItsPanelAndBoxesAndExchangesAmmunitionUntilOk) {
    // The bow in the right hand with 5 steel arrows; stowed: a sword and 20 arrows.
    Put(*a, 0, kBow, kRightHand, 5, kSteel);
    Put(*a, 1, kSword, kStowed);
    Put(*a, 2, kArrows, kStowed, 20);
    // Loading ammunition into the bow costs the bow's 6, which leaves 14 after OK.
    a->ap = 20;
    CWeaponChangeScreen screen(a);
    running = &screen.result;
    CDib picture;
    ASSERT_EQ(picture.Load("data\\WepChg.bmp"), 1);
    std::vector<std::vector<std::string>> offered;
    // Answers with the first row and records what was offered, so the test can also tell that the
    // picker opened exactly once.
    screen.dialogs.choose = [&](int x, int y, const std::vector<std::string>& rows, int size) {
        offered.push_back(rows);
        EXPECT_EQ(x, -1);  // the ammunition picker opens at the cursor
        EXPECT_EQ(y, -1);
        EXPECT_EQ(size, 12);
        return 0;
    };
    // The -1 marks a value that was not taken: if the callbacks did not run, even the expectation
    // of 0 ink in the left hand fails.
    int panelPixels = -1, rightInk = -1, leftInk = -1, stowInk = -1;
    std::vector<bool> costBefore, costAfter;
    int stowAfter = -1, stowedRows = -1;
    std::vector<GuiControl> controls;
    hook->Post([&] {
        PostClick(Main(), 2, 598);
        Then([&] {
            // Copied while the screen is open, because its controls are gone by the time the
            // layout is checked after Run().
            controls = LayerControls();
            TypeOut(screen.Boxes());
            const CDib& shot = Shot();
            SaveShot(shot, "weapon_change");
            // The reference is to the screen's own panelRect and not to a local, so the nested
            // callbacks can go on using it after this one has returned.
            const plat::RECT& p = screen.panelRect;
            panelPixels = 0;
            // Samples the 8 leftmost columns, which lie clear of the text boxes starting at x =
            // 10, in rows 0, 7, 14 and so on. The expected count rounds the rows up: a height of
            // 15 gives (15 + 6) / 7 = 3 rows and 24 pixels.
            for (int y = 0; y < picture.GetHeight(); y += 7)
                for (int x = 0; x < 8; ++x)
                    if (Pixel(shot, p.left + x, p.top + y) == Pixel(picture, x, y)) ++panelPixels;
            rightInk = Count(shot, p, {10, 19, 165, 31}, Ink());
            leftInk = Count(shot, p, {10, 45, 165, 57}, Ink());
            stowInk = Count(shot, p, {10, 71, 165, 167}, Ink());
            costBefore = Pattern(shot, p, {226, 142, 246, 154}, Ink());
            ClickThen(p, 247, 24, [&] {  // exchange the right hand's ammunition
                // The exchange changes the texts, so the boxes have to be typed out again before
                // the second picture.
                TypeOut(screen.Boxes());
                const CDib& after = Shot();
                SaveShot(after, "weapon_change_exchanged");
                costAfter = Pattern(after, p, {226, 142, 246, 154}, Ink());
                stowAfter = Count(after, p, {10, 71, 165, 167}, Ink());
                stowedRows = static_cast<int>(screen.Rows().stowed.size());
                PostClick(Main(), p.left + 169, p.top + 193);  // OK
            });
        });
    });
    EXPECT_EQ(screen.Run(), 1);
    EXPECT_EQ(panelPixels, (picture.GetHeight() + 6) / 7 * 8) << "the panel's picture at the centred rectangle";
    // The panel is centred across 800 but within the upper 450 rows, not over the full height the
    // parking click at y = 598 reaches into.
    EXPECT_EQ(screen.panelRect.left, (800 - picture.GetWidth()) / 2);
    EXPECT_EQ(screen.panelRect.top, (450 - picture.GetHeight()) / 2);
    EXPECT_GT(rightInk, 40) << "the bow's line";
    EXPECT_EQ(leftInk, 0) << "the left hand is empty";
    EXPECT_GT(stowInk, rightInk) << "two stowed lines";
    // Both cost pictures must hold some ink; otherwise an empty box beside a filled one would pass
    // the comparison for difference below.
    EXPECT_NE(std::count(costBefore.begin(), costBefore.end(), true), 0) << "  0";
    EXPECT_NE(std::count(costAfter.begin(), costAfter.end(), true), 0) << "  6";
    EXPECT_NE(costAfter, costBefore);
    EXPECT_GT(stowAfter, 0);
    EXPECT_EQ(stowedRows, 2);
    // One row: the steel arrows are loaded in the bow at this moment, so the stowed arrows are the
    // sole choice.
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], (std::vector<std::string>{"\x96\xEE\x28\x8B\x7C\x29   :20"}));
    // The arrows loaded, the steel arrows back in their slot, 6 AP paid.
    EXPECT_EQ(a->ap, 14);
    EXPECT_EQ(a->weapons[0].attachment, kArrows);
    EXPECT_EQ(a->weapons[0].ammunition, 20);
    // The steel arrows take over slot 2, which the loaded arrows left empty, with their 5 shots
    // and the durability SetUp gave their row.
    EXPECT_EQ(a->weapons[2].weapon, kSteel);
    EXPECT_EQ(a->weapons[2].ammunition, 5);
    EXPECT_EQ(a->weapons[2].durability, 7);
    // The controls as laid out, the buttons with their faces.
    const struct {
        // Positions are relative to the panel. A face of 0, 0 stands for a control whose face is
        // not checked, which is the case for the stowed list and the two hand lines.
        int id, x, y, w, h, faceX, faceY;
    } expected[] = {
        {1110, 10, 71, 150, 96, 0, 0},     {1350, 10, 19, 150, 12, 0, 0},     {1351, 10, 45, 150, 12, 0, 0},
        {1353, 185, 15, 40, 18, 300, 463}, {1352, 227, 15, 40, 18, 300, 445}, {1355, 185, 41, 40, 18, 300, 463},
        {1354, 227, 41, 40, 18, 300, 445}, {1217, 10, 184, 64, 18, 0, 553},   {1103, 137, 184, 64, 18, 0, 535},
        {1190, 203, 184, 64, 18, 0, 517},
    };
    for (const auto& e : expected) {
        const GuiControl* c = Find(controls, e.id);
        ASSERT_NE(c, nullptr) << e.id;
        EXPECT_EQ(c->rect.left - screen.panelRect.left, e.x) << e.id;
        EXPECT_EQ(c->rect.top - screen.panelRect.top, e.y) << e.id;
        EXPECT_EQ(c->Width(), e.w) << e.id;
        EXPECT_EQ(c->Height(), e.h) << e.id;
        if (e.faceX || e.faceY) {
            EXPECT_EQ(c->imageX, e.faceX) << e.id;
            EXPECT_EQ(c->imageY, e.faceY) << e.id;
        }
        // The screen itself has to be the listener, or a click on the control would not reach its
        // commands.
        EXPECT_EQ(c->listener, &screen) << e.id;
    }
    ExpectClosed();
}

TEST_F(WeaponScreensTest, TheHandMenuAndTheStowedListChangeTheCopyAndOkWithoutTheApResetsIt) {
    Put(*a, 0, kShield, kRightHand);
    Put(*a, 1, kSword, kStowed);
    Put(*a, 2, kArrows, kStowed, 20);
    // One less than the changes below add up to, so OK falls short by exactly 1.
    a->ap = 5;
    const UnitRecord before = *a;
    CWeaponChangeScreen screen(a);
    running = &screen.result;
    std::vector<std::string> asked, notices;
    std::vector<int> menuAt;
    // 7 and 6 are the No and Yes of a Win32 message box. Once the list is used up the answer stays
    // 7, so a question too many discards nothing.
    std::vector<int> answers = {7, 6};  // keep the arrows at first, then discard them
    screen.dialogs.ask = [&](const std::string& text) {
        asked.push_back(text);
        const int answer = answers.empty() ? 7 : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return answer;
    };
    screen.dialogs.notice = [&](const std::string& text) { notices.push_back(text); };
    // Holds one entry for each of the two menus the clicks open; a further menu would need a
    // further entry.
    std::vector<int> menuRows = {-1, 0};  // cancelled, then the sword
    screen.dialogs.choose = [&](int x, int y, const std::vector<std::string>& rows, int size) {
        // Stored relative to the panel, so the expectation does not depend on where the panel is
        // centred. The right hand's line starts at (10, 19) and is 12 high; the menu opens 5 to
        // its left and at its lower edge, 19 + 12 = 31.
        menuAt.insert(menuAt.end(), {x - screen.panelRect.left, y - screen.panelRect.top, size});
        // The stowed arrows add no row, since they cannot be held in a hand.
        EXPECT_EQ(rows.size(), 3u);  // the sword, unequip, discard
        const int row = menuRows.front();
        menuRows.erase(menuRows.begin());
        if (row < 0) RefreshHover();  // the list menu's closing gives the controls back
        return row;
    };
    struct Seen {
        int cost = -1;
        int hand = -1;
        int arrows = -1;
    };
    Seen cancelled, taken, kept, discarded, afterOk;
    const auto look = [&](Seen& s) {
        // Reads the screen's working copy. The unit itself is not touched until OK is accepted, so
        // looking at a here would show no change.
        s.cost = screen.Work().Cost();
        s.hand = screen.Work().Work().weapons[1].hand;
        s.arrows = screen.Work().Work().weapons[2].weapon;
    };
    hook->Post([&] {
        const plat::RECT& p = screen.panelRect;
        ClickThen(p, 80, 25, [&] {
            look(cancelled);
            ClickThen(p, 80, 25, [&] {
                // The list closes up as items leave it, so a click means a row and not a slot.
                // Rows are 12 high from y = 71, which puts 71 + 12 + 5 = 88 inside the second one.
                look(taken);
                // The stowed rows are now the shield and the arrows: the second row.
                ClickThen(p, 40, 71 + 12 + 5, [&] {
                    look(kept);
                    ClickThen(p, 40, 71 + 12 + 5, [&] {
                        look(discarded);
                        // The refused OK leaves the screen open with its changes undone, which is
                        // why a look and a separate cancel can follow.
                        ClickThen(p, 169, 193, [&] {  // OK: 2 + 3 + 1 = 6 > 5
                            look(afterOk);
                            PostClick(Main(), p.left + 235, p.top + 193);  // cancel
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(screen.Run(), 2);
    EXPECT_EQ(cancelled.cost, 0);
    EXPECT_EQ(cancelled.hand, kStowed);
    // Both sides of the change are paid for: 2 for the shield put away and 3 for the sword taken
    // up. The discard later adds 1.
    EXPECT_EQ(taken.cost, 2 + 3);
    EXPECT_EQ(taken.hand, kRightHand);
    EXPECT_EQ(kept.cost, 5);
    EXPECT_EQ(kept.arrows, kArrows);
    EXPECT_EQ(discarded.cost, 6);
    EXPECT_EQ(discarded.arrows, 0);
    EXPECT_EQ(afterOk.cost, 0) << "everything undone";
    EXPECT_EQ(afterOk.hand, kStowed);
    EXPECT_EQ(afterOk.arrows, kArrows);
    EXPECT_EQ(menuAt, (std::vector<int>{5, 31, 10, 5, 31, 10}));
    EXPECT_EQ(asked, (std::vector<std::string>{kDiscardQuestion, kDiscardQuestion}));
    EXPECT_EQ(notices, (std::vector<std::string>{ShortApText(1)}));
    // Spells out the bytes as well, because the comparison above takes its expected text from the
    // same function as the screen and would pass whatever that returned.
    EXPECT_EQ(notices[0],
              "AP\x82\xaa\x91\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1 \x95\x73\x91\xab"
              "AP( 1 )@$c");
    // Compares the whole record, so a change in a field that has no expectation of its own is
    // noticed too.
    EXPECT_EQ(std::memcmp(&*a, &before, sizeof before), 0) << "cancel leaves the unit as it was";
    ExpectClosed();
}

TEST_F(WeaponScreensTest, TheAmmunitionPickerTellsWhenTheWeaponHasNoAmmunition) {
    Put(*a, 0, kSword, kRightHand);
    Put(*a, 1, kBow, kLeftHand);
    // A count of 31 is listed as ":**", where the 20 of the first test is listed as ":20".
    Put(*a, 2, kArrows, kStowed, 31);
    // The weapon is a slot of a. The choice is not the menu's row: row 0 comes back as 102, with
    // the arrows in slot 2. It stays -1 when nothing was chosen.
    const struct {
        int weapon;
        int chosen;  // the menu's answer
        int result, choice;
        bool notice;
    } cases[] = {
        {0, 0, 2, -1, true},    // a sword fires nothing
        {1, 0, 1, 102, false},  // the bow takes the arrows
        {1, -1, 2, -1, false},  // the menu cancelled
    };
    for (const auto& c : cases) {
        // A new picker for each case, so a choice left by one case cannot pass for the result of
        // the next.
        CAmmoSelect select(a);
        select.weapon = &a->weapons[static_cast<std::size_t>(c.weapon)];
        std::vector<std::string> messages;
        std::vector<std::vector<std::string>> menus;
        select.dialogs.message = [&](const std::string& text) { messages.push_back(text); };
        select.dialogs.choose = [&](int, int, const std::vector<std::string>& rows, int) {
            menus.push_back(rows);
            return c.chosen;
        };
        EXPECT_EQ(select.Run(), c.result) << c.weapon;
        EXPECT_EQ(select.choice, c.choice) << c.weapon;
        // Without fitting ammunition the message takes the menu's place; an empty menu must not
        // open first.
        if (c.notice) {
            EXPECT_EQ(messages, (std::vector<std::string>{kNoAmmunitionText}));
            EXPECT_TRUE(menus.empty());
        } else {
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(menus, (std::vector<std::vector<std::string>>{{"\x96\xEE\x28\x8B\x7C\x29   :**"}}));
        }
    }
}

// ---- weapon exchange screen

TEST_F(WeaponScreensTest, TheExchangeScreenShowsBothSidesHighlightsTheSelectionAndMovesUntilOk) {
    // A: the sword in the right hand, the shield stowed. B: the bow stowed in slot 3.
    Put(*a, 0, kSword, kRightHand);
    Put(*a, 1, kShield, kStowed);
    Put(*b, 3, kBow, kStowed);
    a->ap = 12;
    // Exactly the 9 that the two moves cost, so this also checks that OK accepts a unit left with
    // 0 AP.
    b->ap = 9;
    CWeaponExchangeScreen screen(a, b);
    running = &screen.result;
    CDib picture;
    ASSERT_EQ(picture.Load("data\\WepexChg.bmp"), 1);
    std::vector<std::string> notices;
    screen.dialogs.notice = [&](const std::string& text) { notices.push_back(text); };
    const std::uint32_t highlight = IndexColour(600);
    std::vector<int> litA, litB, litAfterSelect;
    int inkA = -1, inkB = -1, selectedB = -1, costAfterMove = -1, selAfterMove = -1;
    // Gives 1 for each of the 8 slot rows that holds some highlight. Rows are 12 high from y = 23,
    // so slot 3 covers 59 to 71; x = 10 looks at A's list and x = 180 at B's.
    const auto lit = [&](const CDib& shot, int x) {
        std::vector<int> rows;
        for (int i = 0; i < 8; ++i)
            rows.push_back(Count(shot, screen.panelRect, {x, 23 + 12 * i, x + 110, 35 + 12 * i}, highlight) > 0);
        return rows;
    };
    hook->Post([&] {
        PostClick(Main(), 2, 598);
        Then([&] {
            const plat::RECT& p = screen.panelRect;
            TypeOut(screen.Boxes());
            const CDib& shot = Shot();
            SaveShot(shot, "weapon_exchange");
            litA = lit(shot, 10);
            litB = lit(shot, 180);
            inkA = Count(shot, p, {10, 23, 130, 35}, Ink());
            inkB = Count(shot, p, {180, 59, 300, 71}, Ink());
            ClickThen(p, 200, 23 + 12 * 3 + 4, [&] {  // B's slot 3
                selectedB = screen.selB;
                // Selecting changes how the rows are drawn, so they are typed out once more before
                // the highlight is read.
                TypeOut(screen.Boxes());
                litAfterSelect = lit(Shot(), 180);
                ClickThen(p, 20, 23 + 12 * 2 + 4, [&] {  // A's empty slot 2
                    ClickThen(p, 150, 57, [&] {          // toward A: the bow moves for 6
                        costAfterMove = screen.Work().Cost();
                        // Slots count from 0, so a sum of 0 stands for slot 0 selected on both
                        // sides.
                        selAfterMove = screen.selA + screen.selB;
                        // No slot is clicked before this move: it relies on the move before having
                        // put both selections back to slot 0.
                        ClickThen(p, 150, 82, [&] {                        // toward B: A's sword onto B's empty slot 0
                            PostClick(Main(), p.left + 194, p.top + 162);  // OK
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(screen.Run(), 1);
    EXPECT_EQ(screen.panelRect.left, (800 - picture.GetWidth()) / 2);
    EXPECT_EQ(litA, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    // B starts with slot 0 selected although that slot is empty; the selection does not look for
    // the first weapon.
    EXPECT_EQ(litB, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(litAfterSelect, (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_GT(inkA, 40) << "A's sword";
    EXPECT_GT(inkB, 20) << "B's bow";
    EXPECT_EQ(selectedB, 3);
    EXPECT_EQ(costAfterMove, 6);
    EXPECT_EQ(selAfterMove, 0) << "a move selects slot 0 on both sides";
    EXPECT_TRUE(notices.empty());
    // The bow went to A's slot 2 for 6, the sword to B's slot 0 for 3: both units paid 9.
    EXPECT_EQ(a->weapons[2].weapon, kBow);
    EXPECT_EQ(a->weapons[0].weapon, 0);
    EXPECT_EQ(b->weapons[0].weapon, kSword);
    // The sword keeps the right hand it was held in on A's side.
    EXPECT_EQ(b->weapons[0].hand, kRightHand);
    EXPECT_EQ(b->weapons[3].weapon, 0);
    // Each unit pays the full 9 and not a share of it: 12 - 9 = 3 for A, 9 - 9 = 0 for B.
    EXPECT_EQ(a->ap, 3);
    EXPECT_EQ(b->ap, 0);
    EXPECT_EQ(a->maxAp, 10);  // the machines' base, anew
    EXPECT_EQ(b->maxPp, 10);
    ExpectClosed();
}

TEST_F(WeaponScreensTest, TheExchangeScreenRefusesAndResetsWithItsNoticesAndCancelsUnchanged) {
    Put(*a, 0, kSword, kRightHand);
    Put(*b, 0, kArrows, kStowed, 20);
    Put(*b, 1, kBow, kStowed);
    a->ap = 20;
    // A could pay the swap's 9 from its 20, so the refusal comes from B alone: 9 - 4 = 5 short.
    b->ap = 4;
    const UnitRecord beforeA = *a, beforeB = *b;
    CWeaponExchangeScreen screen(a, b);
    running = &screen.result;
    std::vector<std::string> notices, asked;
    screen.dialogs.notice = [&](const std::string& text) { notices.push_back(text); };
    screen.dialogs.ask = [&](const std::string& text) {
        asked.push_back(text);
        return 6;
    };
    int costAfterSwap = -1, costAfterReset = -1;
    hook->Post([&] {
        const plat::RECT& p = screen.panelRect;
        // No selection is made first, so this tries slot 0 against slot 0. The refusal leaves the
        // screen open and the cost untouched.
        ClickThen(p, 150, 57, [&] {  // the arrows toward A's right hand: refused
            ClickThen(p, 200, 23 + 12 + 4, [&] {
                // A swap charges both weapons, the bow's 6 and the sword's 3, where a move onto an
                // empty slot charges one.
                ClickThen(p, 150, 57, [&] {  // the bow swaps with the sword: 6 + 3
                    costAfterSwap = screen.Work().Cost();
                    ClickThen(p, 194, 162, [&] {  // OK: B lacks 5
                        // The failed OK has undone the swap, so slot 1 is selected and swapped
                        // again; without that the way back to the start would have nothing to
                        // undo.
                        ClickThen(p, 200, 23 + 12 + 4, [&] {
                            ClickThen(p, 150, 57, [&] {      // the same swap again
                                ClickThen(p, 40, 162, [&] {  // back to the start
                                    costAfterReset = screen.Work().Cost();
                                    PostClick(Main(), p.left + 260, p.top + 162);  // cancel
                                });
                            });
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(screen.Run(), 2);
    EXPECT_EQ(costAfterSwap, 9);
    EXPECT_EQ(costAfterReset, 0);
    // The order matters: the refused arrows come first, then the missing AP. Going back to the
    // start asks a question and adds no notice.
    EXPECT_EQ(notices, (std::vector<std::string>{kCannotExchangeText, ShortApText(5)}));
    EXPECT_EQ(asked, (std::vector<std::string>{kBackToStartText}));
    EXPECT_EQ(std::memcmp(&*a, &beforeA, sizeof beforeA), 0);
    EXPECT_EQ(std::memcmp(&*b, &beforeB, sizeof beforeB), 0);
    ExpectClosed();
}
