// Three tables of the save image that a load restores and no rule reads. They are kept as
// tables of their own so that a save written and loaded again keeps every byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/RecordCodec.h"

// 17 rows of {u16, byte}, 3 bytes each with no padding.
struct ReservedRow3 {
    static constexpr std::size_t kWireSize = 3;

    std::uint16_t word = 0;
    std::uint8_t byte = 0;

    bool operator==(const ReservedRow3&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.word);
        v(r.byte);
    }
};
static_assert(rec::CountedSize<ReservedRow3>() == ReservedRow3::kWireSize);

// 34 rows of {int32, int32, int32, u16}, 14 bytes each with no padding.
struct ReservedRow14 {
    static constexpr std::size_t kWireSize = 14;

    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
    std::uint16_t d = 0;

    bool operator==(const ReservedRow14&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.a);
        v(r.b);
        v(r.c);
        v(r.d);
    }
};
static_assert(rec::CountedSize<ReservedRow14>() == ReservedRow14::kWireSize);

using ReservedRows3 = std::array<ReservedRow3, 17>;
using ReservedRows14 = std::array<ReservedRow14, 34>;
using ReservedRows32 = std::array<std::array<std::uint8_t, 32>, 17>;
static_assert(rec::CountedSize<ReservedRows3>() == 51);
static_assert(rec::CountedSize<ReservedRows14>() == 476);
static_assert(rec::CountedSize<ReservedRows32>() == 544);

extern ReservedRows3 g_reservedTable3;    // initial rows 1-7 hold {0, 1}
extern ReservedRows14 g_reservedTable14;  // zero at start
extern ReservedRows32 g_reservedTable32;  // zero at start

ReservedRows3 BuiltInReservedTable3();

// All three back to their state at program start.
void ResetSaveReservedTables();
