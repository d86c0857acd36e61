// The picker rows: the exact CP932 bytes of every row kind for tables of unit, weapon, spell and
// option states, the usability rules, the duration classes, and the fields read from a unit.
#include "battle/turns/PickerRows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "party/tables/NameTables.h"
#include "tests/support/battle/UnitFixture.h"

namespace {

// CP932 pieces of the expected rows.
#define USABLE "\x81\x9B"                                                           // ○
// The pieces are separate literals on purpose. Escapes are read before neighbouring literals are
// joined, so a hex escape cannot swallow a following digit or a letter from A to F, as it would
// inside one long literal.
#define UNUSABLE "\x81\x7E"                                                         // ×
#define SPECIAL "\x81\x96"                                                          // ＊
#define ONE_HAND "\x95\xD0"                                                         // 片
#define BOTH_HANDS "\x97\xBC"                                                       // 両
#define CARRIED "\x95\x74"                                                          // 付
#define TIMES "\x89\xF1"                                                            // 回
// The byte counts matter because columns are padded in bytes and these characters take two each.
// The name column is 16 bytes wide: 4 bytes get 12 spaces, 10 get 6, and 16 get none.
#define LONGSWORD "\x92\xB7\x8C\x95"                                                // 長剣 (4 bytes)
#define LONGBOW "\x83\x8D\x83\x93\x83\x4F\x83\x7B\x83\x45"                          // ロングボウ (10)
#define BASTARD "\x83\x6F\x83\x58\x83\x5E\x81\x5B\x83\x68\x83\x5C\x81\x5B\x83\x68"  // バスタードソード (16)
#define ARROW "\x96\xEE"                                                            // 矢
// Longer than the 8-byte ammunition column. The name is printed whole, so in the row that uses it
// everything after the name stands two bytes further right.
#define HEAVY_BOLT "\x8F\x64\x82\xA2\x96\xEE\x82\xCC\x91\xA9"                       // 重い矢の束 (10)

// The casts do not check the range: AP or PP above 255, or a supply above 65535, would wrap
// without notice. Fields not set here keep the defaults of UnitRecord.
UnitRecord UnitWith(int ap, int pp, int maxPp, int supply = 0) {
    UnitRecord u;
    u.ap = static_cast<std::uint8_t>(ap);
    u.pp = static_cast<std::uint8_t>(pp);
    u.maxPp = static_cast<std::uint8_t>(maxPp);
    u.supply = static_cast<std::uint16_t>(supply);
    return u;
}

}  // namespace

TEST(PickerCosts, AZeroAttackCostCountsAsTwoAndOthersStay) {
    // Only 0 is replaced. A cost of 1 stays below the 2 that 0 stands for, and 40 shows that there
    // is no upper limit.
    EXPECT_EQ(PickerAttackCost(0), 2);
    EXPECT_EQ(PickerAttackCost(1), 1);
    EXPECT_EQ(PickerAttackCost(3), 3);
    EXPECT_EQ(PickerAttackCost(40), 40);
}

TEST(PickerCosts, ThePlayerPhasePaysInApTheOthersFiveTimesInPpWithinBothPpAndMaxPp) {
    // Outside the player phase the cost is multiplied by 5 and must fit into pp and maxPp
    // separately. A cost of 3 needs 15: it passes with 15 and 15 and fails when either one is 14,
    // however large the other is.
    const struct {
        const char* what;
        bool playerPhase;
        int cost, ap, pp, maxPp;
        bool covered;
    } cases[] = {
        {"3 AP of 3", true, 3, 3, 0, 0, true},
        {"3 AP of 2", true, 3, 2, 99, 99, false},
        {"PP do not count in the player phase", true, 1, 0, 50, 50, false},
        {"15 PP of 15 and 15", false, 3, 0, 15, 15, true},
        {"AP do not count in the other phases", false, 3, 99, 14, 99, false},
        {"the maximum PP must hold the cost too", false, 3, 0, 99, 14, false},
        {"a cost of 0 is always covered", false, 0, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CoversCost(UnitWith(c.ap, c.pp, c.maxPp), c.playerPhase, c.cost), c.covered);
    }
}

