/*
 * Gives the enemy AI its random draws, its battle controller and short reads of unit and map
 * state, mostly by forwarding to the battle rules. The only state kept here is the controller
 * override; waypoints are stored as raw bytes inside the unit record.
 */
#include "battle/turns/AiServices.h"

#include "app/MainWindow.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "platform/LittleEndian.h"

namespace {

GameControl* g_aiControl = nullptr;

// The waypoint's two ints lie in the record's bytes 4-11, inside the block the record keeps
// unnamed from byte 2.
constexpr std::size_t kWaypointX = 2;
// Offsets count from the block's start at record byte 2, so record byte 8 becomes 8 - 2 = 6.
constexpr std::size_t kWaypointY = 6;

std::int32_t ReadInt(const UnitRecord& unit, std::size_t at) {
    return static_cast<std::int32_t>(le::Get32(unit.reserved2.data() + at));
}

void WriteInt(UnitRecord& unit, std::size_t at, std::int32_t value) {
    le::Put32(unit.reserved2.data() + at, static_cast<std::uint32_t>(value));
}

}  // namespace

std::uint32_t AiRandom() {
    if (g_mainWindow != nullptr && g_mainWindow->m_callbacks.random != nullptr)
        return g_mainWindow->m_callbacks.random();
    return MainWindow::Random();
}

// With p = 30 the remainders 0-29 pass; p = 0 never passes and p = 100 always does.
bool AiPercent(int p) { return AiRandom() % 100u < static_cast<std::uint32_t>(p); }

GameControl* AiControl() { return g_aiControl != nullptr ? g_aiControl : RunningGameControl(); }

void SetAiControl(GameControl* control) { g_aiControl = control; }

plat::POINT AiWaypoint(const UnitRecord& unit) { return {ReadInt(unit, kWaypointX), ReadInt(unit, kWaypointY)}; }

void SetAiWaypoint(UnitRecord& unit, plat::POINT cell) {
    WriteInt(unit, kWaypointX, cell.x);
    WriteInt(unit, kWaypointY, cell.y);
}

int AiLeash(const UnitRecord& unit) { return unit.enemyPhaseValues[0]; }

// The mask drops the byte's upper six bits, so a value of 6 (binary 110) gives group 2.
int AiTargetGroup(const UnitRecord& unit) { return unit.enemyPhaseValues[1] & 3; }

bool IsAiSide(const UnitRecord& unit) { return BattleUnits().IsEnemySide(unit) != 0; }

bool IsFoundPlayerUnit(const UnitRecord& unit) { return !IsAiSide(unit) && unit.findState != 0; }

UnitRecord* AiUnitAt(int x, int y) {
    // Number 0 stands for an empty cell and is not looked up.
    const std::uint16_t n = TheTacticalMap().UnitAt(x, y);
    return n != 0 ? UnitByNumber(n) : nullptr;
}

plat::POINT AiCellOf(const UnitRecord& unit) { return {unit.cellX, unit.cellY}; }

bool AiIsOnMap(const UnitRecord& unit) { return BattleUnits().IsOnMap(unit) != 0; }
