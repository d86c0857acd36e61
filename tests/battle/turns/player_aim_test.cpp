// The player's magic and combat-option commands through the player window of a small battle:
// for each aiming kind a scripted aim and cast with the marks shown while aiming and the costs
// paid after; a failed cast and a cancel that spend nothing; each kind of option aimed and used,
// and an option that cannot be aimed ending its command.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/PlayerAimServices.h"
#include "battle/turns/PlayerTurnServices.h"
#include "battle/turns/PlayerWindow.h"
#include "battle/turns/TacticsScreen.h"
#include "party/tables/CombatOptionTable.h"
#include "party/tables/MachineTable.h"
#include "party/tables/MagicTable.h"
#include "party/tables/WeaponTable.h"
#include "tests/support/turns/BattleTurnsFixture.h"

namespace {

using testsupport::kTestEnemyMachine;
using testsupport::kTestPlayerMachine;
using Cell = std::pair<int, int>;

// MagicTable row used for the spell under test. Spell() rewrites this row and puts its number in
// the caster's first magic slot.
constexpr std::uint8_t kSpell = 5;
constexpr std::uint8_t kBow = 6;
// The two costs differ (4 and 7), so a charge taken from the wrong pool shows up in the checks on
// ap and supply.
constexpr std::uint8_t kApCost = 4;
constexpr std::uint16_t kSupplyCost = 7;

// The caster (row 1) at (5, 5), an ally (row 4) beside it, a found enemy (row 10) two cells east
// and an enemy not found (row 11) two rows south.
class PlayerAimTest : public testsupport::BattleTurnsTest {
protected:
    // The base set-up and StartBattle come first because the control record, the map and the
    // player window used below belong to the running battle.
    void SetUp() override {
        testsupport::BattleTurnsTest::SetUp();
        StartBattle();
        Control().phase = GameControl::kPhasePlayerTurn;
        MachineTable[kTestPlayerMachine].sorcery = 45;  // three targets for reach code 16
        caster = &Place(1, kTestPlayerMachine, 5, 5);
        caster->supply = 100;
        Place(4, kTestPlayerMachine, 6, 5);
        Place(10, kTestEnemyMachine, 7, 5);
        Place(11, kTestEnemyMachine, 5, 7).findState = 0;
        ConnectPlayerAims();
        // The tests assign answers and read questions long after this call, so the script has to
        // work on these members themselves and not on copies of their set-up contents.
        ThePlayerTurnServices().ask = ScriptedAsk(answers, questions);
        PlayerAimServices& a = ThePlayerAimServices();
        // The three choosers are assigned after ConnectPlayerAims, so that nothing it installs can
        // replace them. Spell slot 0 is where Spell() stores its row. The option chooser reads
        // optionChoice at the time of the call, which lets one test switch slots between cases.
        a.chooseSpell = [](UnitRecord&) { return 0; };
        a.chooseOptionWeapon = [](UnitRecord&) { return 0; };
        a.chooseOption = [this](UnitRecord&, int) { return optionChoice; };
        TheBattleServices().showStatusPanel = [this] { ++panels; };
        player->unit = caster;
        tactics = std::make_unique<CTacticsScreen>(mw);
        mw->m_tactics = tactics.get();
    }
    // The window holds a plain pointer to the screen owned here, so the pointer is nulled before
    // the screen is destroyed. The base goes last because mw is still needed for that.
    void TearDown() override {
        ThePlayerTurnServices() = {};
        ThePlayerAimServices() = {};
        mw->m_tactics = nullptr;
        tactics.reset();
        testsupport::BattleTurnsTest::TearDown();
    }

