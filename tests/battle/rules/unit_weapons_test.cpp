// Weapon, combat-option and magic values of a unit, computed by hand.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "battle/rules/UnitData.h"
#include "tests/support/battle/UnitFixture.h"

namespace {

// Row numbers in the fixture's weapon table. They start at 1 because the tests use weapon 0 for an
// empty slot.
constexpr std::uint8_t kSword = 1;
constexpr std::uint8_t kBow = 2;
constexpr std::uint8_t kCrossbow = 3;
constexpr std::uint8_t kThrown = 4;
constexpr std::uint8_t kArrow = 5;
constexpr std::uint8_t kStaff = 6;
constexpr std::uint8_t kBare = 7;

// The unit of UnitValuesTest: machine columns 15-39 hold n + 100, a knight without partner with
// bless 100 so that StrAgi 17, SenStr 30, AgiStr 19, WisSpi 25, PieSpi 28; no items. Its values:
// ValueStrAgi 140, ValueSenStr 157, ValueStrAgiTenth 126, RangedDice 128, RangedBonus 132,
// TypeBaseA 124, ValueWisSpi 144, ValuePieSpi 148.
class UnitWeaponsTest : public ::testing::Test {
protected:
    // data is built before any weapon or machine row is filled, yet the tests expect values
    // written to fx afterwards, even inside a test body, to count. fx has to stay declared above
    // data, since members are constructed in declaration order and data takes its tables from fx.
    UnitWeaponsTest() : data(fx.Tables()) {
        fx.machines[8] =
            testsupport::UnitTablesFixture::RecordWithBytes<MachineRecord>(15, 39, [](int n) { return n + 100; });
        fx.Character(1, {10, 12, 14, 16, 18, 20});
        u.machineType = 8;
        u.knight = 1;
        u.blessBonus = 100;
        // After the kind the arguments are hit, dice, bonus, weight and range.
        Weapon(kSword, kWeaponMelee, 5, 4, 5, 9, 1);
        Weapon(kBow, kWeaponBow, 3, 5, 2, 8, 6);
        Weapon(kCrossbow, kWeaponCrossbow, 10, 8, 4, 9, 7);
        Weapon(kThrown, kWeaponThrown, 6, 5, 3, 4, 3);
        Weapon(kArrow, kWeaponArrow, 4, 4, 2, 2, 1);
        Weapon(kStaff, kWeaponMelee, 0, 3, 1, 3, 1).spellPower = 6;
        // Every combat value is zero but the id is a real one, so this slot is not the same case
        // as the empty slot 0.
        Weapon(kBare, kWeaponMelee, 0, 0, 0, 0, 1);
    }

    // Returns a reference to the row inside fx.weapons, so a caller can set a further field, as
    // the staff does with spellPower.
    WeaponRecord& Weapon(std::uint8_t id, std::uint8_t kind, std::uint8_t hit, std::uint8_t dice, std::uint8_t bonus,
                         std::uint8_t weight, std::uint8_t maxRange) {
        WeaponRecord& w = fx.weapons[id];
        w.id = id;
        w.kind = kind;
        w.hit = hit;
        w.damageDice = dice;
        w.damageBonus = bonus;
        w.weight = weight;
        w.maxRange = maxRange;
        return w;
    }
    // attachment is the id of another weapon row, here the arrow's, with 0 for none. enchant is a
    // number of turns, not a strength.
    static WeaponSlot Slot(std::uint8_t weapon, std::uint8_t attachment = 0, std::uint8_t enchant = 0) {
        WeaponSlot s;
        s.weapon = weapon;
        s.attachment = attachment;
        s.enchantTurns = enchant;
        return s;
    }

    testsupport::UnitTablesFixture fx;
    CUnitData data;
    UnitRecord u;
};

TEST_F(UnitWeaponsTest, HitValueDiceAndBonusByWeaponKind) {
    struct Case {
        const char* what;
        WeaponSlot slot;
        int power;
        DamageDice dice;
        int bonus;
    };
    // The power of a ranged kind is 157 plus the weapon's hit, plus the arrow's hit if one is
    // attached, less half the range rounded down, plus 2. For the bow with arrows that is 157 + 3
    // + 4 - 3 + 2 = 163. The crossbow's range of 7 also halves to 3, and the thrown weapon's 3
    // halves to 1.
    const Case cases[] = {
        {"sword", Slot(kSword), 140 + 5, {4, 124}, 5 + 126},
        {"bow with arrows", Slot(kBow, kArrow), 157 + 3 + 4 - 6 / 2 + 2, {5 + 4, 128}, 2 + 2 + 132},
        {"bow without", Slot(kBow), 157 + 3 - 3 + 2, {5, 128}, 2 + 132},
        {"crossbow: no machine dice or bonus", Slot(kCrossbow, kArrow), 157 + 10 + 4 - 3 + 2, {8 + 4, 0}, 4 + 2},
        {"thrown", Slot(kThrown), 157 + 6 - 1 + 2, {5, 128}, 3 + 132},
        {"nothing in the slot: close combat", Slot(0), 140, {0, 124}, 126},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data.WeaponPower(u, c.slot), c.power) << c.what;
        EXPECT_EQ(data.WeaponDamageDice(u, c.slot), c.dice) << c.what;
        EXPECT_EQ(data.WeaponDamageBonus(u, c.slot), c.bonus) << c.what;
    }
}

