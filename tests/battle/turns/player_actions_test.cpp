// The player's moves, attacks and unit actions played as a player gives them: mouse clicks posted
// to the main window over the battle map's hot area (the draw library's pick answering with the
// cell the test points at), the command menu's row, and every question answered by a click on the
// yes or no button of the standard question box. Each step is checked against the unit tables
// and the map's marks afterwards; the costs on the cell effects, the healing's draw, a weapon lost
// on its own shot and the order of an attack's steps are checked the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameParts.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/PlayerTurnServices.h"
#include "battle/turns/PlayerWindow.h"
#include "battle/turns/TacticsScreen.h"
#include "media/MessageText.h"
#include "party/tables/MachineTable.h"
#include "party/tables/WeaponTable.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "render/Hook.h"
#include "render/QZDraw.h"
#include "tests/support/app/PumpHook.h"
#include "tests/support/battle/ScriptedRandom.h"
#include "tests/support/turns/BattleTurnsFixture.h"

namespace {

using testsupport::kTestEnemyMachine;
using testsupport::kTestPlayerMachine;

// The menu rows of the commands (Shift-JIS).
const std::string kMoveRow = "\x90\xed\x93\xac\x88\xda\x93\xae";      // 戦闘移動
const std::string kAttackRow = "\x95\xa8\x97\x9d\x8d\x55\x8c\x82";    // 物理攻撃
const std::string kHideRow = "\x89\x42\x20\x20\x95\xc1";              // 隠  蔽
const std::string kDetectRow = "\x8a\xc5\x20\x20\x94\x6a";            // 看  破
const std::string kHealRow = "\x8e\xa1\x20\x20\x96\xfc";              // 治  癒
const std::string kHandOverRow = "\x8e\xf3\x82\xaf\x93\x6e\x82\xb5";  // 受け渡し

// The questions, with their numbers in place.
std::string MoveQuestion(int cost) {
    return "\x95\x4b\x97\x76\x41\x50\x20" + std::to_string(cost) +
           "\x0a\x8e\xc0\x8d\x73\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48";
}
const std::string kAttackQuestion =
    "\x82\xb1\x82\xcc\x92\x6e\x93\x5f\x82\xf0\x8d\x55\x8c\x82\x82\xb5\x82\xdc\x82\xb7\x81\x42\x0a\x82\xe6\x82\xeb"
    "\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81\x48";
std::string HideQuestion(int defence, int cost) {
    return "\x89\x42\x95\xc1\x8c\xe3\x82\xcc\x96\x68\x8c\xe4\x8c\xf8\x89\xca\x20" + std::to_string(defence) +
           "\x0a\x8f\xc1\x94\xef\x41\x50\x20" + std::to_string(cost) +
           "\x0a\x89\x42\x95\xc1\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48";
}
std::string DetectQuestion(int cost) {
    return "\x8a\xc5\x94\x6a\x82\xf0\x8e\xc0\x8d\x73\x82\xb5\x82\xdc\x82\xb7\x20\x8f\xc1\x94\xef\x41\x50\x28\x20" +
           std::to_string(cost) + "\x20\x29";
}
std::string HealQuestion(int cost, int expected) {
    return "\x8e\xa1\x96\xfc\x20" + std::to_string(cost) + "\x41\x50\x0a\x89\xf1\x95\x9c\x97\x5c\x91\x7a" +
           std::to_string(expected) +
           "\x83\x7c\x83\x43\x83\x93\x83\x67\x0a\x8e\xc0\x8d\x73\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x3f";
}
// "敵ユニットを発見@$c"
const std::string kEnemyFound = "\x93\x47\x83\x86\x83\x6a\x83\x62\x83\x67\x82\xf0\x94\xad\x8c\xa9\x40\x24\x63";

// Points of the window: one inside the battle map's hot area (and no other control of the
// battle map), the end-turn button, and the question box's yes and no buttons (the sample frame
// of 660 x 150 is centred 175 below the middle; its buttons stand at x 586, y 98 and 122).
constexpr plat::POINT kOverTheMap{300, 200};
constexpr plat::POINT kEndTurnButton{557, 530};
constexpr int kBoxButtonX = (800 - 660) / 2 + 586 + 28;
constexpr int kBoxYesY = (600 - 150) / 2 + 175 + 98 + 10;
constexpr int kBoxNoY = (600 - 150) / 2 + 175 + 122 + 10;

constexpr std::uint8_t kBow = 5;

// The player's questions as the main window is asked for them: each written down with its kind
// and face, and answered by a click on yes or no (no when the script has run out).
class QuestionBox : public CHookClient {
public:
    explicit QuestionBox(MainWindow& window) : m_window(window) {}
    int Hook(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM) override {
        if (window != m_window.Handle() || message != MSG_SHOW_MESSAGE_WINDOW) return 0;
        const auto* request = reinterpret_cast<const MessageWindowRequest*>(wParam);
        asked.emplace_back(request->text);
        kinds.push_back(request->value1 * 100 + request->value2);
        int answer = playerturn::kNo;
        if (!script.empty()) {
            answer = script.front();
            script.pop_front();
        }
        testsupport::PostClick(m_window.Handle(), kBoxButtonX, answer == playerturn::kYes ? kBoxYesY : kBoxNoY);
        return 0;
    }
    std::deque<int> script;
    std::vector<std::string> asked;
    std::vector<int> kinds;  // kind x 100 + face of each question

private:
    MainWindow& m_window;
};

// The draw library's pick of the cell under the cursor, which a headless battle without terrain
// cannot make: every mouse message finds the cell the test points at.
class PointedCell : public CHookClient {
public:
    int Hook(plat::HWND, plat::UINT message, plat::WPARAM, plat::LPARAM) override {
        const bool mouse = message == plat::WM_MOUSEMOVE || message == plat::WM_LBUTTONDOWN ||
                           message == plat::WM_LBUTTONUP || message == plat::WM_RBUTTONUP;
        if (mouse && g_draw != nullptr) g_draw->MousePick().SetHovered(cellId);
        return 0;
    }
    int cellId = 0;  // column | row << 8
};

// The map's clicks handed to the player's turn as the game's assembly hands them over.
class MapClickParts : public GameParts {
public:
    void OnMapCellClicked(MainWindow& window, int x, int y, int flags, int column, int row) override {
        if (window.m_gameControl == nullptr || window.m_gameControl->phase != GameControl::kPhasePlayerTurn) return;
        if (window.m_playerWindow != nullptr) window.m_playerWindow->OnMapClick(x, y, flags, column, row);
    }
    void OnMapRightClick(MainWindow& window, int keys, int x, int y) override {
        PlayerWindow* player = window.m_playerWindow;
        if (player == nullptr || player->pendingCommand == 0 || g_draw == nullptr) return;
        const int id = g_draw->MousePick().Hovered();
        if (id > 0) player->OnRightClick(x, y, keys, id & 0xFF, (id >> 8) & 0xFF);
    }
};

class PlayerActionsTest : public testsupport::BattleTurnsTest {
protected:
    void SetUp() override {
        BattleTurnsTest::SetUp();
        StartBattle();
        Control().phase = GameControl::kPhasePlayerTurn;
        mw->m_inBattle = 1;
        tactics = std::make_unique<CTacticsScreen>(mw);
        mw->m_tactics = tactics.get();
        box = std::make_unique<QuestionBox>(*mw);
        g_draw->Hooks().Add(box.get());
        g_draw->Hooks().Add(&pointed);
        PlayerTurnServices& p = ThePlayerTurnServices();
        p.chooseCommand = [this](const std::vector<std::string>& names, const std::vector<const std::uint32_t*>&) {
            const auto row = std::find(names.begin(), names.end(), menuRow);
            return row == names.end() ? -1 : static_cast<int>(row - names.begin());
        };
        p.chooseAttackWeapon = [](UnitRecord&) { return 0; };
        TheBattleServices().showStatusPanel = [this] { ++panels; };
        tactics->AddTacticsButtons();
        DispatchAll();
    }
    void TearDown() override {
        ThePlayerTurnServices() = {};
        g_draw->Hooks().Remove(&pointed);
        g_draw->Hooks().Remove(box.get());
        mw->m_tactics = nullptr;
        mw->m_inBattle = 0;
        tactics.reset();
        BattleTurnsTest::TearDown();
    }