TEST(PickerCosts, UsabilityOfWeaponSpellAndItemRows) {
    const UnitRecord rich = UnitWith(10, 50, 50, 30);
    // Short in both phases: 1 AP cannot pay a cost of 3, and 4 PP cannot pay a cost of 1, which
    // takes 5 PP.
    const UnitRecord poor = UnitWith(1, 4, 50, 5);
    const struct {
        const char* what;
        const UnitRecord* unit;
        bool playerPhase;
        // One number serves two rules, so a case can split them. Against a supply of 30, points of
        // 31 bar the spell but are plenty of uses for the item; points of 0 cost the spell nothing
        // but leave the item without a use.
        int cost, points;
        // Each flag reaches only some of the rules: ready goes to the weapon alone, reaction to
        // the spell and the item and counts only outside the player phase, and reaches goes to all
        // three.
        bool reaction, ready, reaches;
        bool weapon, spell, item;  // the answer of each rule (points: point cost, or uses left)
    } cases[] = {
        {"all covered in the player phase", &rich, true, 3, 10, true, true, true, true, true, true},
        {"all covered in the enemy phase", &rich, false, 3, 10, true, true, true, true, true, true},
        {"AP short", &poor, true, 3, 1, true, true, true, false, false, false},
        {"PP short in the enemy phase", &poor, false, 1, 1, true, true, true, false, false, false},
        {"not ready: only the weapon cares", &rich, true, 3, 10, true, false, true, false, true, true},
        {"out of reach", &rich, true, 3, 10, true, true, false, false, false, false},
        {"no reaction spell in the player phase", &rich, true, 3, 10, false, true, true, true, true, true},
        {"no reaction spell in the enemy phase", &rich, false, 3, 10, false, true, true, true, false, false},
        {"point cost over the supply, or no uses left", &rich, true, 3, 31, true, true, true, true, false, true},
        {"point cost at the supply", &rich, true, 3, 30, true, true, true, true, true, true},
        {"no uses left", &rich, true, 3, 0, true, true, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsWeaponRowUsable(*c.unit, c.playerPhase, c.cost, c.ready, c.reaches), c.weapon);
        EXPECT_EQ(IsSpellRowUsable(*c.unit, c.playerPhase, c.cost, c.points, c.reaction, c.reaches), c.spell);
        EXPECT_EQ(IsItemRowUsable(*c.unit, c.playerPhase, c.cost, c.points, c.reaction, c.reaches), c.item);
    }
}

