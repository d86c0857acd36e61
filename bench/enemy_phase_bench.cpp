// Cost of one whole enemy phase: 64 enemy units on an open 50 x 50 map march on a party of six
// found player units, each working through its behaviour row (moves with their two cost fills,
// weapon targets with their lines of fire and areas, the magic choices, detect, hide) with no
// animation waits and no message pumps; beside a memcpy of the unit table.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "app/Random.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/AiServices.h"
#include "battle/turns/EnemyWindow.h"
#include "bench/BenchMaps.h"
#include "party/tables/MachineTable.h"
#include "party/tables/MagicTable.h"
#include "party/tables/WeaponTable.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"

namespace {

// Machine, weapon and magic ids index separate tables, so the value 1 can stand for a machine, a
// weapon and a spell at once without a clash.
constexpr std::uint8_t kPlayerMachine = 1;
constexpr std::uint8_t kEnemyMachine = 2;
constexpr std::uint8_t kBow = 1;
constexpr std::uint8_t kSword = 2;
constexpr std::uint8_t kWizardArrow = 1;
constexpr std::uint8_t kHealLight = 59;
constexpr int kEnemies = 64;

// The constructor swaps small hand-made tables into the globals, places both sides, snapshots
// units and map, and only then creates the control and the enemy window. The benchmark restores
// from the snapshot before each phase, and the destructor puts the tables and services back.
struct Field {
    // The master tables and services as the benchmarks after this one expect them: put back at
    // the end.
    MachineRows keptMachines = MachineTable;
    WeaponRows keptWeapons = WeaponTable;
    MagicRows keptMagic = MagicTable;
    BattleServices keptServices = TheBattleServices();
    GameControl* control = nullptr;
    plat::HWND handle = 0;
    EnemyWindow* window = nullptr;
    // Starting position of both sides: copied back before each phase, and the units also serve as
    // the baseline for the moved count.
    BattleUnitRows units = {};
    TacticalMap map;

    Field() {
        // The member initialisers above have already run, so the kept copies hold the old contents
        // before anything is cleared here.
        TheBattleServices() = {};
        MachineTable = {};
        WeaponTable = {};
        MagicTable = {};
        // The player machine keeps side 0 from the clearing above.
        MachineTable[kEnemyMachine].side = 1;
        for (const std::uint8_t m : {kPlayerMachine, kEnemyMachine}) {
            MachineTable[m].insight = 8;
            MachineTable[m].baseAp = 40;
            MachineTable[m].attribute = 4;
        }
        WeaponRecord& bow = WeaponTable[kBow];
        bow.kind = kWeaponBow;
        bow.hit = 60;
        bow.damageDice = 6;
        bow.minRange = 1;
        bow.maxRange = 10;
        bow.cost = 6;
        bow.reliability = 100;
        bow.lineOfFire = 30;
        bow.handUse = 1;
        WeaponRecord& sword = WeaponTable[kSword];
        // Copies the finished bow row, so the bow must be filled first; the sword keeps its
        // damage, cost and minimum range of 1.
        sword = bow;
        sword.kind = kWeaponMelee;
        sword.maxRange = 1;
        sword.handUse = 2;
        for (const std::uint8_t id : {kWizardArrow, kHealLight}) {
            MagicRecord& m = MagicTable[id];
            m.id = id;
            m.effectCode = id;
            m.targetKind = id == kWizardArrow ? 2 : 3;
            m.range = 6;
            m.apCost = 4;
            m.supplyCost = 5;
        }

        TheTacticalMap() = bench::OpenGround();
        BattleUnitTable = {};
        // The party takes records 1, 4, 7, 10, 13 and 16, at x 16 to 26 on row 25. The hit count
        // after the run walks the same records.
        for (int i = 0; i < 6; ++i) Put(1 + 3 * i, kPlayerMachine, 16 + 2 * i, 25);
        int n = 80;
        // Eight rows (y 10 to 38) of nine columns give 72 places. The 64 enemies, records 80 to
        // 143, fill seven rows and one place of the eighth; both loops test n so that filling
        // stops there.
        for (int y = 10; y <= 40 && n < 80 + kEnemies; y += 4) {
            for (int x = 30; x <= 46 && n < 80 + kEnemies; x += 2) {
                UnitRecord& e = Put(n, kEnemyMachine, x, y);
                // Spreads behaviours 0 to 4 evenly: record 80 gets 0, 84 gets 4, 85 gets 0 again.
                e.behaviour = static_cast<std::uint8_t>(n % 5);
                e.magic[0] = kWizardArrow;
                e.magic[1] = kHealLight;
                e.supply = 200;
                Arm(e.weapons[0], kBow, 1);
                Arm(e.weapons[1], kSword, 2);
                // The shared waypoint is the cell where the second party unit stands, which draws
                // the enemies west into the party.
                SetAiWaypoint(e, {18, 25});
                ++n;
            }
        }
        units = BattleUnitTable;
        map = TheTacticalMap();
        control = new GameControl(nullptr);
        handle = control->Handle();
        control->phase = GameControl::kPhaseEnemyTurn;
        SetAiControl(control);
        window = new EnemyWindow();
        window->Create(nullptr);
    }
    ~Field() {
        SetAiControl(nullptr);
        plat::SendMessage(window->Handle(), plat::WM_CLOSE);
        // Tests the saved handle instead of reading through control, which may no longer be valid
        // once its window is gone.
        if (plat::IsWindow(handle)) plat::SendMessage(handle, plat::WM_CLOSE);
        TheTacticalMap().ReleaseArrays();
        BattleUnitTable = {};
        MachineTable = keptMachines;
        WeaponTable = keptWeapons;
        MagicTable = keptMagic;
        TheBattleServices() = keptServices;
    }

