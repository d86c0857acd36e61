/*
 * Drives a battle as a chain of posted step messages, each handled by StepPhase, which picks the
 * next phase and runs it. A phase that finishes at once posts the next step itself; one handed to
 * a service window relies on that window to post it. Ending the battle breaks the chain: the step
 * returns without posting and the main window gets the return message instead. Services are
 * optional hooks, tested before each call, so the cycle also runs without them. At each side's
 * turn start the units' points are refilled out of their supply.
 */
#include "battle/rules/GameControl.h"

#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/Init.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "render/QZDraw.h"

GameControl::GameControl(MainWindow* mainWindow) : m_mainWindow(mainWindow) {
    CreateMessageWindow(mainWindow ? mainWindow->Handle() : 0);
    // The stored callback captures this object, so it must not outlive it; OnFinalRelease clears
    // it before the delete.
    TheSceneServices().unitMarkInfo = [this](int unit, UnitMarkerInfo& info) { return GetUnitMarkInfo(unit, info); };
}

GameControl::~GameControl() = default;

plat::LRESULT GameControl::WindowProc(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (message == MSG_BATTLE_STEP) {
        // wParam carries the resume flag; PostStep sends 0, so an ordinary step always advances
        // the phase.
        return StepPhase(static_cast<int>(wParam));
    }
    return plat::Window::WindowProc(message, wParam, lParam);
}

void GameControl::OnFinalRelease() {
    TheSceneServices().unitMarkInfo = nullptr;
    delete this;
}

namespace {

// Posting instead of calling lets the current step return to the message loop first, so the phases
// do not nest ever deeper on the stack.
void PostStep(plat::HWND self) { plat::PostMessage(self, MSG_BATTLE_STEP, 0, 0); }

// A phase that a window of the battle turns runs: it posts the next step when it is done. With
// no such window the phase is over at once.
void HandOver(const std::function<void()>& window, plat::HWND self) {
    if (window) {
        window();
    } else {
        PostStep(self);
    }
}

}  // namespace

int GameControl::StepPhase(int resume) {
    BattleServices& services = TheBattleServices();
    // Both are 0 only before the first step. The phase is set to 1 here, so this branch is not
    // taken again.
    if (turn == 0 && phase == 0) {
        // The first step of a new battle: the player units' start values, the empty turns
        // before the player's first arrival skipped, and the scenario's turn latch.
        CInit::InitBattleUnits(Units());
        if (services.fastForward) services.fastForward(kPlayerSide);
        phase = kPhaseTurnStart;
        if (services.battleStartHook) services.battleStartHook();
    } else {
        if (resume == 0) {
            // The remainder wraps the cycle: phase 3 gives 3 % 7 + 1 = 4, and phase 7 gives 0 + 1
            // = 1.
            phase = static_cast<std::uint8_t>(phase % kPhaseEnemyTurn + 1);
        } else {
            // On resuming, the phase stays as restored and is run from its beginning; only the
            // display is brought up to date.
            if (services.showStatusPanel) services.showStatusPanel();
            if (services.redrawMinimap) services.redrawMinimap(1);
        }
        if (m_mainWindow != nullptr) m_mainWindow->DrawCellInfo(0);
    }

    switch (phase) {
        case kPhaseTurnStart: StepTurnStart(); break;
        case kPhasePlayerArrivals: HandOver(services.startArrivals, Handle()); break;
        case kPhasePlayerTurnStart: StepPlayerTurnStart(); break;
        case kPhasePlayerTurn: HandOver(services.startPlayerTurn, Handle()); break;
        case kPhaseEnemyTurnStart: StepEnemyTurnStart(); break;
        case kPhaseEnemyArrivals:
            if (services.placeEnemyArrivals) services.placeEnemyArrivals();
            // Enemy arrivals are placed within the call, with no window to report back, so the
            // next step is posted here.
            PostStep(Handle());
            break;
        case kPhaseEnemyTurn: HandOver(services.startEnemyPhase, Handle()); break;
        default: break;
    }
    return 0;
}

void GameControl::StepTurnStart() {
    BattleServices& services = TheBattleServices();
    int state = 1;
    if (services.advanceTurn) {
        state = services.advanceTurn(kPlayerSide);
    } else {
        NextTurn();
    }
    // Returning without posting is what stops the cycle; a further step would run the next phase
    // of a finished battle.
    if (state == -1) {
        EndBattleByHook();
        return;
    }
    PostStep(Handle());
}

