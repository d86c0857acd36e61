// MagicTable: every spell, 128 rows of 32 bytes by magic id, built into the program. The id is
// also the effect code of the spells that have an effect; ids below 54 are sorcery, 54 and up
// divine magic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/RecordCodec.h"

inline constexpr std::size_t kMagicRows = 128;
inline constexpr std::uint8_t kFirstDivineMagic = 54;

struct MagicRecord {
    static constexpr std::size_t kWireSize = 32;

    // The columns the game reads, in column order: the data file lists them in this order.
    std::uint8_t id = 0;           // 0
    std::uint8_t attribute = 0;    // 2 AttributeWords; below 5 the sorcery attributes
    std::uint8_t magicClass = 0;   // 3 MagicClassWords
    std::uint8_t apCost = 0;       // 4 AP of a cast (shown with its fivefold in PP)
    std::uint16_t supplyCost = 0;  // 6 supply points of a cast
    std::uint8_t duration = 0;     // 8 turns, 255 permanent
    std::uint8_t range = 0;        // 9 steps around the caster, 31 the whole map
    std::uint8_t codeLetter = 0;   // 10 0 R, 1 D, 2 L, 3 S
    std::uint8_t reachCode = 0;    // 11 reach and count of targets
    std::uint8_t animation = 0;    // 12 effect animation, equal to the id
    std::uint8_t targetKind = 0;   // 13 how the targets are aimed; 0 cannot be cast
    std::uint8_t effectCode = 0;   // 14 the effect dispatched, the id or 0 for none
    std::int32_t reaction = 0;     // 16 nonzero: may be cast as a reaction
    std::uint16_t immunity = 0;    // 20 bit n: machines of class n are not affected
    std::uint8_t stockCap = 0;     // 28
    std::uint8_t level = 0;        // 29

    // Bytes no rule gives a meaning.
    std::int32_t grantFlag = 0;                   // 24 set by the developer console only
    std::uint8_t reserved1 = 0;                   // 1
    std::uint8_t reserved5 = 0;                   // 5
    std::uint8_t reserved15 = 0;                  // 15
    std::array<std::uint8_t, 2> reserved22 = {};  // 22
    std::array<std::uint8_t, 2> reserved30 = {};  // 30

    bool operator==(const MagicRecord&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.id);
        v(r.reserved1);
        v(r.attribute);
        v(r.magicClass);
        v(r.apCost);
        v(r.reserved5);
        v(r.supplyCost);
        v(r.duration);
        v(r.range);
        v(r.codeLetter);
        v(r.reachCode);
        v(r.animation);
        v(r.targetKind);
        v(r.effectCode);
        v(r.reserved15);
        v(r.reaction);
        v(r.immunity);
        v(r.reserved22);
        v(r.grantFlag);
        v(r.stockCap);
        v(r.level);
        v(r.reserved30);
    }
};
static_assert(rec::CountedSize<MagicRecord>() == MagicRecord::kWireSize);

using MagicRows = std::array<MagicRecord, kMagicRows>;
static_assert(rec::CountedSize<MagicRows>() == 128 * 32);

// The table in use; only the developer console changes it.
extern MagicRows MagicTable;

MagicRows BuiltInMagicTable();

// The row of a magic id; the empty row 0 for an id past the table.
const MagicRecord& MagicRow(std::size_t id);
