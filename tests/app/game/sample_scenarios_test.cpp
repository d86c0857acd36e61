// The sample scenarios 3 and 4 as the game loads them: their initial data over their tactical
// maps, played out as their built-in hooks expect: the player's squads arrive on open ground,
// the enemy squads stand ready on free cells from where they can walk to the cells the hooks
// watch and send them to.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "battle/rules/HexMap.h"
#include "battle/rules/MapFiles.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitTables.h"
#include "campaign/BuiltInHooks.h"
#include "campaign/HookChecks.h"
#include "campaign/ScenarioData.h"
#include "campaign/tables/CampaignState.h"
#include "campaign/tables/MissionTable.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/MachineTable.h"
#include "party/tables/SquadTable.h"
#include "tests/support/InstallFolders.h"
#include "tools/FileRegistry.h"
#include "tools/SampleMaps.h"

namespace {

using testsupport::InstallFolders;

class SampleScenarioDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<tools::NamedWriter> writers;
        for (const tools::NamedWriter& w : tools::SampleWriters()) {
            if (w.name == "scenario data" || w.name == "maps") writers.push_back(w);
        }
        ASSERT_EQ(writers.size(), 2u);
        ASSERT_EQ(tools::RunWriters(writers, inst.Path(InstallFolders::hdd)), 0);
        ResetSquadTable();
        ResetUnitTables();
        ResetMissionTable();
        ResetCharacterTable();
    }
    void TearDown() override {
        map.ReleaseArrays();
        ResetSquadTable();
        ResetUnitTables();
        ResetMissionTable();
    }

    // Every cell a unit of this machine can walk to from its cell, over cells it can enter.
    std::set<std::pair<int, int>> Reachable(const UnitRecord& unit) const {
        const MachineRecord& machine = MachineTable[unit.machineType];
        const CHexMap hex(const_cast<TacticalMap*>(&map));
        std::set<std::pair<int, int>> seen = {{unit.cellX, unit.cellY}};
        std::deque<plat::POINT> open = {{unit.cellX, unit.cellY}};
        while (!open.empty()) {
            const plat::POINT c = open.front();
            open.pop_front();
            for (int d = 0; d < 6; ++d) {
                const plat::POINT n = CHexMap::Neighbour(c, d);
                if (!hex::InUsableArea(n) || seen.count({n.x, n.y})) continue;
                if (hex.CellMoveCost(machine.moveClass, 0, map.IndexOf(n.x, n.y), machine.attribute) == 0) continue;
                seen.insert({n.x, n.y});
                open.push_back(n);
            }
        }
        return seen;
    }

    static bool InAreas(const std::vector<tools::MapArea>& areas, int x, int y) {
        for (const tools::MapArea& a : areas) {
            if (a.Contains(x, y)) return true;
        }
        return false;
    }

    InstallFolders inst;
    TacticalMap map;
};

struct SampleCase {
    int scenario;
    std::span<const plat::POINT> watch;
    std::span<const plat::POINT> targets;
};

TEST_F(SampleScenarioDataTest, EnemiesStandReadyWhereTheHooksCanSeeThemComing) {
    const SampleCase cases[] = {
        {3, drill::WatchCells(), drill::TargetPoints()},
        {4, raid::WatchCells(), raid::TargetPoints()},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.scenario);
        CurrentScenario = static_cast<std::uint8_t>(c.scenario);
        ASSERT_EQ(LoadScenarioInitData(), 1);
        ASSERT_EQ(LoadMapFiles(map, c.scenario), 1);
        const tools::SampleMapFeatures features = tools::SampleMapFeaturesOf(c.scenario);
        EXPECT_EQ(FreeTripleCount, 12) << "the party fills the triples on the squad screen";

        // The player's squads: empty, each with its arrival row near open ground.
        for (std::size_t squad = 1; squad <= 3; ++squad) {
            const SquadRecord& s = SquadTable[squad];
            EXPECT_EQ(s.missionRow, squad);
            EXPECT_EQ(s.members, (std::array<std::uint8_t, 16>{}));
            const MissionRecord& m = MissionTable[s.missionRow];
            EXPECT_GE(m.maxMembers, m.minMembers);
            for (const ArrivalPoint& p : m.arrivalPoints) EXPECT_TRUE(InAreas(features.playerAreas, p.x, p.y));
        }

        // The enemy squads: at least one due in the first turn, every member an enemy unit on a
        // free cell of its own that it can walk from to a target point and into the watch area.
        int squads = 0;
        int dueFirst = 0;
        std::set<std::pair<int, int>> cells;
        for (std::size_t squad = 8; squad < kSquadRows; ++squad) {
            const SquadRecord& s = SquadTable[squad];
            if (s.members[0] == 0) continue;
            ++squads;
            dueFirst += s.wait == 0;
            EXPECT_GE(s.missionRow, 4);
            EXPECT_LT(s.missionRow, kMissionRows);
            for (std::uint8_t member : s.members) {
                if (member == 0) continue;
                SCOPED_TRACE(int(member));
                const UnitRecord& u = BattleUnitTable[member];
                EXPECT_GE(member, 80);
                EXPECT_TRUE(IsEnemyUnit(member));
                EXPECT_NE(MachineTable[u.machineType].side, 0);
                EXPECT_NE(MachineTable[u.machineType].picture, 0) << "a real machine";
                EXPECT_EQ(u.inBattle, 1);
                EXPECT_EQ(u.appeared, 0);
                EXPECT_GT(u.maxHp, 0);
                EXPECT_EQ(u.hp, u.maxHp);
                EXPECT_GT(u.ap, 0);
                EXPECT_NE(u.weapons[0].weapon, 0);
                EXPECT_LE(u.enemyPhaseValues[1], 3) << "a target-point group";
                EXPECT_TRUE(InAreas(features.enemyAreas, u.cellX, u.cellY)) << u.cellX << "," << u.cellY;
                EXPECT_TRUE(cells.insert({u.cellX, u.cellY}).second) << "one unit a cell";
                const std::set<std::pair<int, int>> reach = Reachable(u);
                bool target = false;
                for (const plat::POINT& p : c.targets) target = target || reach.count({p.x, p.y});
                bool watched = false;
                for (const plat::POINT& p : c.watch) watched = watched || reach.count({p.x, p.y});
                EXPECT_TRUE(target) << "a target point can be reached";
                EXPECT_TRUE(watched) << "the watched area can be reached";
            }
        }
        EXPECT_GE(squads, 3);
        EXPECT_GE(dueFirst, 1);
    }
}

}  // namespace
