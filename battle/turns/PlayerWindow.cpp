/*
 * Runs the player's phase from its announcement to its end and turns map clicks into unit
 * commands. With no command pending, a left click on a unit the player may control opens its menu;
 * otherwise the click goes to the pending command's handler, mostly on marked cells only, and a
 * right click generally cancels. pendingCommand ties these steps together: handlers clear it when
 * their command is over, and the phase cannot end before that. A scenario hook may also finish the
 * whole battle from within a click.
 */
#include "battle/turns/PlayerWindow.h"

#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitRecord.h"
#include "battle/turns/AllMap.h"
#include "battle/turns/PlayerTurnServices.h"
#include "battle/turns/TacticsScreen.h"
#include "battle/turns/UnitStatusPanel.h"
#include "media/MessageText.h"
#include "platform/MessageQueue.h"

namespace {

// The notice that announces the player's turn.
constexpr int kTextPlayerTurn = 140;
// A unit with every status bit 0-4 set can do nothing at all: no menu.
constexpr std::uint8_t kFullyBlocked = 31;

// End codes of the scenario's hooks.
constexpr int kHookGoesOn = 0;
constexpr int kHookWon = 1;
constexpr int kHookLost = 2;

void RebuildUnitMarkers() {
    if (const auto& rebuild = TheBattleServices().rebuildUnitMarkers) rebuild();
}

// A cell without state counts as unmarked, so a click there is ignored.
bool IsMarked(int column, int row) {
    const CellState* state = TheTacticalMap().StateAt(column, row);
    return state != nullptr && state->mark != 0;
}

}  // namespace

void PlayerWindow::StartTurn() {
    const BattleServices& s = TheBattleServices();
    // The map picture first: the view may have been turned back since it was loaded (a restored
    // battle starts unturned), and the redraw lays the units onto whatever picture is loaded.
    if (g_mainWindow != nullptr && g_mainWindow->m_allMap != nullptr) g_mainWindow->m_allMap->LoadMapPicture();
    if (s.redrawMinimap) s.redrawMinimap(1);
    if (s.showStatusPanel) s.showStatusPanel();
    ShowNotice(GetMessageText(kTextPlayerTurn).c_str());
    // Until this is set, EndPhase returns without doing anything.
    phaseActive = 1;
    if (const auto& add = ThePlayerTurnServices().addTacticsButtons) {
        add();
    } else if (g_mainWindow != nullptr && g_mainWindow->m_tactics != nullptr) {
        g_mainWindow->m_tactics->AddTacticsButtons();
    }
}

// Ignored while a command still waits. Clearing phaseActive before PostBattleStep makes a repeated
// call return early, so the step is taken once per phase.
void PlayerWindow::EndPhase() {
    if (pendingCommand != 0 || phaseActive == 0) return;
    phaseActive = 0;
    PostBattleStep();
}

// The target cell arrives as column and row; x and y only place the command menu.
void PlayerWindow::OnMapClick(int x, int y, int flags, int column, int row) {
    (void)flags;
    if (m_moveRunning) return;  // the move's own pump: the command is busy
    const plat::POINT cell{column, row};
    if (pendingCommand == 0) {
        const int number = UnitAtCell(column, row);
        UnitRecord* clicked = number != 0 ? UnitByNumber(number) : nullptr;
        if (clicked == nullptr) return;
        // A unit of another side also gets the menu while its controlTurns is not 0.
        if ((IsPlayerSide(*clicked) || clicked->controlTurns != 0) && clicked->blockMask != kFullyBlocked) {
            OpenCommandMenu(plat::POINT{x, y}, *clicked);
        }
        return;
    }
    if (unit == nullptr) return;
    // Tested before the mark check because detection has no single target: a click on any cell
    // brings up the question.
    if (pendingCommand == command::kDetect) {
        Detect(*unit);
        ReshowUnit(*unit);
        RebuildUnitMarkers();
        pendingCommand = 0;
        return;
    }
    // A click beside the marks leaves the command and its marks in place, so the player can simply
    // click again.
    if (!IsMarked(column, row)) return;
    switch (pendingCommand) {
        case command::kCombatMove:
        case command::kPatrolMove:
        case command::kAlertMove:
        // MoveTo works out the kind of move from how far pendingCommand lies above kCombatMove, so
        // the four commands share one call.
        case command::kFlightMove: MoveTo(*unit, cell, 1); break;
        case command::kAttack:
            if (slotIndex >= 0 && slotIndex < UnitRecord::kWeaponSlots) {
                AttackAt(*unit, unit->weapons[static_cast<std::size_t>(slotIndex)], cell, 1);
            }
            break;
        case command::kMagic:
        case command::kCombatOption: CommandClick(cell, 0); break;
        case command::kHandOver:
            HandOver(*unit, cell, 1);
            ReshowUnit(*unit);
            break;
        case command::kScenario: {
            const auto& hook = TheBattleServices().cellCommandHook;
            const int apBefore = unit->ap;
            const int result = hook ? hook(unit, column, row, 1) : kHookGoesOn;
            // The panel is redrawn only if the hook changed the AP, for example from 12 to 9.
            if (unit->ap != apBefore) ReshowUnit(*unit);
            FinishScenarioCommand(result, false);
            if (result == kHookWon || result == kHookLost) return;  // the battle is over
            break;
        }
        default: break;
    }
    RebuildUnitMarkers();
}