    MagicRecord& Spell(std::uint8_t kind, std::uint8_t range, std::uint8_t reachCode) {
        MagicRecord& m = MagicTable[kSpell];
        // Clearing the row first keeps one case's kind, range or reach from leaking into the next,
        // and leaves the fields not named here at zero.
        m = {};
        m.id = kSpell;
        m.targetKind = kind;
        m.range = range;
        m.reachCode = reachCode;
        m.apCost = kApCost;
        m.supplyCost = kSupplyCost;
        caster->magic[0] = kSpell;
        return m;
    }
    void Click(Cell c) { player->OnMapClick(0, 0, 0, c.first, c.second); }
    // The state a command must leave behind however it ended: cast, failed, cancelled or never
    // aimed. It covers the window's cell lists and pick counters, the tactics screen's markers and
    // the marks on the map itself, so a leftover in one place is not hidden by the others being
    // empty.
    void ExpectCommandEnded() {
        EXPECT_EQ(player->pendingCommand, 0);
        EXPECT_EQ(player->pickedCells, nullptr);
        EXPECT_EQ(player->areaCells, nullptr);
        EXPECT_EQ(player->targetCells, nullptr);
        EXPECT_EQ(player->pickCount, 0);
        EXPECT_TRUE(player->pickCounters.Markers().empty());
        EXPECT_EQ(tactics->MarkerCount(), 0u);
        EXPECT_EQ(MarkedCells(), 0);
    }

