// The stock and equipment rules: every change of an owned count goes through the adjust family,
// which keeps the party's total of an id (in stock plus fitted to the knights' set-ups) within
// the cap of its master table; the unequip family returns a set-up's pieces; and the small rules
// every equipment screen shares. The rules take the stock to work on, so that the unit screen can
// edit WorkingStockTable and commit it; the ...Global variants work on StockTable itself.
#pragma once

#include <cstdint>

#include "battle/rules/UnitRecord.h"
#include "party/tables/StockTable.h"
#include "party/tables/WeaponTable.h"

// The copy of StockTable the unit screen edits; copied back when the player confirms.
extern StockRecord WorkingStockTable;

// ---- adjust family
// Each adds `delta` to the count of `id` and returns the new count. Fitted pieces are counted over
// the set-ups of knights 1-16 (machines: 1-7) in KnightUnitTable, with `record`, when given,
// standing in for its own knight's row. A total beyond the cap keeps cap - fitted in stock (the
// rest is lost); a count never drops below 0. Id 0, and an id past its section, change nothing
// and give 0.
std::uint8_t AdjustWeaponStock(StockRecord& stock, std::uint8_t id, int delta, const UnitRecord* record);
std::uint8_t AdjustMachineStock(StockRecord& stock, std::uint8_t id, int delta, const UnitRecord* record);
std::uint8_t AdjustItemStock(StockRecord& stock, std::uint8_t id, int delta, const UnitRecord* record);
std::uint8_t AdjustOptionStock(StockRecord& stock, std::uint8_t id, int delta, const UnitRecord* record);
std::uint8_t AdjustMagicStock(StockRecord& stock, std::uint8_t id, int delta, const UnitRecord* record);
// Growth items are never fitted: min(cap, count + delta), never below 0.
std::uint8_t AdjustGrowthItemStock(StockRecord& stock, std::uint8_t id, int delta);

std::uint8_t AdjustWeaponStockGlobal(std::uint8_t id, int delta, const UnitRecord* record);
std::uint8_t AdjustMachineStockGlobal(std::uint8_t id, int delta, const UnitRecord* record);
std::uint8_t AdjustItemStockGlobal(std::uint8_t id, int delta, const UnitRecord* record);
std::uint8_t AdjustOptionStockGlobal(std::uint8_t id, int delta, const UnitRecord* record);
std::uint8_t AdjustMagicStockGlobal(std::uint8_t id, int delta, const UnitRecord* record);
std::uint8_t AdjustGrowthItemStockGlobal(std::uint8_t id, int delta);

// The count a restock sets for an id: when the count and the pieces in use stay below `target`,
// the count becomes `target`, but never more than the cap leaves beside the pieces in use (a
// restock must not create pieces the cap forbids); otherwise the count stays.
std::uint8_t RefilledCount(int count, int inUse, int target, int cap);

// ---- unequip family
// Each empties one slot of the record and returns 1 when it held something, else 0 (also for no
// record or a slot the record does not have).
// Weapon entry 0-9: the weapon and its loaded ammunition go back to stock; the entry's other
// bytes stay.
int UnequipWeapon(StockRecord& stock, UnitRecord* record, int slot);
// Item byte 0-5; nothing goes back.
int UnequipItem(StockRecord& stock, UnitRecord* record, int slot);
// Option entry 0-5; the option goes back to stock.
int UnequipOption(StockRecord& stock, UnitRecord* record, int slot);
int UnequipOptionToStock(UnitRecord* record, int slot);
// Magic byte 0-21 counted from the first group; magic comes with a machine and never goes back.
int UnequipMagic(StockRecord& stock, UnitRecord* record, int slot);

// Strips a set-up of its weapons, items, options and magic and returns its machine to stock:
// 1, or 0 (nothing changed) for a record without a machine.
int ReleaseUnitToStock(StockRecord& stock, UnitRecord* record);

// ---- shared rules

// The AP cost of an attack: the weapon's cost column, or for the codes 21-26 a formula of `a`
// (the distance, or in the lists the weapon's minimum range), truncating toward zero.
std::uint8_t WeaponCostByCode(const WeaponRecord& weapon, int a);
std::uint8_t WeaponCostOf(std::uint8_t weaponId, int a);

// The hit value and power of a set-up's weapon slot as the squad and unit screens show them;
// both 0 for no record or a record without a machine.
void WeaponSlotValues(const UnitRecord* record, int slot, int& hit, int& power);

// The opposed attribute: fire and wind, water and earth; 4 and above give 4.
int ReverseAttributeCode(int code);

// The experience still missing to the next level (0 at level 20 and above, and when the
// experience already reaches it).
std::uint16_t ExpToNextLevel(int level, std::uint16_t experience);
