// The list lines in which the equipment screens show what is in stock, as CP932 texts with the
// game's fixed column layout, and what each line stands for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/rules/UnitRecord.h"
#include "party/tables/StockTable.h"

// What a weapon line offers: a weapon, with the ammunition it would be loaded with (0 none).
struct WeaponListEntry {
    std::uint8_t weapon = 0;
    std::uint8_t ammunition = 0;

    bool operator==(const WeaponListEntry&) const = default;
};

// Id of a combat option line that cannot be chosen for the unit.
inline constexpr std::uint8_t kBarredOption = 32;

// Every weapon in stock in id order (with `handsOnly`, only those a hand can hold): one line per
// plain weapon, and for a bow or a crossbow one line per kind of its ammunition in stock (none
// when there is none). Either list may be null; the result is the number of lines.
int FormatWeaponList(const StockRecord& stock, bool handsOnly, std::vector<WeaponListEntry>* entries,
                     std::vector<std::string>* lines);

// Every combat option in stock in id order, with its value for the unit; an option the unit's
// machine or knight cannot use is marked "*" and listed with the id 32.
int FormatCombatOptionList(const UnitRecord* unit, const StockRecord& stock, std::vector<std::uint8_t>* ids,
                           std::vector<std::string>* lines);

// Every growth item in stock in id order with its six experience amounts and its count.
int FormatGrowthItemList(const StockRecord& stock, std::vector<std::uint8_t>* ids, std::vector<std::string>* lines);
