/*
 * Keeps stock counts in line with what the knights have fitted. The adjust functions share one
 * calculation: pieces fitted in the knights' set-ups are counted, and stock plus fitted is held to
 * the cap of that id. Unequipping a weapon or option empties the slot first and then returns the
 * piece through that calculation; releasing a unit works slot by slot before giving up the
 * machine. A record passed along replaces the table row of the same knight in the count, so an
 * edited copy is counted as it stands. The rest work out costs, hit and power, opposed attributes
 * and missing experience.
 */
#include "party/StockRules.h"

#include <algorithm>
#include <array>
#include <span>

#include "battle/rules/UnitTables.h"
#include "party/tables/AttackCostCodes.h"
#include "party/tables/CharacterRules.h"
#include "party/tables/CombatOptionTable.h"
#include "party/tables/GrowthItemTable.h"
#include "party/tables/ItemTable.h"
#include "party/tables/MachineTable.h"
#include "party/tables/MagicTable.h"

StockRecord WorkingStockTable = {};

namespace {

constexpr int kLastKnightCounted = 16;
constexpr int kLastMachineKnightCounted = 7;
constexpr int kFirstMagicGroup = 12;

// How many pieces of one id a set-up has fitted.
using FittedCount = int (*)(const UnitRecord& setUp, std::uint8_t id);

int WeaponsFitted(const UnitRecord& u, std::uint8_t id) {
    // Only the weapon id is compared, so ammunition held as an attachment does not count as
    // fitted.
    return static_cast<int>(
        std::count_if(u.weapons.begin(), u.weapons.end(), [id](const WeaponSlot& s) { return s.weapon == id; }));
}

int ItemsFitted(const UnitRecord& u, std::uint8_t id) {
    // Slots past the machine's own number are not counted, even if an id is still in them.
    const int n = std::min<int>(MachineRow(u.machineType).itemSlots, UnitRecord::kItemSlots);
    return static_cast<int>(std::count(u.items.begin(), u.items.begin() + n, id));
}

int OptionsFitted(const UnitRecord& u, std::uint8_t id) {
    const int n = std::min<int>(MachineRow(u.machineType).optionSlots, UnitRecord::kOptionSlots);
    return static_cast<int>(
        std::count_if(u.options.begin(), u.options.begin() + n, [id](const OptionSlot& s) { return s.option == id; }));
}

int MagicFitted(const UnitRecord& u, std::uint8_t id) {
    const MachineRecord& m = MachineRow(u.machineType);
    const int first = std::min<int>(m.sorcerySlots, kFirstMagicGroup);
    const int second = std::min<int>(m.divineSlots, UnitRecord::kMagicSlots - kFirstMagicGroup);
    // The second group starts at slot 12 whatever the size of the first: 3 sorcery and 2 divine
    // slots cover slots 0-2 and 12-13.
    const auto group2 = u.magic.begin() + kFirstMagicGroup;
    return static_cast<int>(std::count(u.magic.begin(), u.magic.begin() + first, id) +
                            std::count(group2, group2 + second, id));
}

int MachinesFitted(const UnitRecord& u, std::uint8_t id) { return u.machineType == id ? 1 : 0; }

// Fitted pieces over the knights' set-ups 1..last; the record stands in for its own row.
int Fitted(FittedCount count, std::uint8_t id, int last, const UnitRecord* record) {
    int fitted = 0;
    for (int k = 1; k <= last; ++k) {
        // A record whose knight lies outside 1..last replaces no row and is not counted.
        const bool standsIn = record != nullptr && record->knight == k;
        fitted += count(standsIn ? *record : KnightUnitTable[k], id);
    }
    return fitted;
}

// Steps 3-5 of every adjust: the new count within 0..cap - fitted when the total passes the cap.
std::uint8_t Adjust(std::span<std::uint8_t> counts, std::uint8_t id, int delta, int cap, int fitted) {
    if (id == 0 || id >= counts.size()) {
        return 0;
    }
    const int stock = counts[id];
    const int total = stock + delta + fitted;
    // With cap 10, stock 3, fitted 6 and delta +2 the total is 11, so the stock becomes 4. Taking
    // 5 from a stock of 2 ends at 0, as does a fitted number above the cap.
    const int changed = total > cap ? cap - fitted : stock + delta;
    counts[id] = static_cast<std::uint8_t>(std::clamp(changed, 0, 255));
    return counts[id];
}

}  // namespace

// ---- adjust family

std::uint8_t AdjustWeaponStock(StockRecord& stock, std::uint8_t id, int delta, const UnitRecord* record) {
    return Adjust(stock.weapons, id, delta, WeaponRow(id).stockCap,
                  Fitted(WeaponsFitted, id, kLastKnightCounted, record));
}

