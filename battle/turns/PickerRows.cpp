/*
 * Builds the picker lines in two stages. A ...FieldsOf function gathers a row's raw values from
 * the unit, its slots and the master tables; a ...RowText function then turns them into columns
 * through Format and touches no game data. Costs and the usable flag come in from the caller, who
 * can get the flag from the Is...Usable rules, all of which rest on CoversCost. Own spells and
 * spells carried by a weapon slot share SpellFields and SpellRowText, told apart by the item flag.
 * No state is kept between calls.
 */
#include "battle/turns/PickerRows.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <span>

#include "app/TextUtil.h"
#include "party/tables/NameTables.h"

namespace {

constexpr const char* kUsable = "\x81\x9B";     // ○
constexpr const char* kUnusable = "\x81\x7E";   // ×
constexpr const char* kSpecial = "\x81\x96";    // ＊
constexpr const char* kOneHand = "\x95\xD0";    // 片
constexpr const char* kBothHands = "\x97\xBC";  // 両
constexpr const char* kCarried = "\x95\x74";    // 付
constexpr const char* kTimes = "\x89\xF1";      // 回
constexpr const char* kNone = "--";
constexpr const char* kNoAmmunition = "-----";
constexpr const char* kNoRange = "-----";

// One number stands for "no limit" in three places: loaded rounds, a spell's range and the uses
// left of a carried spell.
constexpr int kUnlimited = 31;
// Used both by the PP test in CoversCost and by the figure after the slash in weapon and spell
// rows, so the shown PP price and the test agree.
constexpr int kReactionFactor = 5;
// Width in bytes of the name column, which holds eight two-byte characters.
constexpr std::size_t kNameColumn = 16;

// The kinds of spell (MagicTable byte 3): 0 攻撃, 1 and 4 負荷, 2 付与, 3, 5 and 6 回復, 7 他.
constexpr std::array<const char*, 8> kSpellKinds = {
    "\x8D\x55\x8C\x82",  // 攻撃
    "\x95\x89\x89\xD7",  // 負荷
    "\x95\x74\x97\x5E",  // 付与
    "\x89\xF1\x95\x9C",  // 回復
    "\x95\x89\x89\xD7",  // 負荷
    "\x89\xF1\x95\x9C",  // 回復
    "\x89\xF1\x95\x9C",  // 回復
    " \x91\xBC ",        // 他
};

// The value bases of combat options (CombatOptionTable byte 1): 近接, 遠隔, 防御.
constexpr std::array<const char*, 3> kBases = {
    "\x8B\xDF\x90\xDA",  // 近接
    "\x89\x93\x8A\x75",  // 遠隔
    "\x96\x68\x8C\xE4",  // 防御
};

constexpr std::array<const char*, 4> kShapes = {"R", "D", "L", "S"};

// Arguments must match the format exactly, and a %s takes a char pointer, never a std::string.
// vsnprintf returns the length the full text would have had, so the result is clamped: text beyond
// 511 bytes is cut, and a negative error result gives an empty string.
std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char buffer[512];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return std::string(buffer, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
}

// The format must consume exactly one int. The result is a temporary string; its c_str() may be
// passed on to Format only because temporaries live until the end of the full expression.
std::string Number(const char* format, int value) { return Format(format, value); }

const char* Mark(bool usable) { return usable ? kUsable : kUnusable; }

// The duration classes: each run of magic ids {first, last} and its class.
// clang-format off
constexpr DurationRun kDurationRuns[] = {
    {1, 3, 0}, {4, 4, 1}, {5, 9, 2}, {10, 10, 1}, {11, 11, 0}, {12, 12, 1}, {13, 13, 2}, {14, 14, 3},
    {15, 15, 4}, {16, 17, 5}, {18, 19, 0}, {20, 21, 2}, {22, 22, 0}, {23, 24, 1}, {25, 25, 0}, {26, 26, 2},
    {27, 31, 1}, {32, 32, 2}, {33, 33, 1}, {34, 34, 2}, {35, 35, 0}, {36, 37, 1}, {38, 39, 0}, {40, 40, 1},
    {41, 41, 0}, {42, 43, 6}, {44, 52, 0}, {53, 53, 2}, {54, 55, 0}, {56, 56, 3}, {57, 57, 2}, {58, 62, 0},
    {63, 63, 1}, {64, 64, 0}, {65, 65, 1}, {66, 69, 0}, {70, 70, 3}, {71, 72, 0}, {73, 73, 1}, {74, 75, 0},
    {76, 76, 7}, {77, 78, 0}, {79, 79, 2}, {80, 80, 0}, {81, 81, 1}, {82, 82, 8}, {83, 83, 0}, {84, 85, 6},
    {86, 86, 0}, {87, 87, 1}, {88, 92, 0}, {93, 93, 1}, {94, 94, 8}, {95, 97, 0}, {98, 98, 1},
};
// clang-format on

}  // namespace

