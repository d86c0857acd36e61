// The battle rules' defender reaction carried through the real panels: an enemy attacks a
// player unit during the enemy's turn, the player answers in the attacked unit's dialog and,
// for a combat option, in the option picker that follows; the rules then arm the option, or
// the unit has hidden, or nothing happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/CombatOptionCost.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HideCost.h"
#include "battle/turns/BattlePanelServices.h"
#include "battle/turns/BattlePicker.h"
#include "battle/turns/ModalPanel.h"
#include "battle/turns/ReactionDialogs.h"
#include "media/Dib.h"
#include "party/tables/CombatOptionTable.h"
#include "party/tables/WeaponTable.h"
#include "tests/battle/turns/PanelTest.h"
#include "tests/support/battle/BattleFixture.h"

namespace {

using testsupport::PostClick;
using testsupport::PostRightClick;

constexpr std::uint8_t kGuard = 19;  // a reaction option armed in advance

class ReactionFlowTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        f = std::make_unique<testsupport::BattleFixture>();
        CombatOptionRecord& guard = CombatOptionTable[kGuard];
        guard.id = kGuard;
        guard.category = 2;  // defence
        guard.timing = 2;    // reactions only
        guard.cost = 2;
        defender = &f->Place(1, testsupport::kTestPlayerMachine, 3, 3);
        defender->pp = 30;
        defender->maxPp = 30;
        defender->optionPoints = {50, 50, 50};
        defender->options[0].option = kGuard;
        attacker = &f->Place(80, testsupport::kTestEnemyMachine, 3, 4);
        f->Control().phase = GameControl::kPhaseEnemyTurn;
        mw->m_gameControl = &f->Control();
        ConnectBattlePanels(TheBattleServices(), nullptr);
    }
    void TearDown() override {
        DisconnectBattlePanels(TheBattleServices());
        mw->m_gameControl = nullptr;
        f.reset();
        PanelTest::TearDown();
    }

    // One answer of a script: once a panel newer than the one answered last shows a control
    // with the id, a click (or a right click) at the point of that panel.
    struct Step {
        int id;
        plat::POINT at;
        bool right = false;
    };
    // Runs the answers one after the other as their panels open; for each panel with a list the
    // list's row count goes into listRows.
    void Script(std::vector<Step> steps) {
        auto next = std::make_shared<std::size_t>(0);
        auto seen = std::make_shared<std::uint32_t>(0);
        hook->Poll([this, steps, next, seen] {
            if (*next >= steps.size()) return true;
            const Step& s = steps[*next];
            const std::vector<GuiControl> controls = LayerControls();
            bool shown = false;
            std::uint32_t newest = *seen;
            for (const GuiControl& c : controls) {
                if (c.id == s.id && c.handle > *seen) shown = true;
                newest = std::max(newest, c.handle);
            }
            if (!shown) return false;
            const bool reactorList =
                std::any_of(controls.begin(), controls.end(), [](const GuiControl& c) { return c.id == 1110; });
            if (reactorList && !mw->m_scrollLists.empty()) listRows.push_back(mw->m_scrollLists.back()->rows);
            const plat::POINT corner = mw->m_layerOrigin[mw->m_layerCount];
            const int x = corner.x + s.at.x, y = corner.y + s.at.y;
            s.right ? PostRightClick(Main(), x, y) : PostClick(Main(), x, y);
            *seen = newest;
            return ++*next >= steps.size();
        });
    }

    std::vector<int> listRows;
    std::unique_ptr<testsupport::BattleFixture> f;
    UnitRecord* defender = nullptr;
    UnitRecord* attacker = nullptr;
};

}  // namespace

TEST_F(ReactionFlowTest, TheDefenderArmsTheOptionChosenInTheDialogAndThePickerThatFollows) {
    const int cost = GetCombatOptionCost(*defender, -1, kGuard, 0);
    Script({{1193, {42, 51}}, {1346, {40, 27 + 6}}});  // the combat option, the picker's first row
    EXPECT_EQ(f->Control().ChooseReaction(*attacker, *defender), 1);
    EXPECT_EQ(defender->options[0].armed, 1);
    EXPECT_EQ(defender->pp, 30 - cost);
    EXPECT_EQ(defender->concealed, 0);
    ExpectClosed();
}

