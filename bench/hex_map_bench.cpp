// Costs of the hex geometry: the cells within radius 10 (rings, play-area and height filters and
// a height line to every cell) on open ground and on the sample raid map, and a sweep of the
// distance between every pair of cells of a full map (6.25 million pairs).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "battle/rules/HexMap.h"
#include "bench/BenchMaps.h"

namespace {

using bench::OpenGround;
using bench::RaidMap;

void CellsWithinRadius10(benchmark::State& state, TacticalMap map, plat::POINT centre) {
    const CHexMap hexMap(&map);
    std::size_t cells = 0;
    for (auto _ : state) {
        const auto list = hexMap.CellsWithin(centre.x, centre.y, 10);
        cells = static_cast<std::size_t>(list->GetSize());
        benchmark::DoNotOptimize(list.get());
    }
    state.counters["cells"] = static_cast<double>(cells);
}

void BM_CellsWithinRadius10_OpenGround(benchmark::State& state) { CellsWithinRadius10(state, OpenGround(), {24, 24}); }
BENCHMARK(BM_CellsWithinRadius10_OpenGround);

// Beside the village, where houses, the fence and the fort's walls cut the lines.
void BM_CellsWithinRadius10_RaidMap(benchmark::State& state) { CellsWithinRadius10(state, RaidMap(), {24, 27}); }
BENCHMARK(BM_CellsWithinRadius10_RaidMap);

void BM_DistanceSweepFullMap(benchmark::State& state) {
    for (auto _ : state) {
        long sum = 0;
        for (int ay = 0; ay < 50; ++ay) {
            for (int ax = 0; ax < 50; ++ax) {
                for (int by = 0; by < 50; ++by) {
                    for (int bx = 0; bx < 50; ++bx) sum += CHexMap::Distance({ax, ay}, {bx, by});
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 2500 * 2500);
}
BENCHMARK(BM_DistanceSweepFullMap)->Unit(benchmark::kMillisecond);

// For scale: copying one byte per pair of the sweep.
void BM_MemcpyPerPairOfTheSweep(benchmark::State& state) {
    std::vector<char> from(2500 * 2500, 1);
    std::vector<char> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(from.size()));
}
BENCHMARK(BM_MemcpyPerPairOfTheSweep)->Unit(benchmark::kMillisecond);

}  // namespace
