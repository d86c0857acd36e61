// MissionTable: 17 rows of 144 bytes, the arrival settings of the loaded scenario's squads (a
// squad's mission row names its row). Replaced by scenario data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/RecordCodec.h"

inline constexpr std::size_t kMissionRows = 17;
inline constexpr int kArrivalPoints = 16;

struct ArrivalPoint {
    static constexpr std::size_t kWireSize = 8;

    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const ArrivalPoint&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.x);
        v(r.y);
    }
};

struct MissionRecord {
    static constexpr std::size_t kWireSize = 144;

    std::uint32_t recordNumber = 0;                               // 0 no reader
    std::uint32_t reserved4 = 0;                                  // 4
    std::uint8_t earliestTurn = 0;                                // 8 earliest arrival turn offered
    std::uint8_t latestTurn = 0;                                  // 9 latest arrival turn offered
    std::uint8_t arrivalMode = 0;                                 // 10 0-3
    std::uint8_t maxMembers = 0;                                  // 11 the sortie refuses more
    std::uint8_t minMembers = 0;                                  // 12 the sortie refuses fewer
    std::uint8_t reserved13 = 0;                                  // 13
    std::uint8_t squadScreenBits = 0;                             // 14 read by the squad screen
    std::uint8_t reserved15 = 0;                                  // 15
    std::array<ArrivalPoint, kArrivalPoints> arrivalPoints = {};  // 16

    bool operator==(const MissionRecord&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.recordNumber);
        v(r.reserved4);
        v(r.earliestTurn);
        v(r.latestTurn);
        v(r.arrivalMode);
        v(r.maxMembers);
        v(r.minMembers);
        v(r.reserved13);
        v(r.squadScreenBits);
        v(r.reserved15);
        v(r.arrivalPoints);
    }
};
static_assert(rec::CountedSize<ArrivalPoint>() == ArrivalPoint::kWireSize);
static_assert(rec::CountedSize<MissionRecord>() == MissionRecord::kWireSize);

using MissionRows = std::array<MissionRecord, kMissionRows>;
static_assert(rec::CountedSize<MissionRows>() == 17 * 144);

extern MissionRows MissionTable;

// The table as built into the program: records 1-16 numbered, the first four with reserved
// word 1, everything else zero.
MissionRows BuiltInMissionTable();

void ResetMissionTable();