TEST(PickerRows, WeaponRowsHaveTheirFixedColumns) {
    // Fields left unset are part of the case: no ammunition prints five dashes with "--" for its
    // count, and an enchantment of 0 prints "--" too.
    WeaponRowFields sword;
    sword.name = LONGSWORD;
    sword.minRange = 1;
    sword.maxRange = 1;
    sword.hit = 12;
    sword.damage = 7;
    sword.cost = 3;
    sword.hands = 1;
    sword.durability = 20;
    sword.usable = true;

    // Usable is left unset and the row ends in the unusable mark, so a row counts as unusable
    // until told otherwise. The hit of -5 and the damage of 104 check that a sign and a third
    // digit fit their columns.
    WeaponRowFields bow;
    bow.special = true;
    bow.name = LONGBOW;
    bow.minRange = 2;
    bow.maxRange = 12;
    bow.hit = -5;
    bow.damage = 104;
    bow.cost = 2;
    bow.ammunition = ARROW;
    bow.rounds = 12;
    bow.enchantment = 3;
    bow.hands = 3;
    bow.durability = 5;

    // The letter C takes the place of the minimum range, 31 rounds print as "--" rather than as a
    // number, and a hands value of 0 prints "--", just as the value 4 does in the next row.
    WeaponRowFields thrown = sword;  // close range, unlimited rounds, carried in the pack
    thrown.closeRange = true;
    thrown.maxRange = 3;
    thrown.ammunition = HEAVY_BOLT;
    thrown.rounds = 31;
    thrown.hands = 0;
    thrown.cost = 12;

    WeaponRowFields bastard = sword;  // a 16-byte name fills its column; a hands value past 3
    bastard.name = BASTARD;
    bastard.hands = 4;
    bastard.usable = false;

    // The cost column shows the AP and then five times as many PP, the same factor as in
    // CoversCost: a cost of 3 reads " 3/ 15" and a cost of 12 reads "12/ 60".
    const struct {
        const char* what;
        const WeaponRowFields* fields;
        std::string text;
    } cases[] = {
        // One case a line, its text in column pieces.
        // clang-format off
        {"a sword in one hand", &sword,
         "  " LONGSWORD "            " " " " 1- 1" "   " " 12" "  " "  7" "  " " 3/ 15" "  " "-----   " "--" " " "--" " " ONE_HAND " " "20" "  " USABLE},
        {"a special bow with arrows, enchanted, both hands", &bow,
         SPECIAL LONGBOW "      " " " " 2-12" "   " " -5" "  " "104" "  " " 2/ 10" "  " ARROW "      " "12" " " " 3" " " BOTH_HANDS " " " 5" "  " UNUSABLE},
        {"close range, unlimited rounds, in the pack", &thrown,
         "  " LONGSWORD "            " " " " C- 3" "   " " 12" "  " "  7" "  " "12/ 60" "  " HEAVY_BOLT "--" " " "--" " " "--" " " "20" "  " USABLE},
        {"a name of 16 bytes", &bastard,
         "  " BASTARD " " " 1- 1" "   " " 12" "  " "  7" "  " " 3/ 15" "  " "-----   " "--" " " "--" " " "--" " " "20" "  " UNUSABLE},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WeaponRowText(*c.fields), c.text);
    }
    // Without the flag a minimum of 0 is printed as a number. With it the minimum is not shown at
    // all, so 4 to 5 reads " C- 5".
    EXPECT_EQ(RangeText(0, 5, false), " 0- 5");
    EXPECT_EQ(RangeText(4, 5, true), " C- 5");
}