    static void Arm(WeaponSlot& slot, std::uint8_t weapon, std::uint8_t hand) {
        slot.weapon = weapon;
        slot.durability = 10;
        slot.ammunition = kUnlimitedRounds;
        slot.hand = hand;
    }

    static UnitRecord& Put(int n, std::uint8_t machine, int x, int y) {
        // The 500 must match the threshold in the party hit count.
        return bench::PutUnit(n, machine, x, y, 500, 40);
    }
};

void BM_EnemyPhase64Units(benchmark::State& state) {
    Field field;
    for (auto _ : state) {
        state.PauseTiming();
        BattleUnitTable = field.units;
        TheTacticalMap() = field.map;
        // Reseeding with the same value gives each iteration the same random sequence, so the
        // timings compare like with like.
        g_randomState = 0x5A5A;
        state.ResumeTiming();
        field.window->StartPhase();
        state.PauseTiming();
        // Empties the queue outside the timed part, so messages left by one phase do not pile up
        // into the next.
        plat::RemoveMessages(0, 0xFFFFFFFFu);
        state.ResumeTiming();
    }
    int moved = 0;
    for (int n = 80; n < 80 + kEnemies; ++n) {
        const UnitRecord& now = BattleUnitTable[static_cast<std::size_t>(n)];
        const UnitRecord& before = field.units[static_cast<std::size_t>(n)];
        // The tables still hold the last phase's result, because restoring happens at the start of
        // an iteration. A unit that ends on its starting cell counts as not moved.
        moved += now.cellX != before.cellX || now.cellY != before.cellY ? 1 : 0;
    }
    int hit = 0;
    // Counts party units left below their starting 500, not the number of blows: one unit struck
    // three times adds 1.
    for (int i = 0; i < 6; ++i) hit += BattleUnitTable[static_cast<std::size_t>(1 + 3 * i)].hp < 500 ? 1 : 0;
    state.counters["moved"] = moved;
    state.counters["party hit"] = hit;
    state.counters["listed"] = field.window->listCount;
}
BENCHMARK(BM_EnemyPhase64Units)->Unit(benchmark::kMillisecond);

// For scale: copying the whole unit table (256 records of 328 bytes).
void BM_MemcpyUnitTableForEnemyPhase(benchmark::State& state) {
    std::vector<unsigned char> from(sizeof(BattleUnitRows), 1);
    std::vector<unsigned char> to(sizeof(BattleUnitRows));
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_MemcpyUnitTableForEnemyPhase)->Unit(benchmark::kMicrosecond);

}  // namespace
