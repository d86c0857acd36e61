// The player's turn on a small battle: the command menu's offers, the routing of map clicks and
// right clicks, the end of the phase, and the moves, attacks and unit actions carried out
// through scripted answers, each checked against the unit tables and the map's marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/GameParts.h"
#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/AllMap.h"
#include "battle/turns/PlayerTurnServices.h"
#include "battle/turns/PlayerWindow.h"
#include "media/Dib.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/MachineTable.h"
#include "party/tables/WeaponTable.h"
#include "platform/MessageQueue.h"
#include "tests/support/app/PumpHook.h"
#include "tests/support/battle/ScriptedRandom.h"
#include "tests/support/turns/BattleTurnsFixture.h"
#include "tools/SampleCanvas.h"

namespace {

using testsupport::kTestEnemyMachine;
using testsupport::kTestPlayerMachine;

// Shift-JIS texts the tests look for.
const std::string kCombatMoveText = "\x90\xed\x93\xac\x88\xda\x93\xae";
const std::string kAskMovePrefix = "\x95\x4b\x97\x76\x41\x50\x20";  // "必要AP "
const std::string kShortApPrefix = "\x41\x50\x82\xaa\x91\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1";

constexpr std::uint8_t kBow = 5;

// The ends of a battle the scenario command asks for, written down in their order.
class EndRecordingParts : public GameParts {
public:
    void EndBattleResult(MainWindow&, int result) override { calls->push_back("result " + std::to_string(result)); }
    std::vector<std::string>* calls = nullptr;
};

class PlayerTurnTest : public testsupport::BattleTurnsTest {
protected:
    void SetUp() override {
        testsupport::BattleTurnsTest::SetUp();
        parts.calls = &calls;
        StartBattle();
        Control().phase = GameControl::kPhasePlayerTurn;
        PlayerTurnServices& p = ThePlayerTurnServices();
        p.ask = ScriptedAsk(answers, questions);
        p.chooseCommand = [this](const std::vector<std::string>& names, const std::vector<const std::uint32_t*>&) {
            menus.push_back(names);
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == pick) return static_cast<int>(i);
            }
            return -1;
        };
        p.chooseAttackWeapon = [this](UnitRecord&) { return weaponChoice; };
        BattleServices& s = TheBattleServices();
        s.showStatusPanel = [this] { calls.push_back("panel"); };
        s.showUnitInPanel = [this](UnitRecord&) { calls.push_back("unit in panel"); };
        s.addRangeCell = [this](int, int) { ++rangeCells; };
        s.clearRangeLayer = [this] { rangeCells = 0; };
    }
    void TearDown() override {
        ThePlayerTurnServices() = {};
        testsupport::BattleTurnsTest::TearDown();
    }

    // Clicks a cell as the map's click hands it over.
    void Click(int x, int y) { player->OnMapClick(0, 0, 0, x, y); }
    void RightClick(int x, int y) { player->OnRightClick(0, 0, 0, x, y); }
    // The unit chooses the command with this menu text.
    void Choose(UnitRecord& u, const std::string& text) {
        pick = text;
        Click(u.cellX, u.cellY);
    }
    // The bow of these tests with its AP cost column and its rounds.
    WeaponSlot& ArmBow(UnitRecord& u, std::uint8_t cost, std::uint8_t rounds) {
        return BattleTurnsTest::ArmBow(u, {.id = kBow, .cost = cost, .damageDice = 2, .damageBonus = 1}, rounds);
    }

    std::vector<std::string> calls;
    EndRecordingParts parts;
    ScopedGameParts installed{parts};
    std::deque<int> answers;
    std::vector<std::string> questions;
    std::vector<std::vector<std::string>> menus;
    std::string pick;
    int weaponChoice = 0;
    int rangeCells = 0;
};

// Which commands a unit is offered, in their order: the status bits, the binding conditions of a
// controlled unit's last move, the machine's attribute and class, spells, options and the
// scenario's own command.
TEST_F(PlayerTurnTest, TheMenuOffersTheCommandsTheUnitMayGive) {
    using namespace command;
    const std::vector<std::uint16_t> all = {kCombatMove, kPatrolMove, kAlertMove, kAttack,       kHide,
                                            kDetect,     kHeal,       kHandOver,  kChangeWeapons};
    const struct {
        const char* what;
        std::uint8_t status;
        int machineClass;
        int attribute;
        bool bound;
        bool concealed;
        bool spell;
        bool option;
        bool hookText;
        std::vector<std::uint16_t> ids;
    } cases[] = {
        {"free", 0, 0, 4, false, false, false, false, false, all},
        {"no move",
         1,
         0,
         4,
         false,
         false,
         false,
         false,
         false,
         {kAttack, kHide, kDetect, kHeal, kHandOver, kChangeWeapons}},
        {"controlled, may still make the combat move",
         1 | 128,
         0,
         4,
         false,
         false,
         false,
         false,
         false,
         {kCombatMove, kAttack, kHide, kDetect, kHeal, kHandOver, kChangeWeapons}},
        {"controlled but bound",
         1 | 128,
         0,
         4,
         true,
         false,
         false,
         false,
         false,
         {kAttack, kHide, kDetect, kHeal, kHandOver, kChangeWeapons}},
        {"no attack",
         2,
         0,
         4,
         false,
         false,
         false,
         true,
         false,
         {kCombatMove, kPatrolMove, kAlertMove, kHide, kDetect, kHeal, kHandOver, kChangeWeapons}},
        {"no magic", 4, 0, 4, false, false, true, false, false, all},
        {"no hide",
         8,
         0,
         4,
         false,
         false,
         false,
         false,
         false,
         {kCombatMove, kPatrolMove, kAlertMove, kAttack, kDetect}},
        {"no detection",
         16,
         0,
         4,
         false,
         false,
         false,
         false,
         false,
         {kCombatMove, kPatrolMove, kAlertMove, kAttack, kHide, kHeal, kHandOver, kChangeWeapons}},
        {"distortion",
         64,
         0,
         4,
         false,
         false,
         false,
         false,
         true,
         {kCombatMove, kPatrolMove, kAlertMove, kAttack, kReleaseDistortion, kHide, kDetect, kHeal, kHandOver,
          kChangeWeapons}},
        {"everything blocked", 63, 0, 4, false, false, true, true, true, {}},
        {"a flyer",
         0,
         0,
         3,
         false,
         false,
         false,
         false,
         false,
         {kCombatMove, kPatrolMove, kAlertMove, kFlightMove, kAttack, kHide, kDetect, kHeal, kHandOver,
          kChangeWeapons}},
        {"spells, options, concealed",
         0,
         0,
         4,
         false,
         true,
         true,
         true,
         false,
         {kCombatMove, kPatrolMove, kAlertMove, kAttack, kMagic, kCombatOption, kDetect, kHeal, kHandOver,
          kChangeWeapons}},
        {"class 3: no exchange",
         0,
         3,
         4,
         false,
         false,
         false,
         false,
         true,
         {kCombatMove, kPatrolMove, kAlertMove, kAttack, kHide, kDetect, kHeal}},
        {"class 10: the scenario's command",
         0,
         10,
         4,
         false,
         false,
         false,
         false,
         true,
         {kCombatMove, kPatrolMove, kAlertMove, kAttack, kHide, kDetect, kHeal, kScenario}},
        {"the scenario's command",
         0,
         0,
         4,
         false,
         false,
         false,
         false,
         true,
         {kCombatMove, kPatrolMove, kAlertMove, kAttack, kHide, kDetect, kHeal, kHandOver, kChangeWeapons, kScenario}},
        {"no scenario command without a move",
         1,
         0,
         4,
         false,
         false,
         false,
         false,
         true,
         {kAttack, kHide, kDetect, kHeal, kHandOver, kChangeWeapons}},
    };
    const char* scenarioText = "\x8a\x4a\x82\xaf\x82\xe9";
    TheBattleServices().commandTextHook = [&](UnitRecord* u) -> const char* {
        return u->reserved2[0] != 0 ? scenarioText : nullptr;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
        MachineTable[kTestPlayerMachine].machineClass = static_cast<std::uint8_t>(c.machineClass);
        MachineTable[kTestPlayerMachine].attribute = static_cast<std::uint8_t>(c.attribute);
        u.blockMask = c.status;
        u.webTurns = c.bound ? 2 : 0;
        u.concealed = c.concealed ? 1 : 0;
        u.magic[0] = c.spell ? 7 : 0;
        u.options[0].option = c.option ? 3 : 0;
        u.reserved2[0] = c.hookText ? 1 : 0;
        CommandList list;
        player->BuildCommandList(u, list);
        EXPECT_EQ(list.ids, c.ids);
        ASSERT_EQ(list.names.size(), list.ids.size());
        ASSERT_EQ(list.colours.size(), list.ids.size());
        for (std::size_t i = 0; i < list.ids.size(); ++i) {
            const std::uint16_t id = list.ids[i];
            const std::uint32_t want = command::IsMove(id)                                    ? 0x000080FFu
                                       : id == kAttack || id == kMagic || id == kCombatOption ? 0x00FF4000u
                                       : id == kScenario                                      ? 0x0040FF00u
                                                                                              : 0u;
            EXPECT_EQ(list.colours[i] ? *list.colours[i] : 0u, want) << id;
        }
        if (!list.ids.empty() && list.ids.back() == kScenario) {
            EXPECT_EQ(list.names.back(), scenarioText);
        }
        if (!list.ids.empty() && list.ids.front() == kCombatMove) {
            EXPECT_EQ(list.names.front(), kCombatMoveText);
        }
    }
}

