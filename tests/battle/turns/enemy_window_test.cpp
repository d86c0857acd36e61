// The enemy phase on small battles: the run order of the behaviour codes, the phase's end
// message, what detect and hide cost, reloading, the weapon attack paid in AP and rounds, spells
// paid after the cast, and a move that finds no way.
#include "battle/turns/EnemyWindow.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/PrivateMessages.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/AiServices.h"
#include "battle/turns/EnemyTrace.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "tests/support/battle/AttackFixture.h"
#include "tests/support/battle/ScriptedRandom.h"

namespace {

using testsupport::AttackFixture;
using testsupport::kTestEnemyMachine;
using testsupport::kTestPlayerMachine;
using testsupport::ScriptedRandom;

// A battle with an enemy window of its own (no main window) and the enemy's acts written down.
class EnemyPhase : public AttackFixture {
public:
    explicit EnemyPhase(int w = 16, int h = 16) : AttackFixture(w, h) {
        SetAiControl(&Control());
        window = new EnemyWindow();
        window->Create(nullptr);
        m_kept = SetEnemyTraceSink([this](const std::string& line) { acts.push_back(line); });
        plat::RemoveMessages(0, std::numeric_limits<plat::UINT>::max());
    }
    ~EnemyPhase() {
        SetEnemyTraceSink(m_kept);
        plat::SendMessage(window->Handle(), plat::WM_CLOSE);
        SetAiControl(nullptr);
    }
    EnemyPhase(const EnemyPhase&) = delete;
    EnemyPhase& operator=(const EnemyPhase&) = delete;

    // The number of 50002 messages waiting for the controller (taken out).
    int StepsPosted() {
        int n = 0;
        plat::MSG msg;
        while (plat::PeekMessage(&msg, Control().Handle(), MSG_BATTLE_STEP, MSG_BATTLE_STEP, plat::PM_REMOVE)) ++n;
        return n;
    }