TEST(PickerRows, DurationClassesCoverEveryMagicIdOnce) {
    std::set<int> seen;
    for (const DurationRun& run : DurationRuns()) {
        // A run with its ends swapped would make the loop below do nothing, so it has to be caught
        // here.
        ASSERT_LE(run.first, run.last);
        // insert reports false for an id already present, so two runs that overlap fail at the
        // exact id.
        for (int id = run.first; id <= run.last; ++id) EXPECT_TRUE(seen.insert(id).second) << "id " << id;
    }
    // Together with the two checks below this proves there is no gap: 98 different ids with 1 as
    // the lowest and 98 as the highest must be every id from 1 to 98.
    EXPECT_EQ(seen.size(), 98u);
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 98);
    // The first and last ids of each class, and the ids the table leaves out.
    const struct {
        int id, durationClass;
    } cases[] = {
        {1, 0},  {97, 0}, {4, 1},  {98, 1}, {5, 2},  {79, 2}, {14, 3}, {70, 3},  {15, 4},  {16, 5},
        {17, 5}, {42, 6}, {85, 6}, {76, 7}, {82, 8}, {94, 8}, {0, -1}, {99, -1}, {-3, -1}, {127, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(DurationClass(c.id), c.durationClass) << "id " << c.id;
}

TEST(PickerRows, DurationTextsByClass) {
    const struct {
        // Which numbers count depends on the class of the id. The duration shows for ids 4 and 5,
        // and t only for 15 and 16, whose added 3 and 2 are fixed and do not come from the
        // duration. The remaining texts ignore both.
        int id, duration, t;
        std::string text;
    } cases[] = {
        // One case a line, its text in column pieces.
        // clang-format off
        {1, 9, 9, "\x8F\x75\x8A\xD4"},                  // 瞬間
        {4, 7, 9, "  7"},                               // the duration value
        {5, 3, 9, "\x8D\xC5\x91\xE5" " 3"},              // 最大 3
        {14, 3, 9, "\x94\x6A\x82\xE9\x82\xDC\x82\xC5"},  // 破るまで
        {15, 3, 9, " 12"},                               // t + 3
        {16, 3, 9, " 11"},                               // t + 2
        {42, 3, 9, "\x93\xAE\x82\xAD\x82\xDC\x82\xC5"},  // 動くまで
        {76, 3, 9, "\x8E\xA1\x82\xB7\x82\xDC\x82\xC5"},  // 治すまで
        {82, 3, 9, "\x89\x69\x8B\x76"},                  // 永久
        {99, 3, 9, "--"},
        // clang-format on
    };
    for (const auto& c : cases) EXPECT_EQ(DurationText(c.id, c.duration, c.t), c.text) << "id " << c.id;
}

TEST(PickerRows, SpellAndItemRowsHaveTheirFixedColumns) {
    // ウィザードアロウ (16 bytes) becomes ｳｨｻﾞｰﾄﾞｱﾛｳ (10 bytes).
    const char* arrow = "\x83\x45\x83\x42\x83\x55\x81\x5B\x83\x68\x83\x41\x83\x8D\x83\x45";
// Eight full-width characters become ten bytes, not eight, because the two voiced ones need a
// separate mark: six single bytes plus two pairs. Six spaces then fill the 16-byte column. Weapon
// rows leave their katakana names full-width.
#define ARROW_HALF "\xB3\xA8\xBB\xDE\xB0\xC4\xDE\xB1\xDB\xB3"
    SpellRowFields spell;
    spell.level = 3;
    spell.name = arrow;
    // In a spell's row 31 stands for the whole map and prints "**". The item below keeps the same
    // 31 and prints it as a number.
    spell.range = 31;
    spell.shape = 1;
    spell.areaSize = 2;
    spell.targets = 0;
    // The text comes without padding; the row fills it to 8 bytes. This one has 4 bytes and gets
    // four spaces, while the 6 bytes of the next spell's text get two.
    spell.duration = DurationText(1, 0, 0);
    spell.kind = 0;
    spell.cost = 4;
    spell.reaction = true;
    spell.points = 12;
    spell.usable = true;

    // A spell that is no reaction cannot be cast outside the player phase, so its PP cost shows as
    // "--". The number in the points column is four digits wide but never cut: 12345 pushes the
    // rest of the row one column to the right.
    SpellRowFields plain = spell;  // no reaction, three targets, a longer point cost
    plain.range = 6;
    plain.shape = 3;
    plain.targets = 3;
    plain.duration = DurationText(5, 3, 0);
    plain.kind = 7;
    plain.reaction = false;
    plain.points = 12345;
    plain.usable = false;

    // For an item, level and points change their meaning: they print as the power and as the uses
    // left, the latter followed by the counter word, and the row gains the mark for something
    // carried.
    SpellRowFields item = spell;  // carried by a weapon: power, uses, no "**"
    item.item = true;
    item.level = 2;
    item.points = 7;
    item.kind = 4;

    // Here 31 uses mean no limit and print as "--", the way 31 rounds do in a weapon row. Shape 0
    // prints the letter R, where 1 gives D and 3 gives S.
    SpellRowFields endless = item;
    endless.points = 31;
    endless.kind = 6;
    endless.shape = 0;

    const struct {
        const char* what;
        const SpellRowFields* fields;
        std::string text;
    } cases[] = {
        // One case a line, its text in column pieces.
        // clang-format off
        {"a reaction spell over the whole map", &spell,
         " 3" " " ARROW_HALF "      " " " "**" "   " "D 2" "    " "--" "    " "\x8F\x75\x8A\xD4" "    " " " "\x8D\x55\x8C\x82" " " " 4/ 20" "  " "   12" "  " "  " "  " USABLE},
        {"no reaction: no PP cost", &plain,
         " 3" " " ARROW_HALF "      " " " " 6" "   " "S 2" "    " " 3" "    " "\x8D\xC5\x91\xE5" " 3  " " " " \x91\xBC " " " " 4/ --" "  " " 12345" "  " "  " "  " UNUSABLE},
        {"an item with uses left", &item,
         " 2" " " ARROW_HALF "      " " " "31" "   " "D 2" "    " "--" "    " "\x8F\x75\x8A\xD4" "    " " " "\x95\x89\x89\xD7" " " " 4/ 20" "  " "  7" TIMES "  " CARRIED "  " USABLE},
        {"an item that never runs out", &endless,
         " 2" " " ARROW_HALF "      " " " "31" "   " "R 2" "    " "--" "    " "\x8F\x75\x8A\xD4" "    " " " "\x89\xF1\x95\x9C" " " " 4/ 20" "  " "   --" "  " CARRIED "  " USABLE},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SpellRowText(*c.fields), c.text);
    }
#undef ARROW_HALF
}

