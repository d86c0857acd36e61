// The PP cost of hiding: 9 less a tenth of the pair's Agi/Sen value, at least 3, doubled or
// halved by the unit's cell.
#include "battle/rules/HideCost.h"

#include <gtest/gtest.h>

#include "battle/rules/TacticalMap.h"
#include "tests/support/battle/BattleGlobals.h"
#include "tests/support/battle/BattleMapFixture.h"
#include "tests/support/battle/UnitFixture.h"

// The floor of 3 comes before the cell's effect: a pair value of 87 takes 8 off 9, the 1 left is
// raised to 3, and effect 27 then halves that to 1, below the floor.
TEST(HideCost, NineLessATenthOfThePairValueAtLeastThreeDoubledOrHalvedByTheCell) {
    testsupport::BattleGlobals globals;
    TheTacticalMap() = testsupport::FlatMap(10, 10);
    testsupport::UnitTablesFixture t;
    t.Character(1, {0, 0, 0, 0, 0, 0});
    UnitRecord& u = t.Unit(1, 5, 1);
    u.cellX = 4;
    u.cellY = 4;
    // Built once before the loop, so the cases rely on it seeing later writes to the fixture's
    // character levels.
    const CUnitData units{t.Tables()};
    const struct {
        const char* what;
        std::uint8_t agility, sense, bless;
        std::int16_t effect;
        int pairValue, cost;
    } cases[] = {
        {"no pair value", 0, 0, 0, 0, 0, 9},
        {"effect 26 doubles", 0, 0, 0, 26, 0, 18},
        {"effect 27 halves, truncating", 0, 0, 0, 27, 0, 4},
        {"another effect changes nothing", 0, 0, 0, 25, 0, 9},
        {"a tenth of the pair value, truncated", 10, 2, 100, 0, 12, 8},
        {"35 takes 3 off", 20, 20, 100, 0, 35, 6},
        {"a high pair value stops at 3", 20, 20, 250, 0, 87, 3},
        {"3 halved is 1", 20, 20, 250, 27, 87, 1},
        {"3 doubled is 6", 20, 20, 250, 26, 87, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t.characters[1].levels = {0, c.agility, 0, 0, 0, c.sense};
        u.blessBonus = c.bless;
        // Must be the cell set in cellX and cellY above, or the effect would not reach the unit's
        // cost.
        TheTacticalMap().StateAt(4, 4)->effectType = c.effect;
        EXPECT_EQ(units.PairStatAgiSen(u), c.pairValue);
        EXPECT_EQ(HideCost(units, u), c.cost);
    }
    // A unit off the map has no cell effect.
    u.cellX = 40;
    // With the pair value back at 0 the base is 9; the last case left effect 26 on (4, 4), so
    // reading that cell would give 18.
    t.characters[1].levels = {};
    u.blessBonus = 0;
    EXPECT_EQ(HideCost(units, u), 9);
}
