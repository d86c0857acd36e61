// A small battle for the rules' tests: the game's global battle state kept and emptied
// (BattleGlobals), the master tables emptied too so that a test fills only the machine, weapon
// and magic rows it reads, a flat map of the given size inside the full 50 x 50 arrays, and a
// battle controller without a main window (its rules read the global tables). Units are put on
// the map by row with Place, which also writes them into the cell index.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/Random.h"
#include "battle/rules/CellIndexCheck.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitTables.h"
#include "party/tables/CombatOptionTable.h"
#include "party/tables/ItemTable.h"
#include "party/tables/MachineTable.h"
#include "party/tables/MagicTable.h"
#include "party/tables/WeaponTable.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "tests/support/battle/BattleGlobals.h"
#include "tests/support/battle/BattleMapFixture.h"

namespace testsupport {

// Machine ids the fixture's helpers give a meaning to; tests may add their own rows.
inline constexpr std::uint8_t kTestPlayerMachine = 1;  // player side, movement class 0
inline constexpr std::uint8_t kTestEnemyMachine = 2;   // enemy side, movement class 0
inline constexpr std::uint8_t kTestPlayerFlyer = 3;    // player side, movement class 3
inline constexpr std::uint8_t kTestEnemyFlyer = 4;     // enemy side, movement class 3

// A seed of the game's generator (g_randomState) from which the next draws of MainWindow::Random
// pass the test, searched from 1 upward; 0 when none does. Tests set it to drive a rule through
// the rolls they want, and replay it to see what the rule drew.
inline std::uint16_t SeedWhere(int draws, const std::function<bool(const std::vector<std::uint32_t>&)>& wanted) {
    const std::uint16_t kept = g_randomState;
    std::uint16_t found = 0;
    std::vector<std::uint32_t> values(static_cast<std::size_t>(draws));
    for (std::uint32_t seed = 1; seed <= 0xFFFF && found == 0; ++seed) {
        g_randomState = static_cast<std::uint16_t>(seed);
        for (auto& v : values) v = MainWindow::Random();
        if (wanted(values)) found = static_cast<std::uint16_t>(seed);
    }
    g_randomState = kept;
    return found;
}

// How many draws of MainWindow::Random lead from one generator state to another (up to
// `most`), or -1.
inline int DrawsBetween(std::uint16_t from, std::uint16_t to, int most = 1000) {
    const std::uint16_t kept = g_randomState;
    g_randomState = from;
    int n = 0;
    while (g_randomState != to && n <= most) {
        MainWindow::Random();
        ++n;
    }
    const int result = g_randomState == to ? n : -1;
    g_randomState = kept;
    return result;
}

class MasterTablesKept {
public:
    MasterTablesKept()
        : m_machines(MachineTable),
          m_weapons(WeaponTable),
          m_items(ItemTable),
          m_magic(MagicTable),
          m_options(CombatOptionTable) {
        MachineTable = {};
        WeaponTable = {};
        ItemTable = {};
        MagicTable = {};
        CombatOptionTable = {};
    }
    ~MasterTablesKept() {
        MachineTable = m_machines;
        WeaponTable = m_weapons;
        ItemTable = m_items;
        MagicTable = m_magic;
        CombatOptionTable = m_options;
    }
    MasterTablesKept(const MasterTablesKept&) = delete;
    MasterTablesKept& operator=(const MasterTablesKept&) = delete;

private:
    MachineRows m_machines;
    WeaponRows m_weapons;
    ItemRows m_items;
    MagicRows m_magic;
    CombatOptionRows m_options;
};

class BattleFixture {
public:
    // A w x h map of open ground (kind 1) at the given height; the four test machines with a
    // sight value (insight) of 4 and 10 base AP.
    explicit BattleFixture(int w = 12, int h = 12, std::uint8_t groundHeight = 10, std::uint8_t kind = 1) {
        TheTacticalMap() = FlatMap(w, h, groundHeight, kind);
        Machine(kTestPlayerMachine, 0, 0);
        Machine(kTestEnemyMachine, 1, 0);
        Machine(kTestPlayerFlyer, 0, 3);
        Machine(kTestEnemyFlyer, 1, 3);
        m_control = new GameControl(nullptr);
        m_handle = m_control->Handle();
    }
    ~BattleFixture() {
        // The controller frees itself when its window closes.
        if (plat::IsWindow(m_handle)) plat::SendMessage(m_handle, plat::WM_CLOSE);
    }
    BattleFixture(const BattleFixture&) = delete;
    BattleFixture& operator=(const BattleFixture&) = delete;

    GameControl& Control() { return *m_control; }
    const GameControl& Control() const { return *m_control; }
    TacticalMap& Map() { return TheTacticalMap(); }
    BattleServices& Services() { return TheBattleServices(); }

    MachineRecord& Machine(std::uint8_t id, int side, int moveClass) {
        MachineRecord& m = MachineTable[id];
        m.side = side;
        m.moveClass = static_cast<std::uint8_t>(moveClass);
        m.attribute = 4;  // a category no terrain favours
        m.insight = 4;
        m.baseAp = 10;
        return m;
    }

    // Unit row n riding `machine`, taking part and arrived, on cell (x, y) of the map and in its
    // cell index, with 100 HP and 20 AP; seen by the other side.
    UnitRecord& Place(int n, std::uint8_t machine, int x, int y) {
        UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
        u.machineType = machine;
        u.inBattle = 1;
        u.appeared = 1;
        u.hp = 100;
        u.maxHp = 100;
        u.ap = 20;
        u.maxAp = 20;
        u.findState = 2;
        u.cellX = x;
        u.cellY = y;
        Map().SetUnitAt(x, y, static_cast<std::uint16_t>(n));
        return u;
    }
    UnitRecord& Unit(int n) { return BattleUnitTable[static_cast<std::size_t>(n)]; }
    // Unit row n riding `machine`, taking part with 50 HP and cell (x, y) but not yet on the map
    // (not arrived, not in the index): a unit about to be placed or set down.
    UnitRecord& Waiting(int n, std::uint8_t machine, int x = 0, int y = 0) {
        UnitRecord& u = Unit(n);
        u.machineType = machine;
        u.inBattle = 1;
        u.hp = 50;
        u.cellX = x;
        u.cellY = y;
        return u;
    }

    CellState& State(int x, int y) { return *Map().StateAt(x, y); }
    void Ground(int x, int y, std::uint8_t height, std::uint8_t kind = 1) { Map().SetGround(x, y, height, kind); }

    // The cell index agrees with the units (CellIndexCheck.h): empty, or the first
    // disagreement.
    std::string IndexFault() const { return CellIndexFault(TheTacticalMap(), Control().Units()); }

private:
    BattleGlobals m_globals;
    MasterTablesKept m_masters;
    GameControl* m_control = nullptr;
    plat::HWND m_handle = 0;
};

}  // namespace testsupport
