// The sample party: the starting knights' squads and units for the sample scenarios' data.
#include "party/SortieUnit.h"
#include "tools/sample/SampleParty.h"

namespace tools {

namespace {

// Must match the six cells that PutSamplePartyReady takes.
constexpr int kKnights = 6;
constexpr int kFirstSquadSize = 4;

// Each knight owns three unit rows and this is the first: knight 1 has row 1, knight 2 row 4,
// knight 6 row 16.
int TripleOf(int knight) { return 1 + 3 * (knight - 1); }

}  // namespace

void PutSampleParty(SquadRows& squads, BattleUnitRows& units, int missionRow) {
    for (int squad = 1; squad <= 2; ++squad) {
        SquadRecord& s = squads[squad];
        // Clears old members and settings, so only the party remains in the squad.
        s = SquadRecord{};
        s.missionRow = static_cast<std::uint8_t>(missionRow);
    }
    for (int knight = 1; knight <= kKnights; ++knight) {
        const bool first = knight <= kFirstSquadSize;
        SquadRecord& s = squads[first ? 1 : 2];
        // Knight 5 becomes member 0 of squad 2, with unit row 13.
        s.members[first ? knight - 1 : knight - 1 - kFirstSquadSize] = static_cast<std::uint8_t>(TripleOf(knight));
        units[TripleOf(knight)].knight = static_cast<std::uint8_t>(knight);
    }
}

void PutSamplePartyReady(SquadRows& squads, BattleUnitRows& units, int missionRow, const SampleCell (&cells)[6]) {
    PutSampleParty(squads, units, missionRow);
    for (int knight = 1; knight <= kKnights; ++knight) {
        UnitRecord& u = units[TripleOf(knight)];
        BuildSortieUnit(u, static_cast<std::uint8_t>(knight));
        // Set after BuildSortieUnit, which gets the whole record and might write the cell too.
        u.cellX = cells[knight - 1].x;
        u.cellY = cells[knight - 1].y;
    }
}

}  // namespace tools