// Spells and options carried by weapons count as well: a weapon with charges of its spell, and a
// weapon whose row names a technique.
TEST_F(PlayerTurnTest, WeaponsCarrySpellsAndTechniquesIntoTheMenu) {
    UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
    WeaponSlot& slot = ArmBow(u, 3, 5);
    const auto offered = [&](std::uint16_t id) {
        CommandList list;
        player->BuildCommandList(u, list);
        return std::find(list.ids.begin(), list.ids.end(), id) != list.ids.end();
    };
    EXPECT_FALSE(offered(command::kMagic));
    EXPECT_FALSE(offered(command::kCombatOption));
    WeaponTable[kBow].spell = 9;
    EXPECT_FALSE(offered(command::kMagic));  // no charges left
    slot.spellCharges = 2;
    EXPECT_TRUE(offered(command::kMagic));
    WeaponTable[kBow].technique = 4;
    EXPECT_TRUE(offered(command::kCombatOption));
}

// A controlled unit that may still make its combat move loses it under each binding condition
// alone.
TEST_F(PlayerTurnTest, EachBindingConditionTakesTheLastCombatMoveAway) {
    UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
    const struct {
        const char* what;
        void (*bind)(UnitRecord&);
    } cases[] = {
        {"free", [](UnitRecord&) {}},
        {"cursed", [](UnitRecord& r) { r.cursed = 1; }},
        {"paralysed", [](UnitRecord& r) { r.paralysed = 1; }},
        {"bound", [](UnitRecord& r) { r.boundTurns = 1; }},
        {"petrified", [](UnitRecord& r) { r.petrifiedTurns = 1; }},
        {"frozen", [](UnitRecord& r) { r.frozen = 1; }},
        {"confused", [](UnitRecord& r) { r.confusedTurns = 1; }},
        {"in a web", [](UnitRecord& r) { r.webTurns = 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        u.cursed = 0;
        u.paralysed = u.boundTurns = u.petrifiedTurns = u.frozen = u.confusedTurns = u.webTurns = 0;
        c.bind(u);
        u.blockMask = 1 | 128;
        CommandList list;
        player->BuildCommandList(u, list);
        const bool offered = std::find(list.ids.begin(), list.ids.end(), command::kCombatMove) != list.ids.end();
        EXPECT_EQ(offered, std::string(c.what) == "free");
    }
}

// A click without a pending command opens the menu only for the player's own or controlled units
// that are not fully blocked; a pending command takes only marked cells, but detection any cell.
TEST_F(PlayerTurnTest, ClicksOpenTheMenuOrGoToThePendingCommand) {
    Place(1, kTestPlayerMachine, 3, 3);
    UnitRecord& blocked = Place(4, kTestPlayerMachine, 5, 3);
    blocked.blockMask = 31;
    Place(90, kTestEnemyMachine, 8, 8);
    UnitRecord& controlled = Place(91, kTestEnemyMachine, 8, 3);
    controlled.controlTurns = 2;
    const struct {
        int x, y;
        bool menu;
    } cases[] = {{3, 3, true}, {5, 3, false}, {8, 8, false}, {8, 3, true}, {6, 6, false}};
    for (const auto& c : cases) {
        menus.clear();
        Click(c.x, c.y);
        EXPECT_EQ(menus.size(), c.menu ? 1u : 0u) << c.x << " " << c.y;
        EXPECT_EQ(player->pendingCommand, 0);
    }

    // A pending move ignores an unmarked cell.
    Choose(BattleUnitTable[1], kCombatMoveText);
    ASSERT_EQ(player->pendingCommand, command::kCombatMove);
    Map().StateAt(11, 11)->mark = 0;
    Click(11, 11);
    EXPECT_EQ(player->pendingCommand, command::kCombatMove);
    EXPECT_EQ(BattleUnitTable[1].cellX, 3);
}

// The turn is announced and waits for the player; it ends only while no command is pending, and
// then exactly once.
TEST_F(PlayerTurnTest, TheTurnEndsOnlyWithoutAPendingCommand) {
    int buttons = 0;
    ThePlayerTurnServices().addTacticsButtons = [&] { ++buttons; };
    player->StartTurn();
    EXPECT_EQ(player->phaseActive, 1);
    EXPECT_EQ(buttons, 1);
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0], "\x83\x76\x83\x8c\x83\x43\x83\x84\x81\x5b\x83\x5e\x81\x5b\x83\x93");  // プレイヤーターン
    EXPECT_FALSE(ControllerGotAStep());

    Place(1, kTestPlayerMachine, 3, 3);
    Choose(BattleUnitTable[1], kCombatMoveText);
    player->EndPhase();
    EXPECT_FALSE(ControllerGotAStep());  // a move is pending
    RightClick(4, 4);
    EXPECT_EQ(player->pendingCommand, 0);
    player->EndPhase();
    EXPECT_EQ(player->phaseActive, 0);
    EXPECT_TRUE(ControllerGotAStep());
    player->EndPhase();
    EXPECT_FALSE(ControllerGotAStep());
}