TEST(PickerRows, OptionRowsShowCostsByTimingAndDashesWhenTheOptionCannotBeUsed) {
    const char* strike = "\x8B\xAD\x91\xC5";  // 強打
    // 抜刀術ミカヅキギリ: 18 bytes, its katakana made half-width: 抜刀術ﾐｶﾂﾞｷｷﾞﾘ (15).
    const char* longName = "\x94\xB2\x93\x81\x8F\x70\x83\x7E\x83\x4A\x83\x64\x83\x4C\x83\x4D\x83\x8A";
// The three kanji keep their 6 bytes and the six katakana take 8, two of them needing a voicing
// mark. That makes 14 bytes, so two spaces fill the 16-byte name column.
#define LONG_HALF "\x94\xB2\x93\x81\x8F\x70\xD0\xB6\xC2\xDE\xB7\xB7\xDE\xD8"
    // The row prints sums first and the weapon's own share in brackets: hit -10 + 25 gives 15 with
    // 25 in brackets, damage 6 + 9 gives 15 with 9 in brackets. Both cost pairs repeat the given
    // number on each side of the slash, without the factor 5 of the weapon rows.
    OptionRowFields both;
    both.level = 1;
    both.name = strike;
    both.weapon = true;
    both.minRange = 1;
    both.maxRange = 1;
    both.optionHit = -10;
    both.optionDamage = 6;
    both.weaponHit = 25;
    both.weaponDamage = 9;
    both.optionCost = 5;
    both.timing = 0;
    both.attackCost = 3;
    both.basis = 0;
    both.value = 4;
    both.available = true;
    both.usable = true;

    // Without a weapon the range becomes dashes, but the sums are still printed from the option's
    // values alone: hit -10 + 0 and damage 6 + 0. Timing 1 puts "--" in the second half of the
    // option's cost.
    OptionRowFields own = both;  // own phase only, no weapon, a long name, ranged basis
    own.name = longName;
    own.weapon = false;
    own.weaponHit = 0;
    own.weaponDamage = 0;
    own.attackCost = 0;
    own.timing = 1;
    own.basis = 1;
    own.usable = false;

    // Timing 2 is the mirror of timing 1: the first half of the option's cost is "--" and the
    // second keeps the 5. The special flag shows here as the carried mark, not as the star that
    // opens a weapon row.
    OptionRowFields reaction = both;  // reaction only, a weapon's special, defence
    reaction.timing = 2;
    reaction.basis = 2;
    reaction.special = true;
    reaction.closeRange = true;
    reaction.maxRange = 4;

    // Dashes replace the range, hit, damage, both costs and the value, while level, name, basis
    // and the carried mark stay. The usable flag is cleared separately because the row prints it
    // as given and does not derive it from available.
    OptionRowFields barred = reaction;  // cannot be used even at no cost
    barred.available = false;
    barred.usable = false;

    const struct {
        const char* what;
        const OptionRowFields* fields;
        std::string text;
    } cases[] = {
        // One case a line, its text in column pieces.
        // clang-format off
        {"both phases with a weapon", &both,
         " 1" "  " "\x8B\xAD\x91\xC5" "            " " " " 1- 1" "   " " 15" "% (" " 25" "%)  " " 15" "  (" "  9" ") " " 5/  5" "(" " 3/  3" ") " "\x8B\xDF\x90\xDA" " " "  4" " " "  " " " USABLE},
        {"own phase only, no weapon, a long name", &own,
         " 1" "  " LONG_HALF "  " " " "   --" "   " "-10" "% (" "  0" "%)  " "  6" "  (" "  0" ") " " 5/ --" "(" " 0/  0" ") " "\x89\x93\x8A\x75" " " "  4" " " "  " " " UNUSABLE},
        {"reaction only, a weapon's special", &reaction,
         " 1" "  " "\x8B\xAD\x91\xC5" "            " " " " C- 4" "   " " 15" "% (" " 25" "%)  " " 15" "  (" "  9" ") " "--/  5" "(" " 3/  3" ") " "\x96\x68\x8C\xE4" " " "  4" " " CARRIED " " USABLE},
        {"not available", &barred,
         " 1" "  " "\x8B\xAD\x91\xC5" "            " " " "-----" "   " " --" "% (" " --" "%)  " " --" "  (" " --" ") " "    --" "(" "    --" ") " "\x96\x68\x8C\xE4" " " " --" " " CARRIED " " UNUSABLE},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OptionRowText(*c.fields), c.text);
    }
