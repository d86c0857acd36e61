// Moving a unit step by step: AP per step, postures, stops, passing own units, discoveries,
// close combat on an enemy's cell and flights.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "battle/rules/GameControl.h"
#include "battle/rules/UnitData.h"
#include "tests/support/battle/AttackFixture.h"
#include "tests/support/battle/BattleFixture.h"
#include "tests/support/battle/ScriptedRandom.h"

namespace {

using plat::POINT;
using testsupport::BattleFixture;
using testsupport::kTestEnemyMachine;
using testsupport::kTestPlayerMachine;

POINT CellOf(const UnitRecord& u) { return {u.cellX, u.cellY}; }

// Moves unit n along the cheapest path to `to` as the player window does: the cost map first.
MoveResult Move(BattleFixture& f, int n, int moveKind, POINT to) {
    UnitRecord& u = f.Unit(n);
    const std::unique_ptr<MoveCostMap> map = f.Control().ComputeMoveCosts(u, moveKind);
    MoveResult result;
    f.Control().MoveUnit(u, moveKind, to, *map, &result);
    return result;
}

// Open ground costs 4 AP a step for a combat move (class 0, kind 1).
TEST(MoveUnitTest, APerStepAlongThePath) {
    BattleFixture f;
    std::vector<POINT> panel;
    UnitRecord& u = f.Place(1, kTestPlayerMachine, 2, 5);
    f.Services().showStatusPanel = [&] { panel.push_back(CellOf(u)); };
    const MoveResult r = Move(f, 1, kMoveCombat, {5, 5});
    EXPECT_EQ(CellOf(u), (POINT{5, 5}));
    EXPECT_EQ(u.ap, 20 - 12);
    EXPECT_EQ(panel, (std::vector<POINT>{{3, 5}, {4, 5}, {5, 5}, {5, 5}})) << "after each step, and at the end";
    EXPECT_EQ(f.Map().UnitAt(2, 5), 0);
    EXPECT_EQ(f.Map().UnitAt(5, 5), 1);
    EXPECT_EQ(r.discovered + r.closeCombat + r.cellEffect + r.reacted, 0);
    // Its side now sees around its new cell (sight 4).
    EXPECT_EQ(f.State(9, 5).sight[kSidePlayer].seen, 1);
    EXPECT_EQ(f.IndexFault(), "");
}

TEST(MoveUnitTest, NoPathNoMove) {
    BattleFixture f;
    UnitRecord& u = f.Place(1, kTestPlayerMachine, 2, 5);
    u.statue = 1;
    const std::unique_ptr<MoveCostMap> map = f.Control().ComputeMoveCosts(u, kMoveCombat);
    f.Control().MoveUnit(u, kMoveCombat, {10, 5}, *map, nullptr);  // 8 steps: beyond 20 AP
    EXPECT_EQ(CellOf(u), (POINT{2, 5}));
    EXPECT_EQ(u.ap, 20);
    EXPECT_EQ(u.statue, 1) << "nothing changes without a path";
}

// A right click (the stop flag, set here while the status panel shows the first step) stops the
// move before its next step; the unit keeps the AP of the steps not taken.
TEST(MoveUnitTest, TheStopFlagEndsTheMoveBeforeTheNextStep) {
    BattleFixture f;
    UnitRecord& u = f.Place(1, kTestPlayerMachine, 2, 5);
    f.Control().stopMove = 1;  // left from before: the move clears it
    f.Services().showStatusPanel = [&] { f.Control().stopMove = 1; };
    Move(f, 1, kMoveCombat, {5, 5});
    EXPECT_EQ(CellOf(u), (POINT{3, 5}));
    EXPECT_EQ(u.ap, 16);
    EXPECT_EQ(f.IndexFault(), "");
}

TEST(MoveUnitTest, TooFewAPForTheNextStepEndsTheMove) {
    BattleFixture f;
    UnitRecord& u = f.Place(1, kTestPlayerMachine, 2, 5);
    const std::unique_ptr<MoveCostMap> map = f.Control().ComputeMoveCosts(u, kMoveCombat);
    u.ap = 7;  // fewer than when the map was made
    f.Control().MoveUnit(u, kMoveCombat, {5, 5}, *map, nullptr);
    EXPECT_EQ(CellOf(u), (POINT{3, 5}));
    EXPECT_EQ(u.ap, 3);
}

// The posture each move kind leaves; every move also ends Refuse Magic and Statue.
TEST(MoveUnitTest, PosturesByMoveKind) {
    struct Case {
        int kind;
        int watching;
        int concealed;
    };
    for (const Case& c :
         {Case{kMoveCombat, 0, 0}, Case{kMovePatrol, 1, 0}, Case{kMoveAlert, 0, 1}, Case{kMoveFlight, 1, 0}}) {
        BattleFixture f;
        UnitRecord& u = f.Place(1, kTestPlayerMachine, 2, 5);
        u.watching = 1;
        u.concealed = 1;
        u.refusingMagic = 1;
        u.statue = 1;
        u.blockMask = 2;
        Move(f, 1, c.kind, {3, 5});
        EXPECT_EQ(CellOf(u), (POINT{3, 5})) << c.kind;
        EXPECT_EQ(u.watching, c.watching) << c.kind;
        EXPECT_EQ(u.concealed, c.concealed) << c.kind;
        EXPECT_EQ(u.refusingMagic, 0) << c.kind;
        EXPECT_EQ(u.statue, 0) << c.kind;
        EXPECT_EQ(u.blockMask, 0) << c.kind;
    }
}

// From (2,5) to (6,5) past an own unit on (4,5). The fill does not expand beyond the own unit:
// (5,5) costs 16, by (5,4) or (5,6). Tracing back, the own unit's cell (8) is the cheapest
// neighbour of (5,5), and (5,5) the cheapest of (6,5) (its other neighbours (6,4) and (6,6) are
// rough ground at 6 a step), so the path is (3,5) 4, (4,5) 8, (5,5) 16, (6,5) 20.
struct PassFixture : BattleFixture {
    PassFixture() {
        Ground(6, 4, 10, 10);
        Ground(6, 6, 10, 10);
        Place(1, kTestPlayerMachine, 2, 5);
        Place(4, kTestPlayerMachine, 4, 5);
    }
};

TEST(MoveUnitTest, PassingThroughAnOwnUnit) {
    PassFixture f;
    std::vector<int> indexAtOwnCell;
    f.Services().showStatusPanel = [&] { indexAtOwnCell.push_back(f.Map().UnitAt(4, 5)); };
    Move(f, 1, kMoveCombat, {6, 5});
    EXPECT_EQ(CellOf(f.Unit(1)), (POINT{6, 5}));
    EXPECT_EQ(f.Unit(1).ap, 0);
    // While the mover stood on it, the index showed the mover; afterwards the own unit again.
    EXPECT_EQ(indexAtOwnCell, (std::vector<int>{4, 1, 4, 4, 4}));
    EXPECT_EQ(f.IndexFault(), "");
}

// An enemy one cell from the own unit's cell comes into sight (sight 1) while the mover stands
// there: no stop on the shared cell, but on the next one. Outside the player's turn each
// discovery centres the view on the mover.
TEST(MoveUnitTest, ADiscoveryStopsTheMoveAtTheFirstCellOfItsOwn) {
    PassFixture f;
    MachineTable[kTestPlayerMachine].insight = 1;
    f.Control().phase = GameControl::kPhaseEnemyTurn;
    UnitRecord& enemy = f.Place(90, kTestEnemyMachine, 5, 4);
    enemy.findState = 0;
    std::vector<POINT> scrolled;
    f.Services().scrollToCell = [&](int x, int y) { scrolled.push_back({x, y}); };
    const MoveResult r = Move(f, 1, kMoveCombat, {6, 5});
    EXPECT_EQ(enemy.findState, 2);
    EXPECT_EQ(r.discovered, 1);
    EXPECT_EQ(CellOf(f.Unit(1)), (POINT{5, 5}));
    EXPECT_EQ(f.Unit(1).ap, 4);
    EXPECT_EQ(scrolled, (std::vector<POINT>{{4, 5}, {5, 5}}));
    EXPECT_EQ(f.State(5, 5).mark, 0) << "the discovery mark is cleared again";
    EXPECT_EQ(f.IndexFault(), "");
}

// A move cut short on the own unit's cell (a right click while passing) destroys the mover; the
// own unit gets its cell back, and what the mover held is set down on a free cell nearby.
TEST(MoveUnitTest, CutShortOnASharedCellTheMoverIsLost) {
    PassFixture f;
    UnitRecord& held = f.Waiting(90, kTestEnemyMachine);
    f.Unit(1).heldUnit = 90;
    int steps = 0;
    f.Services().showStatusPanel = [&] {
        if (++steps == 2) f.Control().stopMove = 1;
    };
    Move(f, 1, kMoveCombat, {6, 5});
    EXPECT_EQ(f.Unit(1).destroyed, 1);
    EXPECT_EQ(f.Map().UnitAt(4, 5), 4);
    EXPECT_EQ(f.Unit(4).destroyed, 0) << "unit 4 is of another triple";
    EXPECT_EQ(held.destroyed, 0);
    EXPECT_NE(CellOf(held), (POINT{4, 5}));
    EXPECT_EQ(f.Map().UnitAt(held.cellX, held.cellY), 90);
    EXPECT_EQ(f.IndexFault(), "");
}

// Along a row: the player unit on (2,5), an invisible enemy on (4,5) that it cannot find.
TEST(MoveUnitTest, RunningIntoAnUnseenEnemy) {
    BattleFixture f;
    UnitRecord& u = f.Place(1, kTestPlayerMachine, 2, 5);
    UnitRecord& enemy = f.Place(90, kTestEnemyMachine, 4, 5);
    enemy.findState = 0;
    enemy.invisibleTurns = 5;
    u.cursed = 1;  // neither side can strike: the exchange changes nothing
    enemy.webTurns = 2;
    std::vector<UnitRecord*> first;
    f.Services().showMeleeExchange = [&](UnitRecord& a, UnitRecord&, const MeleeResult&, const MeleeResult&) {
        first.push_back(&a);
    };
    const MoveResult r = Move(f, 1, kMoveCombat, {5, 5});
    EXPECT_EQ(r.closeCombat, 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], &enemy) << "the unseen defender strikes first";
    EXPECT_EQ(CellOf(u), (POINT{3, 5})) << "the move ends before the enemy's cell";
    EXPECT_EQ(u.ap, 20 - 4 - 4);
    EXPECT_EQ(f.Map().UnitAt(4, 5), 90);
    EXPECT_EQ(f.IndexFault(), "");
}

