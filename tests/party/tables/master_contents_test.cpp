// The rows and values of the master tables that are fixed for the game, checked as stored
// bytes by column; and the rules every row of the authored contents keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include "party/tables/AffinityTable.h"
#include "party/tables/AttackCostCodes.h"
#include "party/tables/CombatOptionTable.h"
#include "party/tables/GrowthItemTable.h"
#include "party/tables/ItemTable.h"
#include "party/tables/MachineDefaultTable.h"
#include "party/tables/MachineTable.h"
#include "party/tables/MagicTable.h"
#include "party/tables/WeaponFitting.h"
#include "party/tables/WeaponTable.h"

namespace {

// {column, value} pairs of one fixed row.
using Columns = std::vector<std::pair<int, int>>;

// A column is a byte offset in the stored row, and the id serves to name the row in a failure
// message.
struct FixedRow {
    int id;
    Columns columns;
};

// Compares the encoded bytes and not the fields, so a value stored at the wrong offset fails even
// if the field itself is right. Columns that are not listed are not checked, and at() throws for
// one past the end of the row.
template <class R>
void ExpectColumns(const R& row, const FixedRow& fixed) {
    const std::vector<std::uint8_t> bytes = rec::Encode(row);
    for (const auto& [column, value] : fixed.columns) {
        EXPECT_EQ(bytes.at(column), value) << "row " << fixed.id << " column " << column;
    }
}

// The value lists run parallel to the column list: the second value of row 8 is 4 and belongs to
// column 8. Adding a column means adding a value at the same place in each row.
TEST(MasterContents, MachineRowsKeepTheirFixedColumns) {
    const int columns[] = {0, 8, 10, 11, 12, 13, 14, 15, 19, 20, 23, 24, 25, 27, 28, 29, 31, 44, 52, 53};
    const std::vector<std::pair<int, std::vector<int>>> rows = {
        {8, {7, 4, 1, 0, 2, 8, 8, 0, 8, 8, 50, 3, 5, 25, 4, 4, 2, 18, 3, 7}},
        {9, {8, 0, 2, 0, 3, 8, 8, 2, 5, 6, 55, 10, 4, 10, 0, 1, 0, 38, 2, 8}},
        {40, {68, 4, 1, 0, 6, 8, 8, 45, 2, 2, 30, 5, 7, 0, 0, 0, 0, 99, 0, 48}},
    };
    for (const auto& [id, values] : rows) {
        FixedRow fixed{id, {}};
        for (std::size_t i = 0; i < values.size(); ++i) {
            fixed.columns.push_back({columns[i], values[i]});
        }
        ExpectColumns(MachineRow(id), fixed);
    }
}

// Splits the machine table into the player's rows 8-11, the enemy rows and the rest. Player rows
// have a stock cap and side 0; enemy rows have no cap, but a side and a picture.
TEST(MasterContents, MachineCapsSidesAndEmptyRows) {
    const std::vector<std::pair<int, int>> playerCaps = {{8, 3}, {9, 2}, {10, 2}, {11, 2}};
    for (const auto& [id, cap] : playerCaps) {
        EXPECT_EQ(MachineRow(id).stockCap, cap) << id;
        EXPECT_EQ(MachineRow(id).side, 0) << id;
    }
    const int enemies[] = {40, 41, 42, 43, 45, 46, 49, 50, 51, 52, 53, 56, 57,
                           58, 59, 61, 67, 68, 72, 73, 77, 78, 79, 84, 85, 86};
    // Collects the rows with content, so that the loop below can hold the others to the near-empty
    // record.
    std::set<int> named = {8, 9, 10, 11};
    for (int id : enemies) {
        EXPECT_EQ(MachineRow(id).stockCap, 0) << id;
        EXPECT_NE(MachineRow(id).side, 0) << id;
        EXPECT_NE(MachineRow(id).picture, 0) << id;
        named.insert(id);
    }
    // Every other row, the knights' machines 1-7 among them, holds only the attribute 4.
    MachineRecord onlyNone;
    onlyNone.attribute = kMachineAttributeNone;
    // Starts at 1 because row 0 lacks even the attribute and is compared with a plain empty record
    // afterwards.
    for (int id = 1; id < static_cast<int>(kMachineRows); ++id) {
        if (!named.contains(id)) {
            EXPECT_EQ(MachineRow(id), onlyNone) << id;
        }
        EXPECT_EQ(MachineRow(id).itemSlots, 0) << "no machine has an item slot: " << id;
    }
    EXPECT_EQ(MachineRow(0), MachineRecord{});
}

// Same scheme as the machine rows, with parallel lists of columns and values.
TEST(MasterContents, WeaponRowsKeepTheirFixedColumns) {
    const int columns[] = {1, 9, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 36};
    const std::vector<std::pair<int, std::vector<int>>> rows = {
        {2, {0, 1, 2, 1, 1, 1, 1, 3, 4, 31, 5, 4, 5, 2, 3}},
        {18, {2, 0, 2, 1, 3, 3, 6, 6, 8, 31, 0, 5, 2, 0, 2}},
        {30, {1, 1, 2, 1, 1, 1, 1, 2, 1, 31, 0, 1, 1, 6, 3}},
        {122, {4, 0, 10, 0, 0, 1, 1, 0, 2, 16, 0, 4, 2, 0, 12}},
    };
    for (const auto& [id, values] : rows) {
        // Column 0 of a weapon row holds its own id, so that check is added here for each row.
        // Machine rows differ: row 8 has 7 in column 0.
        FixedRow fixed{id, {{0, id}}};
        for (std::size_t i = 0; i < values.size(); ++i) {
            fixed.columns.push_back({columns[i], values[i]});
        }
        ExpectColumns(WeaponRow(id), fixed);
    }
}

// Checks three rows byte by byte and then sorts all rows into own-phase options, reactions and
// rows without content.
TEST(MasterContents, CombatOptionRowsKeepTheirFixedColumnsAndTiming) {
    const int columns[] = {1, 4, 5, 6, 7, 8};
    const std::vector<std::pair<int, std::vector<int>>> rows = {
        {1, {0, 0, 7, 2, 1, 1}},
        {14, {1, 4, 10, 2, 1, 1}},
        {19, {2, 2, 3, 2, 1, 1}},
    };
    for (const auto& [id, values] : rows) {
        FixedRow fixed{id, {{0, id}}};
        for (std::size_t i = 0; i < values.size(); ++i) {
            fixed.columns.push_back({columns[i], values[i]});
        }
        ExpectColumns(CombatOptionRow(id), fixed);
    }
    // The named rows are the options with content: cap 3, timing 1 for the own-phase types and
    // 2 for the reactions. Every other type 1-28 keeps only its animation 100.
    const std::set<int> ownPhase = {1, 4, 7, 11, 14};
    // An id added to the table must also go into one of these two sets, or it is expected to be
    // empty.
    const std::set<int> reaction = {19, 22};
    for (int id = 1; id < static_cast<int>(kCombatOptionRows); ++id) {
        const CombatOptionRecord& o = CombatOptionRow(id);
        if (ownPhase.contains(id) || reaction.contains(id)) {
            EXPECT_EQ(o.id, id);
            EXPECT_EQ(o.stockCap, 3) << id;
            EXPECT_EQ(o.timing, ownPhase.contains(id) ? kOptionOwnPhase : kOptionReaction) << id;
            // Compares two truth values, so it works both ways: a reaction must have the defence
            // category, and an own-phase option must not.
            EXPECT_EQ(reaction.contains(id), o.category == kOptionDefence) << id;
        } else {
            CombatOptionRecord empty;
            // Rows past 28 lack the animation too and equal the default record.
            empty.animation = id <= 28 ? 100 : 0;
            EXPECT_EQ(o, empty) << id;
        }
    }
}

// Checks the amounts of a few rows, then the rules for the whole table. Rows 31-36 are the ones
// that also raise affinity, by 1.
TEST(MasterContents, GrowthItemRowsKeepTheirFixedAmounts) {
    using Amounts = std::array<std::uint16_t, 6>;
    EXPECT_EQ(GrowthItemRow(1).amounts, (Amounts{800, 0, 0, 0, 0, 0}));
    EXPECT_EQ(GrowthItemRow(2).amounts, (Amounts{1200, 0, 0, 0, 0, 0}));
    EXPECT_EQ(GrowthItemRow(31).amounts, (Amounts{1200, 800, 0, 0, 800, 0}));
    EXPECT_EQ(GrowthItemRow(31).affinity, 1);
    const std::set<int> named = {1, 2, 6, 7, 11, 12, 16, 17, 21, 22, 26, 27};
    for (int id = 1; id < static_cast<int>(kGrowthItemRows); ++id) {
        const GrowthItemRecord& g = GrowthItemRow(id);
        const bool exists = named.contains(id) || (id >= 31 && id <= 36);
        // A gap between the named ids must be empty down to its id, so that it cannot pass for an
        // existing item.
        if (!exists) {
            EXPECT_EQ(g, GrowthItemRecord{}) << id;
            continue;
        }
        EXPECT_EQ(g.id, id);
        // Existing items share the cap 7 and are used up, and they leave emotion and sensitivity
        // alone.
        EXPECT_EQ(g.stockCap, 7) << id;
        EXPECT_NE(g.consumed, 0) << id;
        EXPECT_EQ(g.affinity, id >= 31 ? 1 : 0) << id;
        EXPECT_EQ(g.emotion, 0) << id;
        EXPECT_EQ(g.sensitivity, 0) << id;
    }
}

// A stock cap of 0 is required across both tables, row 0 included, although many of the rows do
// have content.
TEST(MasterContents, NoItemAndNoMagicCanBeHeldInStock) {
    for (const ItemRecord& item : ItemTable) {
        EXPECT_EQ(item.stockCap, 0) << static_cast<int>(item.id);
    }
    // A row that carries its own number is a filled one, since an empty row has the id 0.
    for (int id = 1; id <= 26; ++id) {
        EXPECT_EQ(ItemRow(id).id, id) << "rows 1-26 carry bonuses";
    }
    for (int id : {60, 61, 62}) {
        EXPECT_EQ(ItemRow(id).id, id);
    }
    for (const MagicRecord& magic : MagicTable) {
        EXPECT_EQ(magic.stockCap, 0) << static_cast<int>(magic.id);
    }
}

// Checks each magic row against two lists, the ids without an effect code and the ids by target
// kind. An id in no kind group is expected to have target kind 0.
TEST(MasterContents, MagicRowsCarryTheirIdsEffectCodesAndTargetKinds) {
    const std::set<int> noEffect = {7,  11, 14, 25, 26, 27, 28, 33, 42, 43, 49, 51, 52, 53, 54, 55, 57, 60, 61, 65,
                                    67, 69, 71, 72, 73, 78, 79, 80, 81, 82, 83, 85, 86, 87, 89, 90, 94, 95, 96, 97};
    // A duplicate in the list above would vanish in the set without notice; the size check reveals
    // it.
    ASSERT_EQ(noEffect.size(), 40u);
    const std::vector<std::pair<int, std::vector<int>>> kinds = {
        {1, {2, 8, 13, 19, 22, 24, 32, 37, 38, 39, 40, 41}},
        {2, {1, 3, 10, 59, 62, 74, 88}},
        {3, {6, 9, 15, 16, 17, 20, 21, 36, 48, 56, 58, 64, 68, 70, 75, 76, 77, 93}},
        {4, {18}},
        {5, {30, 31, 34, 50}},
        {6, {44, 45, 46, 47, 91}},
        {7, {29}},
        {8, {4, 5, 12, 84, 92, 98}},
        {10, {35}},
    };
    // Turns the groups into a lookup by id, with 0 for ids that are not listed.
    std::vector<int> kindOf(kMagicRows, 0);
    for (const auto& [kind, ids] : kinds) {
        for (int id : ids) {
            kindOf[id] = kind;
        }
    }
    EXPECT_EQ(MagicRow(0), MagicRecord{});
    for (int id = 1; id < static_cast<int>(kMagicRows); ++id) {
        const MagicRecord& m = MagicRow(id);
        EXPECT_EQ(m.id, id);
        EXPECT_EQ(m.animation, id);
        EXPECT_EQ(m.targetKind, kindOf[id]) << id;
        // Where there is an effect code, it equals the id. Rows past 98 keep their id and
        // animation but have no effect.
        const bool hasEffect = id <= 98 && !noEffect.contains(id);
        EXPECT_EQ(m.effectCode, hasEffect ? id : 0) << id;
        if (id <= 98) {
            EXPECT_LE(m.apCost, 50) << "a doubled cost must stay within a byte: " << id;
            // This too works both ways: ids below kFirstDivineMagic need an attribute of 0-4, and
            // the ids from there to 98 need 5 or more.
            EXPECT_EQ(m.attribute < 5, id < kFirstDivineMagic) << "sorcery attributes are 0-4: " << id;
        }
    }
    EXPECT_EQ(MagicRow(23).targetKind, 0) << "record 23 has its effect but cannot be aimed";
}

// A duration does not depend on the effect code: 53 and 57 last 7 and 10 turns although the test
// above expects them to have no code. For 65 and 73 the fixed value is 0.
TEST(MasterContents, MagicRowsLastTheTurnsTheSpellsRelyOn) {
    // id, duration: the turns of the charms, conditions and cell effects the battle counts down.
    const std::pair<int, int> durations[] = {
        {4, 5},   {5, 8},  {6, 3},  {9, 6},   {10, 4}, {12, 5}, {20, 4}, {21, 4}, {23, 7},
        {29, 10}, {36, 2}, {53, 7}, {57, 10}, {63, 8}, {65, 0}, {73, 0}, {93, 4}, {98, 6},
    };
    for (const auto& [id, turns] : durations) EXPECT_EQ(MagicRow(id).duration, turns) << id;
}

// A default row is a block of bytes addressed through the unit_bytes offsets. Row 8 is checked by
// value, and then all rows are held to the rules of the machine they belong to.
TEST(MasterContents, MachineDefaultRowsHoldTheirSetUps) {
    const MachineDefaultRow& row8 = MachineDefaultRowOf(8);
    EXPECT_EQ(row8[0], 8);
    EXPECT_EQ(row8[unit_bytes::kWeapons], 3);
    // The second weapon's entry begins one entry length after the first.
    EXPECT_EQ(row8[unit_bytes::kWeapons + unit_bytes::kWeaponEntry], 35);
    EXPECT_EQ(row8[unit_bytes::kMagic], 9);
    EXPECT_EQ(row8[unit_bytes::kMagic + 1], 10);
    EXPECT_EQ(row8[unit_bytes::kSecondMagic], 62);
    EXPECT_EQ(row8[unit_bytes::kSecondMagic + 1], 58);

    for (std::size_t id = 0; id < kMachineDefaultRows; ++id) {
        const MachineDefaultRow& row = MachineDefaultRowOf(id);
        // Rows 1-16 begin with their own id; row 0 and any later rows begin with 0.
        EXPECT_EQ(row[0], id >= 1 && id <= 16 ? id : 0) << id;
        const MachineRecord& machine = MachineRow(id);
        for (std::size_t slot = 0; slot < unit_bytes::kWeaponEntries; ++slot) {
            const std::size_t at = unit_bytes::kWeapons + slot * unit_bytes::kWeaponEntry;
            // The first and third byte of the stored entry go back through the fitting function,
            // and the result must match the entry byte for byte. Changing a weapon or its fitting
            // rule therefore means updating the rows as well. Empty slots go through the same
            // check.
            const WeaponEntryBytes fitted = FittedWeaponEntry(static_cast<int>(slot), row[at], row[at + 2]);
            EXPECT_TRUE(std::equal(fitted.begin(), fitted.end(), row.begin() + at))
                << "machine " << id << " slot " << slot << " is fitted as the unit screen fits it";
        }
        // The magic fits the machine's slots: sorcery in the first group, divine in the second.
        for (std::size_t i = 0; i < 12; ++i) {
            // Zero marks an unused place. Any other value must lie within the machine's sorcery
            // slots and be a sorcery id, so 9 and 10 at the start of row 8 require at least two
            // such slots.
            const int magic = row[unit_bytes::kMagic + i];
            EXPECT_TRUE(magic == 0 || (i < machine.sorcerySlots && magic < kFirstDivineMagic)) << id << " " << i;
        }
        for (std::size_t i = 0; i < 10; ++i) {
            // The second group mirrors the first: 62 and 58 in row 8 need two divine slots, and
            // their ids must not be below kFirstDivineMagic.
            const int magic = row[unit_bytes::kSecondMagic + i];
            EXPECT_TRUE(magic == 0 || (i < machine.divineSlots && magic >= kFirstDivineMagic)) << id << " " << i;
        }
    }
    // An id past the table reads row 0, as with the other tables.
    EXPECT_EQ(MachineDefaultRowOf(200), MachineDefaultRowOf(0));
}

// Compares each cell, the empty ones included, both directly and through the access function.
TEST(MasterContents, AffinityTableIsAsBuilt) {
    // Rows are knights 1-7 and columns partners 17-22. Knight 4 with partner 17 is given[3][0] =
    // 4.
    const std::vector<std::vector<int>> given = {
        {51, 26, 32, 0, 24, 31}, {32, 51, 14, 32, 9, 31},  {40, 22, 51, 31, 12, 31}, {4, 27, 16, 51, 24, 31},
        {8, 28, 38, 1, 51, 31},  {31, 31, 31, 31, 31, 51}, {0, 0, 0, 0, 0, 51},
    };
    for (std::size_t knight = 0; knight < kAffinityRows; ++knight) {
        for (std::size_t partner = 0; partner < kAffinityRows; ++partner) {
            int expected = 0;
            // Also keeps the subtraction below within the given lists; cells outside this block
            // must be 0.
            if (knight >= 1 && knight <= 7 && partner >= 17) {
                expected = given[knight - 1][partner - 17];
            }
            EXPECT_EQ(AffinityTable[knight][partner], expected) << knight << "/" << partner;
            EXPECT_EQ(AffinityEntry(knight, partner), expected);
        }
    }
    // A row past the table on either side gives the default entry, whereas an empty cell inside
    // the table gives 0.
    EXPECT_EQ(AffinityEntry(23, 17), kDefaultAffinity);
    EXPECT_EQ(AffinityEntry(1, 23), kDefaultAffinity);
    EXPECT_EQ(AffinityEntry(255, 255), kDefaultAffinity);
}

// Ids read from files can name rows a table does not have: they read the empty row 0.
TEST(MasterContents, IdsPastATableReadItsEmptyRow) {
    // Callers get a default record for such an id, so they need no range check of their own but
    // must be able to handle an id of 0.
    EXPECT_EQ(MachineRow(200), MachineRecord{});
    EXPECT_EQ(MachineRow(128), MachineRecord{});
    EXPECT_EQ(WeaponRow(128), WeaponRecord{});
    EXPECT_EQ(ItemRow(64), ItemRecord{});
    EXPECT_EQ(ItemRow(255), ItemRecord{});
    EXPECT_EQ(GrowthItemRow(64), GrowthItemRecord{});
    EXPECT_EQ(MagicRow(128), MagicRecord{});
    EXPECT_EQ(CombatOptionRow(32), CombatOptionRecord{});
    EXPECT_EQ(CombatOptionRow(255), CombatOptionRecord{});
}

// The tables in use must equal freshly built ones, so a test in the same program that writes to
// one of them has to restore it.
TEST(MasterContents, BuiltInTablesMatchTheTablesInUse) {
    EXPECT_EQ(BuiltInMachineTable(), MachineTable);
    EXPECT_EQ(BuiltInWeaponTable(), WeaponTable);
    EXPECT_EQ(BuiltInItemTable(), ItemTable);
    EXPECT_EQ(BuiltInGrowthItemTable(), GrowthItemTable);
    EXPECT_EQ(BuiltInMagicTable(), MagicTable);
    EXPECT_EQ(BuiltInCombatOptionTable(), CombatOptionTable);
}

}  // namespace

