#include "battle/turns/ArriveWindow.h"

#include <algorithm>

#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "party/tables/SquadTable.h"
#include "platform/MessageQueue.h"

namespace {

constexpr std::size_t kFirstSquad = 1;
constexpr std::size_t kLastSquad = 63;

int SideOf(const UnitRecord& unit) {
    return BattleUnits().IsEnemySide(unit) ? GameControl::kEnemySide : GameControl::kPlayerSide;
}

}  // namespace

int ArriveWindow::GetSquadState(int side, const SquadRecord& squad) {
    if (squad.notInPlay != 0) return kNotInPlay;
    bool any = false;
    bool allAppeared = true;
    for (const std::uint8_t n : squad.members) {
        if (n == 0) continue;
        const UnitRecord& unit = BattleUnitTable[n];
        if (SideOf(unit) != side) return kNotInPlay;
        any = true;
        allAppeared = allAppeared && unit.appeared != 0;
    }
    if (!any) return kNotInPlay;
    if (allAppeared) return kAllAppeared;
    return squad.wait != 0 ? kWaiting : kDue;
}

int ArriveWindow::AdvanceTurn(int side) {
    GameControl* control = RunningGameControl();
    int state = 0;
    do {
        if (control != nullptr) control->NextTurn();
        state = 0;
        for (std::size_t s = kFirstSquad; s <= kLastSquad; ++s) {
            SquadRecord& squad = SquadTable[s];
            if (squad.wait != 0) --squad.wait;
            state |= GetSquadState(side, squad);
        }
        if (Main() != nullptr) Main()->PumpMessages(0);
    } while (state == kWaiting);
    if (state == 0) return -1;
    if (control != nullptr) {
        control->TurnUpkeep();
        control->ProcessHeldUnits();
    }
    return state;
}

void ArriveWindow::FastForward(int side) {
    int w = -1;
    for (std::size_t s = kFirstSquad; s <= kLastSquad; ++s) {
        const int state = GetSquadState(side, SquadTable[s]);
        if (state == kAllAppeared || state == kDue) break;
        if (state == kWaiting && (w < 0 || SquadTable[s].wait < w)) w = SquadTable[s].wait;
    }
    if (w - 1 <= 0) return;
    for (std::size_t s = kFirstSquad; s <= kLastSquad; ++s) {
        SquadRecord& squad = SquadTable[s];
        squad.wait = static_cast<std::uint8_t>(std::max(0, squad.wait - (w - 1)));
    }
    if (GameControl* control = RunningGameControl()) control->turn = w - 1;
}

void ArriveWindow::PlaceAtSpot(SquadRecord& squad) {
    GameControl* control = RunningGameControl();
    const TacticalMap& map = TheTacticalMap();
    const CHexMap hex(&TheTacticalMap());
    for (const std::uint8_t n : squad.members) {
        if (n == 0) continue;
        UnitRecord& unit = BattleUnitTable[n];
        if (BattleUnits().IsOnMap(unit) || unit.appeared != 0) continue;
        const MachineRecord& machine = BattleUnits().TypeOf(unit);
        if (map.UnitAt(unit.cellX, unit.cellY) != 0 ||
            hex.TerrainValue(machine.moveClass, 0, map.TerrainKind(unit.cellX, unit.cellY)) == 0) {
            continue;
        }
        if (control == nullptr || !control->PlaceUnitNear(unit, 0, 0, 0)) {
            unit.cellX = 0;
            unit.cellY = 0;
        } else if (squad.concealedArrival != 0) {
            unit.invisibleTurns = 15;
            unit.invisiblePower = 15;
        }
        if (control != nullptr) control->UpdateFindState(unit, 1);
    }
}

void ArriveWindow::Start() {
    for (std::size_t s = kFirstSquad; s <= kLastSquad; ++s) {
        if (GetSquadState(GameControl::kPlayerSide, SquadTable[s]) == kDue) PlaceAtSpot(SquadTable[s]);
    }
    if (GameControl* control = RunningGameControl()) plat::PostMessage(control->Handle(), MSG_BATTLE_STEP, 0, 0);
}

void ArriveWindow::PlaceEnemyArrivals() {
    for (std::size_t s = kFirstSquad; s <= kLastSquad; ++s) {
        if (GetSquadState(GameControl::kEnemySide, SquadTable[s]) == kDue) PlaceAtSpot(SquadTable[s]);
    }
}
