// Units in the map's cell index: moving a number into a cell, placing a unit near its cell and
// taking it off the map with what it holds and carries.
#include <gtest/gtest.h>

#include "battle/rules/GameControl.h"
#include "battle/rules/UnitData.h"
#include "tests/support/battle/BattleFixture.h"

namespace {

using plat::POINT;
using testsupport::BattleFixture;
using testsupport::kTestEnemyMachine;
using testsupport::kTestPlayerMachine;

constexpr std::uint8_t kNoTerrain = 20;  // impassable for every class

TEST(SetUnitCellTest, PassingAUnitAndGivingItsCellBack) {
    BattleFixture f;
    UnitRecord& mover = f.Place(1, kTestPlayerMachine, 4, 4);
    f.Place(4, kTestPlayerMachine, 5, 4);  // another triple: no cascade reaches it
    // Into the cell of unit 2: the mover's old cell is emptied, unit 4 is the one passed now.
    EXPECT_EQ(f.Control().SetUnitCell(&mover, {5, 4}, 0), 4);
    EXPECT_EQ(f.Map().UnitAt(4, 4), 0);
    EXPECT_EQ(f.Map().UnitAt(5, 4), 1);
    EXPECT_EQ((POINT{mover.cellX, mover.cellY}), (POINT{5, 4}));
    // On to an empty cell: unit 4 gets its cell back.
    EXPECT_EQ(f.Control().SetUnitCell(&mover, {6, 4}, 4), 0);
    EXPECT_EQ(f.Map().UnitAt(5, 4), 4);
    EXPECT_EQ(f.Map().UnitAt(6, 4), 1);
    EXPECT_EQ(f.IndexFault(), "");
}

// A mover left on the cell of the unit it passes is destroyed and the passed unit gets the cell
// back. What the mover held is set down on the nearest free cell: on the shared cell it would
// stand where the index shows the passed unit.
TEST(SetUnitCellTest, TheMoverLeftOnASharedCellIsDestroyedAndWhatItHeldIsSetDownAroundIt) {
    BattleFixture f;
    UnitRecord& mover = f.Place(1, kTestPlayerMachine, 4, 4);
    f.Place(4, kTestPlayerMachine, 5, 4);  // another triple: no cascade reaches it
    UnitRecord& held = f.Place(90, kTestEnemyMachine, 0, 0);
    f.Map().SetUnitAt(0, 0, 0);
    mover.heldUnit = 90;
    ASSERT_EQ(f.Control().SetUnitCell(&mover, {5, 4}, 0), 4);
    EXPECT_EQ(f.Control().SetUnitCell(nullptr, {5, 4}, 4), 0);
    EXPECT_EQ(mover.destroyed, 1);
    EXPECT_EQ(mover.heldUnit, 0);
    EXPECT_EQ(f.Map().UnitAt(5, 4), 4);
    // Around (5,4) (an even row) the first cell of the ring is (5,3), then (6,4), ... .
    EXPECT_EQ((POINT{held.cellX, held.cellY}), (POINT{5, 3}));
    EXPECT_EQ(f.Map().UnitAt(5, 3), 90);
    EXPECT_EQ(f.IndexFault(), "");
}

TEST(SetUnitCellTest, WithNoUnitTheRestoredUnitItselfIsNeverDestroyed) {
    BattleFixture f;
    UnitRecord& u = f.Place(4, kTestPlayerMachine, 5, 4);  // another triple: no cascade reaches it
    f.Control().SetUnitCell(nullptr, {5, 4}, 4);
    EXPECT_EQ(u.destroyed, 0);
    EXPECT_EQ(f.Map().UnitAt(5, 4), 4);
    f.Control().SetUnitCell(nullptr, {6, 4}, 0);  // an empty cell: nothing happens
    EXPECT_EQ(f.IndexFault(), "");
}

TEST(PlaceUnitNearTest, OwnCellFirstThenTheNearestFreeCell) {
    struct Case {
        const char* what;
        std::function<void(BattleFixture&)> change;
        int search;
        int result;
        POINT cell;
    };
    // The unit's cell (5,5) is an odd row: its ring runs (6,4), (6,5), (6,6), (5,6), (4,5),
    // (5,4).
    const Case cases[] = {
        {"its own cell", [](BattleFixture&) {}, 0, 1, {5, 5}},
        {"its own cell is taken, no search",
         [](BattleFixture& f) { f.Place(2, kTestPlayerMachine, 5, 5); },
         0,
         0,
         {5, 5}},
        {"taken: the first cell of the ring",
         [](BattleFixture& f) { f.Place(2, kTestPlayerMachine, 5, 5); },
         1,
         1,
         {6, 4}},
        {"closed to it: the next open one",
         [](BattleFixture& f) {
             f.Ground(5, 5, 10, kNoTerrain);
             f.Ground(6, 4, 10, kNoTerrain);
             f.Place(3, kTestPlayerMachine, 6, 5);
         },
         1,
         1,
         {6, 6}},
        {"nothing free within 20 cells",
         [](BattleFixture& f) {
             for (int y = 0; y < 12; ++y) {
                 for (int x = 0; x < 12; ++x) f.Ground(x, y, 10, kNoTerrain);
             }
         },
         1,
         0,
         {5, 5}},
    };
    for (const Case& c : cases) {
        BattleFixture f;
        c.change(f);
        UnitRecord& u = f.Waiting(1, kTestPlayerMachine, 5, 5);
        EXPECT_EQ(f.Control().PlaceUnitNear(u, c.search, 0, 0), c.result) << c.what;
        EXPECT_EQ((POINT{u.cellX, u.cellY}), c.cell) << c.what;
        EXPECT_EQ(u.appeared, c.result) << c.what;
        if (c.result != 0) {
            EXPECT_EQ(f.Map().UnitAt(c.cell.x, c.cell.y), 1) << c.what;
        }
        EXPECT_EQ(f.IndexFault(), "") << c.what;
    }
}

TEST(PlaceUnitNearTest, UnitsThatCannotBePlaced) {
    BattleFixture f;
    UnitRecord& u = f.Waiting(1, kTestPlayerMachine, 49, 5);  // column 49 is off the map for units
    EXPECT_EQ(f.Control().PlaceUnitNear(u, 1, 0, 0), 0);
    u.cellX = 5;
    u.destroyed = 1;
    EXPECT_EQ(f.Control().PlaceUnitNear(u, 1, 0, 0), 0);
    u.destroyed = 0;
    u.hp = 0;
    EXPECT_EQ(f.Control().PlaceUnitNear(u, 1, 0, 0), 0);
    EXPECT_EQ(f.Map().UnitAt(5, 5), 0);
}

// Set down on a taken cell with fight, the unit fights its occupant (here to the end, a class-8
// occupant falling at once) and takes the cell.
TEST(PlaceUnitNearTest, FightingForTheCell) {
    BattleFixture f;
    f.Machine(30, 1, 0).machineClass = 8;
    UnitRecord& occupant = f.Place(90, 30, 5, 5);
    UnitRecord& u = f.Waiting(1, kTestPlayerMachine, 5, 5);
    EXPECT_EQ(f.Control().PlaceUnitNear(u, 0, 1, 1), 1);
    EXPECT_EQ(occupant.destroyed, 1);
    EXPECT_EQ(f.Map().UnitAt(5, 5), 1);
    EXPECT_EQ(u.appeared, 1);
    EXPECT_EQ(f.IndexFault(), "");
}

// Both come out of a fight for the cell standing (neither can strike): the occupant keeps the
// cell, the unit goes to the nearest free one.
TEST(PlaceUnitNearTest, AFightForTheCellThatNobodyWins) {
    BattleFixture f;
    UnitRecord& occupant = f.Place(90, kTestEnemyMachine, 5, 5);
    occupant.webTurns = 2;
    UnitRecord& u = f.Waiting(1, kTestPlayerMachine, 5, 5);
    u.cursed = 1;
    EXPECT_EQ(f.Control().PlaceUnitNear(u, 0, 1, 1), 1);
    EXPECT_EQ(f.Map().UnitAt(5, 5), 90);
    EXPECT_EQ((POINT{u.cellX, u.cellY}), (POINT{6, 4}));
    EXPECT_EQ(f.IndexFault(), "");
}

// Off the map, a unit sets down what it holds and carries on its cell: the held unit first;
// the carried unit then fights it for the cell to the end.
TEST(RemoveFromCellTest, HeldAndCarriedUnitsAreSetDown) {
    struct Case {
        const char* what;
        bool held, carried;
        std::uint8_t heldClass;
        bool cellClosed;
        bool heldStands, carriedStands;
    };
    const Case cases[] = {
        {"held only", true, false, 0, false, true, false},
        {"carried only", false, true, 0, false, false, true},
        {"held on a cell closed to it is lost", true, false, 0, true, false, false},
        {"both: the carried one wins the cell from a class-8 held one", true, true, 8, false, false, true},
    };
    for (const Case& c : cases) {
        BattleFixture f;
        f.Machine(30, 1, 0).machineClass = c.heldClass;
        f.Machine(31, 0, 0);
        UnitRecord& holder = f.Place(1, kTestPlayerMachine, 5, 5);
        UnitRecord& held = f.Waiting(90, 30);
        UnitRecord& carried = f.Waiting(75, 31);
        if (c.held) holder.heldUnit = 90;
        if (c.carried) holder.carriedUnit = 75;
        if (c.cellClosed) f.Ground(5, 5, 10, kNoTerrain);
        f.Control().RemoveFromCell(holder);
        EXPECT_EQ((POINT{holder.cellX, holder.cellY}), (POINT{0, 0})) << c.what;
        EXPECT_EQ(holder.heldUnit, 0) << c.what;
        EXPECT_EQ(holder.carriedUnit, 0) << c.what;
        if (c.held) {
            EXPECT_EQ(held.destroyed == 0 && f.Map().UnitAt(5, 5) == 90, c.heldStands) << c.what;
            EXPECT_EQ(held.destroyed != 0, !c.heldStands) << c.what;
        }
        if (c.carried) {
            EXPECT_EQ(carried.destroyed == 0 && f.Map().UnitAt(5, 5) == 75, c.carriedStands) << c.what;
        }
        EXPECT_EQ(f.IndexFault(), "") << c.what;
    }
}

TEST(RemoveFromCellTest, AUnitOffTheMapIsLeftAlone) {
    BattleFixture f;
    UnitRecord& u = f.Place(1, kTestPlayerMachine, 5, 5);
    u.cellX = 0;
    u.heldUnit = 90;
    f.Control().RemoveFromCell(u);
    EXPECT_EQ(u.heldUnit, 90);
    EXPECT_EQ(f.Map().UnitAt(5, 5), 1);
}

}  // namespace