    UnitRecord* caster = nullptr;
    std::deque<int> answers;
    std::vector<std::string> questions;
    int optionChoice = 0;
    int panels = 0;
    std::unique_ptr<CTacticsScreen> tactics;
};

TEST_F(PlayerAimTest, EachAimingKindAimedAndCastWithItsCosts) {
    // Clicks are sent in order and the last one completes the aim. Reach code 16 gives three
    // targets here, hence three clicks, and kind 2 may spend them all on one cell.
    const struct {
        int kind;
        std::uint8_t range;
        std::uint8_t reachCode;
        std::vector<Cell> clicks;
        Cell markedWhileAiming;
    } cases[] = {
        {1, 3, 1, {{7, 5}}, {7, 5}},
        {2, 3, 16, {{7, 5}, {7, 5}, {7, 5}}, {7, 5}},
        {3, 3, 16, {{7, 5}, {6, 5}, {5, 5}}, {6, 5}},
        {4, 3, 2, {{6, 6}, {7, 6}}, {6, 6}},
        {5, 3, 16, {{5, 5}, {7, 5}, {6, 5}}, {5, 5}},
        {6, 3, 1, {{4, 4}}, {4, 4}},
        {7, 3, 1, {{5, 7}}, {5, 7}},  // an enemy not found may be summoned over
        {8, 0, 1, {}, {0, 0}},        // asked at once
        {10, 3, 1, {{6, 5}, {8, 8}}, {6, 5}},
        {31, 31, 1, {{3, 3}}, {3, 3}},  // whole map, kind 1
    };
    for (const auto& c : cases) {
        // 31 is just a label for the second kind 1 row, which differs from the first in its range.
        // The trace prints the label, so a failure tells the two apart.
        const int kind = c.kind == 31 ? 1 : c.kind;
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        Spell(static_cast<std::uint8_t>(kind), c.range, c.reachCode);
        // All rows share one battle and one caster, so the pools are refilled each time. The
        // checks can then expect exactly 20 - 4 = 16 and 100 - 7 = 93.
        caster->ap = 20;
        caster->supply = 100;
        answers = {playerturn::kYes};
        questions.clear();
        panels = 0;
        player->ExecuteCommand(command::kMagic);
        // Kind 8 has no clicks: its question is asked and the cast made inside ExecuteCommand, so
        // there is no waiting state to look at.
        if (!c.clicks.empty()) {
            EXPECT_EQ(player->pendingCommand, command::kMagic);
            EXPECT_NE(Map().StateAt(c.markedWhileAiming.first, c.markedWhileAiming.second)->mark, 0);
        }
        for (std::size_t i = 0; i < c.clicks.size(); ++i) {
            // Checked just before the third click, when two picks already lie on (7, 5), so the
            // counter must read 2.
            if (i + 1 == c.clicks.size() && kind == 2) {
                // The counter on the cell, kept as the battle map's marker.
                ASSERT_NE(tactics->FindMarker(7, 5), nullptr);
                EXPECT_EQ(tactics->FindMarker(7, 5)->count, 2);
                EXPECT_EQ(tactics->FindMarker(7, 5)->flag, 1);
            }
            Click(c.clicks[i]);
        }
        // One question for the whole cast, however many cells were picked.
        EXPECT_EQ(questions.size(), 1u);
        EXPECT_EQ(caster->ap, 20 - kApCost);
        EXPECT_EQ(caster->supply, 100 - kSupplyCost);
        EXPECT_EQ(panels, 1);
        ExpectCommandEnded();
    }
}

TEST_F(PlayerAimTest, AFailedCastAndACancelSpendNothing) {
    Spell(1, 3, 1);
    caster->ap = 20;
    // Set so that the check below can show that a failed cast leaves the caster concealed.
    caster->concealed = 1;
    caster->punished = 1;  // the spell fails
    answers = {playerturn::kYes};
    player->ExecuteCommand(command::kMagic);
    Click({7, 5});
    EXPECT_EQ(caster->ap, 20);
    EXPECT_EQ(caster->supply, 100);
    EXPECT_EQ(caster->concealed, 1);
    ExpectCommandEnded();

    // Lifted so that the unspent points below come from the cancel and not from another failing
    // spell.
    caster->punished = 0;
    Spell(2, 3, 16);
    player->ExecuteCommand(command::kMagic);
    player->OnRightClick(0, 0, 0, 7, 5);  // before any pick: the spell is cancelled
    EXPECT_EQ(caster->ap, 20);
    ExpectCommandEnded();

    Spell(0, 3, 1);  // aims at nothing: the command ends at once
    player->ExecuteCommand(command::kMagic);
    EXPECT_EQ(caster->ap, 20);
    ExpectCommandEnded();
}

TEST_F(PlayerAimTest, EachKindOfOptionAimedAndUsed) {
    ArmBow(*caster, {.id = kBow, .maxRange = 3}, kUnlimitedRounds);
    // Both options get the same costs, so the cases differ in how they are aimed and not in what
    // they charge.
    for (std::uint8_t id : {4, 7}) {
        CombatOptionRecord& o = CombatOptionTable[id];
        o = {};
        o.id = id;
        o.category = 1;
        o.cost = 4;
        o.costMode = 2;
        o.valueFactor = 3;
        o.extraRounds = 1;
    }
    caster->options[0].option = 4;
    caster->options[1].option = 7;
    caster->options[2].option = 10;  // neither single nor sweep
    // The sweep is aimed at a cell exactly two steps from the caster, taken from the map's own
    // ring rather than written out by hand.
    const auto ring = CHexMap(&Map()).CellsAtDistance(5, 5, 2);
    const Cell onRing{ring->GetAt(0)->x, ring->GetAt(0)->y};
    const struct {
        int option;
        std::vector<Cell> clicks;
        bool used;
    } cases[] = {{0, {{7, 5}}, true}, {1, {onRing, onRing}, true}, {2, {}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        optionChoice = c.option;
        caster->ap = 20;
        // Points drop from 10 to 7 on a use, matching the factor of 3, as ap drops from 20 to 16
        // by the cost of 4. Both are refilled for each case.
        caster->optionPoints = {10, 10, 10};
        answers = {playerturn::kYes};
        // Planted only where the option is used, since ExpectCommandEnded wants no markers left
        // and the option that cannot be aimed is not expected to clear them.
        if (c.used) tactics->SetMarker(new CellMarker{3, 3, 1, 1});  // a use clears the map's markers
        player->ExecuteCommand(command::kCombatOption);
        if (!c.clicks.empty()) {
            EXPECT_EQ(player->pendingCommand, command::kCombatOption);
            EXPECT_NE(Map().StateAt(c.clicks[0].first, c.clicks[0].second)->mark, 0);
        }
        // With no clicks for the third option, ExecuteCommand alone must have ended the command by
        // the checks below.
        for (Cell cell : c.clicks) Click(cell);
        EXPECT_EQ(caster->ap, c.used ? 16 : 20);
        EXPECT_EQ(caster->optionPoints[1], c.used ? 7 : 10);
        ExpectCommandEnded();
    }
}

}  // namespace
