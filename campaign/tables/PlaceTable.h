// PlaceTable: the campaign's places, 256 rows of 144 bytes (row = place number). A place's row
// holds what its stage end grants, where the world map leads from it and its button there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/RecordCodec.h"

inline constexpr std::size_t kPlaceRows = 256;

// One reward of a stage end.
struct PlaceReward {
    static constexpr std::size_t kWireSize = 8;

    std::uint8_t id = 0;                         // 0 0 = no reward
    std::uint8_t countCode = 0;                  // 1
    std::array<std::uint8_t, 2> reserved2 = {};  // 2
    std::uint32_t known = 0;                     // 4 nonzero marks the id for resupply

    bool operator==(const PlaceReward&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.id);
        v(r.countCode);
        v(r.reserved2);
        v(r.known);
    }
};
static_assert(rec::CountedSize<PlaceReward>() == PlaceReward::kWireSize);

using PlaceRewards = std::array<PlaceReward, 2>;

struct PlaceRecord {
    static constexpr std::size_t kWireSize = 144;

    std::uint8_t nameIndex = 0;                          // 0 PlaceNameTable index
    std::array<std::uint8_t, 3> reserved1 = {};          // 1
    PlaceRewards machineRewards = {};                    // 4
    PlaceRewards weaponRewards = {};                     // 20
    PlaceRewards itemRewards = {};                       // 36
    PlaceRewards growthItemRewards = {};                 // 52
    std::array<std::uint8_t, 16> reserved68 = {};        // 68
    PlaceRewards optionRewards = {};                     // 84
    std::array<std::uint8_t, 8> joiningCharacters = {};  // 100 rows joining at the stage end
    std::array<std::uint8_t, 4> reserved108 = {};        // 108
    std::array<std::uint8_t, 2> unlockedScenarios = {};  // 112 made selectable at the stage end
    std::array<std::uint8_t, 2> reserved114 = {};        // 114
    std::uint8_t nextPlace = 0;                          // 116 where the world map leads
    std::array<std::uint8_t, 7> reserved117 = {};        // 117
    std::uint8_t arrivingCharacter = 0;                  // 124 joins on arrival, 0 none
    std::array<std::uint8_t, 3> reserved125 = {};        // 125
    std::int32_t buttonX = 0;                            // 128 world-map button position
    std::int32_t buttonY = 0;                            // 132
    std::int32_t shown = 0;                              // 136 the world map shows the button
    std::uint8_t eventNumber = 0;                        // 140 "data\Event%03d.txt"
    std::uint8_t pictureNumber = 0;                      // 141 "data\hi_%03d.bmp"
    std::array<std::uint8_t, 2> reserved142 = {};        // 142

    bool operator==(const PlaceRecord&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.nameIndex);
        v(r.reserved1);
        v(r.machineRewards);
        v(r.weaponRewards);
        v(r.itemRewards);
        v(r.growthItemRewards);
        v(r.reserved68);
        v(r.optionRewards);
        v(r.joiningCharacters);
        v(r.reserved108);
        v(r.unlockedScenarios);
        v(r.reserved114);
        v(r.nextPlace);
        v(r.reserved117);
        v(r.arrivingCharacter);
        v(r.reserved125);
        v(r.buttonX);
        v(r.buttonY);
        v(r.shown);
        v(r.eventNumber);
        v(r.pictureNumber);
        v(r.reserved142);
    }
};
static_assert(rec::CountedSize<PlaceRecord>() == PlaceRecord::kWireSize);

using PlaceRows = std::array<PlaceRecord, kPlaceRows>;
static_assert(rec::CountedSize<PlaceRows>() == 256 * 144);

extern PlaceRows PlaceTable;

// The table as built into the program: the three places of the frontier village, every other
// row zero.
PlaceRows BuiltInPlaceTable();

void ResetPlaceTable();
