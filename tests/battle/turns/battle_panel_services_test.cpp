// The battle services' entries of the panels: all filled and emptied together, and the answers
// the rules get through them (a cancelled panel as the entry's "none" answer).
#include "battle/turns/BattlePanelServices.h"

#include <gtest/gtest.h>

#include <functional>

#include "battle/rules/BattleServices.h"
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

// Whether each panel entry is filled.
std::vector<bool> Filled(const BattleServices& s) {
    return {static_cast<bool>(s.showMeleeExchange),   static_cast<bool>(s.chooseDefenderReaction),
            static_cast<bool>(s.chooseCombatOption),  static_cast<bool>(s.chooseReactor),
            static_cast<bool>(s.chooseWeaponOrMagic), static_cast<bool>(s.chooseWeapon),
            static_cast<bool>(s.chooseMagic),         static_cast<bool>(s.chooseEnchantSlot)};
}

class BattlePanelServicesTest : public paneltest::PanelTest {
protected:
    void TearDown() override {
        DisconnectBattlePanels(TheBattleServices());
        PanelTest::TearDown();
    }
};

}  // namespace

TEST(BattlePanelServices, AreFilledAndEmptiedTogether) {
    BattleServices s;
    ConnectBattlePanels(s, nullptr);
    EXPECT_EQ(Filled(s), std::vector<bool>(8, true));
    s.scrollToCell = [](int, int) {};
    DisconnectBattlePanels(s);
    EXPECT_EQ(Filled(s), std::vector<bool>(8, false));
    EXPECT_TRUE(s.scrollToCell);  // other entries are left alone
}

TEST_F(BattlePanelServicesTest, TheRulesGetThePlayersAnswersAndACancelAsNone) {
    testsupport::BattleFixture f;
    BattleServices& s = TheBattleServices();
    ConnectBattlePanels(s, nullptr);
    UnitRecord& unit = f.Place(1, testsupport::kTestPlayerMachine, 3, 3);
    UnitRecord& enemy = f.Place(80, testsupport::kTestEnemyMachine, 3, 4);
    CombatOptionTable[10].id = 10;
    CombatOptionTable[10].category = 2;
    unit.options[3].option = 10;
    unit.optionPoints = {50, 50, 50};
    f.Control().phase = GameControl::kPhasePlayerTurn;
    mw->m_gameControl = &f.Control();

    // The defender's dialog ended by the right button: the rules hear "pass".
    hook->Post([&] { PostRightClick(Main(), 5, 5); });
    EXPECT_EQ(s.chooseDefenderReaction(unit, 1, 1), CRinkiDlg::kPassed);
    // A picker cancelled: 0.
    hook->Post([&] { PostRightClick(Main(), 5, 5); });
    EXPECT_EQ(s.chooseWeapon(unit, enemy), 0);
    // The option in slot 3 chosen from the first row: slot + 1.
    CDib panel;
    ASSERT_EQ(panel.Load("data\\UseCoDlg.bmp"), 1);
    const plat::RECT r = ModalPanel::CentredRect(panel.GetWidth(), panel.GetHeight());
    hook->Post([&] { PostClick(Main(), r.left + 40, r.top + 27 + 6); });
    EXPECT_EQ(s.chooseCombatOption(unit), 4);
    // The weapon to enchant: the slot itself, -1 when cancelled.
    WeaponTable[2].id = 2;
    WeaponTable[2].handUse = 1;
    unit.weapons[5] = WeaponSlot{2, 9, 0, 31, 1, 0, 0, 0};
    ASSERT_EQ(panel.Load("data\\EncDlg.bmp"), 1);
    const plat::RECT e = ModalPanel::CentredRect(panel.GetWidth(), panel.GetHeight());
    hook->Post([&] { PostClick(Main(), e.left + 40, e.top + 27 + 6); });
    EXPECT_EQ(s.chooseEnchantSlot(unit), 5);
    hook->Post([&] { PostRightClick(Main(), 5, 5); });
    EXPECT_EQ(s.chooseEnchantSlot(unit), -1);
    mw->m_gameControl = nullptr;
    ExpectClosed();
}