std::uint8_t AdjustMachineStock(StockRecord& stock, std::uint8_t id, int delta, const UnitRecord* record) {
    // Machines are counted over set-ups 1-7 only, where the other fitted kinds go up to 16.
    return Adjust(stock.machines, id, delta, MachineRow(id).stockCap,
                  Fitted(MachinesFitted, id, kLastMachineKnightCounted, record));
}

std::uint8_t AdjustItemStock(StockRecord& stock, std::uint8_t id, int delta, const UnitRecord* record) {
    return Adjust(stock.items, id, delta, ItemRow(id).stockCap, Fitted(ItemsFitted, id, kLastKnightCounted, record));
}

std::uint8_t AdjustOptionStock(StockRecord& stock, std::uint8_t id, int delta, const UnitRecord* record) {
    return Adjust(stock.options, id, delta, CombatOptionRow(id).stockCap,
                  Fitted(OptionsFitted, id, kLastKnightCounted, record));
}

std::uint8_t AdjustMagicStock(StockRecord& stock, std::uint8_t id, int delta, const UnitRecord* record) {
    return Adjust(stock.magic, id, delta, MagicRow(id).stockCap, Fitted(MagicFitted, id, kLastKnightCounted, record));
}

std::uint8_t AdjustGrowthItemStock(StockRecord& stock, std::uint8_t id, int delta) {
    return Adjust(stock.growthItems, id, delta, GrowthItemRow(id).stockCap, 0);
}

std::uint8_t AdjustWeaponStockGlobal(std::uint8_t id, int delta, const UnitRecord* record) {
    return AdjustWeaponStock(StockTable, id, delta, record);
}
std::uint8_t AdjustMachineStockGlobal(std::uint8_t id, int delta, const UnitRecord* record) {
    return AdjustMachineStock(StockTable, id, delta, record);
}
std::uint8_t AdjustItemStockGlobal(std::uint8_t id, int delta, const UnitRecord* record) {
    return AdjustItemStock(StockTable, id, delta, record);
}
std::uint8_t AdjustOptionStockGlobal(std::uint8_t id, int delta, const UnitRecord* record) {
    return AdjustOptionStock(StockTable, id, delta, record);
}
std::uint8_t AdjustMagicStockGlobal(std::uint8_t id, int delta, const UnitRecord* record) {
    return AdjustMagicStock(StockTable, id, delta, record);
}
std::uint8_t AdjustGrowthItemStockGlobal(std::uint8_t id, int delta) {
    return AdjustGrowthItemStock(StockTable, id, delta);
}

std::uint8_t RefilledCount(int count, int inUse, int target, int cap) {
    // Pieces in use count towards the target, but a refill sets the stock itself: with 3 in use,
    // target 10 and cap 12, a count of 8 stays 8, while a count of 2 becomes min(10, 9) = 9.
    if (count + inUse >= target) {
        return static_cast<std::uint8_t>(std::clamp(count, 0, 255));
    }
    return static_cast<std::uint8_t>(std::clamp(std::min(target, cap - inUse), 0, 255));
}

// ---- unequip family

int UnequipWeapon(StockRecord& stock, UnitRecord* record, int slot) {
    if (record == nullptr || slot < 0 || slot >= UnitRecord::kWeaponSlots) {
        return 0;
    }
    WeaponSlot& entry = record->weapons[slot];
    const std::uint8_t weapon = entry.weapon;
    const std::uint8_t ammunition = entry.attachment;
    if (weapon == 0 && ammunition == 0) {
        return 0;
    }
    // The slot is emptied before the stock is adjusted because the adjustment counts fitted
    // pieces. With cap 1, stock 0 and the piece still in the slot, the total would be 2 and the
    // stock would stay 0, losing the piece; emptied first, the stock becomes 1.
    entry.weapon = 0;
    if (weapon != 0) {
        AdjustWeaponStock(stock, weapon, +1, record);
    }
    if (ammunition != 0) {
        entry.attachment = 0;
        AdjustWeaponStock(stock, ammunition, +1, record);
    }
    return 1;
}

// Only the slot is emptied; unlike with weapons and options, the stock count is left alone.
int UnequipItem(StockRecord&, UnitRecord* record, int slot) {
    if (record == nullptr || slot < 0 || slot >= UnitRecord::kItemSlots || record->items[slot] == 0) {
        return 0;
    }
    record->items[slot] = 0;
    return 1;
}

int UnequipOption(StockRecord& stock, UnitRecord* record, int slot) {
    if (record == nullptr || slot < 0 || slot >= UnitRecord::kOptionSlots || record->options[slot].option == 0) {
        return 0;
    }
    const std::uint8_t option = record->options[slot].option;
    record->options[slot].option = 0;
    AdjustOptionStock(stock, option, +1, record);
    return 1;
}

int UnequipOptionToStock(UnitRecord* record, int slot) { return UnequipOption(StockTable, record, slot); }

