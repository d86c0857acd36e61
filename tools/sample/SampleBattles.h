// The battle set-ups of the sample scenarios in "data\scndat.pck": entry n is scenario n's
// battle as it starts straight from its set-up (the developer's start, without a campaign): the
// scenario's initial data (its squads, the enemy units arriving in waves, the mission rows) with
// the new game's party sent out and ready near its arrival point, and the characters. Entries
// 0-2 are empty (those scenarios have none).
#pragma once

#include <vector>

#include "battle/rules/UnitTables.h"
#include "campaign/tables/MissionTable.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/SquadTable.h"
#include "tools/FileRegistry.h"

namespace tools {

struct SampleBattleSetUp {
    BattleUnitRows units = {};
    SquadRows squads = {};
    MissionRows missions = {};
    CharacterRows characters = {};

    // The entry's bytes, unpacked: units, squads, mission rows, characters.
    Bytes Encode() const;
};

// The scenarios that have a set-up (3, the drill, and 4, the raid).
std::vector<int> SampleBattleScenarios();
// The set-up of a sample scenario; empty tables for any other.
SampleBattleSetUp SampleBattleSetUpOf(int scenario);

// The pack's entries 0 to the last sample scenario (empty ones for scenarios without a set-up).
std::vector<Bytes> SampleBattlePackEntries();

}  // namespace tools
