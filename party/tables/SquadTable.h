// SquadTable: every group that enters a battle, 64 rows of 36 bytes (row 0 never a squad).
// Rows 1-4 are the player's squads, 8-63 the enemy's. Scenario data replaces the table at every
// scenario start; the built-in rows matter only until then.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/RecordCodec.h"

inline constexpr std::size_t kSquadRows = 64;
inline constexpr int kSquadSlots = 16;

struct SquadRecord {
    static constexpr std::size_t kWireSize = 36;

    std::int32_t notInPlay = 0;                          // 0 takes no part in the mission
    std::uint8_t carried4 = 0;                           // 4 from the scenario data, unread
    std::uint8_t carried5 = 0;                           // 5 from the scenario data, unread
    std::uint8_t missionRow = 0;                         // 6 MissionTable row of its arrival
    std::uint8_t wait = 0;                               // 7 turns before it arrives, 0 = due
    std::uint8_t carried8 = 0;                           // 8 from the scenario data, unread
    std::array<std::uint8_t, 3> reserved9 = {};          // 9
    std::int32_t concealedArrival = 0;                   // 12 enemy units arrive hidden
    std::uint8_t startPoint = 0;                         // 16 arrival point 0-7 (A-H)
    std::array<std::uint8_t, kSquadSlots> members = {};  // 17 BattleUnitTable rows, 0 = empty
    std::array<std::uint8_t, 3> reserved33 = {};         // 33

    bool operator==(const SquadRecord&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.notInPlay);
        v(r.carried4);
        v(r.carried5);
        v(r.missionRow);
        v(r.wait);
        v(r.carried8);
        v(r.reserved9);
        v(r.concealedArrival);
        v(r.startPoint);
        v(r.members);
        v(r.reserved33);
    }
};
static_assert(rec::CountedSize<SquadRecord>() == SquadRecord::kWireSize);

using SquadRows = std::array<SquadRecord, kSquadRows>;

extern SquadRows SquadTable;

// The table as built into the program: player squads 1-4, squads 5-7 not in play, enemy squads
// 8-23, the rest zero.
SquadRows BuiltInSquadTable();

// SquadTable back to its built-in contents.
void ResetSquadTable();

static_assert(rec::CountedSize<SquadRows>() == 64 * 36);

// The number of nonzero member slots of a squad (0-16); of SquadTable row `squad` (0 for a row
// the table does not have).
int CountSquadMembers(const SquadRecord& squad);
int CountSquadMembersNumber(std::uint8_t squad);
