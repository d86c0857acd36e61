// ItemTable: the parts a machine may carry in its item slots, 64 rows of 28 bytes by item id,
// built into the program. Every cap is 0 and no machine has an item slot, so no item can be held
// in this game's data; the rules still read the rows as they stand.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/RecordCodec.h"

inline constexpr std::size_t kItemRows = 64;

struct ItemRecord {
    static constexpr std::size_t kWireSize = 28;

    // The columns the game reads, in column order: the data file lists them in this order.
    std::uint8_t id = 0;            // 0
    std::int8_t meleeOption = 0;    // 1 added to the melee base of combat-option values
    std::int8_t rangedOption = 0;   // 2 ranged base
    std::int8_t defenceOption = 0;  // 3 defence base
    std::uint8_t resistance = 0;    // 4 magic resistance
    std::uint8_t magicArmour = 0;   // 5 magic damage reduction
    std::uint8_t detection = 0;     // 6 detection value of a watcher
    std::uint8_t watch = 0;         // 7 watch range
    std::uint8_t sight = 0;         // 8 sight range
    std::uint8_t concealment = 0;   // 9 detection roll
    std::uint8_t sorcery = 0;       // 10 sorcery value
    std::int8_t sorceryBonus = 0;   // 11 bonus to sorcery (the low parts bonus)
    std::uint8_t divine = 0;        // 12 divine value
    std::int8_t divineBonus = 0;    // 13 bonus to divine magic (the high parts bonus)
    std::uint8_t repair = 0;        // 14 repair command
    std::int8_t repairValue = 0;    // 15 second value of the repair command
    std::uint8_t loadCapacity = 0;  // 16
    std::uint8_t hitPoints = 0;     // 17 share of the maximum hit points
    std::uint8_t stockCap = 0;      // 24

    // Bytes no rule gives a meaning.
    std::int32_t grantFlag = 0;                   // 20 set by the developer console only
    std::array<std::uint8_t, 2> reserved18 = {};  // 18
    std::array<std::uint8_t, 3> reserved25 = {};  // 25

    bool operator==(const ItemRecord&) const = default;

    // Column `byte` (1-17) as the item sums read it: signed for 1, 2, 3, 11, 13 and 15.
    constexpr int Column(int byte) const {
        switch (byte) {
            case 1: return meleeOption;
            case 2: return rangedOption;
            case 3: return defenceOption;
            case 4: return resistance;
            case 5: return magicArmour;
            case 6: return detection;
            case 7: return watch;
            case 8: return sight;
            case 9: return concealment;
            case 10: return sorcery;
            case 11: return sorceryBonus;
            case 12: return divine;
            case 13: return divineBonus;
            case 14: return repair;
            case 15: return repairValue;
            case 16: return loadCapacity;
            case 17: return hitPoints;
            default: return 0;
        }
    }

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.id);
        v(r.meleeOption);
        v(r.rangedOption);
        v(r.defenceOption);
        v(r.resistance);
        v(r.magicArmour);
        v(r.detection);
        v(r.watch);
        v(r.sight);
        v(r.concealment);
        v(r.sorcery);
        v(r.sorceryBonus);
        v(r.divine);
        v(r.divineBonus);
        v(r.repair);
        v(r.repairValue);
        v(r.loadCapacity);
        v(r.hitPoints);
        v(r.reserved18);
        v(r.grantFlag);
        v(r.stockCap);
        v(r.reserved25);
    }
};
static_assert(rec::CountedSize<ItemRecord>() == ItemRecord::kWireSize);

using ItemRows = std::array<ItemRecord, kItemRows>;
static_assert(rec::CountedSize<ItemRows>() == 64 * 28);

// The table in use; only the developer console changes it.
extern ItemRows ItemTable;

ItemRows BuiltInItemTable();

// The row of an item id; the empty row 0 for an id past the table.
const ItemRecord& ItemRow(std::size_t id);
