/*
 * Fills the developer console's service table with functions that read and change the running
 * game. InstallConsoleServices takes the one shared table and passes it to three installers, for
 * the battle, the campaign and the party. An entry looks up its map, unit or table when it is
 * called, not when it is installed, so the table can be filled before a battle or a window exists.
 * Entries that take a unit number go through BattleUnit and entries that take a table index go
 * through Inside, so a bad number changes nothing.
 */
#include "app/game/ConsoleConnections.h"

#include "app/MainWindow.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/ConsoleUnitRules.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "campaign/tables/CampaignState.h"
#include "campaign/tables/EventFlagTable.h"
#include "party/ConsoleParty.h"
#include "render/ConsoleServices.h"

namespace {

// A unit of the running battle by number, or null.
UnitRecord* BattleUnit(int n) { return RunningGameControl() != nullptr && n >= 1 ? UnitByNumber(n) : nullptr; }

void InstallBattleEntries(ConsoleServices& s) {
    s.setSightCount = [](int x, int y, int value) {
        CellState* cell = TheTacticalMap().StateAt(x, y);
        if (cell == nullptr) return false;
        // Only a null cell refuses the write. The value is not range checked and keeps its low 16
        // bits, so 70000 is stored as 4464.
        cell->sight[kSidePlayer].seen = static_cast<std::int16_t>(value);
        return true;
    };
    s.setObstacleHp = [](int x, int y, int hp) {
        ObstacleCell* o = TheTacticalMap().ObstacleCellAt(x, y);
        if (o == nullptr) return false;
        // Only the hp byte changes here, and it keeps the low 8 bits: 256 is stored as 0.
        o->hp = static_cast<std::uint8_t>(hp);
        return true;
    };
    // The control is tested first, so the window's unit data is read only while a battle control
    // exists.
    s.battleRunning = [] { return RunningGameControl() != nullptr && g_mainWindow->m_unitData != nullptr; };
    s.unitInfo = [](int n, ConsoleUnitRecord& out) {
        const UnitRecord* u = BattleUnit(n);
        // Without such a unit the caller's record is left as it was.
        if (u == nullptr) return false;
        const CUnitData& units = BattleUnits();
        out.number = n;
        out.machineType = u->machineType;
        // Machine type 0 never reaches the type lookup: it is reported as class 0 and, in the next
        // line, as no enemy.
        out.machineClass = u->machineType != 0 ? units.TypeOf(*u).machineClass : 0;
        out.enemy = u->machineType != 0 && IsPlayerSide(*u) == 0;
        out.x = u->cellX;
        out.y = u->cellY;
        out.concealed = u->concealed;
        out.findState = u->findState;
        out.inBattle = u->inBattle;
        out.appeared = u->appeared;
        out.destroyed = u->destroyed;
        out.onMap = CallIsOnMap(*u) != 0;
        out.hp = u->hp, out.maxHp = u->maxHp;
        out.ap = u->ap, out.maxAp = u->maxAp;
        out.pp = u->pp, out.maxPp = u->maxPp;
        return true;
    };
    s.unitAt = [](int x, int y) { return RunningGameControl() != nullptr ? UnitAtCell(x, y) : 0; };
    s.postUnit = [](int n, int x, int y) {
        UnitRecord* u = BattleUnit(n);
        // False means either that there is no such unit or that PostUnit itself returned false.
        return u != nullptr && devconsole::PostUnit(BattleUnits(), *u, x, y);
    };
    s.destroyUnitAt = [](int x, int y) {
        // A cell number below 1 becomes null in BattleUnit, so such a cell answers false and
        // nothing is destroyed.
        UnitRecord* u = BattleUnit(UnitAtCell(x, y));
        if (u == nullptr) return false;
        CallDestroyUnit(*u, 0);
        return true;
    };
    s.supplyUnit = [](int n, bool battleValues) {
        if (UnitRecord* u = BattleUnit(n)) devconsole::SupplyUnit(BattleUnits(), *u, battleValues);
    };
    s.damageUnit = [](int n, int damage) {
        // BattleUnit gives a unit only while a control is running, so the control needs no test of
        // its own here.
        if (UnitRecord* u = BattleUnit(n)) RunningGameControl()->ApplyDamage(*u, damage, 1, 0);
    };
    s.findUnit = [](int n) {
        if (UnitRecord* u = BattleUnit(n)) devconsole::FindUnit(*u);
    };
    s.maximizeUnit = [](int n) {
        if (UnitRecord* u = BattleUnit(n)) devconsole::MaximizeUnit(BattleUnits(), *u);
    };
    s.wishUnit = [](int n) {
        if (UnitRecord* u = BattleUnit(n)) devconsole::WishUnit(BattleUnits(), *u);
    };
    s.holdUnit = [](int n, bool penalty) {
        if (UnitRecord* u = BattleUnit(n)) devconsole::HoldUnit(BattleUnits(), *u, penalty);
    };
    s.unitsChanged = [] {
        // The redraw entry is optional and is tested before the call.
        if (const auto& redraw = TheBattleServices().redrawMinimap) redraw(1);
    };
}

template <class Table>
bool Inside(const Table& table, int i) {
    // The index is signed, so negatives are ruled out before the cast. For a table of 10 entries,
    // 9 passes while 10 and -1 fail.
    return i >= 0 && static_cast<std::size_t>(i) < table.size();
}

void InstallCampaignEntries(ConsoleServices& s) {
    // The comma expression assigns first and then yields true, so neither place entry can fail;
    // setPlace keeps the low 8 bits.
    s.getPlace = [](int& place) { return place = CurrentPlace, true; };
    s.setPlace = [](int place) { return CurrentPlace = static_cast<std::uint8_t>(place), true; };
    s.getDomain = [](int i, int& v) {
        if (!Inside(FactionValues, i)) return false;
        v = FactionValues[static_cast<std::size_t>(i)];
        return true;
    };
    s.setDomain = [](int i, int v) {
        if (!Inside(FactionValues, i)) return false;
        FactionValues[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
        return true;
    };
    s.getVictory = [](int i, int& v) {
        if (!Inside(VictoryFlags, i)) return false;
        v = static_cast<int>(VictoryFlags[static_cast<std::size_t>(i)]);
        return true;
    };
    s.setVictory = [](int i, int v) {
        if (!Inside(VictoryFlags, i)) return false;
        // The bits survive the round trip: -1 is stored as 4294967295 and getVictory casts it back
        // to -1.
        VictoryFlags[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(v);
        return true;
    };
    s.getEvent = [](int i, ConsoleEventFlag& f) {
        if (!Inside(EventFlagTable, i)) return false;
        const EventFlagRecord& e = EventFlagTable[static_cast<std::size_t>(i)];
        // Completion is reduced to 0 or 1 both here and in setEvent, so the console sees no other
        // value.
        f = {e.complete != 0 ? 1 : 0, e.counter0, e.counter1, e.counter2};
        return true;
    };
    s.setEvent = [](int i, const ConsoleEventFlag& f) {
        if (!Inside(EventFlagTable, i)) return false;
        EventFlagRecord& e = EventFlagTable[static_cast<std::size_t>(i)];
        e.complete = f.complete != 0 ? 1u : 0u;
        // This counter is cut to 8 bits but the next two to 16: 300 becomes 44 here and stays 300
        // in the others.
        e.counter0 = static_cast<std::uint8_t>(f.counter0);
        e.counter1 = static_cast<std::uint16_t>(f.counter1);
        e.counter2 = static_cast<std::uint16_t>(f.counter2);
        return true;
    };
}

void InstallPartyEntries(ConsoleServices& s) {
    s.addStock = &devconsole::AddStock;
    s.fillStock = [](ConsoleStock kind) {
        // The wrapper supplies the true itself, as pushCharacters does below; entries set to a
        // plain function pass on that function's own result.
        devconsole::FillStock(kind);
        return true;
    };
    s.pushCharacters = [] {
        devconsole::PushCharacters();
        return true;
    };
    s.popCharacters = &devconsole::PopCharacters;
    s.knightInfo = &devconsole::GetKnight;
    s.setKnight = &devconsole::SetKnight;
}

}  // namespace

void InstallConsoleServices() {
    ConsoleServices& s = TheConsoleServices();
    s.setDebugWheel = [](bool on) {
        // GameAssembly installs these entries before the application object is made, so the window
        // is tested on each call and the switch is dropped without one.
        if (g_mainWindow) g_mainWindow->m_debugWheel = on ? 1 : 0;
    };
    InstallBattleEntries(s);
    InstallCampaignEntries(s);
    InstallPartyEntries(s);
}