// A known enemy next to the start is a close-combat target; the player's attack is asked for,
// and without an answer of yes the move ends at once, with closeCombat set and no AP spent.
TEST(MoveUnitTest, DecliningTheCloseCombatStillEndsTheMove) {
    BattleFixture f;
    UnitRecord& u = f.Place(1, kTestPlayerMachine, 2, 5);
    f.Place(90, kTestEnemyMachine, 3, 5);
    const MoveResult r = Move(f, 1, kMoveCombat, {3, 5});
    EXPECT_EQ(r.closeCombat, 1);
    EXPECT_EQ(CellOf(u), (POINT{2, 5}));
    EXPECT_EQ(u.ap, 20);
}

// An enemy unit's attack on a known player unit is not asked for; beating the defender, the
// attacker takes its cell and pays the step (4) and the close-combat surcharge (2).
TEST(MoveUnitTest, WinningTheCloseCombatTakesTheCell) {
    BattleFixture f;
    UnitRecord& u = f.Place(90, kTestEnemyMachine, 2, 5);
    MachineTable[kTestEnemyMachine].meleeHit = 250;
    MachineTable[kTestEnemyMachine].meleeBonus = 200;
    UnitRecord& defender = f.Place(1, kTestPlayerMachine, 3, 5);
    defender.hp = 10;
    // The one strike (hit value 245) lands on any roll below 99.
    g_randomState = testsupport::SeedWhere(2, [](const std::vector<std::uint32_t>& d) { return d[1] % 100 < 99; });
    const MoveResult r = Move(f, 90, kMoveCombat, {3, 5});
    EXPECT_EQ(r.closeCombat, 1);
    EXPECT_EQ(defender.destroyed, 1);
    EXPECT_EQ(CellOf(u), (POINT{3, 5}));
    EXPECT_EQ(u.ap, 20 - 6);
    EXPECT_EQ(f.Map().UnitAt(2, 5), 0);
    EXPECT_EQ(f.Map().UnitAt(3, 5), 90);
    EXPECT_EQ(f.IndexFault(), "");
}