// The turn's start loads the minimap's map picture afresh before it redraws the minimap: a view
// turned back meanwhile (as a restored battle does) shows its own picture, with the units on it.
TEST_F(PlayerTurnTest, TheTurnStartReloadsTheMinimapPictureBeforeItsRedraw) {
    for (int s = 1; s <= 4; ++s) {
        tools::Rgba picture(CAllMap::kSquare + 1, CAllMap::kSquare + 1,
                            {0, static_cast<std::uint8_t>(40 * s), 60, 255});
        picture.At(0, 1) = {255, 0, 255, 255};
        tools::WriteRgbBmp(work.Path() / "data" / ("map03s" + std::to_string(s) + ".bmp"), picture);
    }
    Place(1, kTestPlayerMachine, 5, 6);
    mw->m_allMap = new CAllMap(3, Map());
    CAllMap& minimap = *mw->m_allMap;
    minimap.Rotate(1);
    minimap.rotation = 0;  // turned back without a new picture
    TheBattleServices().redrawMinimap = [&](int) { minimap.Redraw(); };
    ThePlayerTurnServices().addTacticsButtons = [] {};
    player->StartTurn();
    CDib first;
    ASSERT_EQ(first.Load("data\\map03s1.bmp"), 1);
    EXPECT_EQ(minimap.MapPicture()->GetPixelRGB(96, 96), first.GetPixelRGB(96, 96));
    CDib refer;
    ASSERT_EQ(refer.Load("data\\refer.bmp"), 1);
    const plat::POINT p = minimap.CellToPanel(5, 6);
    EXPECT_EQ(minimap.Panel()->GetPixelRGB(p.x + CAllMap::kDotX, p.y + CAllMap::kDotY) & 0xFFFFFF,
              refer.GetPixelRGB(300, 0) & 0xFFFFFF)
        << "the unit's dot drawn after the picture was laid";
    delete mw->m_allMap;
    mw->m_allMap = nullptr;
}

// A move: the reachable cells marked and shown, an adjacent cell without a question, a farther one
// asked with its cost (no keeps everything pending), the command going on after each move, and the
// right click ending it with no mark left.
TEST_F(PlayerTurnTest, MovesAskForFartherCellsAndGoOnUntilCancelled) {
    UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
    Choose(u, kCombatMoveText);
    ASSERT_EQ(player->pendingCommand, command::kCombatMove);
    ASSERT_NE(player->moveCosts, nullptr);
    const int marked = MarkedCells();
    EXPECT_GT(marked, 6);
    EXPECT_EQ(rangeCells, marked);

    Click(4, 3);  // adjacent: never asked
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(u.cellX, 4);
    EXPECT_EQ(Map().UnitAt(4, 3), 1);
    EXPECT_LT(u.ap, 20);
    EXPECT_EQ(player->pendingCommand, command::kCombatMove);  // the command goes on
    ASSERT_NE(player->moveCosts, nullptr);
    const int apAfterStep = u.ap;
    const int cost = player->moveCosts->CostAt(7, 3);
    ASSERT_GT(cost, 0);

    answers = {playerturn::kNo};
    Click(7, 3);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0],
              kAskMovePrefix + std::to_string(cost) + "\x0a\x8e\xc0\x8d\x73\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48");
    EXPECT_EQ(u.cellX, 4);
    EXPECT_EQ(player->pendingCommand, command::kCombatMove);
    EXPECT_NE(Map().StateAt(7, 3)->mark, 0);

    answers = {playerturn::kYes};
    Click(7, 3);
    EXPECT_EQ(u.cellX, 7);
    EXPECT_EQ(u.ap, apAfterStep - cost);

    RightClick(8, 8);
    EXPECT_EQ(player->pendingCommand, 0);
    EXPECT_EQ(player->moveCosts, nullptr);
    EXPECT_EQ(MarkedCells(), 0);
    EXPECT_EQ(u.cellX, 7);
}

// With MoveCheck off nothing is asked, not even for a farther cell; a unit left without AP ends
// the move command.
TEST_F(PlayerTurnTest, AMoveWithoutTheQuestionEndsWhenNothingIsLeftToReach) {
    mw->m_moveCheck = 0;
    UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
    Choose(u, kCombatMoveText);
    ASSERT_EQ(player->pendingCommand, command::kCombatMove);
    const int cost = player->moveCosts->CostAt(5, 3);
    ASSERT_GT(cost, 0);
    RightClick(3, 3);
    u.ap = static_cast<std::uint8_t>(cost);  // just enough for two cells
    Choose(u, kCombatMoveText);
    ASSERT_EQ(player->pendingCommand, command::kCombatMove);
    Click(5, 3);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(u.cellX, 5);
    EXPECT_EQ(u.ap, 0);
    EXPECT_EQ(player->pendingCommand, 0);
    EXPECT_EQ(player->moveCosts, nullptr);
    EXPECT_EQ(MarkedCells(), 0);
}

// A right click while the move walks only stops it: the move ends after its step, the command ends
// with no marks, and the cost map is freed once the move has returned (the sanitizers watch).
TEST_F(PlayerTurnTest, ARightClickDuringAMoveStopsItAfterItsStep) {
    mw->m_moveCheck = 0;
    UnitRecord& u = Place(1, kTestPlayerMachine, 2, 3);
    Choose(u, kCombatMoveText);
    ASSERT_NE(player->moveCosts, nullptr);
    int target = 2;  // the farthest marked cell of the row
    for (int x = 3; x < Map().width; ++x)
        if (Map().StateAt(x, 3)->mark != 0) target = x;
    ASSERT_GE(target, 5);
    testsupport::PumpHook hook;
    bool clicked = false;
    hook.Post([&] {
        clicked = player->MoveRunning();
        RightClick(target, 3);
    });
    Click(target, 3);
    EXPECT_TRUE(clicked);
    EXPECT_GT(u.cellX, 2);
    EXPECT_LT(u.cellX, target);
    EXPECT_EQ(player->pendingCommand, 0);
    EXPECT_EQ(player->moveCosts, nullptr);
    EXPECT_EQ(MarkedCells(), 0);
    EXPECT_EQ(battle->IndexFault(), "");
}