// As with items, the slot is cleared with no change to the stock.
int UnequipMagic(StockRecord&, UnitRecord* record, int slot) {
    if (record == nullptr || slot < 0 || slot >= UnitRecord::kMagicSlots || record->magic[slot] == 0) {
        return 0;
    }
    record->magic[slot] = 0;
    return 1;
}

int ReleaseUnitToStock(StockRecord& stock, UnitRecord* record) {
    if (record == nullptr || record->machineType == 0) {
        return 0;
    }
    const MachineRecord& m = MachineRow(record->machineType);
    for (int s = 0; s < UnitRecord::kWeaponSlots; ++s) {
        if (record->weapons[s].weapon != 0) {
            UnequipWeapon(stock, record, s);
        }
    }
    for (int s = 0; s < std::min<int>(m.itemSlots, UnitRecord::kItemSlots); ++s) {
        UnequipItem(stock, record, s);
    }
    for (int s = 0; s < std::min<int>(m.optionSlots, UnitRecord::kOptionSlots); ++s) {
        UnequipOption(stock, record, s);
    }
    // The first group, then the second counted from the start of the first: this clears the
    // first group again and the first bytes of the second.
    for (int s = 0; s < std::min<int>(m.sorcerySlots, UnitRecord::kMagicSlots); ++s) {
        UnequipMagic(stock, record, s);
    }
    for (int s = 0; s < std::min<int>(m.divineSlots + kFirstMagicGroup, UnitRecord::kMagicSlots); ++s) {
        UnequipMagic(stock, record, s);
    }
    const std::uint8_t machine = record->machineType;
    // The machine goes last because the option count above reads the number of slots from the
    // record's machineType. It is cleared before its own adjustment so that it no longer counts as
    // fitted.
    record->machineType = 0;
    AdjustMachineStock(stock, machine, +1, record);
    return 1;
}

// ---- shared rules

std::uint8_t WeaponCostByCode(const WeaponRecord& weapon, int a) {
    return CostOfCode(weapon.cost, a, CostCode25::StockList);
}

std::uint8_t WeaponCostOf(std::uint8_t weaponId, int a) {
    return weaponId == 0 ? 0 : WeaponCostByCode(WeaponRow(weaponId), a);
}

void WeaponSlotValues(const UnitRecord* record, int slot, int& hit, int& power) {
    // Set first so that the early return leaves both results at 0.
    hit = 0;
    power = 0;
    if (record == nullptr || record->machineType == 0 || slot < 0 || slot >= UnitRecord::kWeaponSlots) {
        return;
    }
    const WeaponSlot& entry = record->weapons[slot];
    const WeaponRecord& w = WeaponRow(entry.weapon);
    const WeaponRecord& a = WeaponRow(entry.attachment);
    const MachineRecord& m = MachineRow(record->machineType);
    const std::uint8_t knight = record->knight;
    const std::uint8_t partner = PartnerOf(knight);
    if (w.kind == kWeaponBow || w.kind == kWeaponThrown || w.kind == kWeaponCrossbow) {
        const int pair = KnightPairStat(knight, partner, Attribute::Sen, Attribute::Str);
        // Range costs accuracy: half the maximum range less 2 comes off the weapon's hit, which
        // does not drop below 0. Range 10 and hit 8 give 5; up to range 5 nothing is lost.
        hit = pair + m.rangedHit + std::max(0, w.hit - std::max(0, w.maxRange / 2 - 2)) + a.hit;
        power = w.damageDice / 2 + a.damageDice / 2 + a.damageBonus + w.damageBonus;
        // A crossbow's power leaves out the machine's ranged dice and bonus; bows and thrown
        // weapons add them.
        if (w.kind != kWeaponCrossbow) {
            power += m.rangedDice / 2 + m.rangedBonus;
        }
        return;
    }
    const int pair = KnightPairStat(knight, partner, Attribute::Str, Attribute::Agi);
    // Any other kind counts as melee, and the attachment plays no part.
    hit = pair + m.meleeHit + w.hit;
    power = w.damageDice / 2 + m.meleeDice / 2 + m.meleeBonus + w.damageBonus;
}

int ReverseAttributeCode(int code) {
    // Opposites pair up as 0 with 3 and 1 with 2, so applying this twice to one of them returns
    // the same code; other codes give 4.
    switch (code) {
        case 0: return 3;
        case 3: return 0;
        case 1: return 2;
        case 2: return 1;
        default: return 4;
    }
}

std::uint16_t ExpToNextLevel(int level, std::uint16_t experience) {
    if (level >= 20) {
        return 0;
    }
    const int next = level + 1;
    // Level 4 needs 3 * 125 = 375 for level 5, so 300 experience leaves 75. The highest case,
    // level 19, gives 24000 and fits 16 bits.
    const auto threshold = static_cast<std::uint16_t>(3 * next * next * next);
    return experience <= threshold ? static_cast<std::uint16_t>(threshold - experience) : 0;
}