    // A left click over the map with the cursor on the cell, as the main window receives it.
    void Click(int x, int y) {
        pointed.cellId = x | y << 8;
        testsupport::PostClick(mw->Handle(), kOverTheMap.x, kOverTheMap.y);
        DispatchAll();
    }
    void RightClick(int x, int y) {
        pointed.cellId = x | y << 8;
        testsupport::PostRightClick(mw->Handle(), kOverTheMap.x, kOverTheMap.y);
        DispatchAll();
    }
    // A click on the unit and the menu's row of the command.
    void Command(const UnitRecord& u, const std::string& row) {
        menuRow = row;
        Click(u.cellX, u.cellY);
    }
    void Answer(std::initializer_list<int> answers) { box->script = answers; }
    // A bow in the unit's first slot: its AP cost column, its rounds and its durability.
    WeaponSlot& Bow(UnitRecord& u, std::uint8_t cost, std::uint8_t rounds, std::uint8_t durability = 10) {
        return ArmBow(u, {.id = kBow, .cost = cost, .damageDice = 2}, rounds, durability);
    }
    // Takes the unit off the map and out of the table.
    void Remove(UnitRecord& u) {
        if (Map().UnitAt(u.cellX, u.cellY) != 0) Map().SetUnitAt(u.cellX, u.cellY, 0);
        u = {};
    }