TEST_F(UnitWeaponsTest, ListValuesAddTheStateBonus) {
    int hit = 0;
    int average = 0;
    data.WeaponValues(u, Slot(kSword), hit, average);
    EXPECT_EQ(hit, 145);
    // The average is the damage bonus plus half of each part of the dice: 131 + 62 + 2 = 195.
    EXPECT_EQ(average, 131 + 124 / 2 + 4 / 2);
    data.WeaponValues(u, Slot(kSword, 0, 2), hit, average);
    // An enchanted slot is worth 10 more to hit and 5 more damage than the same slot without it.
    EXPECT_EQ(hit, 155) << "enchanted";
    EXPECT_EQ(average, 131 + 62 + 2 + 5);
    u.speed = 2;
    u.speedTurns = 1;
    data.WeaponValues(u, Slot(kBow, kArrow), hit, average);
    EXPECT_EQ(hit, 163 - 10) << "slowed";
    // The slow state costs hit only. The weapon half is 9 / 2 = 4, rounded down by itself before
    // it is added: 136 + 64 + 4 = 204.
    EXPECT_EQ(average, 136 + 128 / 2 + 9 / 2);
}

TEST_F(UnitWeaponsTest, CombatOptionValuesByType) {
    // Only types 7 and 27 get a penalty here. Their hit is the penalty times count, so a count of
    // 2 gives -20 and a count of 0 gives 0.
    fx.options[7].hitPenalty = 10;
    fx.options[27].hitPenalty = 10;
    struct Case {
        int type;
        WeaponSlot slot;
        int count;
        int hit;
        int damage;
    };
    const WeaponSlot sword = Slot(kSword);
    const WeaponSlot bow = Slot(kBow, kArrow);
    // In types 1 and 14 to 16 the hit is the weapon's own hit with its sign turned: -5 for the
    // sword, -3 for the bow, whose arrow does not count, and 0 for the bare weapon. Types 2 and 3
    // take the weight less 25, so the sword gives 9 - 25 = -16. Types 3, 5, 6, 13 and 16 multiply
    // the single value of their group by two or three.
    const Case cases[] = {
        {1, sword, 0, -5, 126 + 1 + 5 + 1},
        {1, Slot(kSword, 0, 1), 0, -5, 126 + 1 + 5 + 1 + 5},  // enchanted
        {1, Slot(kBare), 0, 0, 126 + 1},                      // no die and no bonus
        {2, sword, 0, 9 - 25, 1 * (131 + 4 + 124)},
        {3, sword, 0, 9 - 25, 2 * (131 + 4 + 124)},
        {4, sword, 0, (17 / 10 + 8) * 1, 0},
        {5, sword, 0, (17 / 10 + 8) * 2, 0},
        {6, sword, 0, (17 / 10 + 8) * 3, 0},
        {7, sword, 0, 0, 0},
        {7, sword, 2, -20, 0},
        {27, sword, 3, -30, 0},
        {11, bow, 0, (30 / 10 + 8) * 1, 0},
        {13, bow, 0, (30 / 10 + 8) * 3, 0},
        {14, bow, 0, -3, 132 + 128 / 2 + 1},
        {14, Slot(kCrossbow), 0, -10, 132 + 64 + 1},
        {15, bow, 0, -3, 1 * (136 + (9 + 128) / 2 + 0 + 1)},
        {16, bow, 0, -3, 2 * (136 + (9 + 128) / 2 + 0 + 1)},
        {19, sword, 0, 0, 0},
        {25, sword, 0, 0, 0},
        {40, sword, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The start value of 99 shows that both results are written even for a type that yields
        // nothing, such as 19 or 40.
        int hit = 99;
        int damage = 99;
        data.CombatOptionValues(u, &c.slot, c.type, c.count, hit, damage);
        EXPECT_EQ(hit, c.hit) << "type " << c.type;
        EXPECT_EQ(damage, c.damage) << "type " << c.type;
    }
    int hit = 99;
    int damage = 99;
    // A null slot is valid input and gives zero for both results, although type 1 has a damage
    // value with any of the slots above.
    data.CombatOptionValues(u, nullptr, 1, 0, hit, damage);
    EXPECT_EQ(hit, 0);
    EXPECT_EQ(damage, 0) << "no slot";
}

TEST_F(UnitWeaponsTest, TheFirstArmedReactionOptionDecides) {
    // AgiStr = 19.
    struct Case {
        std::uint8_t option;
        int evade, armour;
        bool consumed;
    };
    // Options 19 to 21 give armour and 22 to 24 evasion, and these six are used up. Option 26
    // gives armour but stays armed. Options 25, 27 and 1 give nothing, yet they still end the
    // search, so the armed 24 behind them adds no evasion.
    const Case cases[] = {
        {19, 0, 2, true},  {20, 0, 3, true},  {21, 0, 4, true},  {22, 9, 0, true},  {23, 13, 0, true},
        {24, 17, 0, true}, {26, 0, 2, false}, {25, 0, 0, false}, {27, 0, 0, false}, {1, 0, 0, false},
    };
    for (const Case& c : cases) {
        for (int consume : {0, 1}) {
            // Works on a copy, because consuming an option clears its armed field and the next
            // round needs it armed again.
            UnitRecord r = u;
            r.options[0] = OptionSlot{22, {}, 0};  // not armed: passed over
            r.options[1] = OptionSlot{c.option, {}, 1};
            r.options[2] = OptionSlot{24, {}, 1};  // armed, but later
            int evade = -1;
            int armour = -1;
            data.EffectSlotValues(r, evade, armour, consume);
            EXPECT_EQ(evade, c.evade) << int(c.option);
            EXPECT_EQ(armour, c.armour) << int(c.option);
            // With consume at 0 the values are only read and the option stays armed. With 1 an
            // option that is used up goes to 0.
            EXPECT_EQ(r.options[1].armed, consume != 0 && c.consumed ? 0 : 1)
                << int(c.option) << " consume " << consume;
            EXPECT_EQ(r.options[2].armed, 1);
        }
    }
    UnitRecord none = u;
    int evade = -1;
    int armour = -1;
    // With no armed option at all both results are still written, as 0.
    data.EffectSlotValues(none, evade, armour, 1);
    EXPECT_EQ(evade, 0);
    EXPECT_EQ(armour, 0);
}

TEST_F(UnitWeaponsTest, OptionValueCountsTheLowEightBitsOfTheBaseAtLeastOne) {
    fx.options[1].category = kOptionMelee;
    fx.options[1].valueFactor = 3;
    fx.options[2].category = kOptionRanged;
    fx.options[2].valueFactor = 2;
    fx.options[3].category = kOptionDefence;
    fx.options[3].valueFactor = 4;
    fx.options[4].category = 9;  // any other category is a defence
    fx.options[4].valueFactor = 1;
    fx.items[1].meleeOption = 3;
    fx.items[2].meleeOption = 4;
    fx.items[3].meleeOption = -1;
    fx.items[3].rangedOption = -2;
    fx.items[3].defenceOption = 5;
    struct Case {
        const char* what;
        std::uint8_t meleeBase;
        std::array<std::uint8_t, 6> items;
        int option;
        int value;
    };
    // Machine 8: ranged base 130, defence base 133.
    const Case cases[] = {
        {"base 10", 10, {}, 1, 30},
        {"base 0 counts as 1", 0, {}, 1, 3},
        {"a negative base counts as 1", 0, {3, 0, 0, 0, 0, 0}, 1, 3},
        {"base 256 keeps 0", 250, {1, 1, 0, 0, 0, 0}, 1, 0},
        {"base 257 keeps 1", 250, {1, 2, 0, 0, 0, 0}, 1, 3},
        {"base 255", 252, {1, 0, 0, 0, 0, 0}, 1, 255 * 3},
        {"ranged base", 0, {3, 0, 0, 0, 0, 0}, 2, (130 - 2) * 2},
        {"defence base", 0, {3, 0, 0, 0, 0, 0}, 3, (133 + 5) * 4},
        {"other category", 0, {}, 4, 133},
    };
    for (const Case& c : cases) {
        u.items = c.items;
        // Replaces only the melee base, so the ranged and defence bases keep their column values
        // in each case.
        fx.machines[8].meleeOptionBase = c.meleeBase;
        EXPECT_EQ(data.OptionValue(u, c.option), c.value) << c.what;
    }
}

TEST_F(UnitWeaponsTest, MagicPowerComesFromThePairOrTheWeaponsPowerByte) {
    const WeaponSlot staff = Slot(kStaff);
    EXPECT_EQ(data.MagicPowerA(u, nullptr), 25 + 119);
    EXPECT_EQ(data.MagicPowerB(u, nullptr), 28 + 120);
    // A weapon's power byte counts ten times and takes the place of the unit's own value: 6 x 10 =
    // 60 for both kinds of magic.
    EXPECT_EQ(data.MagicPowerA(u, &staff), 60);
    EXPECT_EQ(data.MagicPowerB(u, &staff), 60);
}

TEST_F(UnitWeaponsTest, MagicValueIsTheDurationOfItsCode) {
    for (int code = 0; code < static_cast<int>(kMagicRows); ++code) {
        // Each row gets a nonzero duration of its own, so a code that reads a neighbouring row, or
        // reads the record when it should return 0, shows up.
        fx.magic[code].duration = static_cast<std::uint8_t>(code + 1);
    }
    // Codes whose value is the duration in their record. Codes 15 to 17 work from the power
    // argument instead, for example 57 / 10 + 3 = 8 for code 15, and the remaining ones give 0.
    const std::set<int> fromRecord = {4,  5,  6,  7,  8,  9,  10, 12, 13, 20, 21, 23, 24, 26, 27, 28, 29, 30,
                                      31, 32, 33, 34, 36, 37, 40, 53, 57, 63, 65, 73, 79, 81, 87, 93, 98};
    for (int code = 0; code <= 130; ++code) {
        int expected = fromRecord.contains(code) ? code + 1 : 0;
        if (code == 15) {
            expected = 57 / 10 + 3;
        } else if (code == 16 || code == 17) {
            expected = 57 / 10 + 2;
        }
        EXPECT_EQ(data.MagicValue(code, 57), expected) << code;
    }
}

TEST_F(UnitWeaponsTest, ActionReachByRangeCode) {
    // v = ValueWisSpi 144, p = ValuePieSpi 148.
    struct Case {
        int code;
        int reach;
        int count;
    };
    // Codes 0, 3 and 15 are the reach itself. From 16 on the code selects a formula that fills
    // either the reach or the count, and the other one keeps its neutral value, reach 0 or count
    // 1. Both 144 / 10 and 148 / 10 are 14, so this table cannot tell which of the two values a
    // code uses.
    const Case cases[] = {
        {0, 0, 1},       {3, 3, 1},       {15, 15, 1},     {16, 0, 144 / 15}, {17, 14 - 3, 1},
        {19, 14 - 2, 1}, {21, 14 - 1, 1}, {18, 0, 14 + 3}, {20, 0, 14 + 2},   {22, 0, 14 + 4},
        {23, 0, 14 - 2}, {24, 0, 14 - 3}, {25, 0, 14 - 1}, {26, 0, 14},       {27, 0, 14 - 3},
        {28, 0, 14 - 2}, {29, 0, 14 - 1}, {30, 14 + 8, 1}, {31, 0, 1},        {200, 0, 1},
    };
    for (const Case& c : cases) {
        MagicRecord record;
        record.reachCode = static_cast<std::uint8_t>(c.code);
        int reach = -1;
        int count = -1;
        data.ActionReach(u, record, nullptr, reach, count);
        EXPECT_EQ(reach, c.reach) << "code " << c.code;
        EXPECT_EQ(count, c.count) << "code " << c.code;
    }
}

TEST_F(UnitWeaponsTest, ActionReachFromAWeaponAndTheFloorOfOne) {
    // Lowers the staff from 6 to 2, a power of 20, so that the subtractions in codes 17 and 27
    // fall below 1 and reach the floor.
    fx.weapons[kStaff].spellPower = 2;
    const WeaponSlot staff = Slot(kStaff);
    struct Case {
        int code;
        int reach;
        int count;
    };
    // Code 16 multiplies the byte by 15 before dividing by 15 and gives 2, where the usual power
    // of 20 would give only 1. Code 23 keeps 14 - 2 = 12 in spite of the staff, which shows that
    // it works from ValuePieSpi.
    const Case cases[] = {
        {16, 0, 2 * 15 / 15},                   // x 15 for code 16
        {17, 1, 1},                             // 20 / 10 - 3 raised to 1
        {18, 0, 2 + 3},       {23, 0, 14 - 2},  // the divine value is never replaced
        {27, 0, 1},           {30, 2 + 8, 1},
    };
    for (const Case& c : cases) {
        MagicRecord record;
        record.reachCode = static_cast<std::uint8_t>(c.code);
        int reach = -1;
        int count = -1;
        data.ActionReach(u, record, &staff, reach, count);
        EXPECT_EQ(reach, c.reach) << "code " << c.code;
        EXPECT_EQ(count, c.count) << "code " << c.code;
    }
}

TEST_F(UnitWeaponsTest, MagicCostIsTheRecordsSupplyCost) {
    MagicRecord record;
    // 321 does not fit in one byte, so a cost narrowed on the way would come back different.
    record.supplyCost = 321;
    EXPECT_EQ(data.MagicCost(u, record), 321);
}

}  // namespace