// Whether the move command goes on after a move: not when the unit fell on the way, not when the
// walk left its status at exactly "no move" or exactly "no attack", and not when an enemy's
// reaction stopped it while a web holds it; otherwise the reachable cells are marked afresh.
TEST_F(PlayerTurnTest, AMoveGoesOnUnlessTheUnitFellIsBlockedOrWasStoppedInAWeb) {
    const struct {
        const char* what;
        std::uint8_t status;  // the status the walk leaves
        bool destroyed;
        bool web;
        bool archer;  // an enemy that sees the path and shoots at the mover
        bool goesOn;
    } cases[] = {
        {"a plain move", 0, false, false, false, true},
        {"no move left", 1, false, false, false, false},
        {"no attack left", 2, false, false, false, false},
        {"neither move nor attack", 3, false, false, false, true},
        {"destroyed on the way", 0, true, false, false, false},
        {"in a web, nobody reacted", 0, false, true, false, true},
        {"stopped by a reaction", 0, false, false, true, true},
        {"stopped by a reaction in a web", 0, false, true, true, false},
    };
    mw->m_moveCheck = 0;
    constexpr std::uint8_t kArcherBow = 6;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRecord& u = Place(1, kTestPlayerMachine, 2, 5);
        MachineTable[kTestPlayerMachine].armour = 50;  // the shots do no harm
        if (c.archer) {
            UnitRecord& archer = Place(90, kTestEnemyMachine, 4, 7);
            BattleTurnsTest::ArmBow(archer, {.id = kArcherBow, .maxRange = 20, .damageBonus = 1}, kUnlimitedRounds);
            archer.pp = archer.maxPp = 50;
            Control().UpdateSight(archer, 0, 0);  // the enemy's side sees the row
            g_randomState = 1;
        }
        Choose(u, kCombatMoveText);
        ASSERT_EQ(player->pendingCommand, command::kCombatMove);
        ASSERT_NE(Map().StateAt(5, 5)->mark, 0);
        testsupport::PumpHook hook;
        hook.Post([&] {
            // Runs in the walk's pump before its first step, after the move set the status.
            if (c.status != 0) u.blockMask = c.status;
            if (c.destroyed) u.destroyed = 1;
            if (c.web) u.webTurns = 2;
        });
        Click(5, 5);
        EXPECT_EQ(player->pendingCommand, c.goesOn ? command::kCombatMove : 0);
        EXPECT_EQ(player->moveCosts != nullptr, c.goesOn);
        EXPECT_EQ(MarkedCells() != 0, c.goesOn);
        if (c.archer) {
            EXPECT_LT(u.cellX, 5) << "the reaction stopped the move";
        }
        RightClick(0, 0);
        EXPECT_EQ(player->pendingCommand, 0);
        EXPECT_EQ(MarkedCells(), 0);
        if (u.cellX != 0) Map().SetUnitAt(u.cellX, u.cellY, 0);
        u = {};
        if (c.archer) {
            Map().SetUnitAt(4, 7, 0);
            BattleUnitTable[90] = {};
        }
        for (int y = 0; y < Map().height; ++y)
            for (int x = 0; x < Map().width; ++x) Map().StateAt(x, y)->sight = {};
    }
}

// Each move command prepares its own kind: the flight marks exactly the cells a flight reaches,
// which differ from the combat move's.
TEST_F(PlayerTurnTest, EachMoveCommandMarksTheCellsOfItsOwnKind) {
    UnitRecord& u = Place(1, testsupport::kTestPlayerFlyer, 3, 3);
    MachineTable[testsupport::kTestPlayerFlyer].attribute = 3;
    battle->Ground(5, 3, 40);  // a cliff a flyer passes over and a walker does not
    battle->Ground(5, 4, 40);
    battle->Ground(5, 2, 40);
    const struct {
        const char* text;
        std::uint16_t id;
        int kind;
    } cases[] = {
        {"\x90\xed\x93\xac\x88\xda\x93\xae", command::kCombatMove, 0},
        {"\x8f\xa3\x89\xfa\x88\xda\x93\xae", command::kPatrolMove, 1},
        {"\x8c\x78\x89\xfa\x88\xda\x93\xae", command::kAlertMove, 2},
        {"\x94\xf2\xe3\xc4\x88\xda\x93\xae", command::kFlightMove, 3},
    };
    std::vector<std::vector<bool>> marksByKind;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Choose(u, c.text);
        ASSERT_EQ(player->pendingCommand, c.id);
        const std::unique_ptr<MoveCostMap> own = Control().ComputeMoveCosts(u, c.kind);
        std::vector<bool> marks;
        for (int y = 0; y < Map().height; ++y) {
            for (int x = 0; x < Map().width; ++x) {
                const MoveCostEntry* e = own->Entry(x, y);
                const bool reachable = e != nullptr && e->cost != 0 && e->state != 0;
                EXPECT_EQ(Map().StateAt(x, y)->mark != 0, reachable) << x << "," << y;
                marks.push_back(reachable);
            }
        }
        marksByKind.push_back(marks);
        RightClick(0, 0);
        ASSERT_EQ(player->pendingCommand, 0);
    }
    EXPECT_NE(marksByKind[3], marksByKind[0]) << "the flight reaches other cells than the combat move";
}

// An attack: the targets marked, the question, the shot paid in AP and ammunition, and the targets
// marked again while AP and rounds allow another shot of the same cost.
TEST_F(PlayerTurnTest, AttacksRetargetUntilApOrAmmunitionRunOut) {
    const struct {
        const char* what;
        int ap;
        std::uint8_t rounds;
        int shots;  // shots made with yes to every question
        int apLeft;
        std::uint8_t roundsLeft;
    } cases[] = {
        {"AP for two shots", 12, kUnlimitedRounds, 2, 2, kUnlimitedRounds},
        {"AP for exactly two shots", 10, kUnlimitedRounds, 2, 0, kUnlimitedRounds},
        {"the last round", 20, 1, 1, 15, 0},
        {"two rounds", 20, 2, 2, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
        u.ap = static_cast<std::uint8_t>(c.ap);
        u.statue = 1;
        WeaponSlot& slot = ArmBow(u, 5, c.rounds);
        UnitRecord& enemy = Place(90, kTestEnemyMachine, 6, 3);
        enemy.hp = enemy.maxHp = 5000;
        weaponChoice = 0;
        Choose(u, "\x95\xa8\x97\x9d\x8d\x55\x8c\x82");
        ASSERT_EQ(player->pendingCommand, command::kAttack);
        ASSERT_NE(player->targetCells, nullptr);
        EXPECT_NE(Map().StateAt(6, 3)->mark, 0);
        int shots = 0;
        while (player->pendingCommand == command::kAttack && shots < 10) {
            answers = {playerturn::kYes};
            Click(6, 3);
            ++shots;
        }
        EXPECT_EQ(shots, c.shots);
        EXPECT_EQ(u.ap, c.apLeft);
        EXPECT_EQ(slot.ammunition, c.roundsLeft);
        EXPECT_EQ(u.statue, 0);
        EXPECT_EQ(player->targetCells, nullptr);
        EXPECT_EQ(MarkedCells(), 0);
        questions.clear();
    }
}

// Short AP: the missing AP told, nothing shot, the targets still marked; the right click then
// clears them and ends the attack. A question answered no keeps the attack pending too.
TEST_F(PlayerTurnTest, AnAttackShortOfApKeepsItsTargetsUntilTheRightClick) {
    UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
    u.ap = 3;
    WeaponSlot& slot = ArmBow(u, 5, 4);
    Place(90, kTestEnemyMachine, 6, 3);
    Choose(u, "\x95\xa8\x97\x9d\x8d\x55\x8c\x82");
    ASSERT_EQ(player->pendingCommand, command::kAttack);
    Click(6, 3);
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0], kShortApPrefix +
                                "\x20\x95\x73\x91\xab\x41\x50\x28\x20"
                                "2"
                                "\x20\x29\x40\x24\x63");
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(u.ap, 3);
    EXPECT_EQ(slot.ammunition, 4);
    EXPECT_EQ(player->pendingCommand, command::kAttack);
    EXPECT_NE(Map().StateAt(6, 3)->mark, 0);

    u.ap = 10;
    answers = {playerturn::kNo};
    Click(6, 3);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(u.ap, 10);
    EXPECT_EQ(player->pendingCommand, command::kAttack);
    EXPECT_NE(Map().StateAt(6, 3)->mark, 0);

    RightClick(6, 3);
    EXPECT_EQ(player->pendingCommand, 0);
    EXPECT_EQ(MarkedCells(), 0);
    EXPECT_EQ(slot.ammunition, 4);
}

