// The rows of the battle pickers: fixed-width CP932 lines that show what the player needs to
// choose a weapon, a combat option or a spell, each ending in "○" (can be taken now) or "×",
// and the rules that decide between the two. The texts are plain functions of the values a row
// shows (the ...Fields records); the ...FieldsOf functions read those values from a unit, its
// slots and the master tables. Columns count bytes: a two-byte character takes two.
#pragma once

#include <span>
#include <string>

#include "battle/rules/UnitData.h"
#include "battle/rules/UnitRecord.h"

// The battle pickers look at weapon slots 0-7.
inline constexpr int kPickerWeaponSlots = 8;
// Ids of spells carried by a weapon slot, and of weapon specials: 100 + the slot.
inline constexpr int kPickerSlotRowBase = 100;

// ---- costs and usability

// The attack cost a weapon row shows and is tested with: a cost that comes out as 0 is 2.
int PickerAttackCost(int cost);

// Whether a unit covers an action of `cost` AP: in the player's phase from its AP; in any other
// phase the cost is paid in PP at five times, which must be within both its PP and maximum PP.
bool CoversCost(const UnitRecord& unit, bool playerPhase, int cost);

// A weapon of CAttackSelect: the cost covered, the weapon ready and the target in reach.
bool IsWeaponRowUsable(const UnitRecord& unit, bool playerPhase, int cost, bool ready, bool reaches);
// A spell of the unit's own: the cost covered, its point cost within the supply, in any phase
// but the player's only a spell that can be cast as a reaction, and the target in reach.
bool IsSpellRowUsable(const UnitRecord& unit, bool playerPhase, int cost, int pointCost, bool reaction, bool reaches);
// A spell a weapon slot carries: the cost covered, uses left, in any phase but the player's only
// a reaction spell, and the target in reach.
bool IsItemRowUsable(const UnitRecord& unit, bool playerPhase, int cost, int usesLeft, bool reaction, bool reaches);

// ---- weapon rows (CAttackSelect, CEncDlg)

struct WeaponRowFields {
    bool special = false;   // the weapon has a special technique: "＊"
    const char* name = "";  // CP932
    int minRange = 0;
    int maxRange = 0;
    bool closeRange = false;  // the minimum range shows as "C"
    int hit = 0;
    int damage = 0;                    // the average damage
    int cost = 0;                      // as PickerAttackCost gives it
    const char* ammunition = nullptr;  // the loaded ammunition's name, none
    int rounds = 0;                    // shown unless there is no ammunition or it is unlimited (31)
    int enchantment = 0;               // 0 none
    int hands = 0;                     // WeaponTable hands: 0 none, 1 and 2 one hand, 3 both
    int durability = 0;
    bool usable = false;
};

// "%2s%-16s %5s   %-3s  %-3s  %6s  %-8s%-2s %2s %2s %2s  %2s"
std::string WeaponRowText(const WeaponRowFields& f);
// The range column of weapon and option rows: "%2d-%2d", or " C-%2d".
std::string RangeText(int minRange, int maxRange, bool closeRange);
// The fields of weapon slot `slot` (0-7) of the unit; the cost is the one the row shows.
WeaponRowFields WeaponRowFieldsOf(const CUnitData& units, const UnitRecord& unit, int slot, int cost, bool usable);

// ---- spell rows (CMagicSelect)

// The duration column by magic id: classes 0-8, -1 for an id outside 1-98.
struct DurationRun {
    int first;
    int last;
    int durationClass;
};
std::span<const DurationRun> DurationRuns();
int DurationClass(int magicId);
// The text of that column: `duration` is the spell's duration byte, `t` the caster's tenth
// (ValueWisSpi / 10) or an item's spell power. An id outside 1-98 gives "--".
std::string DurationText(int magicId, int duration, int t);

struct SpellRowFields {
    bool item = false;      // a spell a weapon slot carries
    int level = 0;          // a spell's level, an item's spell power
    const char* name = "";  // CP932, full-width katakana as the table holds it
    int range = 0;          // 31: the whole map ("**" for a spell of the unit's own)
    int shape = 0;          // the area's shape: 0 R, 1 D, 2 L, 3 S
    int areaSize = 0;
    int targets = 0;        // 0 shows "--"
    std::string duration;   // DurationText
    int kind = 0;           // MagicTable byte 3
    int cost = 0;           // AP of the cast
    bool reaction = false;  // can be cast as a reaction: the PP cost is shown
    int points = 0;         // a spell's supply cost, an item's uses left (31 unlimited)
    bool usable = false;
};

// "%2s %-16s %2s   %3s    %2s    %-8s %4s %6s  %5s  %2s  %2s"
std::string SpellRowText(const SpellRowFields& f);
// The spell in spell slot `slot` (0-21) of the unit, and the spell that weapon slot `slot` (0-7)
// carries; the cost is GameControl::GetMagicCost of the spell.
SpellRowFields SpellRowFieldsOf(const CUnitData& units, const UnitRecord& unit, int slot, int cost, bool usable);
SpellRowFields ItemRowFieldsOf(const CUnitData& units, const UnitRecord& unit, int slot, int cost, bool usable);

// ---- option rows (CUseCoDlg)

struct OptionRowFields {
    int level = 0;
    const char* name = "";  // CP932; longer than 16 bytes: turned into half-width katakana
    bool weapon = false;    // a weapon was given
    int minRange = 0;
    int maxRange = 0;
    bool closeRange = false;
    int optionHit = 0;  // the option's accuracy and damage
    int optionDamage = 0;
    int weaponHit = 0;  // the weapon's attack value and average damage
    int weaponDamage = 0;
    int optionCost = 0;
    int timing = 0;  // CombatOptionTable byte 11: 0 both phases, 1 own, other reaction
    int attackCost = 0;
    int basis = 0;           // CombatOptionTable byte 1: 0 melee, 1 ranged, 2 defence
    int value = 0;           // the option points a use costs
    bool special = false;    // a weapon's special technique: "付"
    bool available = false;  // usable leaving the cost aside; else the values show "--"
    bool usable = false;
};

// "%2s  %-16s %5s   %3s%% (%3s%%)  %3s  (%3s) %6s(%6s) %4s %3s %2s %2s"
std::string OptionRowText(const OptionRowFields& f);
// Option `optionId` with the unit's weapon slot `weaponSlot` (0-7, or -1 for none); the costs
// are GetCombatOptionCost and GetAttackCost with that weapon.
OptionRowFields OptionRowFieldsOf(const CUnitData& units, const UnitRecord& unit, int weaponSlot, int optionId,
                                  bool special, int optionCost, int attackCost, bool available, bool usable);

// ---- reaction and melee panels

// A unit that may react: "%-16s :PP %3d" with the name of its knight's partner.
std::string ReactorRowText(const char* name, int pp);
// One side of a close-combat exchange: "HP  %3d/%3d   格闘戦力 %3d    %2dHIT".
std::string MeleeValueLine(int hp, int maxHp, int power, int hits);