#undef LONG_HALF
}

TEST(PickerRows, ReactorRowsAndMeleeValueLines) {
    // The name is padded to 16 bytes, so these 4 get twelve spaces. As the next two checks show, a
    // name of 18 bytes is printed whole and moves the PP to the right, and a null name counts as
    // an empty one.
    EXPECT_EQ(ReactorRowText("\x83\x8A\x83\x41", 7),
              "\x83\x8A\x83\x41"
              "            "
              " :PP   7");  // リア
    EXPECT_EQ(ReactorRowText("ABCDEFGHIJKLMNOPQR", 120), "ABCDEFGHIJKLMNOPQR :PP 120");
    EXPECT_EQ(ReactorRowText(nullptr, 0), "                 :PP   0");
    // "HP  %3d/%3d   格闘戦力 %3d    %2dHIT"
    EXPECT_EQ(MeleeValueLine(0, 120, 35, 2), "HP    0/120   \x8A\x69\x93\xAC\x90\xED\x97\xCD  35     2HIT");
    // No strikes and no strength still print as zeros, not as dashes, so a side that did not
    // strike back keeps a complete line.
    EXPECT_EQ(MeleeValueLine(95, 95, 0, 0), "HP   95/ 95   \x8A\x69\x93\xAC\x90\xED\x97\xCD   0     0HIT");
}

// ---- fields read from a unit

namespace {

// One unit with two weapons and two spells in small tables of its own. The numbers differ where a
// mix-up would matter, such as the spell's level 2 against the bow's spell power 4, so a field
// read from the wrong record fails.
class PickerFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.machines[5].nameIndex = 1;
        WeaponRecord& sword = t.weapons[2];  // 長剣
        sword.id = 2;
        sword.hit = 20;
        sword.damageDice = 8;
        sword.damageBonus = 3;
        sword.minRange = 1;
        sword.maxRange = 1;
        sword.handUse = 1;
        sword.technique = 4;
        WeaponRecord& bow = t.weapons[18];  // 弓
        bow.id = 18;
        bow.kind = kWeaponBow;
        bow.minRange = 2;
        bow.maxRange = 10;
        bow.showsC = 1;
        bow.handUse = 3;
        // The bow carries the same spell that the unit also knows in magic slot 2, so the spell
        // and item rows of one spell can be compared.
        bow.spell = 1;
        bow.spellPower = 4;
        t.weapons[19].id = 19;
        MagicRecord& arrow = t.magic[1];
        arrow.id = 1;
        arrow.level = 2;
        arrow.range = 8;
        arrow.codeLetter = 2;
        arrow.reachCode = 0;
        arrow.magicClass = 0;
        arrow.supplyCost = 6;
        arrow.reaction = 1;
        MagicRecord& wall = t.magic[15];
        wall.id = 15;
        wall.duration = 9;
        CombatOptionRecord& option = t.options[1];
        option.id = 1;
        option.level = 3;
        option.timing = 2;
        option.category = 0;
        option.valueFactor = 2;
        UnitRecord& u = t.Unit(1, 5);
        // Byte 0 is the weapon's id and byte 1 its durability, 17 here and 6 for the bow. The last
        // byte of the bow's slot, 9, is the number of uses left of the spell it carries.
        u.weapons[0] = {2, 17, 0, 0, 1, 4, 0, 0};
        u.weapons[3] = {18, 6, 19, 11, 3, 0, 0, 9};
        u.magic[2] = 1;
        // Index 3 is filled in both arrays: SpellRowFieldsOf reads this spell there, while
        // ItemRowFieldsOf reads the bow in weapon slot 3. The same index therefore gives two
        // different rows.
        u.magic[3] = 15;
    }
    const UnitRecord& Unit() { return t.units[1]; }

    testsupport::UnitTablesFixture t;
    // Built from t, so it must be declared after it. It reads the tables when asked rather than
    // keeping a copy, which lets a test change a table entry and see the effect at once.
    CUnitData units{t.Tables()};
};

}  // namespace