// A cancelled weapon choice, or a weapon with no target, ends the attack at once.
TEST_F(PlayerTurnTest, AnAttackWithoutWeaponOrTargetEndsAtOnce) {
    UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
    ArmBow(u, 5, 4);
    weaponChoice = -1;
    Choose(u, "\x95\xa8\x97\x9d\x8d\x55\x8c\x82");
    EXPECT_EQ(player->pendingCommand, 0);
    weaponChoice = 0;  // a close weapon with no enemy beside the unit
    WeaponTable[kBow].kind = kWeaponMelee;
    WeaponTable[kBow].maxRange = 1;
    Choose(u, "\x95\xa8\x97\x9d\x8d\x55\x8c\x82");
    EXPECT_EQ(player->pendingCommand, 0);
    EXPECT_EQ(player->targetCells, nullptr);
}

// A close weapon targets only found enemies: the blow that leaves none ends the attack and
// forgets the weapon, though AP and rounds would allow another.
TEST_F(PlayerTurnTest, AnAttackEndsWhenItsLastTargetFalls) {
    UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
    ArmBow(u, 5, kUnlimitedRounds);
    WeaponTable[kBow].kind = kWeaponMelee;
    WeaponTable[kBow].maxRange = 1;
    u.weapons[2] = u.weapons[0];  // the weapon in slot 2, so that the forgotten slot shows
    u.weapons[0] = {};
    UnitRecord& enemy = Place(90, kTestEnemyMachine, 4, 3);
    enemy.hp = 1;
    weaponChoice = 2;
    mw->m_attackCheck = 0;
    Choose(u, "\x95\xa8\x97\x9d\x8d\x55\x8c\x82");
    ASSERT_EQ(player->pendingCommand, command::kAttack);
    ASSERT_EQ(player->slotIndex, 2);
    {
        testsupport::ScriptedRandom rolls;  // every draw 0: the lowest roll, a critical hit
        Click(4, 3);
    }
    EXPECT_FALSE(BattleUnits().IsOnMap(enemy)) << "the shot destroyed the only target";
    EXPECT_EQ(u.ap, 15);
    EXPECT_EQ(player->pendingCommand, 0);
    EXPECT_EQ(player->slotIndex, 0);
    EXPECT_EQ(player->targetCells, nullptr);
    EXPECT_EQ(MarkedCells(), 0);
}

// With AttackCheck off the shot is made at the click, without a question; the attacker gives
// itself away whatever the shot hit.
TEST_F(PlayerTurnTest, AnAttackWithoutTheQuestionShootsAtOnceAndRevealsTheAttacker) {
    mw->m_attackCheck = 0;
    UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
    u.concealed = 1;
    u.findState = 0;
    WeaponSlot& slot = ArmBow(u, 5, 3);
    Place(90, kTestEnemyMachine, 6, 3);
    Choose(u, "\x95\xa8\x97\x9d\x8d\x55\x8c\x82");
    ASSERT_EQ(player->pendingCommand, command::kAttack);
    // The target slips away before the shot: the shot goes to the empty cell, and only the
    // attack itself can give the attacker away.
    Map().SetUnitAt(6, 3, 0);
    BattleUnitTable[90] = {};
    std::vector<std::string> plays;
    TheBattleServices().playAnimation = [&](int x, int y, UnitRecord*, int, int, int) {
        plays.push_back(std::to_string(x) + "," + std::to_string(y));
    };
    Click(6, 3);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(plays, (std::vector<std::string>{"6,3"}));
    EXPECT_EQ(slot.ammunition, 2);
    EXPECT_EQ(u.ap, 15);
    EXPECT_EQ(u.concealed, 0);
    EXPECT_EQ(u.findState, 2);
}

// An area weapon attacks every cell of its area in the area's order; only the first attack may
// wear the weapon, so a volley of fumbles costs one point of durability, not one a cell.
TEST_F(PlayerTurnTest, AnAreaAttackStrikesEachCellOnceAndWearsTheWeaponOnlyOnTheFirst) {
    mw->m_attackCheck = 0;
    UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
    WeaponSlot& slot = ArmBow(u, 5, kUnlimitedRounds);
    WeaponTable[kBow].areaRadius = 1;
    WeaponTable[kBow].reliability = 0;  // every wear roll fails
    for (const int n : {90, 91, 92}) Place(n, kTestEnemyMachine, 6 + (n - 90) % 2, 3 + (n - 90) / 2);
    Choose(u, "\x95\xa8\x97\x9d\x8d\x55\x8c\x82");
    ASSERT_EQ(player->pendingCommand, command::kAttack);
    const std::unique_ptr<CCellList> area = Control().GetWeaponAreaCells(&u, WeaponTable[kBow], 6, 3);
    ASSERT_NE(area, nullptr);
    ASSERT_GT(area->GetSize(), 3);
    std::vector<std::string> want;
    for (const CellRecord* c : area->Records()) want.push_back(std::to_string(c->x) + "," + std::to_string(c->y));
    std::vector<std::string> plays;
    TheBattleServices().playAnimation = [&](int x, int y, UnitRecord*, int, int, int) {
        plays.push_back(std::to_string(x) + "," + std::to_string(y));
    };
    const std::uint8_t durability = slot.durability;
    {
        // Every roll 100: each of the three shots at a unit fumbles.
        testsupport::ScriptedRandom rolls;
        for (int i = 0; i < 200; ++i) rolls.Then({testsupport::ScriptedRandom::Percent(100)});
        Click(6, 3);
    }
    EXPECT_EQ(plays, want);
    EXPECT_EQ(slot.durability, durability - 1);
    EXPECT_EQ(Notices().size(), 1u) << "one wear notice";
}

