// The derived values of a unit, computed by hand: pair stats, item sums, the machine-plus-pair
// values, maximum points, the block mask and the defence state.
#include <gtest/gtest.h>

#include <functional>

#include "battle/rules/UnitData.h"
#include "tests/support/battle/UnitFixture.h"

namespace {

constexpr std::uint8_t kMachine = 8;
constexpr std::uint8_t kItem = 1;

// The fixture's unit: machine 8 with every column n from 15 to 39 holding n + 100, two items whose
// column n holds n (negative for the signed columns), and a knight without a partner whose levels
// Str 10, Agi 12, Wis 14, Pie 16, Spi 18, Sen 20 and bless bonus 100 make each pair stat exactly
// its base: main + Steps(main) + secondary / 2.
class UnitValuesTest : public ::testing::Test {
protected:
    UnitValuesTest() : data(fx.Tables()) {
        // With n + 100 in column n, a term of an expected sum names its column: 118 can come from
        // column 18 of the machine and no other.
        fx.machines[kMachine] =
            testsupport::UnitTablesFixture::RecordWithBytes<MachineRecord>(15, 39, [](int n) { return n + 100; });
        fx.items[kItem] = testsupport::UnitTablesFixture::RecordWithBytes<ItemRecord>(1, 17, [](int n) {
            // Columns 1, 2, 3, 11, 13 and 15 are signed. Negative values there show whether a byte
            // is read with its sign: a -11 read as unsigned would count as 245.
            const bool isSigned = n <= 3 || n == 11 || n == 13 || n == 15;
            return isSigned ? -n : n;
        });
        // An empty item slot must not be read: row 0 of this table holds values.
        fx.items[0] = testsupport::UnitTablesFixture::RecordWithBytes<ItemRecord>(1, 17, [](int) { return 50; });
        // The levels are in the order Str, Agi, Wis, Pie, Spi, Sen and all differ, so a stat that
        // reads the wrong level gives a wrong sum.
        fx.Character(1, {10, 12, 14, 16, 18, 20}, 5);
        UnitRecord& u = unit();
        u = UnitRecord{};
        u.machineType = kMachine;
        u.knight = 1;
        // Without a partner the bless bonus alone is the percentage, so 100 leaves each pair stat
        // at its base.
        u.blessBonus = 100;
        // The gap between the two items matters: a sum that stopped at the first empty slot would
        // count one item instead of two.
        u.items = {kItem, 0, kItem, 0, 0, 0};
    }
    UnitRecord& unit() { return fx.units[1]; }