TEST_F(PickerFieldsTest, WeaponFieldsComeFromTheSlotAndItsWeapon) {
    // The cost of 3 and the usable flag are worked out by the caller and passed through unchanged;
    // everything else is looked up from slot 0.
    const WeaponRowFields sword = WeaponRowFieldsOf(units, Unit(), 0, 3, true);
    int hit = 0, damage = 0;
    // The expected hit and damage come from the unit rules themselves, so this test checks only
    // that the row uses them. The row test that follows pins the actual numbers.
    units.WeaponValues(Unit(), Unit().weapons[0], hit, damage);
    EXPECT_TRUE(sword.special);
    EXPECT_STREQ(sword.name, WeaponName(2));
    EXPECT_EQ(sword.minRange, 1);
    EXPECT_EQ(sword.maxRange, 1);
    EXPECT_FALSE(sword.closeRange);
    EXPECT_EQ(sword.hit, hit);
    EXPECT_EQ(sword.damage, damage);
    EXPECT_EQ(sword.cost, 3);
    // Byte 2 of the sword's slot is 0, which must give a null name and not the name of entry 0,
    // since the row prints its dashes for null.
    EXPECT_EQ(sword.ammunition, nullptr);
    EXPECT_EQ(sword.enchantment, 4);
    EXPECT_EQ(sword.hands, 1);
    EXPECT_EQ(sword.durability, 17);
    EXPECT_TRUE(sword.usable);

    const WeaponRowFields bow = WeaponRowFieldsOf(units, Unit(), 3, 2, false);
    EXPECT_FALSE(bow.special);
    EXPECT_STREQ(bow.name, WeaponName(18));
    EXPECT_TRUE(bow.closeRange);
    EXPECT_STREQ(bow.ammunition, WeaponName(19));  // byte 2, the loaded ammunition
    EXPECT_EQ(bow.rounds, 11);                     // byte 3, its count
    EXPECT_EQ(bow.hands, 3);
    EXPECT_EQ(bow.durability, 6);
    EXPECT_FALSE(bow.usable);
}

// Joins the steps the other tests take one at a time: cost, fields and text. The attack cost of 0
// becomes 2 on the way, so the cost column reads 2 AP and 10 PP.
TEST_F(PickerFieldsTest, AUnitsSwordRowFromItsState) {
    // Machine and pair give nothing: hit 20 + 10 (enchanted), damage 3 + 8 / 2 + 5 (enchanted).
    const std::string row = WeaponRowText(WeaponRowFieldsOf(units, Unit(), 0, PickerAttackCost(0), true));
    // clang-format off
    EXPECT_EQ(row, SPECIAL LONGSWORD "            " " " " 1- 1" "   " " 30" "  " " 12" "  " " 2/ 10" "  " "-----   " "--" " " " 4" " " ONE_HAND " " "17" "  " USABLE);
    // clang-format on
}

