// The close-combat exchange panel: the HP bar's width, and in the running main window the
// portraits, the value lines and bars before and after the first click (each side's HP taken
// from the other side's strike record), the button's two faces and the close on the second
// click.
#include "battle/turns/MeleeExchange.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GuiControl.h"
#include "app/MainWindow.h"
#include "battle/turns/BattlePicker.h"
#include "battle/turns/ModalPanel.h"
#include "battle/turns/PickerRows.h"
#include "media/Dib.h"
#include "party/tables/MachineTable.h"
#include "tests/battle/turns/PanelTest.h"
#include "tests/support/battle/BattleFixture.h"

TEST(HpBar, WidthIsTheShareOfTheMaximumWithinTheBar) {
    const struct {
        int hp, maxHp, width;
    } cases[] = {
        {0, 100, 0},   {100, 100, 100}, {50, 100, 50}, {1, 3, 33},      {2, 3, 66},
        {99, 100, 99}, {7, 0, 0},       {0, 0, 0},     {150, 100, 100}, {-5, 100, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(HpBarWidth(c.hp, c.maxHp), c.width) << c.hp << "/" << c.maxHp;
}

namespace {

using testsupport::PostClick;

class MeleeExchangeTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        MachineTable[testsupport::kTestPlayerMachine].picture = 3;  // portraits of the tests' Unit.bmp
        MachineTable[testsupport::kTestEnemyMachine].picture = 14;
        a = &f->Place(1, testsupport::kTestPlayerMachine, 3, 3);
        b = &f->Place(80, testsupport::kTestEnemyMachine, 3, 4);
        a->maxHp = 60;
        b->maxHp = 100;
        ASSERT_EQ(frame.Load("data\\CAtkDlg.bmp"), 1);
        ASSERT_EQ(bars.Load("data\\HPBar.bmp"), 1);
        ASSERT_EQ(refer.Load("data\\refer.bmp"), 1);
        const plat::RECT r = ModalPanel::CentredRect(frame.GetWidth(), frame.GetHeight());
        corner = {r.left, r.top};
    }

    // The bar width the screen shows: the pixels of the bar's row 5 that carry the bar's colour.
    int BarShown(const CDib& shot, bool sideB) {
        const int y = sideB ? 79 : 46;
        const std::uint32_t colour = Pixel(bars, 50, sideB ? 16 : 5);
        int n = 0;
        for (int x = 110; x < 210; ++x)
            if (Pixel(shot, corner.x + x, corner.y + y + 5) == colour) ++n;
        return n;
    }
    // Whether the screen shows the value line in its two pieces: the ink of its first 70 pixels
    // at `hpAt` and of the next 110 at `restAt`, in the value colour.
    bool LineShown(const CDib& shot, const std::string& line, plat::POINT hpAt, plat::POINT restAt) {
        std::unique_ptr<CDib> text = PickerRowText(line, refer, 300);
        if (!text) return false;
        const std::uint32_t ink = refer.GetPixelRGB(300, refer.GetHeight() - 1) & 0xFFFFFF;
        int inked = 0;
        for (int y = 0; y < text->GetHeight(); ++y)
            for (int x = 0; x < 180 && x < text->GetWidth(); ++x) {
                if (text->GetPixelIndex(x, y) == 4) continue;
                const plat::POINT at =
                    x < 70 ? plat::POINT{hpAt.x + x, hpAt.y + y} : plat::POINT{restAt.x + x - 70, restAt.y + y};
                if (Pixel(shot, corner.x + at.x, corner.y + at.y) != ink) return false;
                ++inked;
            }
        return inked > 50;
    }
    // Whether the portrait of picture n shows at (x, y) through the frame's see-through window.
    bool PortraitShown(const CDib& shot, int n, int x, int y) {
        CDib portraits;
        if (portraits.Load("data\\Unit.bmp") != 1) return false;
        const std::uint32_t key = Pixel(frame, 40, 60);
        int compared = 0;
        for (int dy = 0; dy < 100; ++dy)
            for (int dx = 0; dx < 80; ++dx) {
                const std::uint32_t p = Pixel(portraits, n % 10 * 80 + dx, n / 10 * 100 + dy);
                if (p == 0 || Pixel(frame, x + dx, y + dy) != key) continue;
                if (Pixel(shot, corner.x + x + dx, corner.y + y + dy) != p) return false;
                ++compared;
            }
        return compared > 500;
    }
    const GuiControl* Button() {
        static GuiControl copy;
        const std::vector<GuiControl> controls = LayerControls();
        const GuiControl* c = Find(controls, CAtkDlg::kButtonId);
        if (!c) return nullptr;
        copy = *c;
        return &copy;
    }

    std::unique_ptr<testsupport::BattleFixture> f = std::make_unique<testsupport::BattleFixture>();
    UnitRecord* a = nullptr;
    UnitRecord* b = nullptr;
    CDib frame, bars, refer;
    plat::POINT corner;
};

}  // namespace

