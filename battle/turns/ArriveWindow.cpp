#include "battle/turns/ArriveWindow.h"

#include <algorithm>
#include <vector>

#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/EnemyWindow.h"
#include "campaign/tables/MissionTable.h"
#include "party/tables/SquadTable.h"

namespace {

constexpr int kMarkFirst = 1;
constexpr int kMarkLast = 48;
constexpr std::int16_t kArrivalMark = 1;
constexpr int kConcealedArrival = 15;
// The range layer's look of the cells a member may be sent to.
constexpr std::uint32_t kArrivalCellsArgb = 0x8000A0FFu;

// "転送場所を指定してください@$c": the notice closes by itself once shown.
constexpr const char* kPickNotice =
    "\x93\x5D\x91\x97\x8F\xEA\x8F\x8A\x82\xF0\x8E\x77\x92\xE8\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2"
    "@$c";

int SideOf(const UnitRecord& unit) {
    return BattleUnits().IsEnemySide(unit) ? GameControl::kEnemySide : GameControl::kPlayerSide;
}

// Whether the cell's terrain lets the unit's movement class stand there at all.
bool OpenTo(const UnitRecord& unit, const TacticalMap& map, int x, int y) {
    const CHexMap hex(const_cast<TacticalMap*>(&map));
    return map.Contains(x, y) && hex.TerrainValue(BattleUnits().TypeOf(unit).moveClass, 0, map.TerrainKind(x, y)) != 0;
}

// The squad's mission row, or nullptr for a row past the table.
const MissionRecord* MissionOf(const SquadRecord& squad) {
    return squad.missionRow < MissionTable.size() ? &MissionTable[squad.missionRow] : nullptr;
}

void RebuildUnitMarkers() {
    if (TheBattleServices().rebuildUnitMarkers) TheBattleServices().rebuildUnitMarkers();
}

// What follows every placing: a unit that could not be put on the map keeps no cell; one that
// arrives with a concealed squad is concealed; the other side's view of it is updated.
void AfterPlacing(GameControl* control, const SquadRecord& squad, UnitRecord& unit, int placed) {
    if (placed == 0) {
        unit.cellX = 0;
        unit.cellY = 0;
    } else if (squad.concealedArrival != 0) {
        unit.invisibleTurns = kConcealedArrival;
        unit.invisiblePower = kConcealedArrival;
    }
    if (control != nullptr) control->UpdateFindState(unit, 1);
}

// A member of a squad that arrives on its own stored cell: not when the cell is taken or its
// terrain is closed to the unit.
bool StoredCellUsable(const UnitRecord& unit) {
    const TacticalMap& map = TheTacticalMap();
    return map.UnitAt(unit.cellX, unit.cellY) == 0 && OpenTo(unit, map, unit.cellX, unit.cellY);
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
        for (int s = kFirstSquad; s <= kLastSquad; ++s) {
            SquadRecord& squad = SquadTable[static_cast<std::size_t>(s)];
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
    for (int s = kFirstSquad; s <= kLastSquad; ++s) {
        const SquadRecord& squad = SquadTable[static_cast<std::size_t>(s)];
        const int state = GetSquadState(side, squad);
        if (state == kAllAppeared || state == kDue) break;
        if (state == kWaiting && (w < 0 || squad.wait < w)) w = squad.wait;
    }
    if (w - 1 <= 0) return;
    for (int s = kFirstSquad; s <= kLastSquad; ++s) {
        SquadRecord& squad = SquadTable[static_cast<std::size_t>(s)];
        squad.wait = static_cast<std::uint8_t>(std::max(0, squad.wait - (w - 1)));
    }
    if (GameControl* control = RunningGameControl()) control->turn = w - 1;
}

// ---- phase 2

void ArriveWindow::Start() {
    squadCounter = 0;
    memberIndex = 0;
    m_awaitingPick = false;
    m_phaseOver = false;
    PostToSelf(MSG_ARRIVE_GROUP);
}

plat::LRESULT ArriveWindow::OnMessage(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
    switch (message) {
        case MSG_ARRIVE_GROUP: OnNextGroup(); return 0;
        case MSG_ARRIVE_UNIT: OnNextMember(); return 0;
        default: return HiddenBattleWindow::OnMessage(message, wParam, lParam);
    }
}

SquadRecord* ArriveWindow::CurrentSquad() const {
    if (squadCounter < kFirstSquad || squadCounter > kLastSquad) return nullptr;
    return &SquadTable[static_cast<std::size_t>(squadCounter)];
}

void ArriveWindow::OnNextGroup() {
    if (m_phaseOver) return;
    // The last row was visited already (its members picked one by one): the phase ends here,
    // never reading past the table.
    if (squadCounter >= kLastSquad) {
        EndPhase();
        return;
    }
    ++squadCounter;
    SquadRecord& squad = *CurrentSquad();
    if (GetSquadState(GameControl::kPlayerSide, squad) == kDue) {
        const MissionRecord* mission = MissionOf(squad);
        placementMode = mission != nullptr ? mission->arrivalMode : kAtStoredCells;
        switch (placementMode) {
            case kNearWithin5: PlaceNear(squad, 5); break;
            case kNearWithin1: PlaceNear(squad, 1); break;
            case kPickedByPlayer:
                StartPick(squad);
                return;  // it posts the next step itself
            // Mode 0, and any mode the data does not know: the members' own cells.
            default: PlaceAtSpot(squad); break;
        }
    }
    if (squadCounter >= kLastSquad) {
        EndPhase();
    } else {
        PostToSelf(MSG_ARRIVE_GROUP);
    }
}

void ArriveWindow::EndPhase() {
    if (m_phaseOver) return;
    m_phaseOver = true;
    m_awaitingPick = false;
    ClearMarks();
    PostBattleStep();
}

void ArriveWindow::StartPick(SquadRecord& squad) {
    memberIndex = kNoMember;
    for (int slot = 0; slot < kSquadSlots; ++slot) {
        const std::uint8_t n = squad.members[static_cast<std::size_t>(slot)];
        if (n != 0 && BattleUnitTable[n].appeared == 0) {
            memberIndex = slot;
            break;
        }
    }
    PostToSelf(memberIndex != kNoMember ? MSG_ARRIVE_UNIT : MSG_ARRIVE_GROUP);
}

void ArriveWindow::NextMember() {
    ++memberIndex;
    if (memberIndex < kSquadSlots) {
        PostToSelf(MSG_ARRIVE_UNIT);
    } else {
        ClearMarks();
        PostToSelf(MSG_ARRIVE_GROUP);
    }
}

void ArriveWindow::OnNextMember() {
    const SquadRecord* squad = CurrentSquad();
    if (m_phaseOver || squad == nullptr || m_awaitingPick) return;
    if (memberIndex < 0 || memberIndex >= kSquadSlots) {
        // No member slot left to look at: on to the next squad.
        ClearMarks();
        PostToSelf(MSG_ARRIVE_GROUP);
        return;
    }
    const std::uint8_t n = squad->members[static_cast<std::size_t>(memberIndex)];
    if (n == 0 || BattleUnitTable[n].appeared != 0 || MarkArrivalCells(BattleUnitTable[n]) == 0) {
        NextMember();
        return;
    }
    BattleServices& services = TheBattleServices();
    if (services.showUnitInPanel) services.showUnitInPanel(BattleUnitTable[n]);
    ShowNotice(kPickNotice);
    // Only now the member waits for its cell: a click made while the notice showed was not
    // meant for it.
    m_awaitingPick = true;
}

int ArriveWindow::MarkArrivalCells(const UnitRecord& unit) {
    TacticalMap& map = TheTacticalMap();
    const CUnitData& units = BattleUnits();
    BattleServices& services = TheBattleServices();
    if (services.clearRangeLayer) services.clearRangeLayer();
    if (services.setRangeLayerColour) services.setRangeLayerColour(kArrivalCellsArgb);
    int marked = 0;
    for (int y = kMarkFirst; y <= kMarkLast; ++y) {
        for (int x = kMarkFirst; x <= kMarkLast; ++x) {
            CellState* state = map.StateAt(x, y);
            if (state == nullptr) continue;
            state->mark = 0;
            const std::uint16_t occupant = map.UnitAt(x, y);
            // An enemy the player has not found counts as empty ground: the player cannot know
            // it is there.
            const bool free = occupant == 0 && OpenTo(unit, map, x, y);
            const bool unseenEnemy = occupant != 0 && occupant < kBattleUnitRows &&
                                     units.IsEnemySide(BattleUnitTable[occupant]) != 0 &&
                                     BattleUnitTable[occupant].findState == 0;
            if (!free && !unseenEnemy) continue;
            state->mark = kArrivalMark;
            if (services.addRangeCell) services.addRangeCell(x, y);
            ++marked;
        }
    }
    return marked;
}

void ArriveWindow::OnCellClicked(int x, int y, int flags, int column, int row) {
    (void)x;
    (void)y;
    (void)flags;
    const CellState* state = TheTacticalMap().StateAt(column, row);
    if (placementMode != kPickedByPlayer || !m_awaitingPick || state == nullptr || state->mark != kArrivalMark) return;
    SquadRecord* squad = CurrentSquad();
    if (squad == nullptr || memberIndex < 0 || memberIndex >= kSquadSlots) return;
    // The pick is taken: a second click before the next member's cells are marked finds no
    // marks and no member waiting.
    m_awaitingPick = false;
    ClearMarks();
    UnitRecord& unit = BattleUnitTable[squad->members[static_cast<std::size_t>(memberIndex)]];
    GameControl* control = RunningGameControl();
    unit.cellX = column;
    unit.cellY = row;
    unit.watching = 0;
    const int placed = control != nullptr ? control->PlaceUnitNear(unit, 0, 1, 1) : 0;
    if (placed != 0) {
        control->UpdateSight(unit, 1, 0);
        if (squad->concealedArrival != 0) {
            unit.invisibleTurns = kConcealedArrival;
            unit.invisiblePower = kConcealedArrival;
        }
        control->UpdateFindState(unit, 1);
    } else {
        unit.cellX = 0;
        unit.cellY = 0;
    }
    NextMember();
}

void ArriveWindow::ClearMarks() {
    TacticalMap& map = TheTacticalMap();
    for (int y = kMarkFirst; y <= kMarkLast; ++y) {
        for (int x = kMarkFirst; x <= kMarkLast; ++x) {
            if (CellState* state = map.StateAt(x, y)) state->mark = 0;
        }
    }
    if (TheBattleServices().clearRangeLayer) TheBattleServices().clearRangeLayer();
}

// ---- placing

void ArriveWindow::PlaceAtSpot(SquadRecord& squad) {
    GameControl* control = RunningGameControl();
    for (const std::uint8_t n : squad.members) {
        if (n == 0) continue;
        UnitRecord& unit = BattleUnitTable[n];
        if (BattleUnits().IsOnMap(unit) || unit.appeared != 0 || !StoredCellUsable(unit)) continue;
        AfterPlacing(control, squad, unit, control != nullptr ? control->PlaceUnitNear(unit, 0, 0, 0) : 0);
    }
    RebuildUnitMarkers();
}

void ArriveWindow::PlaceNear(SquadRecord& squad, int r) {
    GameControl* control = RunningGameControl();
    const MissionRecord* mission = MissionOf(squad);
    if (mission == nullptr || squad.startPoint >= mission->arrivalPoints.size()) {
        // No start point to arrive near: the squad stays off the map.
        RebuildUnitMarkers();
        return;
    }
    const ArrivalPoint& centre = mission->arrivalPoints[squad.startPoint];
    TacticalMap& map = TheTacticalMap();
    const CHexMap hex(&map);
    const std::unique_ptr<CCellList> area = hex.CellsWithin(centre.x, centre.y, r);
    for (const std::uint8_t n : squad.members) {
        if (n == 0) continue;
        UnitRecord& unit = BattleUnitTable[n];
        if (unit.appeared != 0) continue;
        std::vector<plat::POINT> candidates;
        for (const CellRecord* cell : area->Records()) {
            if (!OpenTo(unit, map, cell->x, cell->y)) continue;
            const std::uint16_t occupant = map.UnitAt(cell->x, cell->y);
            // Within 1 an occupied cell is a way in, through close combat, but only against the
            // other side: a squad mate's cell is never fought for.
            if (occupant != 0 &&
                (r != 1 || occupant >= kBattleUnitRows || SideOf(BattleUnitTable[occupant]) == SideOf(unit))) {
                continue;
            }
            candidates.push_back(cell->Point());
        }
        if (candidates.empty()) continue;  // nowhere to arrive: it stays off the map
        const plat::POINT pick = candidates[MainWindow::Random() % candidates.size()];
        unit.cellX = pick.x;
        unit.cellY = pick.y;
        const int placed = control != nullptr ? control->PlaceUnitNear(unit, 0, r == 1 ? 1 : 0, 0) : 0;
        AfterPlacing(control, squad, unit, placed);
    }
    RebuildUnitMarkers();
}

// ---- phase 6

void ArriveWindow::PlaceEnemyArrivals() {
    GameControl* control = RunningGameControl();
    EnemyWindow* enemy = Main() != nullptr ? Main()->m_enemyWindow : nullptr;
    for (int s = kFirstSquad; s <= kLastSquad; ++s) {
        SquadRecord& squad = SquadTable[static_cast<std::size_t>(s)];
        if (GetSquadState(GameControl::kEnemySide, squad) != kDue) continue;
        for (const std::uint8_t n : squad.members) {
            if (n == 0) continue;
            UnitRecord& unit = BattleUnitTable[n];
            // A member that has appeared already stands on the map (or fell there).
            if (unit.appeared != 0 || !StoredCellUsable(unit)) continue;
            const int placed = control != nullptr ? control->PlaceUnitNear(unit, 0, 0, 0) : 0;
            AfterPlacing(control, squad, unit, placed);
            // It acts before the next member arrives; a unit that did not get onto the map
            // has nothing to act with.
            if (placed != 0 && enemy != nullptr) enemy->ActOnArrival(unit);
        }
    }
    RebuildUnitMarkers();
}