// The handler gets the window itself and has to clear pendingCommand when it is done, or the
// command goes on waiting.
void PlayerWindow::CommandClick(plat::POINT cell, int right) {
    if (const auto& click = ThePlayerTurnServices().commandClick) {
        click(*this, pendingCommand, cell, right);
    } else {
        pendingCommand = 0;
    }
}

void PlayerWindow::OnRightClick(int x, int y, int flags, int column, int row) {
    (void)x;
    (void)y;
    (void)flags;
    if (unit == nullptr) return;
    const plat::POINT cell{column, row};
    switch (pendingCommand) {
        case command::kCombatMove:
        case command::kPatrolMove:
        case command::kAlertMove:
        case command::kFlightMove:
            if (m_moveRunning) {
                // The map stays with the running move; MoveTo ends the command once it returns.
                if (GameControl* control = RunningGameControl()) control->stopMove = 1;
                m_cancelMove = true;
            } else if (moveCosts) {
                // With confirm 0, MoveTo asks nothing and moves nothing; it wipes the marks and
                // ends the command.
                MoveTo(*unit, cell, 0);
            }
            break;
        case command::kDetect:
            if (targetCells) {
                CHexMap(&TheTacticalMap()).ClearMarks(*targetCells);
                targetCells.reset();
                pendingCommand = 0;
            }
            break;
        case command::kScenario:
            // The last argument 0 tells the hook of a cancel, where a left click passes 1. Its
            // answer is not used.
            if (const auto& hook = TheBattleServices().cellCommandHook) hook(unit, column, row, 0);
            pendingCommand = 0;
            break;
        case command::kAttack:
            if (targetCells && slotIndex >= 0 && slotIndex < UnitRecord::kWeaponSlots) {
                AttackAt(*unit, unit->weapons[static_cast<std::size_t>(slotIndex)], cell, 0);
            }
            break;
        case command::kMagic:
        case command::kCombatOption: CommandClick(cell, 1); break;
        case command::kHandOver: HandOver(*unit, cell, 0); break;
        default: break;
    }
}

// Codes 1 and 2 end the battle and 0 ends the command. With any other code the command waits: it
// is set pending when it was just started, and after a click it is pending already.
void PlayerWindow::FinishScenarioCommand(int result, bool fromStart) {
    if (result == kHookWon || result == kHookLost) {
        const BattleServices& s = TheBattleServices();
        // The two cases run in opposite order: a win calls the hook before EndBattleResult0, a
        // defeat calls it after EndBattleResult1.
        if (result == kHookWon) {
            if (s.battleEndHook) s.battleEndHook(0);
            if (g_mainWindow != nullptr) g_mainWindow->EndBattleResult0();
        } else {
            if (g_mainWindow != nullptr) g_mainWindow->EndBattleResult1();
            if (s.battleEndHook) s.battleEndHook(0);
        }
        // Whichever hook ended the battle, the screen is left clean and the battle ends once.
        (void)fromStart;
        // With phaseActive at 0 a later EndPhase returns early, so no further battle step follows
        // a finished battle.
        pendingCommand = 0;
        phaseActive = 0;
        RemoveGuiControls(1);
        LockRenderer(0);
        // Posted rather than called, so the return from battle is handled from the message queue
        // and not in the middle of this click.
        if (g_mainWindow != nullptr) plat::PostMessage(g_mainWindow->Handle(), MSG_RETURN_FROM_BATTLE, 0, 0);
        return;
    }
    if (result == kHookGoesOn) {
        pendingCommand = 0;
    } else if (fromStart) {
        pendingCommand = command::kScenario;  // the command waits for its target
    }
}

void PlayerWindow::ReshowUnit(UnitRecord& shown) const {
    // The panel ignores the unit it already shows: forgotten first, it draws it afresh.
    if (g_mainWindow != nullptr && g_mainWindow->m_statusPanel != nullptr) g_mainWindow->m_statusPanel->Forget();
    if (const auto& show = TheBattleServices().showUnitInPanel) show(shown);
}

// Goes over the whole map, so it needs no list of what was marked and also removes marks left by
// another command. The range layer is kept apart from the cell marks and has to be cleared as
// well.
void PlayerWindow::ClearAllMarks() {
    TacticalMap& map = TheTacticalMap();
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            if (CellState* state = map.StateAt(x, y)) state->mark = 0;
        }
    }
    if (const auto& clear = TheBattleServices().clearRangeLayer) clear();
}

// Releases the window's own lists only; marks already set in the map's cells stay.
void PlayerWindow::OnClose() {
    moveCosts.reset();
    pickedCells.reset();
    areaCells.reset();
    targetCells.reset();
}