// ---- costs and usability

int PickerAttackCost(int cost) { return cost == 0 ? 2 : cost; }

// Both limits are inclusive. A cost of 4 needs 4 AP in the player's phase and 20 points in any
// other; a unit with a maxPp of 18 then fails whatever its pp.
bool CoversCost(const UnitRecord& unit, bool playerPhase, int cost) {
    if (playerPhase) return cost <= unit.ap;
    const int points = kReactionFactor * cost;
    return points <= unit.maxPp && points <= unit.pp;
}

bool IsWeaponRowUsable(const UnitRecord& unit, bool playerPhase, int cost, bool ready, bool reaches) {
    return CoversCost(unit, playerPhase, cost) && ready && reaches;
}

// Reaction ability is asked for only outside the player's phase. A point cost equal to the
// remaining supply still passes.
bool IsSpellRowUsable(const UnitRecord& unit, bool playerPhase, int cost, int pointCost, bool reaction, bool reaches) {
    return CoversCost(unit, playerPhase, cost) && pointCost <= unit.supply && (playerPhase || reaction) && reaches;
}

// Uses are tested against zero alone, so the unlimited mark 31 passes without a case of its own.
bool IsItemRowUsable(const UnitRecord& unit, bool playerPhase, int cost, int usesLeft, bool reaction, bool reaches) {
    return CoversCost(unit, playerPhase, cost) && usesLeft != 0 && (playerPhase || reaction) && reaches;
}

// ---- weapon rows

std::string RangeText(int minRange, int maxRange, bool closeRange) {
    if (closeRange) return Format("%2s-%2d", " C", maxRange);
    return Format("%2d-%2d", minRange, maxRange);
}

// A cost of 3 shows as " 3/ 15", AP before the slash and PP after it. The rounds column shows "--"
// when no ammunition is named, even if the rounds field holds a number. Durability has no such
// special case, so 0 prints as " 0".
std::string WeaponRowText(const WeaponRowFields& f) {
    const std::string cost = Format("%2d/%3d", f.cost, kReactionFactor * f.cost);
    const bool noRounds = f.ammunition == nullptr || f.rounds == kUnlimited;
    const char* hands = f.hands == 3 ? kBothHands : f.hands == 1 || f.hands == 2 ? kOneHand : kNone;
    return Format("%2s%-16s %5s   %-3s  %-3s  %6s  %-8s%-2s %2s %2s %2s  %2s", f.special ? kSpecial : " ", f.name,
                  RangeText(f.minRange, f.maxRange, f.closeRange).c_str(), Number("%3d", f.hit).c_str(),
                  Number("%3d", f.damage).c_str(), cost.c_str(), f.ammunition ? f.ammunition : kNoAmmunition,
                  noRounds ? kNone : Number("%2d", f.rounds).c_str(),
                  f.enchantment == 0 ? kNone : Number("%2d", f.enchantment).c_str(), hands,
                  Number("%2d", f.durability).c_str(), Mark(f.usable));
}

// The slot indexes the array unchecked and must be within 0-7. WeaponValues writes hit and damage
// through its last two arguments.
WeaponRowFields WeaponRowFieldsOf(const CUnitData& units, const UnitRecord& unit, int slot, int cost, bool usable) {
    const WeaponSlot& s = unit.weapons[static_cast<std::size_t>(slot)];
    const WeaponRecord& w = units.WeaponOf(s.weapon);
    WeaponRowFields f;
    f.special = w.technique != 0;
    f.name = WeaponName(s.weapon);
    f.minRange = w.minRange;
    f.maxRange = w.maxRange;
    f.closeRange = w.showsC != 0;
    units.WeaponValues(unit, s, f.hit, f.damage);
    f.cost = cost;
    // The attachment id names the loaded ammunition, while the slot's ammunition field is the
    // count of rounds. With attachment 0 the null pointer makes WeaponRowText show dashes in both
    // columns.
    f.ammunition = s.attachment != 0 ? WeaponName(s.attachment) : nullptr;
    f.rounds = s.ammunition;
    f.enchantment = s.enchantTurns;
    f.hands = w.handUse;
    f.durability = s.durability;
    f.usable = usable;
    return f;
}

// ---- spell rows

std::span<const DurationRun> DurationRuns() { return kDurationRuns; }

// The runs cover 1 to 98 without gap or overlap, so at most one can match and their order does not
// affect the result. A changed run has to keep this, or ids fall through to -1 or take the class
// of the earlier run.
int DurationClass(int magicId) {
    for (const DurationRun& r : kDurationRuns)
        if (magicId >= r.first && magicId <= r.last) return r.durationClass;
    return -1;
}

