// EventFlagTable: 65 rows of 12 bytes. Row 0 is the scenario's turn latch, rows 1-64 its event
// flags; the sortie clears rows 0-63 before each battle.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/RecordCodec.h"

inline constexpr std::size_t kEventFlagRows = 65;

struct EventFlagRecord {
    static constexpr std::size_t kWireSize = 12;

    std::uint32_t complete = 0;                   // 0 flag, nonzero = complete
    std::uint8_t counter0 = 0;                    // 4
    std::uint8_t reserved5 = 0;                   // 5
    std::uint16_t counter1 = 0;                   // 6
    std::uint16_t counter2 = 0;                   // 8
    std::array<std::uint8_t, 2> reserved10 = {};  // 10

    bool operator==(const EventFlagRecord&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.complete);
        v(r.counter0);
        v(r.reserved5);
        v(r.counter1);
        v(r.counter2);
        v(r.reserved10);
    }
};
static_assert(rec::CountedSize<EventFlagRecord>() == EventFlagRecord::kWireSize);

using EventFlagRows = std::array<EventFlagRecord, kEventFlagRows>;
static_assert(rec::CountedSize<EventFlagRows>() == 65 * 12);

extern EventFlagRows EventFlagTable;

// Back to the state at program start (all zero).
void ResetEventFlagTable();

// Before a new battle: row 0's complete flag and every field of rows 1-63 cleared (row 0's
// counters and row 64 are kept).
void ClearEventFlagsForBattle();