TEST_F(PickerFieldsTest, SpellFieldsComeFromTheSpellOrTheCarryingWeapon) {
    // The shape comes from the spell's codeLetter, and the points from its supply cost.
    const SpellRowFields spell = SpellRowFieldsOf(units, Unit(), 2, 4, true);
    EXPECT_FALSE(spell.item);
    EXPECT_EQ(spell.level, 2);
    EXPECT_STREQ(spell.name, MagicName(1));
    EXPECT_EQ(spell.range, 8);
    EXPECT_EQ(spell.shape, 2);
    EXPECT_EQ(spell.kind, 0);
    EXPECT_EQ(spell.cost, 4);
    EXPECT_TRUE(spell.reaction);
    EXPECT_EQ(spell.points, 6);  // the supply cost
    EXPECT_EQ(spell.duration, DurationText(1, 0, 0));

    // The same spell through the bow: the level is now the weapon's 4 and not the spell's 2, and
    // the points are the slot's 9 uses and not the supply cost of 6.
    const SpellRowFields item = ItemRowFieldsOf(units, Unit(), 3, 5, false);
    EXPECT_TRUE(item.item);
    EXPECT_EQ(item.level, 4);   // the weapon's spell power
    EXPECT_EQ(item.points, 9);  // the slot's uses left
    EXPECT_STREQ(item.name, MagicName(1));
    EXPECT_FALSE(item.usable);
}

TEST_F(PickerFieldsTest, DurationsOfClassesFourAndFiveUseTheCastersTenthOrTheItemsPower) {
    // Spell 15 (class 4: t + 3) from the unit's own slot: t is its Wis/Spi value / 10 (0 here).
    EXPECT_EQ(SpellRowFieldsOf(units, Unit(), 3, 1, true).duration, "  3");
    // The same spell carried by the bow: t is the bow's spell power 4.
    t.weapons[18].spell = 15;
    // 4 + 3 gives 7, against 0 + 3 for the unit's own casting. The spell's table entry has a
    // duration of 9, and neither row shows it, because this class ignores it.
    EXPECT_EQ(ItemRowFieldsOf(units, Unit(), 3, 1, true).duration, "  7");
}

TEST_F(PickerFieldsTest, OptionFieldsWithAndWithoutAWeapon) {
    // After the slot and the option id come the special flag, the option's cost, the attack cost,
    // then available and usable. The costs and flags are the caller's and go into the row as they
    // are.
    const OptionRowFields with = OptionRowFieldsOf(units, Unit(), 0, 1, false, 6, 3, true, true);
    int hit = 0, damage = 0, optionHit = 0, optionDamage = 0;
    units.WeaponValues(Unit(), Unit().weapons[0], hit, damage);
    units.CombatOptionValues(Unit(), &Unit().weapons[0], 1, 0, optionHit, optionDamage);
    EXPECT_EQ(with.level, 3);
    EXPECT_STREQ(with.name, CombatOptionName(1));
    EXPECT_TRUE(with.weapon);
    EXPECT_EQ(with.weaponHit, hit);
    EXPECT_EQ(with.weaponDamage, damage);
    EXPECT_EQ(with.optionHit, optionHit);
    EXPECT_EQ(with.optionDamage, optionDamage);
    EXPECT_EQ(with.optionCost, 6);
    EXPECT_EQ(with.attackCost, 3);
    EXPECT_EQ(with.timing, 2);
    // The value goes through the unit's rule and is not simply the option's valueFactor, so it is
    // compared with OptionValue.
    EXPECT_EQ(with.value, units.OptionValue(Unit(), 1));

    // Slot -1 stands for no weapon and must never be used as an index. The weapon's values and the
    // option's hit then stay 0, while level, name and the flags passed in do not depend on a
    // weapon.
    const OptionRowFields without = OptionRowFieldsOf(units, Unit(), -1, 1, true, 6, 0, false, false);
    EXPECT_FALSE(without.weapon);
    EXPECT_EQ(without.weaponHit, 0);
    EXPECT_EQ(without.optionHit, 0);
    EXPECT_TRUE(without.special);
    EXPECT_FALSE(without.available);
}