    std::unique_ptr<CTacticsScreen> tactics;
    std::unique_ptr<QuestionBox> box;
    PointedCell pointed;
    MapClickParts parts;
    ScopedGameParts installed{parts};
    std::string menuRow;
    int panels = 0;
};

// A move by clicks: an adjacent cell is never asked for; a farther one is asked with its cost
// when MoveCheck is on, and no leaves the unit and the marks where they were. After each move the
// command goes on with the cells reachable from the new cell; the right click ends it.
TEST_F(PlayerActionsTest, MovesByClicksAskForFartherCellsOnly) {
    const struct {
        const char* what;
        int moveCheck;
        int x;  // the target on row 3, from column 3
        std::deque<int> answers;
        bool asked;
        bool moved;
    } cases[] = {
        {"an adjacent cell", 1, 4, {}, false, true},
        {"a farther cell, yes", 1, 6, {playerturn::kYes}, true, true},
        {"a farther cell, no", 1, 6, {playerturn::kNo}, true, false},
        {"a farther cell without MoveCheck", 0, 6, {}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mw->m_moveCheck = c.moveCheck;
        UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
        Command(u, kMoveRow);
        ASSERT_EQ(player->pendingCommand, command::kCombatMove);
        ASSERT_NE(player->moveCosts, nullptr);
        const int cost = player->moveCosts->CostAt(c.x, 3);
        ASSERT_GT(cost, 0);
        const int marked = MarkedCells();
        box->asked.clear();
        box->kinds.clear();
        box->script = c.answers;
        Click(c.x, 3);
        EXPECT_EQ(box->asked, c.asked ? std::vector<std::string>{MoveQuestion(cost)} : std::vector<std::string>{});
        EXPECT_EQ(box->kinds, c.asked ? std::vector<int>{416} : std::vector<int>{}) << "a yes/no question, face 16";
        EXPECT_EQ(u.cellX, c.moved ? c.x : 3);
        EXPECT_EQ(Map().UnitAt(c.x, 3), c.moved ? 1 : 0);
        EXPECT_EQ(Map().UnitAt(3, 3), c.moved ? 0 : 1);
        EXPECT_EQ(u.ap, c.moved ? 20 - cost : 20);
        EXPECT_EQ(player->pendingCommand, command::kCombatMove);
        if (!c.moved) {
            EXPECT_EQ(MarkedCells(), marked) << "the marks stay";
        }
        ASSERT_NE(player->moveCosts, nullptr);
        EXPECT_EQ(player->moveCosts->CostAt(u.cellX, u.cellY), 0) << "the cells reachable from where the unit stands";
        RightClick(8, 8);
        EXPECT_EQ(player->pendingCommand, 0);
        EXPECT_EQ(player->moveCosts, nullptr);
        EXPECT_EQ(MarkedCells(), 0);
        Remove(u);
    }
}

// An attack by clicks, every shot asked and answered yes: the targets come back after each shot
// while the AP cover another shot of the same cost and rounds are left; then the attack ends with
// no mark. Unlimited rounds stay unlimited.
TEST_F(PlayerActionsTest, AnAttackByClicksShootsUntilApOrRoundsRunOut) {
    const struct {
        const char* what;
        int ap;
        std::uint8_t rounds;
        int shots;
    } cases[] = {
        {"AP for three shots, two rounds", 15, 2, 2},
        {"AP for two shots, three rounds", 14, 3, 2},
        {"AP for three shots, unlimited rounds", 16, kUnlimitedRounds, 3},
    };
    constexpr int kCost = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
        u.ap = static_cast<std::uint8_t>(c.ap);
        const WeaponSlot& slot = Bow(u, kCost, c.rounds);
        UnitRecord& target = Place(90, kTestEnemyMachine, 6, 3);
        target.hp = target.maxHp = 5000;
        Command(u, kAttackRow);
        ASSERT_EQ(player->pendingCommand, command::kAttack);
        EXPECT_EQ(Map().StateAt(6, 3)->mark, kMarkRed);
        box->asked.clear();
        int clicks = 0;
        while (player->pendingCommand == command::kAttack && clicks < 6) {
            Answer({playerturn::kYes});
            Click(6, 3);
            ++clicks;
        }
        EXPECT_EQ(clicks, c.shots);
        EXPECT_EQ(box->asked, std::vector<std::string>(static_cast<std::size_t>(c.shots), kAttackQuestion));
        EXPECT_EQ(u.ap, c.ap - c.shots * kCost);
        EXPECT_EQ(slot.ammunition, c.rounds == kUnlimitedRounds ? kUnlimitedRounds : c.rounds - c.shots);
        EXPECT_EQ(player->targetCells, nullptr);
        EXPECT_EQ(MarkedCells(), 0);
        Remove(target);
        Remove(u);
    }
}

// Hiding, detection, healing and the hand-over from the menu, answered through the question box:
// what yes changes in the unit's record, and that no changes nothing.
TEST_F(PlayerActionsTest, UnitActionsFromTheMenuChangeTheUnitOnlyOnYes) {
    UnitRecord& u = Place(1, kTestPlayerMachine, 4, 4);
    battle->State(4, 4).coverBonus = 2;
    MachineTable[kTestPlayerMachine].repairValue = 2;
    MachineTable[kTestPlayerMachine].repair = 25;  // an expected healing of 2
    UnitRecord& ally = Place(4, kTestPlayerMachine, 5, 4);
    UnitRecord& hidden = Place(90, kTestEnemyMachine, 7, 4);
    std::vector<const UnitRecord*> exchanged;
    ThePlayerTurnServices().weaponExchange = [&](UnitRecord& a, UnitRecord& b) {
        exchanged = {&a, &b};
        return 1;
    };
    const int v = BattleUnits().ValueAgiSen(u, 0);
    const int c = 2 + 5;
    const int defence = v > 2 * c ? 3 * c : 2 * c + v;
    const int healCost = std::max(3 * BattleUnits().ValueTypeParts2(u), 3);
    const int healing = BattleUnits().ValuePieWis(u) / 10;
    const struct {
        const char* what;
        const std::string& row;
        int answer;
        std::vector<std::string> asked;
        std::function<void()> check;
    } cases[] = {
        {"hide, no",
         kHideRow,
         playerturn::kNo,
         {HideQuestion(defence, 3)},
         [&] {
             EXPECT_EQ(u.concealed, 0);
             EXPECT_EQ(u.ap, 20);
         }},
        {"hide, yes",
         kHideRow,
         playerturn::kYes,
         {HideQuestion(defence, 3)},
         [&] {
             EXPECT_EQ(u.concealed, 1);
             EXPECT_EQ(u.ap, 17);
         }},
        {"detection, no",
         kDetectRow,
         playerturn::kNo,
         {DetectQuestion(3)},
         [&] {
             EXPECT_EQ(u.watching, 0);
             EXPECT_EQ(hidden.findState, 0);
             EXPECT_EQ(u.ap, 20);
         }},
        {"detection, yes",
         kDetectRow,
         playerturn::kYes,
         {DetectQuestion(3)},
         [&] {
             EXPECT_EQ(u.watching, 1);
             EXPECT_EQ(hidden.findState, 2);
             ASSERT_FALSE(Notices().empty()) << "the find is told";
             EXPECT_EQ(Notices().back(), kEnemyFound);
             EXPECT_EQ(u.ap, 17);
         }},
        {"heal, no",
         kHealRow,
         playerturn::kNo,
         {HealQuestion(healCost, healing)},
         [&] {
             EXPECT_EQ(u.hp, 40);
             EXPECT_EQ(u.ap, 20);
         }},
        {"heal, yes",
         kHealRow,
         playerturn::kYes,
         {HealQuestion(healCost, healing)},
         [&] {
             EXPECT_GE(u.hp, 40 + healing + 1);
             EXPECT_LE(u.hp, 40 + healing + 4);
             EXPECT_EQ(u.ap, 20 - healCost);
             EXPECT_EQ(panels, 1);
         }},
        {"hand-over",
         kHandOverRow,
         playerturn::kYes,
         {},
         [&] {
             EXPECT_EQ(exchanged, (std::vector<const UnitRecord*>{&u, &ally}));
             EXPECT_EQ(panels, 1);
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        u.ap = 20;
        u.hp = 40;
        u.concealed = 0;
        u.watching = 0;
        hidden.findState = 0;
        panels = 0;
        exchanged.clear();
        box->asked.clear();
        Answer({k.answer});
        Command(u, k.row);
        if (player->pendingCommand == command::kDetect) {
            Click(1, 10);  // any cell will do
        } else if (player->pendingCommand == command::kHandOver) {
            EXPECT_EQ(Map().StateAt(5, 4)->mark, kMarkGreen);
            Click(5, 4);
        }
        EXPECT_EQ(box->asked, k.asked);
        k.check();
        EXPECT_EQ(player->pendingCommand, 0);
        EXPECT_EQ(player->targetCells, nullptr);
        EXPECT_EQ(MarkedCells(), 0);
    }
}

// The end-turn button asks; only yes ends the phase, with exactly one step for the controller. A
// pending command holds the button back without a question.
TEST_F(PlayerActionsTest, TheEndTurnButtonAsksAndEndsThePhaseOnYes) {
    UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
    const struct {
        const char* what;
        bool movePending;
        int answer;
        bool asked;
        bool ends;
    } cases[] = {
        {"a move pending", true, playerturn::kYes, false, false},
        {"no", false, playerturn::kNo, true, false},
        {"yes", false, playerturn::kYes, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        player->phaseActive = 1;
        if (c.movePending) {
            Command(u, kMoveRow);
            ASSERT_EQ(player->pendingCommand, command::kCombatMove);
        }
        box->asked.clear();
        Answer({c.answer});
        testsupport::PostClick(mw->Handle(), kEndTurnButton.x, kEndTurnButton.y);
        // The main window's messages only: the controller's step stays queued to be counted.
        plat::MSG msg;
        while (plat::PeekMessage(&msg, mw->Handle(), 0, 0, plat::PM_REMOVE)) plat::DispatchMessage(msg);
        EXPECT_EQ(box->asked, c.asked ? std::vector<std::string>{GetMessageText(39)} : std::vector<std::string>{});
        EXPECT_EQ(player->phaseActive, c.ends ? 0 : 1);
        EXPECT_EQ(ControllerGotAStep(), c.ends);
        EXPECT_FALSE(ControllerGotAStep()) << "one step at most";
        if (c.movePending) RightClick(3, 3);
        ASSERT_EQ(player->pendingCommand, 0);
        tactics->AddTacticsButtons();
        DispatchAll();
    }
}

// What each action pays on the unit's cell: hiding and detection 3, 6 on effect 26 and 1 on 27;
// healing 3 x the machine's repair value, doubled or halved, never below 3; a shot its weapon's
// cost, doubled or halved. The AP are read off the unit after the action.
TEST_F(PlayerActionsTest, EachActionPaysItsCostOnTheCellsEffect) {
    mw->m_attackCheck = 0;
    MachineTable[kTestPlayerMachine].repairValue = 3;
    constexpr int kBowCost = 5;
    const struct {
        int effect;
        int fixed;
        int shot;
    } effects[] = {{0, 3, kBowCost}, {26, 6, 2 * kBowCost}, {27, 1, kBowCost / 2}};
    for (const auto& e : effects) {
        SCOPED_TRACE(e.effect);
        UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
        battle->State(3, 3).effectType = static_cast<std::int16_t>(e.effect);
        const int parts = BattleUnits().ValueTypeParts2(u);
        ASSERT_GT(parts, 1);
        int heal = 3 * parts;
        if (e.effect == 26) heal *= 2;
        if (e.effect == 27) heal /= 2;
        heal = std::max(heal, 3);
        const struct {
            const char* what;
            const std::string& row;
            int cost;
        } actions[] = {
            {"hide", kHideRow, e.fixed},
            {"detection", kDetectRow, e.fixed},
            {"heal", kHealRow, heal},
            {"shot", kAttackRow, e.shot},
        };
        for (const auto& a : actions) {
            SCOPED_TRACE(a.what);
            u.ap = 30;
            u.hp = 50;
            u.concealed = 0;
            Bow(u, kBowCost, kUnlimitedRounds);
            UnitRecord& target = Place(90, kTestEnemyMachine, 6, 3);
            target.hp = target.maxHp = 5000;
            Answer({playerturn::kYes});
            Command(u, a.row);
            if (player->pendingCommand != 0) Click(6, 3);  // the detection's cell, the shot's target
            if (player->pendingCommand != 0) RightClick(6, 3);
            EXPECT_EQ(u.ap, 30 - a.cost);
            ASSERT_EQ(player->pendingCommand, 0);
            Remove(target);
        }
        battle->State(3, 3).effectType = 0;
        Remove(u);
    }
}

// Healing adds the expected h plus the low two bits of one draw plus 1, and stops at the maximum.
TEST_F(PlayerActionsTest, HealingAddsItsDrawAndStopsAtTheMaximum) {
    UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
    MachineTable[kTestPlayerMachine].repair = 35;
    const int h = BattleUnits().ValuePieWis(u) / 10;
    ASSERT_GT(h, 0);
    const struct {
        std::uint32_t draw;
        int hp;
        int want;
    } cases[] = {
        {0x00000000u, 50, 50 + h + 1},   {0x00010001u, 50, 50 + h + 2}, {0x7FFF0002u, 50, 50 + h + 3},
        {0xFFFFFFFFu, 50, 50 + h + 4},   {0x00000003u, 99, 100},        {0x00000000u, 100, 100},
        {0x00000003u, 100 - h - 4, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.draw << std::dec << " from " << c.hp);
        u.ap = 20;
        u.hp = static_cast<std::uint16_t>(c.hp);
        Answer({playerturn::kYes});
        {
            // The draw is scripted only around the heal: the question box's click comes first.
            menuRow = kHealRow;
            pointed.cellId = u.cellX | u.cellY << 8;
            testsupport::ScriptedRandom draws({c.draw});
            testsupport::PostClick(mw->Handle(), kOverTheMap.x, kOverTheMap.y);
            DispatchAll();
            EXPECT_TRUE(draws.AllUsed()) << "one draw, no other";
        }
        EXPECT_EQ(u.hp, c.want);
        EXPECT_EQ(u.ap, 20 - PlayerWindow::HealCost(u));
    }
}

// A weapon lost on its own shot leaves an empty slot: its rounds stay 0 instead of wrapping to
// 255, and the attack ends though AP would allow another; a weapon only worn keeps shooting.
TEST_F(PlayerActionsTest, AWeaponLostOnItsShotLeavesNoRoundsAndEndsTheAttack) {
    mw->m_attackCheck = 0;
    const struct {
        const char* what;
        std::uint8_t rounds;
        std::uint8_t durability;
        bool lost;
    } cases[] = {
        {"lost, counted rounds", 3, 1, true},
        {"lost, unlimited rounds", kUnlimitedRounds, 1, true},
        {"worn, counted rounds", 3, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
        WeaponSlot& slot = Bow(u, 5, c.rounds, c.durability);
        WeaponTable[kBow].reliability = 0;  // every wear roll loses a point
        UnitRecord& target = Place(90, kTestEnemyMachine, 6, 3);
        target.hp = target.maxHp = 5000;
        Command(u, kAttackRow);
        ASSERT_EQ(player->pendingCommand, command::kAttack);
        {
            // Every draw 99: the shot's roll is 100, a fumble, which wears the weapon.
            testsupport::ScriptedRandom draws;
            for (int i = 0; i < 100; ++i) draws.Then({99});
            Click(6, 3);
        }
        EXPECT_EQ(u.ap, 15);
        if (c.lost) {
            EXPECT_EQ(slot.weapon, 0);
            EXPECT_EQ(slot.ammunition, 0) << "no wrap to 255";
            EXPECT_EQ(player->pendingCommand, 0);
            EXPECT_EQ(MarkedCells(), 0);
        } else {
            EXPECT_EQ(slot.durability, 1);
            EXPECT_EQ(slot.ammunition, 2);
            EXPECT_EQ(player->pendingCommand, command::kAttack);
            RightClick(6, 3);
        }
        ASSERT_EQ(player->pendingCommand, 0);
        Remove(target);
        Remove(u);
    }
}

// An attack's steps in their order: the state word at byte 232 is already clear when the first
// cell's animation plays, while the AP and the rounds are paid only after the last cell.
TEST_F(PlayerActionsTest, AnAttackClearsItsStateWordFirstAndPaysAfterItsCells) {
    mw->m_attackCheck = 0;
    UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
    u.statue = 1;
    const WeaponSlot& slot = Bow(u, 5, 4);
    WeaponTable[kBow].areaRadius = 1;
    Place(90, kTestEnemyMachine, 6, 3);
    struct Seen {
        int statue, ap, rounds;
    };
    std::vector<Seen> seen;
    TheBattleServices().playAnimation = [&](int, int, UnitRecord*, int, int, int) {
        seen.push_back({u.statue, u.ap, slot.ammunition});
    };
    Command(u, kAttackRow);
    ASSERT_EQ(player->pendingCommand, command::kAttack);
    Click(6, 3);
    ASSERT_GT(seen.size(), 1u) << "an animation per cell of the area";
    for (const Seen& s : seen) {
        EXPECT_EQ(s.statue, 0);
        EXPECT_EQ(s.ap, 20);
        EXPECT_EQ(s.rounds, 4);
    }
    EXPECT_EQ(u.ap, 15);
    EXPECT_EQ(slot.ammunition, 3);
    RightClick(6, 3);
}

// The hand-over's allies: the six cells around the unit and no farther, the same side, holding no
// unit, carried by no triple's main unit as its second or third member, and of a class below 3.
TEST_F(PlayerActionsTest, TheHandOverMarksOnlyEligibleAlliesAroundTheUnit) {
    constexpr std::uint8_t kClass3 = 9;
    MachineTable[kClass3] = MachineTable[kTestPlayerMachine];
    MachineTable[kClass3].machineClass = 3;
    const struct {
        const char* what;
        int n;
        std::uint8_t machine;
        int x, y;
        std::function<void(UnitRecord&)> set;
        bool marked;
    } cases[] = {
        {"an ally beside", 4, kTestPlayerMachine, 5, 4, nullptr, true},
        {"an ally on the row above", 4, kTestPlayerMachine, 4, 3, nullptr, true},
        {"an ally two cells away", 4, kTestPlayerMachine, 6, 4, nullptr, false},
        {"an ally holding a unit", 4, kTestPlayerMachine, 5, 4, [](UnitRecord& a) { a.carriedUnit = 30; }, false},
        {"the second member, carried", 8, kTestPlayerMachine, 5, 4,
         [](UnitRecord&) { BattleUnitTable[7].secondMemberKind = 1; }, false},
        {"the third member, carried", 9, kTestPlayerMachine, 5, 4,
         [](UnitRecord&) { BattleUnitTable[7].thirdMemberKind = 1; }, false},
        {"the third member, not carried", 9, kTestPlayerMachine, 5, 4, nullptr, true},
        {"class 3", 4, kClass3, 5, 4, nullptr, false},
        {"an enemy", 90, kTestEnemyMachine, 5, 4, nullptr, false},
    };
    UnitRecord& u = Place(1, kTestPlayerMachine, 4, 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRecord& other = Place(c.n, c.machine, c.x, c.y);
        if (c.set) c.set(other);
        Command(u, kHandOverRow);
        EXPECT_EQ(player->pendingCommand, c.marked ? command::kHandOver : 0);
        EXPECT_EQ(Map().StateAt(c.x, c.y)->mark, c.marked ? kMarkGreen : 0);
        EXPECT_EQ(MarkedCells(), c.marked ? 1 : 0) << "the unit's own cell is never marked";
        if (player->pendingCommand != 0) RightClick(c.x, c.y);
        EXPECT_EQ(MarkedCells(), 0);
        BattleUnitTable[7] = {};
        Remove(other);
    }
}

// The hiding question's defence: c is the cell's cover + 5 and v the machine's concealment (with
// the items'); the defence shown is 3c once v passes 2c, else 2c + v.
TEST_F(PlayerActionsTest, TheHidingQuestionShowsTheDefenceOfCoverAndConcealment) {
    const struct {
        std::uint8_t cover;
        std::uint8_t concealment;
        int defence;
    } cases[] = {
        {0, 0, 10}, {0, 4, 14}, {0, 10, 20}, {0, 11, 15}, {3, 16, 32}, {3, 17, 24},
    };
    UnitRecord& u = Place(1, kTestPlayerMachine, 4, 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cover " << int{c.cover} << ", concealment " << int{c.concealment});
        battle->State(4, 4).coverBonus = c.cover;
        MachineTable[kTestPlayerMachine].concealment = c.concealment;
        box->asked.clear();
        Answer({playerturn::kNo});
        Command(u, kHideRow);
        EXPECT_EQ(box->asked, std::vector<std::string>{HideQuestion(c.defence, 3)});
        EXPECT_EQ(u.concealed, 0);
        EXPECT_EQ(u.ap, 20);
    }
}

// The detection looks as far as a watching unit does: its area is the unit's sight area with the
// watch posture, marked while the click is awaited, and an enemy past the unit's plain sight but
// within its watch range is found. The unit's posture is its own again until yes sets it.
TEST_F(PlayerActionsTest, TheDetectionSeesAsFarAsAWatchingUnit) {
    MachineTable[kTestPlayerMachine].watch = 40;  // watch range 40 / 10 + insight 4 = 8, sight 4
    UnitRecord& u = Place(1, kTestPlayerMachine, 2, 6);
    UnitRecord& distant = Place(90, kTestEnemyMachine, 9, 6);
    distant.findState = 0;
    ASSERT_EQ(CHexMap::Distance({2, 6}, {9, 6}), 7);
    std::vector<std::pair<int, int>> area;
    {
        u.watching = 1;
        const std::unique_ptr<CCellList> watched = Control().ComputeSightArea(u, 0);
        u.watching = 0;
        for (const CellRecord* r : watched->Records()) area.emplace_back(r->x, r->y);
    }
    std::sort(area.begin(), area.end());
    ASSERT_TRUE(std::binary_search(area.begin(), area.end(), std::pair{9, 6}));
    {
        const std::unique_ptr<CCellList> plain = Control().ComputeSightArea(u, 0);
        ASSERT_LT(plain->GetSize(), static_cast<int>(area.size())) << "the plain sight is smaller";
    }
    Command(u, kDetectRow);
    ASSERT_EQ(player->pendingCommand, command::kDetect);
    EXPECT_EQ(u.watching, 0);
    std::vector<std::pair<int, int>> marked;
    for (int y = 0; y < Map().height; ++y)
        for (int x = 0; x < Map().width; ++x)
            if (Map().StateAt(x, y)->mark != 0) marked.emplace_back(x, y);
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked, area);
    Answer({playerturn::kYes});
    Click(1, 1);
    EXPECT_NE(distant.findState, 0);
    ASSERT_FALSE(Notices().empty()) << "the find is told";
    EXPECT_EQ(Notices().back(), kEnemyFound);
    EXPECT_EQ(u.watching, 1);
    EXPECT_EQ(MarkedCells(), 0);
}

}  // namespace
