// ScenarioProgressTable: one 8-byte row per scenario number 0-128: whether the scenario is
// offered, won or lost, and how many world-map moves it stays offered.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/RecordCodec.h"

inline constexpr std::size_t kScenarioRows = 129;

// States (byte 0).
inline constexpr std::uint8_t kScenarioNotOffered = 0;
inline constexpr std::uint8_t kScenarioSelectable = 2;
inline constexpr std::uint8_t kScenarioWon = 3;
inline constexpr std::uint8_t kScenarioLost = 4;  // lost or expired
// Moves left (byte 1) that never run out.
inline constexpr std::uint8_t kNoMoveLimit = 15;

struct ScenarioProgressRecord {
    static constexpr std::size_t kWireSize = 8;

    std::uint8_t state = 0;       // 0 see the states above
    std::uint8_t movesLeft = 0;   // 1 world-map moves before it expires
    std::uint8_t mark = 0;        // 2 3 shows "P" in the scenario list, else "A"
    std::uint8_t reserved3 = 0;   // 3
    std::uint32_t reserved4 = 0;  // 4

    bool operator==(const ScenarioProgressRecord&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.state);
        v(r.movesLeft);
        v(r.mark);
        v(r.reserved3);
        v(r.reserved4);
    }
};
static_assert(rec::CountedSize<ScenarioProgressRecord>() == ScenarioProgressRecord::kWireSize);

using ScenarioProgressRows = std::array<ScenarioProgressRecord, kScenarioRows>;
static_assert(rec::CountedSize<ScenarioProgressRows>() == 129 * 8);

extern ScenarioProgressRows ScenarioProgressTable;

// The table as built into the program.
ScenarioProgressRows BuiltInScenarioProgressTable();

void ResetScenarioProgressTable();