// A flight pays for the whole path before its first step (2 a cell, 4 for the take-off), flies
// over an enemy that it discovers on the way without stopping, and lands beyond.
TEST(MoveUnitTest, AFlightPaysFirstAndIsNotStoppedByDiscoveries) {
    BattleFixture f;
    UnitRecord& u = f.Place(1, kTestPlayerMachine, 2, 5);
    UnitRecord& enemy = f.Place(90, kTestEnemyMachine, 4, 5);
    enemy.findState = 0;
    std::vector<int> apAtEachStep;
    f.Services().showStatusPanel = [&] { apAtEachStep.push_back(u.ap); };
    const MoveResult r = Move(f, 1, kMoveFlight, {5, 5});
    EXPECT_EQ(CellOf(u), (POINT{5, 5}));
    EXPECT_EQ(apAtEachStep, (std::vector<int>{10, 10, 10, 10}));
    EXPECT_EQ(r.discovered, 1);
    EXPECT_EQ(enemy.findState, 2);
    EXPECT_EQ(f.Map().UnitAt(4, 5), 90) << "the enemy flown over is back in the index";
    EXPECT_EQ(r.closeCombat, 0);
    EXPECT_EQ(f.IndexFault(), "");
}

// A flight that ends on an enemy's cell fights it to the end: a class-8 enemy falls at once and
// the flier lands. The AP were paid before the first step, and the fight takes the last step's
// cost (2) once more.
TEST(MoveUnitTest, AFlightEndingOnAnEnemyFightsToTheEnd) {
    BattleFixture f;
    f.Machine(30, 1, 0).machineClass = 8;
    UnitRecord& u = f.Place(1, kTestPlayerMachine, 2, 5);
    UnitRecord& enemy = f.Place(90, 30, 4, 5);
    enemy.findState = 0;
    const MoveResult r = Move(f, 1, kMoveFlight, {4, 5});
    EXPECT_EQ(r.closeCombat, 1);
    EXPECT_EQ(enemy.destroyed, 1);
    EXPECT_EQ(CellOf(u), (POINT{4, 5}));
    EXPECT_EQ(u.ap, 20 - 8 - 2);
    EXPECT_EQ(f.IndexFault(), "");
}