// Classes 4 and 5 ignore the duration byte and count from t: for id 15 with t = 4 the text is "
// 7", for id 16 it is "  6". The remaining classes use either the byte or a fixed text.
std::string DurationText(int magicId, int duration, int t) {
    switch (DurationClass(magicId)) {
        case 0: return "\x8F\x75\x8A\xD4";  // 瞬間
        case 1: return Number("%3d", duration);
        case 2: return Format("%s%2d", "\x8D\xC5\x91\xE5", duration);  // 最大
        case 3: return "\x94\x6A\x82\xE9\x82\xDC\x82\xC5";             // 破るまで
        case 4: return Number("%3d", t + 3);
        case 5: return Number("%3d", t + 2);
        case 6: return "\x93\xAE\x82\xAD\x82\xDC\x82\xC5";  // 動くまで
        case 7: return "\x8E\xA1\x82\xB7\x82\xDC\x82\xC5";  // 治すまで
        case 8: return "\x89\x69\x8B\x76";                  // 永久
        default: return kNone;
    }
}

// The converted name and the other parts are held in locals because Format receives only pointers
// into them.
std::string SpellRowText(const SpellRowFields& f) {
    const std::string name = ToHalfWidthKana(f.name);
    // Only a spell of the unit's own turns range 31 into "**"; a carried spell with that range
    // prints the number.
    const std::string range = !f.item && f.range == kUnlimited ? std::string("**") : Number("%2d", f.range);
    // Shapes outside 0-3 are pulled to the nearest end, so the index stays inside kShapes.
    const char* shape = kShapes[static_cast<std::size_t>(std::clamp(f.shape, 0, 3))];
    const std::string area = Format("%s%2d", shape, f.areaSize);
    const std::string cost =
        f.reaction ? Format("%2d/%3d", f.cost, kReactionFactor * f.cost) : Format("%2d/%3s", f.cost, kNone);
    // Each form fits the five-byte column: a space and four for a supply cost, three digits plus a
    // two-byte character for uses left, and "--", which the row format pads.
    std::string points;
    if (!f.item)
        points = Format(" %4s", Number("%2d", f.points).c_str());
    else if (f.points == kUnlimited)
        points = kNone;
    else
        points = Format("%3d%s", f.points, kTimes);
    // A kind outside the table takes its last entry, the text for other spells.
    const char* kind = f.kind >= 0 && f.kind < static_cast<int>(kSpellKinds.size())
                           ? kSpellKinds[static_cast<std::size_t>(f.kind)]
                           : kSpellKinds.back();
    return Format("%2s %-16s %2s   %3s    %2s    %-8s %4s %6s  %5s  %2s  %2s", Number("%2d", f.level).c_str(),
                  name.c_str(), range.c_str(), area.c_str(), f.targets == 0 ? kNone : Number("%2d", f.targets).c_str(),
                  f.duration.c_str(), kind, cost.c_str(), points.c_str(), f.item ? kCarried : "", Mark(f.usable));
}

namespace {

// The item pointer is null for a spell of the unit's own and otherwise the slot that carries it;
// it decides the source of t and of the points. The name is looked up by the record's own id, the
// duration class by the magicId passed in.
SpellRowFields SpellFields(const CUnitData& units, const UnitRecord& unit, const MagicRecord& m, int magicId,
                           const WeaponSlot* item, int cost, bool usable) {
    SpellRowFields f;
    f.item = item != nullptr;
    f.level = m.level;
    f.name = MagicName(static_cast<std::size_t>(m.id));
    f.range = m.range;
    f.shape = m.codeLetter;
    units.ActionReach(unit, m, item, f.areaSize, f.targets);
    // Integer division drops the remainder: a value of 47 gives t = 4.
    const int t = item ? units.WeaponOf(item->weapon).spellPower : units.ValueWisSpi(unit) / 10;
    f.duration = DurationText(magicId, m.duration, t);
    f.kind = m.magicClass;
    f.cost = cost;
    f.reaction = m.reaction != 0;
    f.points = item ? item->spellCharges : units.MagicCost(unit, m);
    f.usable = usable;
    return f;
}

}  // namespace

SpellRowFields SpellRowFieldsOf(const CUnitData& units, const UnitRecord& unit, int slot, int cost, bool usable) {
    const int id = unit.magic[static_cast<std::size_t>(slot)];
    return SpellFields(units, unit, units.MagicOf(static_cast<std::size_t>(id)), id, nullptr, cost, usable);
}

