// The sample tactical maps 3 and 4 are drawn around the cells the built-in hooks of scenarios 3
// and 4 look at: the same watched cells, gates and target points, in the same order.
#include "campaign/BuiltInHooks.h"
#include "campaign/HookChecks.h"
#include "campaign/ScenarioHookTable.h"
#include "campaign/tables/EventFlagTable.h"
#include "tools/SampleMaps.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

std::vector<plat::POINT> Points(std::span<const plat::POINT> cells) { return {cells.begin(), cells.end()}; }

std::vector<plat::POINT> Points(const std::vector<tools::MapCell>& cells) {
    std::vector<plat::POINT> out;
    for (const tools::MapCell c : cells) out.push_back({c.x, c.y});
    return out;
}

TEST(SampleMapCellsTest, MapsFitTheHooksCells) {
    struct Case {
        int scenario;
        std::span<const plat::POINT> watch, gates, targets;
    };
    const Case cases[] = {
        {kDrillScenario, drill::WatchCells(), drill::GateCells(), drill::TargetPoints()},
        {kRaidScenario, raid::WatchCells(), raid::GateCells(), raid::TargetPoints()},
    };
    for (const Case& c : cases) {
        const tools::SampleMapFeatures f = tools::SampleMapFeaturesOf(c.scenario);
        EXPECT_EQ(Points(f.watchArea), Points(c.watch)) << "scenario " << c.scenario;
        EXPECT_EQ(Points(f.gates), Points(c.gates)) << "scenario " << c.scenario;
        EXPECT_EQ(Points(f.targetPoints), Points(c.targets)) << "scenario " << c.scenario;
    }
}

// Every obstacle of the sample raid map's gatehouse is one whose removal the raid's obstacle
// hook notes; the walls beside it are not.
TEST(SampleMapCellsTest, RaidGatehouseIsTheHooksGate) {
    const tools::SampleMapFeatures f = tools::SampleMapFeaturesOf(kRaidScenario);
    ASSERT_EQ(f.fortGate.size(), 10u);
    const auto noted = [](plat::POINT cell) {
        ResetEventFlagTable();
        BuiltInScenarioHooks().obstacle[kRaidScenario](cell);
        return HookFlag(hook_flag::kOpening);
    };
    for (const tools::MapCell g : f.fortGate) EXPECT_TRUE(noted({g.x, g.y})) << g.x << "," << g.y;
    for (const plat::POINT wall : {plat::POINT{37, 17}, plat::POINT{37, 19}, plat::POINT{33, 18}}) {
        EXPECT_FALSE(noted(wall)) << wall.x << "," << wall.y;
    }
    ResetEventFlagTable();
}

}  // namespace