// Passing an own unit straight into an enemy: the mover cannot step back and fights to the end.
// When neither can strike, both stand after the fight: the enemy keeps its cell and the mover
// goes to the nearest free cell.
TEST(MoveUnitTest, PassingIntoAnEnemyFightsToTheEnd) {
    PassFixture f;
    UnitRecord& u = f.Unit(1);
    UnitRecord& enemy = f.Place(90, kTestEnemyMachine, 5, 5);
    enemy.findState = 0;  // unseen, and invisible so that the move does not find it on the way
    enemy.invisibleTurns = 5;
    u.cursed = 1;
    enemy.webTurns = 2;
    int exchanges = 0;
    f.Services().showMeleeExchange = [&](UnitRecord&, UnitRecord&, const MeleeResult&, const MeleeResult&) {
        ++exchanges;
    };
    const MoveResult r = Move(f, 1, kMoveCombat, {6, 5});
    EXPECT_EQ(r.closeCombat, 1);
    EXPECT_EQ(exchanges, 1);
    EXPECT_EQ(u.destroyed, 0);
    EXPECT_EQ(enemy.destroyed, 0);
    EXPECT_EQ(f.Map().UnitAt(5, 5), 90);
    EXPECT_EQ(f.Map().UnitAt(4, 5), 4);
    EXPECT_EQ(CellOf(u), (POINT{6, 4})) << "the first free cell around (5,5)";
    EXPECT_EQ(f.Map().UnitAt(6, 4), 1);
    EXPECT_EQ(u.ap, 20 - 16);
    EXPECT_EQ(f.IndexFault(), "");
}