TEST_F(ReactionFlowTest, TheDefenderHidesPassesOrCancelsAndNoOptionIsArmed) {
    const int hideCost = HideCost(BattleUnits(), *defender);
    const struct {
        const char* what;
        int id;
        plat::POINT at;
        bool right;
        int concealed, pp;
    } cases[] = {
        {"hide", 1008, {42, 19}, false, 1, 30 - hideCost},
        {"pass", 1190, {42, 90}, false, 0, 30},
        {"the right button", 1190, {42, 19}, true, 0, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        defender->pp = 30;
        defender->concealed = 0;
        Script({{c.id, c.at, c.right}});
        EXPECT_EQ(f->Control().ChooseReaction(*attacker, *defender), 0);
        EXPECT_EQ(defender->options[0].armed, 0);
        EXPECT_EQ(defender->concealed, c.concealed);
        EXPECT_EQ(defender->pp, c.pp);
        ExpectClosed();
    }
}

TEST_F(ReactionFlowTest, AnOptionPickerCancelledByTheRightButtonArmsNothing) {
    Script({{1193, {42, 51}}, {1346, {40, 27 + 6}, true}});
    EXPECT_EQ(f->Control().ChooseReaction(*attacker, *defender), 0);
    EXPECT_EQ(defender->options[0].armed, 0);
    EXPECT_EQ(defender->pp, 30);
    ExpectClosed();
}

// ---- reaction fire: the player's units react to an enemy that acted

namespace {

class ReactionFireFlowTest : public ReactionFlowTest {
protected:
    void SetUp() override {
        ReactionFlowTest::SetUp();
        WeaponRecord& sword = WeaponTable[2];
        sword.id = 2;
        sword.damageDice = 8;
        sword.cost = 3;
        sword.minRange = 1;
        sword.maxRange = 1;
        sword.handUse = 1;
        sword.lineOfFire = 10;
        for (UnitRecord* u : {defender, &f->Place(2, testsupport::kTestPlayerMachine, 4, 4)}) {
            u->options[0].option = 0;
            u->weapons[0] = WeaponSlot{2, 9, 0, 31, 1, 0, 0, 0};
            u->pp = 30;
            u->maxPp = 30;
        }
        second = &f->Unit(2);
    }
    UnitRecord* second = nullptr;
};

// Inside the panels: the reacting units' first and second rows and pass, weapon and cancel.
constexpr plat::POINT kFirstRow{40, 16};
constexpr plat::POINT kSecondRow{40, 28};
constexpr plat::POINT kPass{77, 105};
constexpr plat::POINT kNoMore{77, 128};
constexpr plat::POINT kWeapon{42, 19};
constexpr plat::POINT kCancel{42, 72};
constexpr plat::POINT kHandRow{40, 27 + 6};

}  // namespace

TEST_F(ReactionFireFlowTest, APickedUnitFiresTheChosenWeaponAndTheOthersAreOfferedAgainWithoutIt) {
    // The second unit first cancels its weapon-or-magic choice: both are offered again; then the
    // first fires its sword; then only the second is left, and the player passes.
    Script({{1110, kSecondRow}, {1190, kCancel}, {1110, kFirstRow}, {1347, kWeapon}, {1342, kHandRow}, {1348, kPass}});
    EXPECT_EQ(f->Control().ReactionFire(*attacker, 0), 1);
    EXPECT_EQ(listRows, (std::vector<int>{2, 2, 1}));
    EXPECT_EQ(defender->pp, 30 - 5 * 3);  // the reaction's cost: five times the sword's 3 AP
    EXPECT_EQ(second->pp, 30);
    EXPECT_EQ(attacker->turnFlag, 0);
    ExpectClosed();
}

TEST_F(ReactionFireFlowTest, NoMoreReactionsStopsThemForTheEnemysFurtherActsToo) {
    Script({{1349, kNoMore}});
    EXPECT_EQ(f->Control().ReactionFire(*attacker, 0), 0);
    EXPECT_EQ(attacker->turnFlag, 1);
    EXPECT_EQ(listRows, std::vector<int>{2});
    // The next act of the enemy opens no panel: the rules return at once.
    EXPECT_EQ(f->Control().ReactionFire(*attacker, 0), 0);
    EXPECT_EQ(listRows, std::vector<int>{2});
    EXPECT_EQ(defender->pp, 30);
    ExpectClosed();
}