// SpellFields first enters the spell's own level; the weapon's spell power then replaces it, so
// the level column shows the strength of the item.
SpellRowFields ItemRowFieldsOf(const CUnitData& units, const UnitRecord& unit, int slot, int cost, bool usable) {
    const WeaponSlot& s = unit.weapons[static_cast<std::size_t>(slot)];
    const WeaponRecord& w = units.WeaponOf(s.weapon);
    SpellRowFields f = SpellFields(units, unit, units.MagicOf(w.spell), w.spell, &s, cost, usable);
    f.level = w.spellPower;
    return f;
}

// ---- option rows

std::string OptionRowText(const OptionRowFields& f) {
    // Length is measured in bytes: a name of up to eight two-byte characters keeps its full width,
    // a longer one is converted to fit the column.
    const std::string name = std::strlen(f.name) > kNameColumn ? ToHalfWidthKana(f.name) : std::string(f.name);
    const std::string dashes = Format(" %4s", kNone);
    std::string range, hit, weaponHit, damage, weaponDamage, optionCost, attackCost, value;
    // An option that is not available still shows its level, name, basis and marks; only the
    // range, values and costs turn to dashes.
    if (!f.available) {
        range = Format("%-5s", kNoRange);
        hit = weaponHit = damage = weaponDamage = value = kNone;
        optionCost = attackCost = dashes;
    } else {
        range = f.weapon ? RangeText(f.minRange, f.maxRange, f.closeRange) : dashes;
        // The first figure is the total and the one in brackets the weapon's share: option hit 10
        // with weapon hit 65 reads " 75% ( 65%)". Damage is laid out the same way.
        hit = Number("%3d", f.optionHit + f.weaponHit);
        weaponHit = Number("%3d", f.weaponHit);
        damage = Number("%3d", f.optionDamage + f.weaponDamage);
        weaponDamage = Number("%3d", f.weaponDamage);
        // The side of the slash tells the phase. With a cost of 4, timing 0 gives " 4/  4", timing
        // 1 " 4/ --" and other timings "--/  4".
        if (f.timing == 0)
            optionCost = Format("%2d/%3d", f.optionCost, f.optionCost);
        else if (f.timing == 1)
            optionCost = Format("%2d/%3s", f.optionCost, kNone);
        else
            optionCost = Format("%2s/%3d", kNone, f.optionCost);
        attackCost = Format("%2d/%3d", f.attackCost, f.attackCost);
        value = Number("%3d", f.value);
    }
    const char* basis = kBases[static_cast<std::size_t>(std::clamp(f.basis, 0, 2))];
    return Format("%2s  %-16s %5s   %3s%% (%3s%%)  %3s  (%3s) %6s(%6s) %4s %3s %2s %2s", Number("%2d", f.level).c_str(),
                  name.c_str(), range.c_str(), hit.c_str(), weaponHit.c_str(), damage.c_str(), weaponDamage.c_str(),
                  optionCost.c_str(), attackCost.c_str(), basis, value.c_str(), f.special ? kCarried : "",
                  Mark(f.usable));
}

// A weapon slot outside 0-7 counts as no weapon: range and weapon values stay 0, and
// CombatOptionValues gets a null slot.
OptionRowFields OptionRowFieldsOf(const CUnitData& units, const UnitRecord& unit, int weaponSlot, int optionId,
                                  bool special, int optionCost, int attackCost, bool available, bool usable) {
    const CombatOptionRecord& r = units.OptionOf(static_cast<std::size_t>(optionId));
    const WeaponSlot* ws = weaponSlot >= 0 && weaponSlot < kPickerWeaponSlots
                               ? &unit.weapons[static_cast<std::size_t>(weaponSlot)]
                               : nullptr;
    OptionRowFields f;
    f.level = r.level;
    f.name = CombatOptionName(r.id);
    f.weapon = ws != nullptr;
    if (ws) {
        const WeaponRecord& w = units.WeaponOf(ws->weapon);
        f.minRange = w.minRange;
        f.maxRange = w.maxRange;
        f.closeRange = w.showsC != 0;
        units.WeaponValues(unit, *ws, f.weaponHit, f.weaponDamage);
    }
    units.CombatOptionValues(unit, ws, optionId, 0, f.optionHit, f.optionDamage);
    f.optionCost = optionCost;
    f.timing = r.timing;
    f.attackCost = attackCost;
    f.basis = r.category;
    f.value = units.OptionValue(unit, optionId);
    f.special = special;
    f.available = available;
    f.usable = usable;
    return f;
}

// ---- reaction and melee panels

std::string ReactorRowText(const char* name, int pp) { return Format("%-16s :PP %3d", name ? name : "", pp); }

// The space after \xCD also ends the hex escape; a hex digit placed directly behind it would be
// read as part of it.
std::string MeleeValueLine(int hp, int maxHp, int power, int hits) {
    return Format("HP  %3d/%3d   \x8A\x69\x93\xAC\x90\xED\x97\xCD %3d    %2dHIT", hp, maxHp, power, hits);
}
