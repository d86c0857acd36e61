// The unit manager's accessors: unit numbers, machines, the map test, triple members, what
// acting gives away, weapon wear.
#include "battle/rules/UnitData.h"

#include <gtest/gtest.h>

#include <functional>

#include "battle/rules/BattleServices.h"
#include "tests/support/battle/UnitFixture.h"

namespace {

// The manager under test works on the tables of the fixture, not on a snapshot: the tests edit
// rows of fx after construction and expect the next call on data to see the new values.
class UnitDataTest : public ::testing::Test {
protected:
    UnitDataTest() : data(fx.Tables()) {}
    // The service object is global and one test stores a lambda there that captures a local
    // counter by reference. Clearing it here, after a failed assertion too, keeps later tests from
    // calling into a dead stack frame.
    void TearDown() override { TheBattleServices().rebuildUnitMarkers = nullptr; }

    // Must stay declared before data: members are built in declaration order, and the constructor
    // hands fx.Tables() to data.
    testsupport::UnitTablesFixture fx;
    CUnitData data;
};

TEST_F(UnitDataTest, UnitNumbersAreRowsOfTheUnitTable) {
    EXPECT_EQ(data.UnitNumber(fx.units[0]), 0);
    EXPECT_EQ(data.UnitNumber(fx.units[17]), 17);
    EXPECT_EQ(data.UnitNumber(fx.units[255]), 255);
    // The copy holds the same bytes as row 17 but lies elsewhere, so -1 proves that the number
    // comes from the record's place in the table and not from its contents.
    const UnitRecord copy = fx.units[17];
    EXPECT_EQ(data.UnitNumber(copy), -1);
    EXPECT_EQ(data.UnitNumber(BattleUnitTable[17]), -1) << "another table's row is not one of ours";
}

TEST_F(UnitDataTest, TypeOfReadsTheMachineRowAndTheEmptyRowPastTheTable) {
    fx.machines[8].baseAp = 33;
    fx.machines[8].side = 0;
    fx.machines[40].side = 1;
    EXPECT_EQ(data.TypeOf(fx.Unit(1, 8)).baseAp, 33);
    EXPECT_EQ(data.IsEnemySide(fx.Unit(1, 8)), 0);
    EXPECT_EQ(data.IsEnemySide(fx.Unit(80, 40)), 1);
    // Machine byte 200 lies past the table and must answer like a default record. Row 0 is cleared
    // first so that it compares equal to one.
    fx.machines[0].baseAp = 0;
    EXPECT_EQ(data.TypeOf(fx.Unit(2, 200)), MachineRecord{}) << "machine 200: the empty row";
}

TEST_F(UnitDataTest, IsOnMapNeedsEveryFlagAndACellOfRowsAndColumnsOneToFortyEight) {
    struct Case {
        const char* what;
        std::function<void(UnitRecord&)> change;
        int onMap;
        // Expected answer of IsOnMapActive. It differs from onMap in one case, a unit that has not
        // yet appeared: the active test leaves that flag out and keeps the other conditions.
        int active;
    };
    const Case cases[] = {
        {"a unit on the map", [](UnitRecord&) {}, 1, 1},
        {"column 1", [](UnitRecord& u) { u.cellX = 1; }, 1, 1},
        {"column 48", [](UnitRecord& u) { u.cellX = 48; }, 1, 1},
        {"column 0", [](UnitRecord& u) { u.cellX = 0; }, 0, 0},
        {"column 49", [](UnitRecord& u) { u.cellX = 49; }, 0, 0},
        {"row 1", [](UnitRecord& u) { u.cellY = 1; }, 1, 1},
        {"row 48", [](UnitRecord& u) { u.cellY = 48; }, 1, 1},
        {"row 0", [](UnitRecord& u) { u.cellY = 0; }, 0, 0},
        {"row 49", [](UnitRecord& u) { u.cellY = 49; }, 0, 0},
        {"negative column", [](UnitRecord& u) { u.cellX = -3; }, 0, 0},
        {"not in the battle", [](UnitRecord& u) { u.inBattle = 0; }, 0, 0},
        {"not yet arrived", [](UnitRecord& u) { u.appeared = 0; }, 0, 1},
        {"no hit points", [](UnitRecord& u) { u.hp = 0; }, 0, 0},
        {"destroyed", [](UnitRecord& u) { u.destroyed = 1; }, 0, 0},
    };
    for (const Case& c : cases) {
        UnitRecord& u = fx.Unit(5, 8);
        // Each case starts from a fresh record, so a flag changed by the case before cannot decide
        // this one.
        u = UnitRecord{};
        u.inBattle = 1;
        u.appeared = 1;
        u.hp = 10;
        u.cellX = 10;
        u.cellY = 20;
        c.change(u);
        EXPECT_EQ(data.IsOnMap(u), c.onMap) << c.what;
        EXPECT_EQ(data.IsOnMapActive(u), c.active) << c.what;
    }
    // The last row, in the last cell and with a single hit point, puts row, column and hit points
    // at their limits at once.
    UnitRecord& last = fx.units[255];
    last.inBattle = 1;
    last.appeared = 1;
    last.hp = 1;
    last.cellX = 48;
    last.cellY = 48;
    EXPECT_EQ(data.IsOnMap(last), 1) << "unit 255 is a unit";
    const UnitRecord copy = last;
    EXPECT_EQ(data.IsOnMap(copy), 0) << "a record outside the table is on no map";
}

// Rows 1 to 72 form groups of three. Whether row 2 or 3 is a carried member is stored in row 1, so
// the tests set the kind there and ask about the other rows.
TEST_F(UnitDataTest, CarriedMembersAnswerForTheirMainUnitsRecord) {
    fx.units[1].thirdMemberKind = 2;   // a Wizard Eye in row 3
    fx.units[1].secondMemberKind = 3;  // a fire elemental in row 2
    fx.units[70].thirdMemberKind = 1;  // an Illusion in row 72
    fx.units[73].thirdMemberKind = 2;  // singles and enemies are no triples
    fx.units[73].secondMemberKind = 3;
    fx.units[79].thirdMemberKind = 1;
    struct Case {
        int row;
        // Kind 0 asks for a member of whatever kind, another number for exactly that kind. Row 2
        // holds kind 3: asking for 0 or 3 gives 1, asking for 4 gives 0.
        int kind;
        int a;
        int b;
    };
    const Case cases[] = {
        {1, 0, 0, 0},  {2, 0, 0, 1},  {2, 3, 0, 1},  {2, 4, 0, 0},  {3, 0, 1, 0},  {3, 2, 1, 0},
        {3, 1, 0, 0},  {70, 0, 0, 0}, {71, 0, 0, 0}, {72, 0, 1, 0}, {72, 1, 1, 0}, {72, 2, 0, 0},
        {73, 0, 0, 0}, {74, 0, 0, 0}, {75, 0, 0, 0}, {80, 0, 0, 0}, {81, 0, 0, 0}, {82, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data.IsCarriedA(fx.units[c.row], c.kind), c.a) << "A row " << c.row << " kind " << c.kind;
        EXPECT_EQ(data.IsCarriedB(fx.units[c.row], c.kind), c.b) << "B row " << c.row << " kind " << c.kind;
    }
    // A copy has no row number, so no main unit can be found for it and the answer is 0.
    const UnitRecord copy = fx.units[3];
    EXPECT_EQ(data.IsCarriedA(copy, 0), 0);
}

TEST_F(UnitDataTest, ActingGivesAUnitAwayButAWizardEyeStaysHidden) {
    int rebuilds = 0;
    TheBattleServices().rebuildUnitMarkers = [&] { ++rebuilds; };
    auto hidden = [](UnitRecord& u) {
        u.concealed = 1;
        u.invisibleTurns = 5;
        u.invisiblePower = 3;
        u.findState = 1;
    };
    UnitRecord& normal = fx.units[4];
    hidden(normal);
    // The second argument 0 asks for a marker rebuild as well; the call with 1 below changes the
    // unit in the same way but leaves the counter at 1.
    data.ResetAfterAction(normal, 0);
    EXPECT_EQ(normal.concealed, 0);
    EXPECT_EQ(normal.invisibleTurns, 0);
    EXPECT_EQ(normal.invisiblePower, 0);
    EXPECT_EQ(normal.findState, 2);
    EXPECT_EQ(rebuilds, 1);

    hidden(normal);
    data.ResetAfterAction(normal, 1);
    EXPECT_EQ(normal.findState, 2);
    EXPECT_EQ(rebuilds, 1) << "quiet: no marker rebuild";

    // Row 3 becomes a Wizard Eye through row 1 alone; nothing in its own record says so.
    fx.units[1].thirdMemberKind = 2;
    UnitRecord& eye = fx.units[3];
    hidden(eye);
    data.ResetAfterAction(eye, 0);
    // Concealment ends even for the Eye, while its invisibility and find state stay and no rebuild
    // is asked for.
    EXPECT_EQ(eye.concealed, 0);
    EXPECT_EQ(eye.invisibleTurns, 5);
    EXPECT_EQ(eye.invisiblePower, 3);
    EXPECT_EQ(eye.findState, 1);
    EXPECT_EQ(rebuilds, 1);

    // The invisibility left over from the call above is still 5 turns, so the same record now
    // shows it being cleared.
    fx.units[1].thirdMemberKind = 1;  // an Illusion gives itself away like any unit
    data.ResetAfterAction(eye, 0);
    EXPECT_EQ(eye.invisibleTurns, 0);
    EXPECT_EQ(eye.findState, 2);

    // Calling an empty std::function throws, so the service has to be tested before it is used.
    TheBattleServices().rebuildUnitMarkers = nullptr;
    hidden(normal);
    data.ResetAfterAction(normal, 0);
    EXPECT_EQ(normal.findState, 2) << "works with no marker service";
}

TEST_F(UnitDataTest, ClearActionFlagsClearsControlAndWithAllDistortionAndStatue) {
    UnitRecord u;
    auto set = [&] {
        u.controlTurns = 3;
        u.controlPower = 4;
        u.distortionTurns = 2;
        u.statue = 1;
    };
    set();
    // With 0 just the two control fields are cleared; distortion and statue must survive until the
    // call with 1.
    data.ClearActionFlags(u, 0);
    EXPECT_EQ(u.controlTurns, 0);
    EXPECT_EQ(u.controlPower, 0);
    EXPECT_EQ(u.distortionTurns, 2);
    EXPECT_EQ(u.statue, 1);
    set();
    data.ClearActionFlags(u, 1);
    EXPECT_EQ(u.distortionTurns, 0);
    EXPECT_EQ(u.statue, 0);
}

TEST_F(UnitDataTest, TickSlotWearsOneDurabilityAndEmptiesTheSlotFromOne) {
    // The second value is the durability, here 2: the first tick leaves 1 and returns 0, the
    // second uses it up, returns 1 and resets the whole slot, attachment and enchantment included.
    const WeaponSlot full{7, 2, 9, 16, 1, 3, 4, 5};
    WeaponSlot slot = full;
    EXPECT_EQ(CUnitData::TickSlot(slot), 0);
    WeaponSlot worn = full;
    worn.durability = 1;
    EXPECT_EQ(slot, worn);
    EXPECT_EQ(CUnitData::TickSlot(slot), 1);
    EXPECT_EQ(slot, WeaponSlot{});
    WeaponSlot none = full;
    // Durability 0 is left alone. Taking one from the byte would give 255 and turn a slot without
    // wear into a nearly new weapon.
    none.durability = 0;
    slot = none;
    EXPECT_EQ(CUnitData::TickSlot(slot), 0);
    EXPECT_EQ(slot, none) << "no wrap to 255";
}

}  // namespace
