// GrowthItemTable: the items a knight may take into a growth, 64 rows of 32 bytes by growth-item
// id, built into the program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/RecordCodec.h"

inline constexpr std::size_t kGrowthItemRows = 64;

struct GrowthItemRecord {
    static constexpr std::size_t kWireSize = 32;

    // The columns the game reads, in column order: the data file lists them in this order.
    std::uint8_t id = 0;                        // 0
    std::array<std::uint16_t, 6> amounts = {};  // 2 experience by attribute Str, Agi, Wis, Pie, Spi, Sen
    std::uint8_t affinity = 0;                  // 14 affinity change of a growth
    std::uint8_t emotion = 0;                   // 15 emotion change
    std::int8_t sensitivity = 0;                // 16 sensitivity change
    std::int32_t consumed = 0;                  // 20 nonzero: used up by a growth
    std::uint8_t stockCap = 0;                  // 28

    // Bytes no rule gives a meaning.
    std::int32_t grantFlag = 0;                   // 24 set by the developer console only
    std::uint8_t reserved1 = 0;                   // 1
    std::array<std::uint8_t, 3> reserved17 = {};  // 17
    std::array<std::uint8_t, 3> reserved29 = {};  // 29

    bool operator==(const GrowthItemRecord&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.id);
        v(r.reserved1);
        v(r.amounts);
        v(r.affinity);
        v(r.emotion);
        v(r.sensitivity);
        v(r.reserved17);
        v(r.consumed);
        v(r.grantFlag);
        v(r.stockCap);
        v(r.reserved29);
    }
};
static_assert(rec::CountedSize<GrowthItemRecord>() == GrowthItemRecord::kWireSize);

using GrowthItemRows = std::array<GrowthItemRecord, kGrowthItemRows>;
static_assert(rec::CountedSize<GrowthItemRows>() == 64 * 32);

// The table in use; only the developer console changes it.
extern GrowthItemRows GrowthItemTable;

GrowthItemRows BuiltInGrowthItemTable();

// The row of a growth-item id; the empty row 0 for an id past the table.
const GrowthItemRecord& GrowthItemRow(std::size_t id);