namespace {

// Code 25 reads (a - 1) / 5 + 9 in battle and (a - 2) / 5 + 9 in the stock lists; every other
// code means the same to both.
TEST(AttackCostCodes, BothReadingsOfEveryCode) {
    // One code with one a, and the cost expected from each of the two readings.
    struct Case {
        int code;
        int a;
        int battle;
        int stockList;
    };
    // Code 25 is tried where the readings part and where they meet. With a = 6, battle has 5 / 5 +
    // 9 = 10 and the stock list 4 / 5 + 9 = 9; with a = 7 both give 10. With a = 1 the stock list
    // divides -1 by 5, which C++ rounds to 0, so the cost stays 9. Codes 0, 3 and 27 stand for
    // themselves, whatever a is given here.
    const Case cases[] = {
        {21, 1, 8, 8},    {21, 40, 64, 64},  // 320 keeps its low 8 bits
        {22, 1, 3, 3},    {22, 7, 5, 5},    {23, 8, 8, 8},  {24, 10, 10, 10}, {26, 12, 13, 13},
        {25, 1, 9, 9},    {25, 2, 9, 9},    {25, 6, 10, 9}, {25, 7, 10, 10},  {25, 11, 11, 10},
        {25, 12, 11, 11}, {3, 9, 3, 3},     {0, 9, 0, 0},   {27, 9, 27, 27},
    };
    for (const Case& c : cases) {
        const auto code = static_cast<std::uint8_t>(c.code);
        // Both readings run for each code, which also shows that the choice of reading leaves the
        // other codes alone.
        EXPECT_EQ(CostOfCode(code, c.a, CostCode25::Battle), c.battle) << "code " << c.code << " a " << c.a;
        EXPECT_EQ(CostOfCode(code, c.a, CostCode25::StockList), c.stockList) << "code " << c.code << " a " << c.a;
    }
}

}  // namespace
