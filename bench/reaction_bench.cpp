// Cost of reaction fire: 64 enemy archers around a player unit on an open 50 x 50 map, each
// listed and each reacting once (the AI's rounds, every shot resolved against the unit), and the
// listing alone; beside a memcpy of the unit table, which a reaction's caller could copy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "app/Random.h"
#include "battle/rules/AttackerList.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitTables.h"
#include "bench/BenchMaps.h"
#include "party/tables/MachineTable.h"
#include "party/tables/WeaponTable.h"
#include "platform/Messages.h"

namespace {

// Measures reaction fire against one unit ringed by archers, and the building of the attacker list
// by itself. Range fills the global tables and map, keeps a copy of the finished unit table and
// then makes the controller that both battle benchmarks call. Since ReactionFire changes the
// global unit table, its benchmark puts the copy back before every pass. The globals are shared,
// so only one Range may exist at a time; its destructor releases the map and empties the unit
// table.
constexpr std::uint8_t kPlayerMachine = 1;
constexpr std::uint8_t kEnemyMachine = 2;
constexpr std::uint8_t kBow = 1;
constexpr int kMoverNumber = 1;
constexpr int kArchers = 64;

// The battle: tables, map and units; the mover cannot be hurt, so every archer gets its shot.
struct Range {
    GameControl* control = nullptr;
    plat::HWND handle = 0;
    BattleUnitRows units = {};

    Range() {
        TheBattleServices() = {};
        MachineTable = {};
        WeaponTable = {};
        MachineTable[kPlayerMachine].armour = 200;
        MachineTable[kEnemyMachine].side = 1;
        WeaponRecord& bow = WeaponTable[kBow];
        bow.kind = kWeaponBow;
        bow.hit = 60;
        bow.damageDice = 6;
        bow.minRange = 1;
        bow.maxRange = 12;
        bow.cost = 2;
        bow.reliability = 100;
        bow.lineOfFire = 30;
        bow.handUse = 1;

        TacticalMap& map = TheTacticalMap();
        map.Allocate(50, 50);
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 50; ++x) map.SetGround(x, y, 10, 1);
        }
        Put(kMoverNumber, kPlayerMachine, 25, 25);
        // Archers take numbers 80 to 143, row by row on every second cell. The 9 x 9 grid less the
        // mover's cell offers 80 places, so the count ends the loops early: five rows give 44, the
        // next two 62, and the last two stand at (17, 31) and (19, 31).
        int n = 80;
        for (int y = 17; y <= 33 && n < 80 + kArchers; y += 2) {
            for (int x = 17; x <= 33 && n < 80 + kArchers; x += 2) {
                if (x == 25 && y == 25) continue;
                UnitRecord& archer = Put(n++, kEnemyMachine, x, y);
                // The reaction benchmark recognises an archer that has reacted by pp below this
                // starting value, so the two numbers must change together.
                archer.pp = 200;
                archer.maxPp = 200;
                WeaponSlot& slot = archer.weapons[0];
                slot.weapon = kBow;
                slot.durability = 10;
                slot.ammunition = kUnlimitedRounds;
                slot.hand = 1;
            }
        }
        // Taken once all units stand, so that a pass can start again from full pp and ammunition
        // without rebuilding the battle.
        units = BattleUnitTable;
        control = new GameControl(nullptr);
        handle = control->Handle();
        control->phase = GameControl::kPhasePlayerTurn;
    }
    ~Range() {
        // The controller is closed through its window; the handle is kept apart so that this test
        // needs no access to the controller, which may already be gone.
        if (plat::IsWindow(handle)) plat::SendMessage(handle, plat::WM_CLOSE);
        TheTacticalMap().ReleaseArrays();
        BattleUnitTable = {};
    }

    static UnitRecord& Put(int n, std::uint8_t machine, int x, int y) {
        UnitRecord& u = bench::PutUnit(n, machine, x, y, 500, 200);
        u.maxAp = 0;
        return u;
    }
};

void BM_ReactionFire64Archers(benchmark::State& state) {
    Range range;
    int listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Restoring the units and the random state gives each pass the same battle and the same
        // rolls. Both happen with the clock paused, so the table copy is not counted as reaction
        // cost.
        BattleUnitTable = range.units;
        g_randomState = 0x5A5A;
        state.ResumeTiming();
        benchmark::DoNotOptimize(range.control->ReactionFire(BattleUnitTable[kMoverNumber], 1));
    }
    AttackerList list{};
    // The counters come from an untimed pass on a restored table; after the last timed pass the
    // archers have already spent pp.
    BattleUnitTable = range.units;
    listed = range.control->ListAttackersOf(BattleUnitTable[kMoverNumber], list);
    int reacted = 0;
    range.control->ReactionFire(BattleUnitTable[kMoverNumber], 0);
    // An archer counts once however much pp it spent: 200 left adds 0, anything lower adds 1.
    for (int n = 80; n < 80 + kArchers; ++n) reacted += BattleUnitTable[static_cast<std::size_t>(n)].pp < 200 ? 1 : 0;
    state.counters["listed"] = listed;
    state.counters["reacted"] = reacted;
}
BENCHMARK(BM_ReactionFire64Archers)->Unit(benchmark::kMicrosecond);

void BM_ListAttackersOf64Archers(benchmark::State& state) {
    Range range;
    for (auto _ : state) {
        // A new empty list for every pass, so no entries carry over from the pass before.
        AttackerList list{};
        benchmark::DoNotOptimize(range.control->ListAttackersOf(BattleUnitTable[kMoverNumber], list));
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_ListAttackersOf64Archers)->Unit(benchmark::kMicrosecond);

// For scale: copying the whole unit table (256 records of 328 bytes).
void BM_MemcpyUnitTable(benchmark::State& state) {
    // Both buffers have the size of the real table, 256 * 328 = 83,968 bytes, and are written
    // before timing starts.
    std::vector<unsigned char> from(sizeof(BattleUnitRows), 1);
    std::vector<unsigned char> to(sizeof(BattleUnitRows));
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_MemcpyUnitTable)->Unit(benchmark::kMicrosecond);

}  // namespace
