/*
 * Builds the starting squad table from literals and counts the members of a squad. The live table
 * and its reset both come from the same builder, so they cannot drift apart. The builder starts
 * from an all-zero table, and the helpers overwrite only what they are given, so unlisted slots
 * and rows stay zero.
 */
#include "party/tables/SquadTable.h"

#include <initializer_list>

namespace {

// Fills slots from 0 upwards without a bound check, so a list may hold at most kSquadSlots units.
void SetMembers(SquadRecord& squad, std::initializer_list<int> units) {
    int slot = 0;
    for (int unit : units) {
        squad.members[slot++] = static_cast<std::uint8_t>(unit);
    }
}

// `count` units from `first` on, `step` apart.
void SetMemberRun(SquadRecord& squad, int first, int step, int count) {
    for (int slot = 0; slot < count; ++slot) {
        squad.members[slot] = static_cast<std::uint8_t>(first + slot * step);
    }
}

void SetPlayerSquad(SquadRecord& squad, int missionRow, int wait, int carried8, int concealed, int startPoint,
                    std::initializer_list<int> units) {
    squad.carried4 = 15;
    squad.missionRow = static_cast<std::uint8_t>(missionRow);
    squad.wait = static_cast<std::uint8_t>(wait);
    squad.carried8 = static_cast<std::uint8_t>(carried8);
    squad.concealedArrival = concealed;
    squad.startPoint = static_cast<std::uint8_t>(startPoint);
    SetMembers(squad, units);
}

}  // namespace

SquadRows BuiltInSquadTable() {
    SquadRows table = {};
    SetPlayerSquad(table[1], 0, 0, 0, 0, 1, {1, 4, 25, 28, 31, 34});
    SetPlayerSquad(table[2], 1, 1, 1, 0, 2, {7, 10});
    SetPlayerSquad(table[3], 2, 2, 2, 1, 3, {13, 16});
    SetPlayerSquad(table[4], 3, 3, 3, 0, 0, {19, 22});
    for (int squad = 5; squad <= 7; ++squad) {
        table[squad].notInPlay = 1;
    }

    SetMemberRun(table[8], 37, 3, 8);  // 37, 40, ..., 58
    SetMembers(table[9], {61, 64, 67, 70, 73, 74, 75, 76});
    // Each squad takes the next eight units: squad 12 starts at 77 + 2 * 8 = 93 and ends at 100.
    for (int squad = 10; squad <= 22; ++squad) {
        SetMemberRun(table[squad], 77 + (squad - 10) * 8, 1, 8);  // 77-84 ... 173-180
    }
    SetMemberRun(table[23], 181, 1, 3);
    for (int squad = 8; squad <= 23; ++squad) {
        // Squads 8-11 wait 3 turns, 12-14 none and 15-23 one.
        table[squad].wait = squad <= 11 ? 3 : squad <= 14 ? 0 : 1;
    }
    return table;
}

SquadRows SquadTable = BuiltInSquadTable();

void ResetSquadTable() { SquadTable = BuiltInSquadTable(); }

int CountSquadMembers(const SquadRecord& squad) {
    int count = 0;
    for (std::uint8_t unit : squad.members) {
        // Empty slots are skipped rather than ending the count, so gaps between members do no
        // harm.
        count += unit != 0 ? 1 : 0;
    }
    return count;
}

int CountSquadMembersNumber(std::uint8_t squad) {
    return squad < kSquadRows ? CountSquadMembers(SquadTable[squad]) : 0;
}
