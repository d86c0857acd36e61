// The fixed cells of the built-in hooks: the watched areas, the gates and the AI's target
// points of scenarios 3 and 4. The tactical maps 3 and 4 are drawn to fit them.
#include <array>
#include <cstddef>

#include "campaign/BuiltInHooks.h"

namespace {

// A run of cells on one row, x0 to x1 inclusive, optionally without one column.
struct RowRun {
    int y;
    int x0;
    int x1;
    int without = -1;
};

template <std::size_t N, std::size_t R>
constexpr std::array<plat::POINT, N> CellsOf(const std::array<RowRun, R>& runs) {
    std::array<plat::POINT, N> cells{};
    std::size_t n = 0;
    for (const RowRun& run : runs) {
        for (int x = run.x0; x <= run.x1; ++x) {
            if (x == run.without) continue;
            cells[n++] = plat::POINT{x, run.y};
        }
    }
    // A miscounted list does not compile: n must fill the array exactly.
    if (n != N) throw "watch area does not fill its list";
    return cells;
}

// The cell tables keep the rows they are drawn in.
// clang-format off
// Drill: x 6-11 on rows 23-25, x 6-12 on rows 26-30.
constexpr std::array<RowRun, 8> kDrillWatchRuns = {{
    {23, 6, 11}, {24, 6, 11}, {25, 6, 11}, {26, 6, 12}, {27, 6, 12}, {28, 6, 12}, {29, 6, 12}, {30, 6, 12},
}};
constexpr std::array<plat::POINT, 53> kDrillWatch = CellsOf<53>(kDrillWatchRuns);

constexpr std::array<plat::POINT, 21> kDrillGates = {{
    {6, 23}, {7, 23}, {8, 23}, {10, 23}, {8, 24}, {11, 24}, {6, 25}, {9, 25}, {10, 25}, {7, 26}, {9, 26},
    {10, 26}, {6, 27}, {7, 27}, {11, 27}, {10, 28}, {12, 28}, {7, 29}, {8, 29}, {10, 29}, {11, 29},
}};

constexpr std::array<plat::POINT, 16> kDrillTargets = {{
    {9, 24}, {10, 24}, {9, 23}, {9, 22}, {8, 27}, {8, 26}, {7, 25}, {8, 25},
    {9, 27}, {8, 26}, {8, 28}, {9, 29}, {9, 29}, {9, 27}, {8, 27}, {7, 28},
}};

// Raid: the ground before the village, 73 cells.
constexpr std::array<RowRun, 11> kRaidWatchRuns = {{
    {24, 18, 22},
    {25, 17, 22},
    {26, 17, 23},
    {27, 17, 23, 23},
    {28, 17, 23},
    {29, 17, 23},
    {30, 17, 24},
    {31, 17, 23},
    {32, 17, 24},
    {33, 18, 23},
    {34, 18, 23},
}};
constexpr std::array<plat::POINT, 73> kRaidWatch = CellsOf<73>(kRaidWatchRuns);

constexpr std::array<plat::POINT, 23> kRaidGates = {{
    {19, 24}, {20, 24}, {21, 24}, {18, 25}, {18, 26}, {22, 26}, {17, 27}, {18, 27}, {22, 27}, {20, 28}, {21, 28}, {23, 28},
    {19, 29}, {22, 29}, {23, 29}, {23, 30}, {17, 31}, {23, 32}, {18, 33}, {19, 33}, {20, 33}, {21, 33}, {22, 33},
}};

constexpr std::array<plat::POINT, 16> kRaidTargets = {{
    {20, 27}, {18, 29}, {19, 31}, {21, 31}, {19, 31}, {21, 31}, {20, 27}, {18, 29},
    {21, 26}, {18, 28}, {21, 32}, {22, 30}, {21, 32}, {22, 30}, {21, 26}, {18, 28},
}};

// clang-format on

}  // namespace

namespace drill {
std::span<const plat::POINT> WatchCells() { return kDrillWatch; }
std::span<const plat::POINT> GateCells() { return kDrillGates; }
std::span<const plat::POINT> TargetPoints() { return kDrillTargets; }
}  // namespace drill

namespace raid {
std::span<const plat::POINT> WatchCells() { return kRaidWatch; }
std::span<const plat::POINT> GateCells() { return kRaidGates; }
std::span<const plat::POINT> TargetPoints() { return kRaidTargets; }
}  // namespace raid
