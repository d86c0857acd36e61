// Costs of the movement and sight rules on a full 50 x 50 map, on open ground and on the sample
// raid map: the AP-bounded cost fill of a unit with 30 AP (a combat move), the same for 255 AP,
// and one unit's sight area recorded in its side's view (ComputeSightArea and ApplySight).
#include <benchmark/benchmark.h>

#include "battle/rules/GameControl.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitTables.h"
#include "bench/BenchMaps.h"
#include "party/tables/MachineTable.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace {

constexpr std::uint8_t kMachine = 8;  // a player machine of the built-in table: movement class 1

using bench::OpenGround;
using bench::RaidMap;

// The battle's map and unit table set up for one benchmark, put back afterwards; a controller
// without a main window.
class Battle {
public:
    Battle(TacticalMap map, plat::POINT cell, int ap) : m_map(TheTacticalMap()), m_units(BattleUnitTable) {
        TheTacticalMap() = std::move(map);
        BattleUnitTable = {};
        UnitRecord& u = BattleUnitTable[1];
        u.machineType = kMachine;
        u.inBattle = 1;
        u.appeared = 1;
        u.hp = 100;
        u.ap = static_cast<std::uint8_t>(ap);
        u.cellX = cell.x;
        u.cellY = cell.y;
        TheTacticalMap().SetUnitAt(cell.x, cell.y, 1);
        m_control = new GameControl(nullptr);
    }
    ~Battle() {
        plat::SendMessage(m_control->Handle(), plat::WM_CLOSE);
        TheTacticalMap() = std::move(m_map);
        BattleUnitTable = m_units;
    }
    GameControl& Control() { return *m_control; }
    UnitRecord& Unit() { return BattleUnitTable[1]; }

private:
    TacticalMap m_map;
    BattleUnitRows m_units;
    GameControl* m_control = nullptr;
};

void MoveCosts(benchmark::State& state, TacticalMap map, plat::POINT cell, int ap) {
    Battle battle(std::move(map), cell, ap);
    int reached = 0;
    for (auto _ : state) {
        const auto costs = battle.Control().ComputeMoveCosts(battle.Unit(), 0);
        benchmark::DoNotOptimize(costs.get());
        reached = 0;
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 50; ++x) reached += costs->CostAt(x, y) != 0;
        }
    }
    state.counters["cells"] = reached;
}

void BM_MoveCosts30AP_OpenGround(benchmark::State& state) { MoveCosts(state, OpenGround(), {24, 24}, 30); }
BENCHMARK(BM_MoveCosts30AP_OpenGround);
void BM_MoveCosts30AP_RaidMap(benchmark::State& state) { MoveCosts(state, RaidMap(), {24, 27}, 30); }
BENCHMARK(BM_MoveCosts30AP_RaidMap);
void BM_MoveCosts255AP_OpenGround(benchmark::State& state) { MoveCosts(state, OpenGround(), {24, 24}, 255); }
BENCHMARK(BM_MoveCosts255AP_OpenGround);

void SightArea(benchmark::State& state, TacticalMap map, plat::POINT cell) {
    Battle battle(std::move(map), cell, 30);
    int cells = 0;
    for (auto _ : state) {
        auto list = battle.Control().ComputeSightArea(battle.Unit(), 0);
        cells = list->GetSize();
        benchmark::DoNotOptimize(battle.Control().ApplySight(battle.Unit(), std::move(list), 0, 0, 0));
    }
    state.counters["cells"] = cells;
}

void BM_SightArea_OpenGround(benchmark::State& state) { SightArea(state, OpenGround(), {24, 24}); }
BENCHMARK(BM_SightArea_OpenGround);
void BM_SightArea_RaidMap(benchmark::State& state) { SightArea(state, RaidMap(), {24, 27}); }
BENCHMARK(BM_SightArea_RaidMap);

}  // namespace
