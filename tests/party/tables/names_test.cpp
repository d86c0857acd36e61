/*
 * Checks the lookups that turn a table index into a game text, the short word lists shown on the
 * screens, and the eight bytes built for a fitted weapon. The tables hold CP932 while the expected
 * texts stand here in UTF-8, so one side is converted before each comparison: the expected text
 * for names, the table's own text for words. Names are also checked against the weapon and machine
 * rows, so that a filled row and a real name go together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "party/tables/MachineTable.h"
#include "party/tables/NameTables.h"
#include "party/tables/WeaponFitting.h"
#include "party/tables/WeaponTable.h"
#include "party/tables/WordTables.h"
#include "platform/Encoding.h"

namespace {

// Converts an expected text to the encoding of the tables, so the comparison is byte for byte.
// ASCII texts such as "non" are the same in both encodings and can be compared without it.
std::string Cp932(const char* utf8) { return plat::Utf8ToCp932(utf8); }

// The lookup is a plain function pointer, which lets one list cover all the tables; a name
// function fits in only if it takes a std::size_t and returns a const char*.
struct NameCase {
    const char* table;
    const char* (*lookup)(std::size_t);
    std::size_t index;
    const char* utf8;
};

// Machines have two numberings that must not be mixed up: id 8 and index 7 give the same name, but
// so do id 40 and index 68, so no fixed difference leads from one to the other. The name for
// "none" also fills unused places inside a table, such as weapon 100, not just entry 0.
TEST(NameTables, NamesAreTheGameTextsInCp932) {
    const NameCase cases[] = {
        {"machine by id", MachineNameOf, 8, "フィアラル"},
        {"machine by id", MachineNameOf, 9, "ウースフィリー"},
        {"machine by id", MachineNameOf, 10, "アフラ・マスナ"},
        {"machine by id", MachineNameOf, 11, "レソヴィーク"},
        {"machine by id", MachineNameOf, 40, "トロール"},
        {"machine by id", MachineNameOf, 72, "Gコモドドラゴン"},
        {"machine by id", MachineNameOf, 86, "スケルトンジャイアント"},
        {"machine by id", MachineNameOf, 1, "なし"},
        {"machine by index", MachineName, 7, "フィアラル"},
        {"machine by index", MachineName, 68, "トロール"},
        {"weapon", WeaponName, 0, "なし"},
        {"weapon", WeaponName, 1, "001"},
        {"weapon", WeaponName, 2, "長剣"},
        {"weapon", WeaponName, 46, "死神の大鎌"},
        {"weapon", WeaponName, 122, "矢(弓)"},
        {"weapon", WeaponName, 127, "鋼矢(弩)"},
        {"weapon", WeaponName, 100, "なし"},
        {"item", ItemName, 0, "non"},
        {"item", ItemName, 5, "なし"},
        {"growth item", GrowthItemName, 1, "ラハシュスターの炎"},
        {"growth item", GrowthItemName, 27, "リオ・ピニスの旋律"},
        {"growth item", GrowthItemName, 31, "なし"},
        {"combat option", CombatOptionName, 0, "non"},
        {"combat option", CombatOptionName, 4, "抜刀術 初伝"},
        {"combat option", CombatOptionName, 22, "回避 丙"},
        {"combat option", CombatOptionName, 2, "なし"},
        {"character", CharacterName, 0, "なし"},
        {"character", CharacterName, 1, "レミリナ"},
        {"character", CharacterName, 65, "キャラ名称予備"},
        {"character", CharacterName, 157, "アフラ・マスナ"},
        {"character", CharacterName, 163, "なし"},
        {"character", CharacterName, 255, "キャラ名称予備"},
        {"magic", MagicName, 0, "なし"},
        {"magic", MagicName, 1, "ウィザードアロウ"},
        {"magic", MagicName, 72, "073"},
        {"magic", MagicName, 91, "サモン／デモニックナイト"},
        {"magic", MagicName, 99, "099"},
        {"magic", MagicName, 127, "127"},
        {"English magic", MagicNameEnglish, 0, "non"},
        {"English magic", MagicNameEnglish, 4, "Wizerd Shield"},
        {"English magic", MagicNameEnglish, 98, "Danger Call"},
        {"English magic", MagicNameEnglish, 100, "100"},
    };
    for (const NameCase& c : cases) {
        // Wrapping the result in std::string compares the characters; two const char* values would
        // be compared as addresses.
        EXPECT_EQ(std::string(c.lookup(c.index)), Cp932(c.utf8)) << c.table << " " << c.index;
    }
}

// An index past the end still gives a printable text. Which one depends on the table: item, combat
// option and English magic names begin with "non", the others with the Japanese word for none.
// Magic 127 still has its own entry, and 128 is the first to fall back.
TEST(NameTables, IndexesPastATableGiveItsFirstName) {
    EXPECT_EQ(std::string(MachineName(128)), Cp932("なし"));
    EXPECT_EQ(std::string(MachineNameOf(200)), Cp932("なし"));
    EXPECT_EQ(std::string(WeaponName(255)), Cp932("なし"));
    EXPECT_EQ(std::string(ItemName(32)), "non");
    EXPECT_EQ(std::string(GrowthItemName(64)), Cp932("なし"));
    EXPECT_EQ(std::string(CombatOptionName(32)), "non");
    EXPECT_EQ(std::string(CharacterName(256)), Cp932("なし"));
    EXPECT_EQ(std::string(MagicName(128)), Cp932("なし"));
    EXPECT_EQ(std::string(MagicNameEnglish(500)), "non");
}

// Every weapon, machine and option that holds something has a name of its own.
TEST(NameTables, EveryRowThatHoldsSomethingIsNamed) {
    const std::string none = Cp932("なし");
    for (std::size_t id = 1; id < kWeaponRows; ++id) {
        // Comparing two yes/no answers checks both directions: a filled row without a name fails,
        // and so does an empty row with one. Weapon 100 has the name for none, so its row must
        // have id 0.
        EXPECT_EQ(WeaponRow(id).id != 0, WeaponName(id) != none) << "weapon " << id;
    }
    for (std::size_t id = 1; id < kMachineRows; ++id) {
        // For machines a nonzero picture marks a filled row, where weapons use their id.
        EXPECT_EQ(MachineRow(id).picture != 0, MachineNameOf(id) != none) << "machine " << id;
    }
}

TEST(WordTables, WordsAreAsTheScreensPrintThem) {
    // Taking the table by reference keeps a plain array's length, which the range-for needs; by
    // value it would decay to a pointer. The conversion to UTF-8 keeps failure messages readable.
    auto words = [](const auto& table) {
        std::vector<std::string> out;
        for (const char* w : table) {
            out.push_back(plat::Cp932ToUtf8(w));
        }
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(words(WeaponKindWords), (V{"近接", "盾", "弓", "弩", "矢", "弩矢", "投擲"}));
    // The position in a list is the code it stands for, so repeated words must stay: codes 1 and 2
    // share a word here, and magic classes 3 to 6 share one below.
    EXPECT_EQ(words(HandUseWords), (V{"背嚢", "片手", "片手", "両手"}));
    EXPECT_EQ(words(AttributeWords), (V{"火", "水", "地", "風", "汎用", "神聖", "暗黒"}));
    // Machines and the other attribute list agree on the first four words and differ in the last
    // three, so the lists can't replace each other.
    EXPECT_EQ(words(MachineAttributeWords), (V{"火", "水", "地", "風", "無", "光", "闇"}));
    EXPECT_EQ(words(MachineClassWords), (V{"軽量型", "標準型", "重量型", "飛翔型", "浮遊型", "水中型"}));
    EXPECT_EQ(words(MagicClassWords), (V{"攻撃", "負荷", "付与", "回復", "回復", "回復", "回復", "他"}));
    // The list has codes 0 to 3. One past the end gives an empty text here, not the first entry as
    // the name lookups do.
    EXPECT_STREQ(WordOf(HandUseWords, 4), "");
}

struct FitCase {
    int slot;
    std::uint8_t weapon;
    std::uint8_t ammunition;
    WeaponEntryBytes expected;
};

// Byte 0 repeats the weapon and byte 2 the ammunition. Byte 4 follows the slot: 1 for slot 0, 2
// for slot 1 and 0 when packed in slot 4, except that weapon 122 keeps 0 even in slot 1. Byte 3 is
// 12 for the bow loaded with 124, taken from the arrows, and the staff's charges land in byte 7.
// Weapon 0 gives eight zero bytes.
TEST(WeaponFitting, EntriesTakeTheirValuesFromTheWeaponTable) {
    const FitCase cases[] = {
        {0, 2, 0, {2, 2, 0, 31, 1, 0, 0, 0}},        // a sword in the first hand
        {1, 30, 0, {30, 2, 0, 31, 2, 0, 0, 0}},      // a shield in the second hand
        {4, 2, 0, {2, 2, 0, 31, 0, 0, 0, 0}},        // packed
        {0, 18, 124, {18, 2, 124, 12, 1, 0, 0, 0}},  // a bow loaded with steel arrows: their rounds
        {0, 80, 0, {80, 2, 0, 31, 1, 0, 0, 5}},      // a staff brings its spell charges
        {1, 122, 0, {122, 10, 0, 16, 0, 0, 0, 0}},   // pack only: keeps its initial hand (0)
        {3, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},         // nothing fitted
    };
    for (const FitCase& c : cases) {
        // The cast makes the weapon print as a number; a std::uint8_t would be streamed as a
        // character.
        EXPECT_EQ(FittedWeaponEntry(c.slot, c.weapon, c.ammunition), c.expected)
            << "slot " << c.slot << " weapon " << int(c.weapon);
    }
}

}  // namespace
