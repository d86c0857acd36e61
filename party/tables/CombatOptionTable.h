// CombatOptionTable: the combat options (special techniques), 32 rows of 16 bytes by option id,
// built into the program. The id is also the option's type, which picks its rule.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/RecordCodec.h"

inline constexpr std::size_t kCombatOptionRows = 32;

// Categories (column 1): the option-point pool it spends and the weapon rules it follows.
inline constexpr std::uint8_t kOptionMelee = 0;
inline constexpr std::uint8_t kOptionRanged = 1;
inline constexpr std::uint8_t kOptionDefence = 2;

// Timing (column 11): 1 in the unit's own phase only, 2 as a reaction only.
inline constexpr std::uint8_t kOptionOwnPhase = 1;
inline constexpr std::uint8_t kOptionReaction = 2;

// A cost (column 5) of 15 is all the unit's remaining points.
inline constexpr std::uint8_t kOptionCostAllPoints = 15;

struct CombatOptionRecord {
    static constexpr std::size_t kWireSize = 16;

    // The columns the game reads, in column order: the data file lists them in this order.
    std::uint8_t id = 0;           // 0 id, also the name index
    std::uint8_t category = 0;     // 1 0 melee, 1 ranged, other defence (reaction)
    std::uint8_t weaponKind = 0;   // 3 ranged options: 0 any, 1 bows, 2 crossbows
    std::uint8_t attribute = 0;    // 4 AttributeWords
    std::uint8_t cost = 0;         // 5 15 = all remaining points
    std::uint8_t costMode = 0;     // 6 0 added to the weapon cost, 1 multiplied, other fixed
    std::uint8_t valueFactor = 0;  // 7 option points per use, times the base
    std::uint8_t level = 0;        // 8 shown in the list
    std::uint8_t animation = 0;    // 9
    std::uint8_t timing = 0;       // 11
    std::uint8_t hitPenalty = 0;   // 12 per further target of an area option
    std::uint8_t extraRounds = 0;  // 13 rounds fired beyond the first
    std::uint8_t stockCap = 0;     // 15

    // Bytes no rule gives a meaning.
    std::uint8_t grantFlag = 0;   // 14 set by the developer console only
    std::uint8_t reserved2 = 0;   // 2
    std::uint8_t reserved10 = 0;  // 10

    bool operator==(const CombatOptionRecord&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.id);
        v(r.category);
        v(r.reserved2);
        v(r.weaponKind);
        v(r.attribute);
        v(r.cost);
        v(r.costMode);
        v(r.valueFactor);
        v(r.level);
        v(r.animation);
        v(r.reserved10);
        v(r.timing);
        v(r.hitPenalty);
        v(r.extraRounds);
        v(r.grantFlag);
        v(r.stockCap);
    }
};
static_assert(rec::CountedSize<CombatOptionRecord>() == CombatOptionRecord::kWireSize);

using CombatOptionRows = std::array<CombatOptionRecord, kCombatOptionRows>;
static_assert(rec::CountedSize<CombatOptionRows>() == 32 * 16);

// The table in use; only the developer console changes it.
extern CombatOptionRows CombatOptionTable;

CombatOptionRows BuiltInCombatOptionTable();

// The row of an option id; the empty row 0 for an id past the table.
const CombatOptionRecord& CombatOptionRow(std::size_t id);
