/*
 * Answers cell, unit and squad lookups by reaching the battle through the main window, the one
 * tactical map, the service table and the global unit and squad tables. Results are worked out
 * anew at each call, so they follow any change to those tables at once. The squad scans use a
 * member number directly as a row of the unit table and take member 0 as an empty place.
 */
#include "battle/rules/BattleQueries.h"

#include "app/MainWindow.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "party/tables/SquadTable.h"

const CUnitData& BattleUnits() {
    if (g_mainWindow != nullptr && g_mainWindow->m_unitData != nullptr) return *g_mainWindow->m_unitData;
    // Built on the first call that finds no unit manager and then kept, so the returned reference
    // stays valid for later callers.
    static const CUnitData s_gameTables;
    return s_gameTables;
}

GameControl* RunningGameControl() { return g_mainWindow != nullptr ? g_mainWindow->m_gameControl : nullptr; }

int GetTurnNumber() {
    const GameControl* control = RunningGameControl();
    return control != nullptr ? control->turn : 0;
}

int UnitAtCell(int column, int row) { return TheTacticalMap().UnitAt(column, row); }

void SetCellMark(int column, int row, int value) {
    // The mark is stored in 16 bits, so a larger value wraps: 65537 is stored as 1.
    if (CellState* state = TheTacticalMap().StateAt(column, row)) state->mark = static_cast<std::int16_t>(value);
}

void ClearCellMark(int column, int row) { SetCellMark(column, row, 0); }

void CallScrollToCell(int column, int row) {
    // The test is needed because calling an empty std::function throws.
    if (TheBattleServices().scrollToCell) TheBattleServices().scrollToCell(column, row);
}

int CallDestroyUnit(UnitRecord& unit, int value) {
    if (g_mainWindow == nullptr || g_mainWindow->m_callbacks.destroyUnit == nullptr) return 0;
    return g_mainWindow->m_callbacks.destroyUnit(&unit, value);
}

void CallCellNotify(int x, int y, int value) {
    if (g_mainWindow != nullptr && g_mainWindow->m_callbacks.ignore3 != nullptr)
        g_mainWindow->m_callbacks.ignore3(x, y, value);
}

UnitRecord* UnitByNumber(int n) {
    // The range is tested before the cast, since a negative number would turn into a huge index.
    // Row 0 is returned like any other, although the squad scans treat 0 as no unit.
    return n >= 0 && n < static_cast<int>(kBattleUnitRows) ? &BattleUnitTable[static_cast<std::size_t>(n)] : nullptr;
}

int IsPlayerSide(const UnitRecord& unit) { return BattleUnits().IsEnemySide(unit) == 0 ? 1 : 0; }

int CallIsOnMap(const UnitRecord& unit) { return BattleUnits().IsOnMap(unit); }

int IsUnitNumberOnMap(int n) {
    const UnitRecord* unit = UnitByNumber(n);
    return unit != nullptr ? CallIsOnMap(*unit) : 0;
}

SquadRecord* SquadRow(int n) {
    return n >= 0 && n < static_cast<int>(kSquadRows) ? &SquadTable[static_cast<std::size_t>(n)] : nullptr;
}

int CheckSortieSquads(int maximum, int flag) {
    bool available = false;
    for (int s = 1; s <= 3; ++s) {
        const SquadRecord& squad = SquadTable[static_cast<std::size_t>(s)];
        if (squad.notInPlay != 0) continue;
        for (const std::uint8_t n : squad.members) {
            if (n == 0 || n > maximum) continue;
            const UnitRecord& unit = BattleUnitTable[n];
            // Main units are numbers 1, 4, 7 and so on: 7 passes because 6 % 3 is 0, 8 does not.
            // One such unit on the map settles the answer at once, whatever the flag.
            if ((n - 1) % 3 == 0 && CallIsOnMap(unit) && IsPlayerSide(unit)) return 0;
            // A main unit that failed the test above can still count here as one to arrive.
            if (unit.appeared == 0 && unit.destroyed == 0) available = true;
        }
    }
    return flag != 0 && available ? 0 : 1;
}

void UpdateAllFindStates() {
    GameControl* control = RunningGameControl();
    for (std::size_t s = 8; s < kSquadRows; ++s) {
        for (const std::uint8_t n : SquadTable[s].members) {
            if (n == 0) continue;
            UnitRecord& unit = BattleUnitTable[n];
            if (control != nullptr && CallIsOnMap(unit)) control->UpdateFindState(unit, 0);
        }
    }
    // Redrawn once after the loop, so the minimap sees every new find state; this happens even
    // without a running battle.
    if (TheBattleServices().redrawMinimap) TheBattleServices().redrawMinimap(1);
}

int LowestUnitInSquad(const SquadRecord& squad, int type) {
    if (type < 0 || type > 2) return 0;
    int lowest = 0;
    for (const std::uint8_t n : squad.members) {
        // Numbers that cannot lower the result are skipped before the map test. With members 9, 4,
        // 6 and type 0, 9 is taken, 4 replaces it and 6 is passed over.
        if (n == 0 || (lowest != 0 && n >= lowest)) continue;
        const bool onMap = CallIsOnMap(BattleUnitTable[n]) != 0;
        if (type == 0 || (type == 1 && onMap) || (type == 2 && !onMap)) lowest = n;
    }
    return lowest;
}
