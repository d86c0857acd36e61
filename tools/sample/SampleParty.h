// The player's party in the sample scenarios' data: the writers of the scenario data and of the
// battle set-ups put the party that a new game starts with into their squads and units with
// these, so that the knights who go into a sample battle are the game's own.
#pragma once

#include "battle/rules/UnitTables.h"
#include "party/tables/SquadTable.h"

namespace tools {

// Squad 1 holds the triples of knights 1-4 (rows 1, 4, 7, 10), squad 2 those of knights 5 and 6
// (rows 13, 16), both in play at arrival point 0 with mission row `missionRow`; the triples' main
// rows carry their knight bytes. As a scenario's initial data holds them: the sortie copies the
// knights' set-ups into the rows.
void PutSampleParty(SquadRows& squads, BattleUnitRows& units, int missionRow);

// The same with each main row already the battle unit a sortie makes of its knight's set-up
// (for a battle started without a sortie), standing on `cells[i]` of its place in the squads.
struct SampleCell {
    int x;
    int y;
};
void PutSamplePartyReady(SquadRows& squads, BattleUnitRows& units, int missionRow, const SampleCell (&cells)[6]);

}  // namespace tools