// An enemy archer watches the row the player's unit moves along from (2,5), in the player's
// turn. After a step onto a cell of its own the mover draws the archer's shot and pays for it
// by the kind of its move: 4 AP for a combat move, 2 patrolling, 1 on the alert, and the move
// stops there, short of (4,5). A flight to (5,5) pays first, is not stopped, and draws a shot at
// every cell but one it shares with an own unit it passes over.
TEST(MoveUnitTest, EachStepDrawsTheOtherSidesReactionsAndTheMoverPaysForThem) {
    constexpr std::uint8_t kBow = 7;
    constexpr int kShot = 202;
    struct Case {
        const char* name;
        std::uint8_t machine;
        int moveKind;
        bool passOwnUnit;
        POINT stop;
        int shots;
        int apPerShot;
    };
    const Case cases[] = {
        {"combat move", kTestPlayerMachine, kMoveCombat, false, {3, 5}, 1, 4},
        {"patrol move", kTestPlayerMachine, kMovePatrol, false, {3, 5}, 1, 2},
        {"alert move", kTestPlayerMachine, kMoveAlert, false, {3, 5}, 1, 1},
        {"flight", testsupport::kTestPlayerFlyer, kMoveFlight, false, {5, 5}, 3, 4},
        {"a flight over an own unit", testsupport::kTestPlayerFlyer, kMoveFlight, true, {5, 5}, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::AttackFixture f;
        f.Control().phase = GameControl::kPhasePlayerTurn;
        f.Weapon(kBow, kWeaponBow, 0, 0, 1);
        MachineTable[c.machine].armour = 50;  // the shots do no harm
        UnitRecord& mover = f.Place(1, c.machine, 2, 5);
        if (c.passOwnUnit) f.Place(4, kTestPlayerMachine, 3, 5);
        UnitRecord& archer = f.Place(90, kTestEnemyMachine, 4, 7);
        f.Arm(archer, 0, kBow);
        archer.pp = 50;
        archer.maxPp = 50;
        f.Control().UpdateSight(archer, 0, 0);  // the enemy side sees the row
        const std::unique_ptr<MoveCostMap> costs = f.Control().ComputeMoveCosts(mover, c.moveKind);
        // What the move itself costs up to where it stops: a flight pays its whole path first.
        const POINT paidTo = c.moveKind == kMoveFlight ? POINT{5, 5} : c.stop;
        const int apBeforeShots = 20 - costs->CostAt(paidTo.x, paidTo.y);
        g_randomState = 1;
        MoveResult r;
        f.Control().MoveUnit(mover, c.moveKind, c.moveKind == kMoveFlight ? POINT{5, 5} : POINT{4, 5}, *costs, &r);
        EXPECT_EQ(CellOf(mover), c.stop);
        EXPECT_EQ(r.reacted, 1);
        std::vector<POINT> shotAt;
        for (const testsupport::AnimationEvent& e : f.animations) {
            if (e.what == "play" && e.id == kShot) shotAt.push_back({e.x, e.y});
        }
        EXPECT_EQ(static_cast<int>(shotAt.size()), c.shots);
        if (c.passOwnUnit) {
            EXPECT_EQ(shotAt, (std::vector<POINT>{{4, 5}, {5, 5}})) << "none on the shared cell";
        }
        EXPECT_EQ(mover.ap, std::max(apBeforeShots - c.shots * c.apPerShot, 0));
        EXPECT_EQ(mover.hp, 100);
        EXPECT_EQ(f.IndexFault(), "");
    }
}

TEST(ApplyCellEffectTest, ANoEffectCellLeavesTheUnitAndADestroyedUnitLeavesTheMap) {
    BattleFixture f;
    UnitRecord& u = f.Place(1, kTestPlayerMachine, 4, 4);
    MoveResult r;
    EXPECT_EQ(f.Control().ApplyCellEffect(u, 4, 4, &r), 0);
    EXPECT_EQ(r.cellEffect, 0);
    u.destroyed = 1;  // flagged by an effect, not yet taken off the map
    EXPECT_EQ(f.Control().ApplyCellEffect(u, 4, 4, &r), 1);
    EXPECT_EQ(r.cellEffect, 1);
    EXPECT_EQ(f.Map().UnitAt(4, 4), 0);
    EXPECT_EQ(CellOf(u), (POINT{0, 0}));
}

// The paralysis cloud (effect 32) paralyses a unit that enters it after its resistance roll,
// unless the unit's machine class is immune to magic 32, it refuses magic, is distorted, bears
// the Silver Shield, or is already paralysed or bound; those draw no roll.
TEST(ApplyCellEffectTest, TheParalysisCloudAndWhoItSpares) {
    using testsupport::ScriptedRandom;
    constexpr std::uint8_t kImmuneMachine = 9;
    struct Case {
        const char* name;
        void (*change)(UnitRecord&);
        std::uint8_t machine;
        int roll;  // the resistance roll, 0 for none drawn
        int paralysed;
    };
    const Case cases[] = {
        {"a plain unit", [](UnitRecord&) {}, kTestPlayerMachine, 50, 1},
        {"resisting", [](UnitRecord&) {}, kTestPlayerMachine, 3, 0},
        {"an immune class", [](UnitRecord&) {}, kImmuneMachine, 0, 0},
        {"refusing magic", [](UnitRecord& u) { u.refusingMagic = 1; }, kTestPlayerMachine, 0, 0},
        {"distorted", [](UnitRecord& u) { u.distortionTurns = 2; }, kTestPlayerMachine, 0, 0},
        {"the Silver Shield", [](UnitRecord& u) { u.holyShieldKind = 2; }, kTestPlayerMachine, 0, 0},
        {"another holy shield", [](UnitRecord& u) { u.holyShieldKind = 1; }, kTestPlayerMachine, 50, 1},
        {"already paralysed", [](UnitRecord& u) { u.paralysed = 1; }, kTestPlayerMachine, 0, 1},
        {"bound", [](UnitRecord& u) { u.boundTurns = 3; }, kTestPlayerMachine, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleFixture f;
        f.Machine(kImmuneMachine, 0, 0).machineClass = 3;
        MagicTable[32].immunity = 1u << 3;
        f.State(4, 4).effectType = 32;
        f.State(4, 4).effectPower = 30;
        UnitRecord& u = f.Place(1, c.machine, 4, 4);
        c.change(u);
        ScriptedRandom script;
        if (c.roll != 0) script.Then({ScriptedRandom::Percent(c.roll)});
        MoveResult r;
        EXPECT_EQ(f.Control().ApplyCellEffect(u, 4, 4, &r), 0) << "no HP lost, still on the map";
        EXPECT_TRUE(script.AllUsed()) << script.Used() << " draws, " << script.Overdrawn() << " past the script";
        EXPECT_EQ(u.paralysed, c.paralysed);
        EXPECT_EQ(u.hp, 100);
    }
}

// A move into a cell whose effect takes HP off the unit stops there, with the cell effect
// reported; the move's reactions and its further steps are not reached.
TEST(MoveUnitTest, ACellEffectThatHurtsEndsTheMoveOnItsCell) {
    BattleFixture f;
    UnitRecord& u = f.Place(1, kTestPlayerMachine, 2, 5);
    f.State(3, 5).effectType = 24;  // Cold Storm
    f.State(3, 5).effectPower = 50;
    g_randomState = 1;
    const MoveResult r = Move(f, 1, kMoveCombat, {5, 5});
    EXPECT_EQ(CellOf(u), (POINT{3, 5}));
    EXPECT_LT(u.hp, 100);
    EXPECT_EQ(r.cellEffect, 1);
    EXPECT_EQ(u.ap, 20 - 4);
    EXPECT_EQ(f.IndexFault(), "");
}

}  // namespace