TEST_F(MeleeExchangeTest, FirstTheHpBeforeThenAfterTheFirstClickEachSideFromTheOthersStrikes) {
    // A struck B from 80 to 30 HP; B struck back, A from 60 to 45.
    const MeleeResult strikeA{2, 14, 80, 30};
    const MeleeResult strikeB{1, 9, 60, 45};
    CAtkDlg panel(a, b, &strikeA, &strikeB);
    struct Seen {
        int barA = -1, barB = -1;
        bool lineA = false, lineB = false;
        int faceY = -1;
        int step = 0;
    } before, after;
    bool portraits = false;
    const auto look = [&](Seen& s, bool afterClick) {
        const CDib& shot = Shot();
        SaveShot(shot, afterClick ? "melee_after" : "melee_before");
        s.barA = BarShown(shot, false);
        s.barB = BarShown(shot, true);
        s.lineA = LineShown(shot, MeleeValueLine(afterClick ? 45 : 60, 60, 14, 2), {93, 10}, {93, 22});
        s.lineB = LineShown(shot, MeleeValueLine(afterClick ? 30 : 80, 100, 9, 1), {157, 104}, {122, 116});
        if (const GuiControl* c = Button()) s.faceY = c->imageY;
        s.step = panel.step;
    };
    const plat::POINT button{corner.x + 160, corner.y + 143};
    hook->Post([&] {
        PostClick(Main(), 2, 598);  // the cursor off the button
        Then([&] {
            look(before, false);
            portraits = PortraitShown(Shot(), 3, 6, 19) && PortraitShown(Shot(), 14, 235, 19);
            PostClick(Main(), button.x, button.y);
            Then([&] {
                PostClick(Main(), 2, 598);
                Then([&] {
                    look(after, true);
                    PostClick(Main(), button.x, button.y);
                });
            });
        });
    });
    panel.Run();
    EXPECT_TRUE(portraits);
    EXPECT_EQ(before.step, -2);
    EXPECT_EQ(before.barA, 100);  // 60 of 60
    EXPECT_EQ(before.barB, 80);   // 80 of 100
    EXPECT_TRUE(before.lineA);
    EXPECT_TRUE(before.lineB);
    EXPECT_EQ(before.faceY, 463);
    EXPECT_EQ(after.step, -1);
    EXPECT_EQ(after.barA, 75);  // 45 of 60
    EXPECT_EQ(after.barB, 30);
    EXPECT_TRUE(after.lineA);
    EXPECT_TRUE(after.lineB);
    EXPECT_EQ(after.faceY, 445);
    EXPECT_EQ(panel.step, 0);
    EXPECT_EQ(panel.rect.left, corner.x);
    EXPECT_EQ(panel.rect.top, corner.y);  // centred in the 800 x 450 map area
    EXPECT_EQ(a->hp, 100);                // the panel changes no unit
    EXPECT_EQ(b->hp, 100);
    ExpectClosed();
}

TEST_F(MeleeExchangeTest, AFirstStrikeThatEndsTheFightLeavesTheStrikersBarAndAFallenSideShowsNoBar) {
    const MeleeResult strikeA{3, 20, 40, 0};
    const MeleeResult strikeB{0, 0, 60, 60};  // no strike back
    CAtkDlg panel(a, b, &strikeA, &strikeB);
    int barA = -1, barB = -1;
    bool lineA = false, lineB = false;
    const plat::POINT button{corner.x + 160, corner.y + 143};
    hook->Post([&] {
        PostClick(Main(), button.x, button.y);
        Then([&] {
            PostClick(Main(), 2, 598);
            Then([&] {
                const CDib& shot = Shot();
                barA = BarShown(shot, false);
                barB = BarShown(shot, true);
                lineA = LineShown(shot, MeleeValueLine(60, 60, 20, 3), {93, 10}, {93, 22});
                lineB = LineShown(shot, MeleeValueLine(0, 100, 0, 0), {157, 104}, {122, 116});
                PostClick(Main(), button.x, button.y);
            });
        });
    });
    panel.Run();
    EXPECT_EQ(barA, 100);
    EXPECT_EQ(barB, 0);
    EXPECT_TRUE(lineA);
    EXPECT_TRUE(lineB);
    ExpectClosed();
}

TEST_F(MeleeExchangeTest, HpAboveTheMaximumOrAMaximumOfZeroKeepTheBarsInside) {
    const MeleeResult strikeA{1, 5, 250, 250};  // B above its maximum
    const MeleeResult strikeB{1, 5, 30, 30};
    a->maxHp = 0;
    CAtkDlg panel(a, b, &strikeA, &strikeB);
    int barA = -1, barB = -1;
    std::uint32_t leftOfB = 0, leftOfBBefore = 0;
    CDib plain;
    hook->Post([&] {
        PostClick(Main(), 2, 598);
        Then([&] {
            const CDib& shot = Shot();
            barA = BarShown(shot, false);
            barB = BarShown(shot, true);
            // Nothing of B's bar left of x 110.
            leftOfB = Pixel(shot, corner.x + 105, corner.y + 79 + 5);
            leftOfBBefore = Pixel(frame, 105, 79 + 5);
            PostClick(Main(), corner.x + 160, corner.y + 143);
            Then([&] { PostClick(Main(), corner.x + 160, corner.y + 143); });
        });
    });
    panel.Run();
    EXPECT_EQ(barA, 0);
    EXPECT_EQ(barB, 100);
    EXPECT_EQ(leftOfB, leftOfBBefore);
    ExpectClosed();
}