    EnemyWindow* window = nullptr;
    std::vector<std::string> acts;

private:
    EnemyTraceSink m_kept;
};

// No unit of the AI side on the map: nothing acts, no row is looked up, and the phase ends at
// once with one 50002.
TEST(EnemyWindowTest, APhaseWithoutEnemiesEndsAtOnce) {
    EnemyPhase f;
    f.Place(1, kTestPlayerMachine, 4, 4);
    f.Waiting(80, kTestEnemyMachine, 6, 6);
    f.window->StartPhase();
    EXPECT_EQ(f.StepsPosted(), 1);
    EXPECT_EQ(f.window->behaviourRowOf, nullptr);
    EXPECT_TRUE(f.acts.empty());
}

// Units act by their behaviour code in the run order, within a code by row; each acts once, a
// unit that cannot think is skipped, and one 50002 ends the phase.
TEST(EnemyWindowTest, UnitsActInTheRunOrderOfTheirCodes) {
    EnemyPhase f;
    // Behaviour bytes 8 (code 9, the patrol) and 0 (code 1); both rows open with a detect (8
    // with detect at once, 0 after a move that finds nowhere to go).
    struct Unit {
        int row;
        std::uint8_t behaviour;
        int x;
    };
    const Unit units[] = {{80, 0, 2}, {81, 8, 4}, {82, 0, 6}, {83, 12, 8}, {84, 8, 10}};
    for (const Unit& u : units) f.Place(u.row, kTestEnemyMachine, u.x, 3).behaviour = u.behaviour;
    BattleUnitTable[82].paralysed = 1;
    ScriptedRandom random;
    f.window->StartPhase();
    EXPECT_EQ(f.StepsPosted(), 1);
    EXPECT_EQ(f.window->listCount, 5);
    EXPECT_NE(f.window->behaviourRowOf, nullptr);
    std::vector<int> order;
    for (const std::string& line : f.acts) {
        const int n = std::stoi(line.substr(5));
        if (order.empty() || order.back() != n) order.push_back(n);
    }
    EXPECT_EQ(order, (std::vector<int>{81, 84, 83, 80})) << "code 9, code 13, then code 1; 82 cannot think";
    for (const std::uint8_t code : f.window->listCodes) EXPECT_EQ(code, 0);
}

// Detect and hide cost 9 - the pair value / 10, at least 3, doubled on effect 26 and halved on
// 27; a unit that cannot pay does nothing and keeps its AP.
TEST(EnemyWindowTest, DetectAndHideCosts) {
    struct Case {
        int effect;
        int ap;
        int apAfter;
    };
    const Case cases[] = {{0, 20, 11}, {26, 20, 2}, {27, 20, 16}, {0, 8, 8}, {26, 17, 17}, {27, 4, 0}};
    for (const Case& c : cases) {
        for (const bool hide : {false, true}) {
            EnemyPhase f;
            UnitRecord& u = f.Place(80, kTestEnemyMachine, 4, 4);
            u.ap = static_cast<std::uint8_t>(c.ap);
            f.State(4, 4).effectType = static_cast<std::int16_t>(c.effect);
            ScriptedRandom random;
            if (hide) {
                f.window->Hide(u);
            } else {
                f.window->Detect(u);
            }
            EXPECT_EQ(u.ap, c.apAfter) << (hide ? "hide" : "detect") << " effect " << c.effect << " ap " << c.ap;
            if (hide) {
                EXPECT_EQ(u.concealed, c.ap != c.apAfter ? 1 : 0);
            }
        }
    }
}

// The search after running into an enemy costs 12 - the pair value / 10 at the destination, and
// never less than 3.
TEST(EnemyWindowTest, SearchAfterContactCost) {
    EnemyPhase f;
    UnitRecord& u = f.Place(80, kTestEnemyMachine, 4, 4);
    u.ap = 30;
    f.window->SearchAfterContact(u, {4, 4});
    EXPECT_EQ(u.ap, 18);
    f.State(5, 4).effectType = 26;
    f.window->SearchAfterContact(u, {5, 4});
    EXPECT_EQ(u.ap, 18) << "24 is more than it has";
    f.State(5, 4).effectType = 27;
    f.window->SearchAfterContact(u, {5, 4});
    EXPECT_EQ(u.ap, 12);
}

// A bow takes arrows and a crossbow bolts from the first kit slot that holds them; other
// weapons are not reloaded, and without the right kit the weapon stays empty.
TEST(EnemyWindowTest, Reloading) {
    struct Case {
        std::uint8_t weaponKind;
        std::uint8_t kitKind;
        bool reloads;
    };
    const Case cases[] = {{kWeaponBow, kWeaponArrow, true},
                          {kWeaponCrossbow, kWeaponBolt, true},
                          {kWeaponBow, kWeaponBolt, false},
                          {kWeaponCrossbow, kWeaponArrow, false},
                          {kWeaponThrown, kWeaponArrow, false}};
    for (const Case& c : cases) {
        EnemyPhase f;
        f.Weapon(3, c.weaponKind, 0, 6);
        f.Weapon(5, c.kitKind);
        UnitRecord& u = f.Place(80, kTestEnemyMachine, 4, 4);
        f.Arm(u, 0, 3).ammunition = 0;
        f.Arm(u, 6, 5, 0).ammunition = 12;
        f.Arm(u, 7, 5, 0).ammunition = 9;
        EnemyWindow::ReloadWeapon(u, 0);
        EXPECT_EQ(u.weapons[0].ammunition, c.reloads ? 12 : 0) << int{c.weaponKind} << " from " << int{c.kitKind};
        EXPECT_EQ(u.weapons[0].attachment, c.reloads ? 5 : 0);
        EXPECT_EQ(u.weapons[6].weapon, c.reloads ? 0 : 5);
        EXPECT_EQ(u.weapons[7].weapon, 5) << "the second kit slot stays";
    }
}

// A weapon attack at a found enemy: the AP it costs, one round spent (the last one reloads from
// the kit), and a weapon of unlimited rounds never runs out.
TEST(EnemyWindowTest, WeaponAttackPaysApAndRounds) {
    for (const std::uint8_t rounds : {std::uint8_t{1}, std::uint8_t{5}, kUnlimitedRounds}) {
        EnemyPhase f;
        f.Weapon(3, kWeaponBow, 5, 6).cost = 4;
        f.Weapon(5, kWeaponArrow);
        UnitRecord& u = f.Place(80, kTestEnemyMachine, 4, 6);
        u.ap = 10;
        f.Arm(u, 0, 3).ammunition = rounds;
        f.Arm(u, 6, 5, 0).ammunition = 20;
        f.Place(1, kTestPlayerMachine, 8, 6).hp = 200;
        ScriptedRandom random({0});
        random.Then(std::vector<std::uint32_t>(50, 50));
        f.window->ActAttack(u, 1, 1);
        EXPECT_EQ(u.ap, 6) << int{rounds};
        const int expected = rounds == kUnlimitedRounds ? kUnlimitedRounds : rounds == 1 ? 20 : rounds - 1;
        EXPECT_EQ(u.weapons[0].ammunition, expected) << int{rounds};
        ASSERT_FALSE(f.acts.empty());
        EXPECT_NE(f.acts.front().find("attack slot 0 at 8,6"), std::string::npos) << f.acts.front();
    }
}

// A unit shut in by holes has a destination it cannot reach: the move action ends without a
// step, and the phase ends.
TEST(EnemyWindowTest, AMoveThatGetsNowhereEnds) {
    EnemyPhase f(12, 12);
    UnitRecord& u = f.Place(80, kTestEnemyMachine, 5, 5);
    u.ap = 40;
    SetAiWaypoint(u, {9, 9});
    for (int d = 0; d < 6; ++d) {
        const plat::POINT n = CHexMap::Neighbour({5, 5}, d);
        f.Ground(n.x, n.y, 0);
    }
    ScriptedRandom random;
    f.window->MoveAndAttack(u, 1);
    EXPECT_EQ(u.cellX, 5);
    EXPECT_EQ(u.ap, 40);
    EXPECT_LT(random.Overdrawn(), 10) << "a pass or two, not a loop";
    EXPECT_TRUE(f.acts.empty());
}

// A spell cast by the enemy is paid after the cast: from a magic slot its AP and supply, from an
// item its AP and one charge (the supply untouched); a holder whose draw fails casts nothing and
// pays nothing.
TEST(EnemyWindowTest, SpellsArePaidAfterTheCast) {
    struct Case {
        const char* what;
        bool inSlot;
        std::uint32_t draw;
        int apAfter;
        int supplyAfter;
        int chargesAfter;
    };
    const Case cases[] = {
        {"from the slot", true, 0, 28, 90, 3},
        {"from the item", false, 0, 28, 100, 2},
        {"the draw fails", true, 99, 30, 100, 3},
    };
    for (const Case& c : cases) {
        EnemyPhase f;
        constexpr std::uint8_t kArrow = 1;
        constexpr std::uint8_t kWand = 9;
        MagicRecord& arrow = f.Spell(kArrow, 2, 6, 2);
        arrow.supplyCost = 10;
        f.Weapon(kWand, kWeaponThrown).spell = kArrow;
        UnitRecord& u = f.Place(80, kTestEnemyMachine, 4, 6);
        u.ap = 30;
        u.supply = 100;
        if (c.inSlot) u.magic[0] = kArrow;
        f.Arm(u, 2, kWand, 0).spellCharges = 3;
        f.Place(1, kTestPlayerMachine, 7, 6).hp = 500;
        ScriptedRandom random({c.draw});
        random.Then(std::vector<std::uint32_t>(40, 50));
        f.window->ActAttackMagic(u, 1, 1);
        EXPECT_EQ(u.ap, c.apAfter) << c.what;
        EXPECT_EQ(u.supply, c.supplyAfter) << c.what;
        EXPECT_EQ(u.weapons[2].spellCharges, c.chargesAfter) << c.what;
        const bool cast = !f.acts.empty() && f.acts.front().find("magic 1") != std::string::npos;
        EXPECT_EQ(cast, c.apAfter != 30) << c.what;
    }
}

}  // namespace