// The fixed costs of hiding and detection and the cost of healing over the effect of the unit's
// cell.
TEST_F(PlayerTurnTest, ActionCostsFollowTheCellEffect) {
    UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
    MachineTable[kTestPlayerMachine].repairValue = 4;
    const int parts = BattleUnits().ValueTypeParts2(u);
    const struct {
        int effect;
        int fixed;
        int heal;
    } cases[] = {
        {0, 3, std::max(3 * parts, 3)},
        {26, 6, std::max(6 * parts, 3)},
        {27, 1, std::max(3 * parts / 2, 3)},
    };
    for (const auto& c : cases) {
        battle->State(3, 3).effectType = static_cast<std::int16_t>(c.effect);
        EXPECT_EQ(PlayerWindow::FixedActionCost(u), c.fixed) << c.effect;
        EXPECT_EQ(PlayerWindow::HealCost(u), c.heal) << c.effect;
    }
    MachineTable[kTestPlayerMachine].repairValue = 0;
    battle->State(3, 3).effectType = 27;
    EXPECT_EQ(PlayerWindow::HealCost(u), 3);  // never below 3
}

// Hiding: short AP told; the question with the defence and the cost; yes conceals and pays.
TEST_F(PlayerTurnTest, HidingAsksAndConceals) {
    UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
    battle->State(3, 3).coverBonus = 2;
    u.ap = 2;
    player->unit = &u;
    player->ExecuteCommand(command::kHide);
    EXPECT_EQ(Notices().size(), 1u);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(u.concealed, 0);

    u.ap = 10;
    answers = {playerturn::kNo};
    player->ExecuteCommand(command::kHide);
    ASSERT_EQ(questions.size(), 1u);
    const int v = BattleUnits().ValueAgiSen(u, 0);
    const int defence = v > 14 ? 21 : 14 + v;
    EXPECT_EQ(questions[0].substr(0, questions[0].find('\x0a')),
              "\x89\x42\x95\xc1\x8c\xe3\x82\xcc\x96\x68\x8c\xe4\x8c\xf8\x89\xca\x20" + std::to_string(defence));
    EXPECT_EQ(u.concealed, 0);
    EXPECT_EQ(u.ap, 10);

    answers = {playerturn::kYes};
    player->ExecuteCommand(command::kHide);
    EXPECT_EQ(u.concealed, 1);
    EXPECT_EQ(u.ap, 7);
    EXPECT_EQ(player->pendingCommand, 0);
}

// Detection: the area marked with the unit's watch posture put back; a click anywhere asks; no
// clears the marks, yes pays and leaves the unit watching.
TEST_F(PlayerTurnTest, DetectionTakesAnyCellAndAsks) {
    UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
    u.ap = 2;  // short: told, and nothing waits
    player->unit = &u;
    player->ExecuteCommand(command::kDetect);
    EXPECT_EQ(player->pendingCommand, 0);
    EXPECT_EQ(Notices().size(), 1u);
    EXPECT_EQ(player->targetCells, nullptr);
    for (const int answer : {playerturn::kNo, playerturn::kYes}) {
        u.ap = 10;
        u.watching = 0;
        player->ExecuteCommand(command::kDetect);
        ASSERT_EQ(player->pendingCommand, command::kDetect);
        ASSERT_NE(player->targetCells, nullptr);
        EXPECT_EQ(u.watching, 0);
        answers = {answer};
        Click(11, 0);  // far outside the marks
        EXPECT_EQ(player->pendingCommand, 0);
        EXPECT_EQ(player->targetCells, nullptr);
        EXPECT_EQ(MarkedCells(), 0);
        EXPECT_EQ(u.ap, answer == playerturn::kYes ? 7 : 10);
        EXPECT_EQ(u.watching, answer == playerturn::kYes ? 1 : 0);
    }
    EXPECT_EQ(questions.size(), 2u);
}

// A detection that finds an enemy tells so in a notice; that notice and the ones after it close on
// their OK click as every other does, and the turn goes on: a hide short of AP is told, then one
// with AP enough conceals the unit.
TEST_F(PlayerTurnTest, NoticesAfterADetectionCloseAndTheTurnGoesOn) {
    UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
    UnitRecord& hidden = Place(90, kTestEnemyMachine, 5, 3);
    hidden.findState = 0;
    u.ap = 10;
    player->unit = &u;
    player->ExecuteCommand(command::kDetect);
    ASSERT_EQ(player->pendingCommand, command::kDetect);
    answers = {playerturn::kYes};
    Click(4, 4);
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0],
              "\x93\x47\x83\x86\x83\x6a\x83\x62\x83\x67\x82\xf0\x94\xad\x8c\xa9\x40\x24\x63");  // 敵ユニットを発見
    EXPECT_EQ(hidden.findState, 2);
    EXPECT_EQ(u.ap, 7);
    EXPECT_EQ(player->pendingCommand, 0);

    u.ap = 2;
    player->ExecuteCommand(command::kHide);
    ASSERT_EQ(Notices().size(), 2u);
    EXPECT_EQ(Notices()[1].substr(0, kShortApPrefix.size()), kShortApPrefix);
    EXPECT_EQ(u.concealed, 0);

    u.ap = 10;
    answers = {playerturn::kYes};
    player->ExecuteCommand(command::kHide);
    EXPECT_EQ(u.concealed, 1);
    EXPECT_EQ(u.ap, 7);
    EXPECT_EQ(Notices().size(), 2u);
}

// Healing with the draws of the running generator: HP up by h + 1..4, never past the maximum.
TEST_F(PlayerTurnTest, HealingNeverPassesTheMaximum) {
    UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
    const int expected = BattleUnits().ValuePieWis(u) / 10;
    for (int round = 0; round < 12; ++round) {
        u.ap = 20;
        u.hp = static_cast<std::uint16_t>(round < 8 ? 50 : 99);
        const int before = u.hp;
        answers = {playerturn::kYes};
        player->unit = &u;
        player->ExecuteCommand(command::kHeal);
        const int gained = u.hp - before;
        if (round < 8) {
            EXPECT_GE(gained, expected + 1);
            EXPECT_LE(gained, expected + 4);
        } else {
            EXPECT_EQ(u.hp, 100);
        }
        EXPECT_EQ(u.ap, 20 - PlayerWindow::HealCost(u));
    }
}