void GameControl::StepPlayerTurnStart() {
    BattleServices& services = TheBattleServices();
    ResetSight(kPlayerSide);
    ResetSight(kEnemySide);
    const int firstOnMap = RefillPoints(kPlayerSide);
    if (services.rebuildUnitMarkers) services.rebuildUnitMarkers();
    const int check = services.playerPhaseHook ? services.playerPhaseHook() : 0;
    // Runs after the hook, so that units the hook placed or changed are taken into account, and
    // before the result is tested.
    UpdateAllFindStates();
    if (check == 1 || check == 2) {
        // The hook answers 1 for won and 2 for lost, while EndBattle takes 0 and 1, hence the
        // subtraction.
        EndBattle(check - 1);
        return;
    }
    if (firstOnMap != 0) {
        const UnitRecord& unit = BattleUnitTable[static_cast<std::size_t>(firstOnMap)];
        if (services.scrollToCell) services.scrollToCell(unit.cellX, unit.cellY);
        if (g_draw != nullptr) g_draw->Wait(250);
    }
    PostStep(Handle());
}

void GameControl::StepEnemyTurnStart() {
    BattleServices& services = TheBattleServices();
    ResetSight(kPlayerSide);
    ResetSight(kEnemySide);
    RefillPoints(kEnemySide);
    const int check = services.enemyPhaseHook ? services.enemyPhaseHook() : 0;
    if (check == 1 || check == 2) {
        EndBattle(check - 1);
        return;
    }
    PostStep(Handle());
}

void GameControl::NextTurn() {
    ++turn;
    if (m_mainWindow != nullptr) m_mainWindow->DrawTurnNumber(turn);
}

void GameControl::EndBattle(int result) {
    BattleServices& services = TheBattleServices();
    RemoveGuiControls(1);
    LockRenderer(0);
    // The hook runs before the result files are written, so that what it changes is part of
    // the end-of-battle image.
    if (services.battleEndHook) services.battleEndHook(0);
    WriteResult(result);
}

void GameControl::EndBattleByHook() {
    BattleServices& services = TheBattleServices();
    RemoveGuiControls(1);
    LockRenderer(0);
    const int answer = services.battleEndHook ? services.battleEndHook(0) : 0;
    // Without a hook the answer is 0, which counts as a loss.
    WriteResult(answer == 1 ? 0 : 1);
}

void GameControl::WriteResult(int result) {
    if (m_mainWindow == nullptr) return;
    if (result == 0) {
        m_mainWindow->EndBattleResult0();
    } else {
        m_mainWindow->EndBattleResult1();
    }
    // Posted after the result call has returned, so the main window handles the return only once
    // the result is written.
    plat::PostMessage(m_mainWindow->Handle(), MSG_RETURN_FROM_BATTLE, 0, 0);
}

const CUnitData& GameControl::Units() const {
    if (m_mainWindow != nullptr && m_mainWindow->m_unitData != nullptr) return *m_mainWindow->m_unitData;
    return BattleUnits();
}

int GameControl::RefillPoints(int ownSide) {
    int firstOnMap = 0;
    // Row 0 is skipped because unit number 0 stands for no unit, which is also what the return
    // value 0 means.
    for (std::size_t n = 1; n < kBattleUnitRows; ++n) {
        UnitRecord& unit = BattleUnitTable[n];
        RefillUnit(unit, ownSide);
        // Looks for a player unit whichever side is being refilled; the enemy turn start ignores
        // the answer.
        if (firstOnMap == 0 && Units().IsEnemySide(unit) == 0 && Units().IsOnMap(unit)) {
            firstOnMap = static_cast<int>(n);
        }
    }
    return firstOnMap;
}

namespace {

// Points p back up to their maximum from the supply: a unit below its maximum takes at most
// what the supply holds, a unit above it drops to it and keeps its supply.
void RefillFromSupply(std::uint8_t& points, std::uint8_t maxPoints, std::uint16_t& supply) {
    // The difference is signed. With 40 of 100 points and a supply of 25, d is cut from 60 to 25,
    // giving 65 points and no supply. With 120 of 100, d is -20, so the points fall to 100 and the
    // supply is not charged.
    int d = int{maxPoints} - int{points};
    if (d > int{supply}) d = supply;
    points = static_cast<std::uint8_t>(points + d);
    if (d > 0) supply = static_cast<std::uint16_t>(supply - d);
}

}  // namespace

// Called for every unit at both turn starts, so within one turn cycle a unit refills AP at its own
// side's start and PP at the other side's, both from the same supply.
void GameControl::RefillUnit(UnitRecord& unit, int ownSide) {
    unit.turnFlag = 0;
    const int side = Units().IsEnemySide(unit) ? kEnemySide : kPlayerSide;
    if (side == ownSide) {
        // Ending a turn with almost nothing left teaches the pair something.
        if (unit.ap < unit.maxAp / 10) Units().GainExpAgi6Spi3(unit);
        RefillFromSupply(unit.ap, unit.maxAp, unit.supply);
        // An armed reaction lasts through the other side's turn and lapses here, when its own
        // side's turn starts again.
        for (OptionSlot& slot : unit.options) slot.armed = 0;
    } else {
        if (unit.pp < unit.maxPp / 10) Units().GainExpSen6(unit);
        RefillFromSupply(unit.pp, unit.maxPp, unit.supply);
    }
}