    testsupport::UnitTablesFixture fx;
    CUnitData data;
};

TEST_F(UnitValuesTest, StepsCountTheThresholdsBelowTheLevel) {
    // The step count goes up on reaching 6, 11, 15, 18 and 20. The pairs sit on both sides of each
    // change.
    const std::pair<int, int> cases[] = {{0, 0},  {5, 0},  {6, 1},  {10, 1}, {11, 2}, {14, 2},
                                         {15, 3}, {17, 3}, {18, 4}, {19, 4}, {20, 5}};
    for (const auto& [level, steps] : cases) {
        EXPECT_EQ(CUnitData::Steps(level), steps) << level;
    }
}

TEST_F(UnitValuesTest, EveryPairStatReadsItsOwnTwoLevels) {
    struct Case {
        int (CUnitData::*stat)(const UnitRecord&) const;
        const char* name;
        int expected;
    };
    // The first stat in a name is the main one and counts in full with its steps; the second
    // counts half. AgiSpi is 12 + 2 + 18 / 2 = 23, while StrAgi is 17 and AgiStr is 19 from the
    // same two levels.
    const Case cases[] = {
        {&CUnitData::PairStatAgiSpi, "AgiSpi", 12 + 2 + 9}, {&CUnitData::PairStatSenAgi, "SenAgi", 20 + 5 + 6},
        {&CUnitData::PairStatStrAgi, "StrAgi", 10 + 1 + 6}, {&CUnitData::PairStatSenStr, "SenStr", 20 + 5 + 5},
        {&CUnitData::PairStatAgiStr, "AgiStr", 12 + 2 + 5}, {&CUnitData::PairStatWisSpi, "WisSpi", 14 + 2 + 9},
        {&CUnitData::PairStatPieSpi, "PieSpi", 16 + 3 + 9}, {&CUnitData::PairStatPieWis, "PieWis", 16 + 3 + 7},
        {&CUnitData::PairStatSenWis, "SenWis", 20 + 5 + 7}, {&CUnitData::PairStatAgiSen, "AgiSen", 12 + 2 + 10},
        {&CUnitData::PairStatSpiPie, "SpiPie", 18 + 4 + 8}, {&CUnitData::PairStatStrSpi, "StrSpi", 10 + 1 + 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((data.*c.stat)(unit()), c.expected) << c.name;
    }
}

TEST_F(UnitValuesTest, PairFactorIsCompatibilityPlusAffinitiesPlusBless) {
    // Knight 1 (affinity 6) with partner 17 (affinity 6): compatibility 51. Both have Agi 13 and
    // Spi 11: base (13 + 2 + 5) x 2 = 40.
    fx.Character(1, {0, 13, 0, 0, 11, 0}, 6, kKindKnight, 17);
    // The partner has the knight's levels, so each brings half of the base: 13 + 2 + 11 / 2 = 20
    // with the division rounded down.
    fx.Character(17, {0, 13, 0, 0, 11, 0}, 6, kKindPartner);
    UnitRecord& u = unit();
    // The cases build on each other. Each change works on the state that the one before left, so
    // they cannot be reordered or run alone.
    struct Case {
        const char* what;
        std::function<void()> change;
        int expected;
    };
    // The product is divided last and rounded down: 40 x 87 / 100 gives 34, and with 15 bless 40 x
    // 102 / 100 gives 40.
    const Case cases[] = {
        {"pair 1/17", [&] { u.blessBonus = 0; }, 40 * (51 + 36) / 100},
        {"with bless", [&] { u.blessBonus = 15; }, 40 * (51 + 36 + 15) / 100},
        {"knight 4 with 17: compatibility 4",
         [&] {
             u.blessBonus = 0;
             // Knight 4 is a copy of knight 1, partner 17 included. Levels and affinity stay the
             // same, so the drop from 34 to 16 comes from the compatibility alone.
             fx.characters[4] = fx.characters[1];
             u.knight = 4;
         },
         40 * (4 + 36) / 100},
        // A rider of kind 2 reads the table the other way round: [17][4] is 0, [4][17] is 4.
        {"rider of kind 2 reads the table knight row first",
         [&] {
             fx.characters[17].kind = kKindPartner;
             fx.characters[17].partner = 4;
             // The knight byte still names row 4, but that character is now of the partner kind,
             // so the table is read with 17 as the row. The result is 40 x 36 / 100 = 14 instead
             // of 16.
             fx.characters[4].kind = kKindPartner;  // the rider
             fx.characters[4].partner = 17;
             fx.characters[17].kind = kKindKnight;
         },
         40 * (0 + 36) / 100},
        {"a row above 22 uses 51",
         [&] {
             fx.characters[4].kind = kKindKnight;
             fx.characters[4].partner = 23;
             // Row 23 is a copy of 17, so nothing but the row number differs; 51 replaces a table
             // entry and the result is 34 again.
             fx.characters[23] = fx.characters[17];
         },
         40 * (51 + 36) / 100},
        {"no partner: only bless scales the knight's half",
         [&] {
             // Partner 0 means no partner. Compatibility and affinities drop out, and half the
             // base is scaled by bless alone: 20 x 50 / 100 = 10.
             fx.characters[4].partner = 0;
             u.blessBonus = 50;
         },
         20 * 50 / 100},
        {"knight byte 255 names nobody", [&] { u.knight = 255; }, 0},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(data.PairStatAgiSpi(u), c.expected) << c.what;
    }
}

TEST_F(UnitValuesTest, ItemSumsAddEachColumnOverTheFilledSlotsWithItsSign) {
    for (int byte = 1; byte <= 17; ++byte) {
        // Must state the same signed columns as the fixture. Two items carry each value, so column
        // 4 sums to 8 and column 11 to -22.
        const bool isSigned = byte <= 3 || byte == 11 || byte == 13 || byte == 15;
        EXPECT_EQ(data.ItemSum(unit(), byte), 2 * (isSigned ? -byte : byte)) << "column " << byte;
    }
    // These match the signed columns 11 and 13, counted twice: -22 and -26.
    EXPECT_EQ(data.PartsBonusLow(unit()), -22);
    EXPECT_EQ(data.PartsBonusHigh(unit()), -26);
    // Exactly 50 shows two rules at once: id 200 falls back to row 0, while the five empty slots
    // are skipped. Had they been read as well, the sum would be 300.
    unit().items = {200, 0, 0, 0, 0, 0};
    EXPECT_EQ(data.ItemSum(unit(), 4), 50) << "an item id past the table reads row 0 of the table";
}

TEST_F(UnitValuesTest, MachinePlusPairValues) {
    struct Case {
        const char* name;
        // Wraps the call, since the values differ in their arguments; some take a switch as a
        // second parameter.
        std::function<int()> value;
        int expected;
    };
    const UnitRecord& u = unit();
    // The expected sums are left in parts. ValueAgiSen is 18 from the items, 118 from the machine
    // and 12 + 2 + 10 = 24 from the pair. Tenths are rounded down before the rest is added:
    // ValueAgiStrTenth is 19 / 10 + 132 = 133, and ValueSenWisTenth is 161 / 10 + 14 + 152 = 182.
    const Case cases[] = {
        {"ValueAgiSen with pair", [&] { return data.ValueAgiSen(u, 1); }, 18 + 118 + 24},
        {"ValueAgiSen without", [&] { return data.ValueAgiSen(u, 0); }, 18 + 118},
        {"ValueSpiPie", [&] { return data.ValueSpiPie(u, 0); }, 30 + 134},
        {"ValueSpiPie with items", [&] { return data.ValueSpiPie(u, 1); }, 30 + 134 + 8},
        {"ValueStrSpi", [&] { return data.ValueStrSpi(u); }, 34 + 20 + 122},
        {"ValueWisSpi", [&] { return data.ValueWisSpi(u); }, 25 + 20 + 119},
        {"ValuePieSpi", [&] { return data.ValuePieSpi(u); }, 28 + 24 + 120},
        {"ValueSpiPieTenth", [&] { return data.ValueSpiPieTenth(u); }, 10 + 135 + 30 / 10},
        {"ValueStrAgi", [&] { return data.ValueStrAgi(u); }, 17 + 123},
        {"ValueSenStr", [&] { return data.ValueSenStr(u); }, 30 + 127},
        {"ValueAgiStr", [&] { return data.ValueAgiStr(u); }, 19 + 131},
        {"ValueAgiStrTenth", [&] { return data.ValueAgiStrTenth(u); }, 19 / 10 + 132},
        {"ValuePartsType", [&] { return data.ValuePartsType(u); }, 16 + 136},
        {"ValueSenWisTenth", [&] { return data.ValueSenWisTenth(u); }, (32 + 12 + 117) / 10 + 14 + 152},
        {"ValueSenWis", [&] { return data.ValueSenWis(u); }, 152 + 32 + 12},
        {"ValuePieWis", [&] { return data.ValuePieWis(u); }, 26 + 28 + 121},
        {"ValueTypeParts2", [&] { return data.ValueTypeParts2(u); }, 139 - 30},
        {"TypeBaseA", [&] { return data.TypeBaseA(u); }, 124},
        {"ValueStrAgiTenth", [&] { return data.ValueStrAgiTenth(u); }, 125 + 17 / 10},
        {"RangedDice", [&] { return data.RangedDice(u); }, 128},
        {"RangedBonus", [&] { return data.RangedBonus(u); }, 129 + 30 / 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value(), c.expected) << c.name;
    }
    // u refers to this same row, so the closures and calls see the change. Resisting adds 20 to
    // ValueSpiPie when its switch is 1 and nothing when it is 0, and it adds 3 to
    // ValueSpiPieTenth.
    unit().resistTurns = 2;
    EXPECT_EQ(data.ValueSpiPie(u, 1), 30 + 134 + 8 + 20) << "resisting";
    EXPECT_EQ(data.ValueSpiPie(u, 0), 30 + 134);
    EXPECT_EQ(data.ValueSpiPieTenth(u), 10 + 135 + 3 + 3);
}

// Maximum AP and PP: machine base 40 AP / 20 PP, load capacity 10; weapon 1 weighs 6 (durability
// 2), weapon 2 weighs 7 (durability 0), ammunition 3 weighs 2; item 2 adds 5 load capacity.
class MaxPointsTest : public ::testing::Test {
protected:
    MaxPointsTest() : data(fx.Tables()) {
        fx.machines[9].baseAp = 40;
        fx.machines[9].basePp = 20;
        fx.machines[9].loadCapacity = 10;
        fx.weapons[1].weight = 6;
        // Durability in the weapon table decides whether an attachment in the slot counts as load.
        // Weapon 2 keeps 0 for the opposite case.
        fx.weapons[1].durability = 2;
        fx.weapons[2].weight = 7;
        fx.weapons[3].weight = 2;
        // Heavy enough that one of it wipes out the AP. In slots 8 and 9 it would show at once if
        // those slots were counted.
        fx.weapons[4].weight = 50;
        fx.items[2].loadCapacity = 5;
        // Knight 1 without partner, bless 100: AgiSpi = 12 + 2 + 9 = 23, SenAgi = 20 + 5 + 6 = 31.
        fx.Character(1, {10, 12, 14, 16, 18, 20});
    }

    testsupport::UnitTablesFixture fx;
    CUnitData data;
};

TEST_F(MaxPointsTest, LoadSpeedSleepAndTheClamp) {
    struct Case {
        const char* what;
        std::function<void(UnitRecord&)> setUp;
        int maxAp;
    };
    auto weapon = [](UnitRecord& u, int slot, std::uint8_t w, std::uint8_t attachment = 0) {
        u.weapons[slot].weapon = w;
        u.weapons[slot].attachment = attachment;
    };
    const Case cases[] = {
        {"no load", [](UnitRecord&) {}, 40},
        {"load 13 of 10: 3 over costs 9",
         [&](UnitRecord& u) {
             // The load is 6 + 7 = 13, 3 over the capacity of 10. The penalty is the square of the
             // excess, 3 x 3 = 9, which leaves 31.
             weapon(u, 0, 1);
             weapon(u, 1, 2);
         },
         31},
        {"exactly the capacity",
         [&](UnitRecord& u) {
             // 6 + 2 for the attachment + 2 in the next slot is exactly 10. Reaching the capacity
             // costs nothing.
             weapon(u, 0, 1, 3);
             weapon(u, 1, 3);
         },
         40},
        {"an attachment counts on a weapon with durability",
         [&](UnitRecord& u) {
             // Two weapons with attachments weigh 2 x (6 + 2) = 16, 6 over. The cost is 6 x 6 =
             // 36, which tells the square from a flat 3 per point; that would cost 18.
             weapon(u, 0, 1, 3);
             weapon(u, 1, 1, 3);
         },
         40 - 36},
        {"and not on one without",
         [&](UnitRecord& u) {
             // Without durability the attachment is ignored, so the load is 7 + 2 = 9. Counting it
             // would make 11, and one over would cost 1 AP.
             weapon(u, 0, 2, 3);
             weapon(u, 1, 3);
         },
         40},
        {"slots 8 and 9 carry no load",
         [&](UnitRecord& u) {
             weapon(u, 8, 4);
             weapon(u, 9, 4);
         },
         40},
        {"items raise the capacity",
         [&](UnitRecord& u) {
             weapon(u, 0, 1);
             weapon(u, 1, 2);
             // Five more capacity makes 15, so the load of 13 that cost 9 AP above is now free.
             u.items[3] = 2;
         },
         40},
        {"a penalty beyond the base gives 0", [&](UnitRecord& u) { weapon(u, 0, 4); }, 0},
        {"slowed 40 to 30", [](UnitRecord& u) { u.speed = 2; }, 30},
        {"hasted 40 to 50", [](UnitRecord& u) { u.speed = 1; }, 50},
        {"asleep 40 to 4", [](UnitRecord& u) { u.asleep = 1; }, 4},
        {"slowed and asleep",
         [](UnitRecord& u) {
             u.speed = 2;
             u.asleep = 1;
         },
         3},
        {"hasted past 255",
         [&](UnitRecord& u) {
             // A base of 240 plus a quarter is 300. The maximum is stored in one byte, so the
             // value is held at 255 where a plain cast would give 44.
             u.machineType = 10;
             u.speed = 1;
         },
         255},
    };
    fx.machines[10] = fx.machines[9];
    fx.machines[10].baseAp = 240;
    for (const Case& c : cases) {
        // Row 90 is an enemy row and the fresh record names no knight, so no pair stat mixes into
        // the machine and load values.
        UnitRecord& u = fx.units[90];
        u = UnitRecord{};
        u.machineType = 9;
        c.setUp(u);
        EXPECT_EQ(data.MaxAP(u), c.maxAp) << c.what;
    }
}

TEST_F(MaxPointsTest, EnemyRowsGetNoPairStatButUnit255Does) {
    struct Case {
        int row;
        int maxAp;
        int maxPp;
    };
    // The same knight sits in each row. Outside the range 80 to 254 the pair stats are added, 40 +
    // 23 = 63 AP and 20 + 31 = 51 PP; inside it the machine's own 40 and 20 remain.
    const Case cases[] = {{1, 63, 51}, {79, 63, 51}, {80, 40, 20}, {254, 40, 20}, {255, 63, 51}};
    for (const Case& c : cases) {
        UnitRecord& u = fx.Unit(c.row, 9, 1);
        u.blessBonus = 100;
        EXPECT_EQ(data.MaxAP(u), c.maxAp) << c.row;
        EXPECT_EQ(data.MaxPP(u), c.maxPp) << c.row;
    }
    // The copy has no row number and therefore does not fall into the enemy range, so the knight
    // still counts.
    UnitRecord copy = fx.units[1];
    EXPECT_EQ(data.MaxAP(copy), 63) << "an edited set-up outside the table has its pair stat";
}

TEST_F(MaxPointsTest, AnIllusionKeepsItsMaximum) {
    fx.units[1].thirdMemberKind = 1;
    UnitRecord& illusion = fx.Unit(3, 9, 1);
    // Values that no calculation here would give. They must come back as stored, and the haste set
    // below must not raise them.
    illusion.maxAp = 77;
    illusion.maxPp = 66;
    illusion.speed = 1;
    EXPECT_EQ(data.MaxAP(illusion), 77);
    EXPECT_EQ(data.MaxPP(illusion), 66);
    fx.units[1].thirdMemberKind = 2;  // a Wizard Eye is computed like any unit
    // The stored 77 is now ignored. The base of 40 gains a quarter for haste, and the pair stat is
    // 0 because this unit has neither a partner nor a bless bonus.
    EXPECT_EQ(data.MaxAP(illusion), 50);
}

class StatusFlagsTest : public ::testing::Test {
protected:
    // Machine 40 is on the enemy side and machine 8 keeps side 0; StatusFlags treats the two
    // differently when a unit is controlled.
    StatusFlagsTest() : data(fx.Tables()) { fx.machines[40].side = 1; }

    testsupport::UnitTablesFixture fx;
    CUnitData data;
};

// The conditions form a ranking in which the highest one present sets the mask and the others are
// ignored. From the top: the group giving 63, distortion 88, cursed 59, refusing magic 4, statue
// 2. Control stands outside the ranking and adds its bits to the result.
TEST_F(StatusFlagsTest, ThePriorityChainAndControl) {
    using Set = std::function<void(UnitRecord&)>;
    struct Case {
        const char* what;
        Set set;
        std::uint8_t playerMask;
        // Differs from the player mask under control alone, where an enemy gets bit 128 on top: 63
        // becomes 191.
        std::uint8_t enemyMask;
    };
    const Case cases[] = {
        {"nothing", [](UnitRecord&) {}, 0, 0},
        {"web", [](UnitRecord& u) { u.webTurns = 1; }, 63, 63},
        {"bound", [](UnitRecord& u) { u.boundTurns = 1; }, 63, 63},
        {"paralysed", [](UnitRecord& u) { u.paralysed = 1; }, 63, 63},
        {"petrified", [](UnitRecord& u) { u.petrifiedTurns = 1; }, 63, 63},
        {"frozen", [](UnitRecord& u) { u.frozen = 1; }, 63, 63},
        {"confused", [](UnitRecord& u) { u.confusedTurns = 1; }, 63, 63},
        {"distortion", [](UnitRecord& u) { u.distortionTurns = 1; }, 88, 88},
        {"distortion and web",
         [](UnitRecord& u) {
             // The result is 63, not 63 | 88 = 127, so the masks are not merged.
             u.distortionTurns = 1;
             u.webTurns = 1;
         },
         63, 63},
        {"cursed", [](UnitRecord& u) { u.cursed = 1; }, 59, 59},
        {"cursed and distortion",
         [](UnitRecord& u) {
             u.cursed = 1;
             u.distortionTurns = 1;
         },
         88, 88},
        {"refusing magic", [](UnitRecord& u) { u.refusingMagic = 1; }, 4, 4},
        {"refusing and cursed",
         [](UnitRecord& u) {
             // Merging would give 59 | 4 = 63. The expected 59 shows that the refusal is ignored
             // under a curse.
             u.refusingMagic = 1;
             u.cursed = 1;
         },
         59, 59},
        {"statue", [](UnitRecord& u) { u.statue = 1; }, 2, 2},
        {"statue and refusing",
         [](UnitRecord& u) {
             u.statue = 1;
             u.refusingMagic = 1;
         },
         4, 4},
        {"controlled", [](UnitRecord& u) { u.controlTurns = 2; }, 63, 191},
        {"controlled statue",
         [](UnitRecord& u) {
             u.controlTurns = 2;
             u.statue = 1;
         },
         63, 191},
        {"controlled in distortion",
         [](UnitRecord& u) {
             // Control does merge: 88 | 63 = 127, and an enemy's extra 128 makes 255.
             u.controlTurns = 2;
             u.distortionTurns = 1;
         },
         127, 255},
        {"asleep and poisoned do not block",
         [](UnitRecord& u) {
             u.asleep = 1;
             u.poisoned = 1;
         },
         0, 0},
    };
    for (const Case& c : cases) {
        for (std::uint8_t machine : {std::uint8_t{8}, std::uint8_t{40}}) {
            // Rows 1 and 80 are not carried members; a member's mask would be left as it is and
            // the case would fail.
            UnitRecord& u = fx.units[machine == 8 ? 1 : 80];
            u = UnitRecord{};
            u.machineType = machine;
            // A leftover value, so that even a unit without a condition has to have its mask
            // written, to 0.
            u.blockMask = 0xAA;
            c.set(u);
            data.StatusFlags(u);
            EXPECT_EQ(u.blockMask, machine == 8 ? c.playerMask : c.enemyMask) << c.what << " machine " << int(machine);
        }
    }
}

TEST_F(StatusFlagsTest, MembersOfATripleKeepTheirMask) {
    // The second and third rows of the first and the last triple. No member kind is set in rows 1
    // and 70, so the position alone decides that the mask is kept.
    for (int row : {2, 3, 71, 72}) {
        UnitRecord& u = fx.Unit(row, 8);
        u.blockMask = 0x55;
        // Would give 63 on a unit that is computed, so an unchanged 0x55 proves that the row was
        // skipped.
        u.webTurns = 1;
        data.StatusFlags(u);
        EXPECT_EQ(u.blockMask, 0x55) << row;
    }
    // Main rows of triples and rows past the last triple are computed; without a condition their
    // mask goes to 0.
    for (int row : {1, 70, 73, 74, 80}) {
        UnitRecord& u = fx.Unit(row, 8);
        u.blockMask = 0x55;
        data.StatusFlags(u);
        EXPECT_EQ(u.blockMask, 0) << row;
    }
}

class DisplayStateTest : public ::testing::Test {
protected:
    DisplayStateTest() : data(fx.Tables()) {}
    testsupport::UnitTablesFixture fx;
    CUnitData data;
};

TEST_F(DisplayStateTest, DefencesByCondition) {
    struct Case {
        const char* what;
        std::function<void(UnitRecord&)> set;
        DefenceState expected;
    };
    // Lets the cases use plain numbers. The casts are needed because braces do not accept a
    // narrowing from int.
    auto d = [](int evade, int armour, int magicEvade, int magicArmour, int rangedEvade, int special) {
        return DefenceState{static_cast<std::int16_t>(evade),       static_cast<std::int16_t>(armour),
                            static_cast<std::int16_t>(magicEvade),  static_cast<std::int16_t>(magicArmour),
                            static_cast<std::int16_t>(rangedEvade), static_cast<std::uint8_t>(special)};
    };
    // Evasion is a sum: a shield adds to it, one penalty for being helpless or dulled is taken
    // off, and speed adds or subtracts last. The special value does not add up but names the
    // highest-ranking effect.
    const Case cases[] = {
        {"nothing", [](UnitRecord&) {}, d(0, 0, 0, 0, 0, 0)},
        {"distortion", [](UnitRecord& u) { u.distortionTurns = 1; }, d(0, 0, 0, 0, 0, 1)},
        {"statue", [](UnitRecord& u) { u.statue = 1; }, d(0, 0, 0, 0, 0, 1)},
        {"mirage over distortion",
         [](UnitRecord& u) {
             // Mirage gives 3 and wins over the 1 of distortion.
             u.mirageTurns = 2;
             u.distortionTurns = 1;
         },
         d(0, 0, 0, 0, 0, 3)},
        {"sorcery shield",
         [](UnitRecord& u) {
             u.shieldTurns = 3;
             u.shieldKind = 1;
         },
         d(5, 3, 0, 0, 0, 0)},
        {"Gaia",
         [](UnitRecord& u) {
             u.shieldTurns = 3;
             u.shieldKind = 2;
         },
         d(10, 5, 0, 0, 0, 0)},
        {"any other shield kind is Gaia", [](UnitRecord& u) { u.shieldTurns = 3; }, d(10, 5, 0, 0, 0, 0)},
        {"a shield without turns", [](UnitRecord& u) { u.shieldKind = 1; }, d(0, 0, 0, 0, 0, 0)},
        {"resisting", [](UnitRecord& u) { u.resistTurns = 1; }, d(0, 0, 20, 3, 0, 0)},
        {"wind protection", [](UnitRecord& u) { u.windTurns = 1; }, d(0, 0, 0, 0, 25, 0)},
        {"petrified", [](UnitRecord& u) { u.petrifiedTurns = 1; }, d(-100, 0, 0, 0, 0, 0)},
        {"shielded and paralysed",
         [](UnitRecord& u) {
             // The shield's 5 still counts: 5 - 100 = -95. Its armour of 3 is not affected by the
             // paralysis.
             u.shieldTurns = 1;
             u.shieldKind = 1;
             u.paralysed = 1;
         },
         d(-95, 3, 0, 0, 0, 0)},
        {"controlled", [](UnitRecord& u) { u.controlTurns = 1; }, d(-100, 0, 0, 0, 0, 0)},
        {"asleep", [](UnitRecord& u) { u.asleep = 1; }, d(-50, 0, 0, 0, 0, 0)},
        {"frozen", [](UnitRecord& u) { u.frozen = 1; }, d(-50, 0, 0, 0, 0, 0)},
        {"asleep and bound",
         [](UnitRecord& u) {
             // The heavier penalty replaces the lighter one, so the result is -100 and not -150.
             u.asleep = 1;
             u.boundTurns = 1;
         },
         d(-100, 0, 0, 0, 0, 0)},
        {"hasted",
         [](UnitRecord& u) {
             u.speedTurns = 2;
             // Speed counts while its turns run. The last case sets the speed without turns and
             // gets 0.
             u.speed = 1;
         },
         d(5, 0, 0, 0, 0, 0)},
        {"slowed",
         [](UnitRecord& u) {
             u.speedTurns = 2;
             u.speed = 2;
         },
         d(-10, 0, 0, 0, 0, 0)},
        {"asleep and hasted",
         [](UnitRecord& u) {
             // Sleep and haste are added, -50 + 5 = -45; haste is no part of the choice between
             // penalties.
             u.asleep = 1;
             u.speedTurns = 2;
             u.speed = 1;
         },
         d(-45, 0, 0, 0, 0, 0)},
        {"hasted without turns", [](UnitRecord& u) { u.speed = 1; }, d(0, 0, 0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        UnitRecord& u = fx.units[4];
        u = UnitRecord{};
        c.set(u);
        EXPECT_EQ(data.DisplayState(u), c.expected) << c.what;
    }
    fx.units[1].thirdMemberKind = 1;
    UnitRecord& illusion = fx.units[3];
    // An Illusion ranks above distortion, so the distortion set here does not show. The mirage
    // added next ranks above both.
    illusion.distortionTurns = 1;
    EXPECT_EQ(data.DisplayState(illusion).special, kSpecialIllusion);
    illusion.mirageTurns = 1;
    EXPECT_EQ(data.DisplayState(illusion).special, kSpecialMirage);
}

TEST_F(DisplayStateTest, StateBonusOfSpeedAndEnchantment) {
    struct Case {
        const char* what;
        std::uint8_t speed, speedTurns, enchantTurns;
        int hit, damage;
    };
    const Case cases[] = {
        {"nothing", 0, 0, 0, 0, 0},
        {"hasted", 1, 2, 0, 5, 0},
        {"slowed", 2, 2, 0, -10, 0},
        {"enchanted", 0, 0, 3, 10, 5},
        {"hasted and enchanted", 1, 1, 1, 15, 5},
        {"speed without turns", 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        UnitRecord u;
        u.speed = c.speed;
        u.speedTurns = c.speedTurns;
        WeaponSlot slot;
        slot.enchantTurns = c.enchantTurns;
        // Start values that match no expected result: both outputs have to be assigned by the
        // call, even when the bonus is 0.
        int hit = -1;
        int damage = -1;
        // Speed and enchantment are added up for the hit value, 5 + 10 = 15 when both apply, while
        // the 5 damage comes from the enchantment alone. Each needs its own turns to be running.
        data.StateBonus(u, slot, hit, damage);
        EXPECT_EQ(hit, c.hit) << c.what;
        EXPECT_EQ(damage, c.damage) << c.what;
    }
    UnitRecord& fighter = fx.units[4];
    fighter.concealed = 1;
    fighter.speed = 2;
    fighter.speedTurns = 1;
    int hit = 0;
    int damage = -1;
    // Unlike StateBonus, this call takes no weapon slot, so the damage bonus is 0, and it changes
    // the unit: anyone who asks for the melee bonus also ends the unit's concealment.
    data.StateBonusMelee(fighter, hit, damage);
    EXPECT_EQ(hit, -10);
    EXPECT_EQ(damage, 0);
    EXPECT_EQ(fighter.concealed, 0) << "close combat gives the unit away";
    EXPECT_EQ(fighter.findState, 2);
}

TEST_F(DisplayStateTest, HandUseReadsTheHeldWeapons) {
    // The six values all differ, so a result shows which weapon and which of its two columns was
    // read.
    fx.weapons[5].handValueA = 2;
    fx.weapons[5].handValueB = 3;
    fx.weapons[6].handValueA = 5;
    fx.weapons[6].handValueB = 7;
    fx.weapons[7].handValueA = 11;
    fx.weapons[7].handValueB = 13;
    struct Case {
        const char* what;
        std::function<void(UnitRecord&)> set;
        // Expected in the order A right, A left, B right, B left. Weapon 5 in the right hand and 6
        // in the left give {2, 5, 3, 7}.
        HandValues expected;
    };
    auto slot = [](UnitRecord& u, int s, std::uint8_t weapon, std::uint8_t hand) {
        u.weapons[s].weapon = weapon;
        // Hand 1 is right, 2 is left, 3 is both and 0 is packed away. A weapon held in both hands
        // is reported once, in the right-hand places.
        u.weapons[s].hand = hand;
    };
    const Case cases[] = {
        {"nothing held", [](UnitRecord&) {}, {0, 0, 0, 0}},
        {"right and left",
         [&](UnitRecord& u) {
             slot(u, 0, 5, 1);
             slot(u, 1, 6, 2);
         },
         {2, 5, 3, 7}},
        {"both hands", [&](UnitRecord& u) { slot(u, 0, 7, 3); }, {11, 0, 13, 0}},
        {"packed weapons are not held", [&](UnitRecord& u) { slot(u, 2, 7, 0); }, {0, 0, 0, 0}},
        {"an empty slot with a hand",
         [&](UnitRecord& u) {
             // An empty slot marked as right hand gives 0 there and must not keep the search from
             // reaching the left-hand weapon in slot 3.
             slot(u, 0, 0, 1);
             slot(u, 3, 6, 2);
         },
         {0, 5, 0, 7}},
        {"the first right-hand weapon",
         [&](UnitRecord& u) {
             // Two weapons claim the right hand. The lower slot wins, giving 2 and 3 from weapon
             // 5, and the values are not added up.
             slot(u, 2, 5, 1);
             slot(u, 4, 7, 1);
         },
         {2, 0, 3, 0}},
    };
    for (const Case& c : cases) {
        UnitRecord u;
        c.set(u);
        EXPECT_EQ(data.HandUse(u), c.expected) << c.what;
    }
}

}  // namespace