// Healing: the question names the cost and the expected healing; no spends nothing, short AP is
// told without a question; only yes heals, with the healing animation at the unit's cell.
TEST_F(PlayerTurnTest, HealingAsksWithItsCostAndHealsOnlyOnYes) {
    UnitRecord& u = Place(1, kTestPlayerMachine, 3, 4);
    MachineTable[kTestPlayerMachine].repair = 25;
    MachineTable[kTestPlayerMachine].repairValue = 2;
    const int cost = PlayerWindow::HealCost(u);
    const int expected = BattleUnits().ValuePieWis(u) / 10;
    ASSERT_GT(expected, 0);
    const std::string question =
        "\x8e\xa1\x96\xfc\x20" + std::to_string(cost) + "\x41\x50\x0a\x89\xf1\x95\x9c\x97\x5c\x91\x7a" +
        std::to_string(expected) +
        "\x83\x7c\x83\x43\x83\x93\x83\x67\x0a\x8e\xc0\x8d\x73\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x3f";
    std::vector<std::string> plays;
    TheBattleServices().playAnimation = [&](int x, int y, UnitRecord* who, int id, int delay, int sound) {
        plays.push_back(std::to_string(x) + "," + std::to_string(y) + (who == &u ? " unit " : " other ") +
                        std::to_string(id) + " " + std::to_string(delay) + " " + std::to_string(sound));
    };
    const struct {
        const char* what;
        int ap;
        int answer;
        bool asked;
        bool healed;
    } cases[] = {
        {"short of AP", cost - 1, playerturn::kYes, false, false},
        {"no", 20, playerturn::kNo, true, false},
        {"yes", 20, playerturn::kYes, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        u.hp = 50;
        u.ap = static_cast<std::uint8_t>(c.ap);
        questions.clear();
        plays.clear();
        calls.clear();
        const std::size_t noticesBefore = Notices().size();
        answers = {c.answer};
        player->unit = &u;
        player->ExecuteCommand(command::kHeal);
        EXPECT_EQ(player->pendingCommand, 0);
        EXPECT_EQ(questions, c.asked ? std::vector<std::string>{question} : std::vector<std::string>{});
        ASSERT_EQ(Notices().size(), noticesBefore + (c.asked ? 0 : 1));
        if (!c.asked) {
            EXPECT_EQ(Notices().back(), kShortApPrefix +
                                            "\x20\x95\x73\x91\xab\x41\x50\x28\x20"
                                            "1"
                                            "\x20\x29\x40\x24\x63");
        }
        EXPECT_EQ(u.ap, c.healed ? c.ap - cost : c.ap);
        if (c.healed) {
            EXPECT_GE(u.hp, 50 + expected + 1);
            EXPECT_LE(u.hp, 50 + expected + 4);
        } else {
            EXPECT_EQ(u.hp, 50);
        }
        EXPECT_EQ(plays, c.healed ? std::vector<std::string>{"3,4 unit 99 1 1"} : std::vector<std::string>{});
        EXPECT_EQ(calls, c.healed ? std::vector<std::string>{"panel"} : std::vector<std::string>{});
    }
}

// Hiding, detection and healing each give the unit's knight and the knight's partner 3 pending
// experience of the action's attribute: Agi, Sen and Pie.
TEST_F(PlayerTurnTest, HidingDetectionAndHealingTrainTheKnightAndThePartner) {
    constexpr std::uint8_t kKnightRow = 5;
    constexpr std::uint8_t kPartnerRow = 40;
    UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
    u.knight = kKnightRow;
    CharacterTable[kKnightRow] = {};
    CharacterTable[kKnightRow].kind = kKindKnight;
    CharacterTable[kKnightRow].partner = kPartnerRow;
    CharacterTable[kPartnerRow] = {};
    CharacterTable[kPartnerRow].kind = kKindPartner;
    const struct {
        const char* what;
        std::uint16_t id;
        int attribute;  // Str, Agi, Wis, Pie, Spi, Sen
    } cases[] = {
        {"hide", command::kHide, 1},
        {"detection", command::kDetect, 5},
        {"heal", command::kHeal, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterTable[kKnightRow].pendingExperience = {};
        CharacterTable[kPartnerRow].pendingExperience = {};
        u.ap = 20;
        u.concealed = 0;
        answers = {playerturn::kYes};
        player->unit = &u;
        player->ExecuteCommand(c.id);
        if (c.id == command::kDetect) {
            ASSERT_EQ(player->pendingCommand, command::kDetect);
            Click(8, 8);
        }
        ASSERT_LT(u.ap, 20) << "the action was carried out";
        std::array<std::uint16_t, 6> want = {};
        want[static_cast<std::size_t>(c.attribute)] = 3;
        EXPECT_EQ(CharacterTable[kKnightRow].pendingExperience, want);
        EXPECT_EQ(CharacterTable[kPartnerRow].pendingExperience, want);
    }
}

// The hand-over marks only adjacent allies of the same side that hold and carry nothing and whose
// machine class is below 3; the click hands both units to the exchange screen.
TEST_F(PlayerTurnTest, HandOverMarksEligibleAlliesAndOpensTheExchange) {
    MachineTable[9] = MachineTable[kTestPlayerMachine];
    MachineTable[9].machineClass = 3;
    UnitRecord& u = Place(1, kTestPlayerMachine, 4, 4);
    const struct {
        const char* what;
        int n;
        std::uint8_t machine;
        bool holding;
        bool eligible;
        bool carried = false;  // a member its triple's unit carries
    } cases[] = {
        {"an ally", 4, kTestPlayerMachine, false, true},
        {"an ally holding a unit", 7, kTestPlayerMachine, true, false},
        {"an enemy", 90, kTestEnemyMachine, false, false},
        {"class 3", 10, 9, false, false},
        {"a carried member", 8, kTestPlayerMachine, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRecord& other = Place(c.n, c.machine, 5, 4);
        other.carriedUnit = c.holding ? 30 : 0;
        BattleUnitTable[static_cast<std::size_t>(c.n - 1)].secondMemberKind = c.carried ? 1 : 0;
        int exchanges = 0;
        ThePlayerTurnServices().weaponExchange = [&](UnitRecord& a, UnitRecord& b) {
            EXPECT_EQ(&a, &u);
            EXPECT_EQ(&b, &other);
            ++exchanges;
            return 1;
        };
        calls.clear();
        player->unit = &u;
        player->ExecuteCommand(command::kHandOver);
        EXPECT_EQ(player->pendingCommand, c.eligible ? command::kHandOver : 0);
        if (c.eligible) {
            EXPECT_EQ(Map().StateAt(5, 4)->mark, kMarkGreen);
            Click(5, 4);
            EXPECT_EQ(exchanges, 1);
            EXPECT_NE(std::find(calls.begin(), calls.end(), "panel"), calls.end());
        }
        EXPECT_EQ(player->pendingCommand, 0);
        EXPECT_EQ(MarkedCells(), 0);
        Map().SetUnitAt(5, 4, 0);
        other = {};
    }
}

// A hand-over cancelled by the right click exchanges nothing and shows nothing; an exchange that
// changed nothing leaves the panel as it was but for the unit shown again; one that changed
// something shows the panel.
TEST_F(PlayerTurnTest, AHandOverCancelledOrRefusedLeavesThePanelAlone) {
    UnitRecord& u = Place(1, kTestPlayerMachine, 4, 4);
    Place(4, kTestPlayerMachine, 5, 4);
    int answer = 0;
    int exchanges = 0;
    ThePlayerTurnServices().weaponExchange = [&](UnitRecord&, UnitRecord&) {
        ++exchanges;
        return answer;
    };
    const struct {
        const char* what;
        bool right;
        int answer;
        int exchanges;
        std::vector<std::string> calls;
    } cases[] = {
        {"right click", true, 1, 0, {}},
        {"nothing changed hands", false, 0, 1, {"unit in panel"}},
        {"weapons changed hands", false, 1, 1, {"panel", "unit in panel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exchanges = 0;
        answer = c.answer;
        player->unit = &u;
        player->ExecuteCommand(command::kHandOver);
        ASSERT_EQ(player->pendingCommand, command::kHandOver);
        calls.clear();
        if (c.right) {
            RightClick(5, 4);
        } else {
            Click(5, 4);
        }
        EXPECT_EQ(exchanges, c.exchanges);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(player->pendingCommand, 0);
        EXPECT_EQ(player->targetCells, nullptr);
        EXPECT_EQ(MarkedCells(), 0);
    }
}

// Weapon change calls its screen once; without the screen nothing changes and nothing waits.
TEST_F(PlayerTurnTest, WeaponChangeOpensItsScreen) {
    UnitRecord& u = Place(1, kTestPlayerMachine, 4, 4);
    player->unit = &u;
    player->ExecuteCommand(command::kChangeWeapons);
    EXPECT_EQ(player->pendingCommand, 0);
    int changes = 0;
    ThePlayerTurnServices().weaponChange = [&](UnitRecord& a) {
        EXPECT_EQ(&a, &u);
        ++changes;
        return 1;
    };
    player->ExecuteCommand(command::kChangeWeapons);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"panel"}));
}

// The distortion is released only on yes, and the status flags are computed again.
TEST_F(PlayerTurnTest, ReleasingTheDistortionAsks) {
    UnitRecord& u = Place(1, kTestPlayerMachine, 4, 4);
    for (const int answer : {playerturn::kNo, playerturn::kYes}) {
        u.distortionTurns = 3;
        BattleUnits().StatusFlags(u);
        ASSERT_NE(u.blockMask & 64, 0);
        answers = {answer};
        player->unit = &u;
        player->ExecuteCommand(command::kReleaseDistortion);
        EXPECT_EQ(u.distortionTurns, answer == playerturn::kYes ? 0 : 3);
        EXPECT_EQ((u.blockMask & 64) != 0, answer != playerturn::kYes);
    }
}

// The scenario's command: the start hook's end code, then the target hook's on a marked cell; a
// won or lost end calls the result and the battle-over hook in their order, leaves the screen
// clean and posts the battle's end exactly once, whichever hook ended it.
TEST_F(PlayerTurnTest, TheScenarioCommandEndsAsItsHooksSay) {
    const struct {
        const char* what;
        int start;
        int target;  // -1: no target click
        std::uint16_t pending;
        std::vector<std::string> ends;
    } cases[] = {
        {"nothing to do", 0, -1, 0, {}},
        {"won at the start", 1, -1, 0, {"hook", "result 0"}},
        {"lost at the start", 2, -1, 0, {"result 1", "hook"}},
        {"a target, then nothing", 5, 0, 0, {}},
        {"a target, still waiting", 5, 5, command::kScenario, {}},
        {"a target that wins", 5, 1, 0, {"hook", "result 0"}},
        {"a target that loses", 5, 2, 0, {"result 1", "hook"}},
    };
    UnitRecord& u = Place(1, kTestPlayerMachine, 4, 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        BattleServices& s = TheBattleServices();
        s.unitCommandHook = [&](UnitRecord*) { return c.start; };
        s.cellCommandHook = [&](UnitRecord*, int, int, int stage) {
            calls.push_back("target " + std::to_string(stage));
            return c.target;
        };
        s.battleEndHook = [&](int flag) {
            calls.push_back("hook");
            return flag;
        };
        // A control on the screen, which an end removes and any other result leaves.
        ASSERT_NE(g_guiManager, nullptr);
        AddGuiControl(new GuiControl(GuiControl::kHotSpot, 10, 10, 60, 30, 0, 0, 0, 0, 0, 0, 900, nullptr));
        const std::size_t controls = g_guiManager->m_controls.size();
        player->phaseActive = 1;
        player->unit = &u;
        player->ExecuteCommand(command::kScenario);
        if (c.target >= 0) {
            ASSERT_EQ(player->pendingCommand, command::kScenario);
            Map().StateAt(6, 6)->mark = 2;
            Click(6, 6);
            Map().StateAt(6, 6)->mark = 0;
        }
        EXPECT_EQ(player->pendingCommand, c.pending);
        EXPECT_EQ(g_guiManager->m_controls.size(), c.ends.empty() ? controls : 0u);
        EXPECT_FALSE(g_guiManager->LockRequested()) << "the render lock is free";
        std::vector<std::string> ends;
        for (const std::string& call : calls)
            if (call.rfind("target", 0) != 0) ends.push_back(call);
        EXPECT_EQ(ends, c.ends);
        plat::MSG msg;
        int posted = 0;
        while (plat::PeekMessage(&msg, mw->Handle(), MSG_RETURN_FROM_BATTLE, MSG_RETURN_FROM_BATTLE, plat::PM_REMOVE))
            ++posted;
        EXPECT_EQ(posted, c.ends.empty() ? 0 : 1);
        if (!c.ends.empty()) {
            player->EndPhase();
            EXPECT_FALSE(ControllerGotAStep()) << "the battle is over: no further phase";
        }
        if (player->pendingCommand == command::kScenario) {
            RightClick(6, 6);  // dropped: the target hook hears stage 0
            EXPECT_EQ(calls.back(), "target 0");
            EXPECT_EQ(player->pendingCommand, 0);
        }
    }
}

// What an action changes in the unit's values reaches the screen: the turn's start draws the
// minimap and the panel, an attack the panel and then the minimap, and hiding, detection and a
// scenario command that spent AP show the unit afresh.
TEST_F(PlayerTurnTest, ActionsShowTheUnitAndTheMinimapAfresh) {
    TheBattleServices().redrawMinimap = [this](int) { calls.push_back("minimap"); };
    ThePlayerTurnServices().addTacticsButtons = [] {};
    UnitRecord& u = Place(1, kTestPlayerMachine, 3, 3);
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> calls;
    } cases[] = {
        {"the turn's start", [&] { player->StartTurn(); }, {"minimap", "panel"}},
        {"a shot",
         [&] {
             mw->m_attackCheck = 0;
             ArmBow(u, 5, 3);
             Place(90, kTestEnemyMachine, 6, 3);
             Choose(u, "\x95\xa8\x97\x9d\x8d\x55\x8c\x82");
             Map().SetUnitAt(6, 3, 0);  // the shot goes to the cell, which the target has left
             BattleUnitTable[90] = {};
             calls.clear();
             Click(6, 3);
             RightClick(6, 3);  // a bow may shoot at any cell in range: the attack would go on
         },
         {"panel", "minimap"}},
        {"hiding",
         [&] {
             answers = {playerturn::kYes};
             player->ExecuteCommand(command::kHide);
         },
         {"unit in panel"}},
        {"detection",
         [&] {
             answers = {playerturn::kYes};
             player->ExecuteCommand(command::kDetect);
             Click(8, 8);
         },
         {"minimap", "unit in panel"}},  // the sight changed: the minimap too
        {"a scenario command that spends AP",
         [&] {
             TheBattleServices().unitCommandHook = [](UnitRecord* r) {
                 r->ap = static_cast<std::uint8_t>(r->ap - 2);
                 return 0;
             };
             player->ExecuteCommand(command::kScenario);
         },
         {"unit in panel"}},
        {"a scenario command that spends nothing",
         [&] {
             TheBattleServices().unitCommandHook = [](UnitRecord*) { return 0; };
             player->ExecuteCommand(command::kScenario);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        u.ap = 20;
        u.concealed = 0;
        player->unit = &u;
        calls.clear();
        c.act();
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(player->pendingCommand, 0);
    }
}

}  // namespace
