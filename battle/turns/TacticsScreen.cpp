/*
 * Handles the battle map's controls and keeps the cell markers. AddTacticsButtons copies table
 * rows into the GUI with this screen as listener, and presses come back through OnCommand. That
 * drops the four guarded commands while the player window has a command pending and passes the
 * others on. Ending the turn, retreating and opening the system menu take the buttons down before
 * they signal the player window or main window. The markers are independent of this: an owned list
 * searched by cell.
 */
#include "battle/turns/TacticsScreen.h"

#include <algorithm>

#include "app/ControlTables.h"
#include "app/GameParts.h"
#include "app/GuiControl.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "battle/rules/BattleServices.h"
#include "battle/turns/AllMap.h"
#include "battle/turns/ModalPanel.h"
#include "battle/turns/PlayerWindow.h"
#include "battle/turns/TacticsInfoScreen.h"
#include "media/MessageText.h"
#include "platform/Input.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "render/QZDraw.h"

namespace {

constexpr int kYes = 6;
constexpr int kQuestion = 4;
constexpr int kQuestionFace = 16;
constexpr std::size_t kButtonRows = 9;  // the battle map's rows its screen adds

// "撤退します。よろしいですか？"
constexpr const char* kRetreatQuestion =
    "\x93\x50\x91\xDE\x82\xB5\x82\xDC\x82\xB7\x81\x42\x82\xE6\x82\xEB\x82\xB5\x82\xA2\x82\xC5\x82\xB7\x82\xA9\x81\x48";

bool Ask(const char* text) { return ShowMessageWindow(text, kQuestion, kQuestionFace, -1, "") == kYes; }

}  // namespace

CTacticsScreen::CTacticsScreen(MainWindow* window) : m_window(window ? window : ModalPanel::GameWindow()) {}

CTacticsScreen::~CTacticsScreen() = default;

void CTacticsScreen::SetMarker(CellMarker* marker) {
    if (marker == nullptr) return;
    std::unique_ptr<CellMarker> owned(marker);
    // Overwriting in place keeps a pointer earlier got from FindMarker valid; the passed marker is
    // then freed by its unique_ptr on return.
    if (CellMarker* same = FindMarker(marker->x, marker->y)) {
        *same = *marker;
        return;
    }
    m_markers.push_back(std::move(owned));
}

void CTacticsScreen::RemoveMarker(const plat::POINT* cell) {
    if (cell == nullptr) return;
    std::erase_if(m_markers, [cell](const auto& m) { return m->x == cell->x && m->y == cell->y; });
}

CellMarker* CTacticsScreen::FindMarker(int x, int y) const {
    for (const auto& m : m_markers)
        if (m->x == x && m->y == y) return m.get();
    return nullptr;
}

bool CTacticsScreen::GetCursorCell(plat::POINT, plat::POINT& cell) const {
    const int id = g_draw != nullptr ? g_draw->MousePick().Hovered() : -1;
    if (id == 0 || id == -1) {
        cell = {-1, -1};
        return false;
    }
    // Unpacks the id: 0x0503 is column 3, row 5. Bits above the low 16 are dropped.
    cell = {id & 0xFF, (id >> 8) & 0xFF};
    return true;
}

void CTacticsScreen::ScrollToCell(plat::POINT cell) {
    if (g_draw == nullptr) return;
    g_draw->Camera().MoveTo(static_cast<float>(cell.x), static_cast<float>(cell.y));
    g_draw->Update();
}

void CTacticsScreen::AddRows(std::initializer_list<int> ids) {
    // Controls are added in table order, not in the order of ids, and an id that is not in these
    // rows is skipped silently.
    for (std::size_t i = 0; i < kButtonRows; ++i) {
        const GuiControl& row = TacticsControls[i];
        if (std::find(ids.begin(), ids.end(), row.id) == ids.end()) continue;
        GuiControl* control = CopyControl(row);
        control->layer = GuiLayer;
        control->listener = this;
        AddGuiControl(control);
    }
}

void CTacticsScreen::AddTacticsButtons() {
    RemoveGuiControls(1);
    AddRows({kEndTurnId, kRetreatId, kInformationId, kSystemMenuId, kTurnLeftId, kTurnRightId, kMinimapId, kMapId,
             kLowerPanelId});
    LockRenderer(0);
    RefreshHover();
}

// Without a main window or player window nothing counts as pending, so the guarded commands go
// through.
bool CTacticsScreen::CommandPending() const {
    return m_window != nullptr && m_window->m_playerWindow != nullptr && m_window->m_playerWindow->pendingCommand != 0;
}

void CTacticsScreen::EndTurn() {
    if (!Ask(GetMessageText(kEndTurnText).c_str())) return;
    // The buttons stay away during the other side's turn; the hot areas remain.
    RemoveGuiControls(1);
    AddRows({kMinimapId, kMapId, kLowerPanelId});
    LockRenderer(0);
    RefreshHover();
    // Comes last, so the buttons are already gone when the phase ends.
    if (m_window != nullptr && m_window->m_playerWindow != nullptr) m_window->m_playerWindow->EndPhase();
}

void CTacticsScreen::Retreat() {
    if (!Ask(kRetreatQuestion)) return;
    RemoveGuiControls(1);
    LockRenderer(0);
    // The scenario decides what a retreat counts as: 1 won, anything else lost.
    const auto& hook = TheBattleServices().battleEndHook;
    // Without a hook a retreat counts as lost. EndBattleResult takes the opposite sense: 0 for
    // won, 1 for lost.
    const int won = hook ? hook(1) : 0;
    if (m_window != nullptr) TheGameParts().EndBattleResult(*m_window, won == 1 ? 0 : 1);
    RemoveGuiControls(1);
    LockRenderer(0);
    // Posted rather than sent, so the message waits in the queue and this handler can finish
    // first.
    if (m_window != nullptr) plat::PostMessage(m_window->Handle(), MSG_RETURN_FROM_BATTLE, 0, 0);
}

void CTacticsScreen::OpenSystemMenu() {
    if (m_window == nullptr) return;
    // Stored before the message goes out, because a sent message is handled before the call
    // returns.
    m_window->m_systemMenuReturn = kBattleMapOpener;
    RemoveGuiControls(1);
    LockRenderer(0);
    CloseMessageWindow(-1);
    plat::SendMessage(m_window->Handle(), MSG_SHOW_SCREEN, kSystemMenuScreen, 1);
}

// The camera and m_allMap turn by the same step so that they keep one heading; either is passed
// over when absent. The left button gives 1, the right one -1.
void CTacticsScreen::Turn(int step) {
    if (g_draw != nullptr) g_draw->Camera().Rotate(step);
    if (m_window != nullptr && m_window->m_allMap != nullptr) m_window->m_allMap->Rotate(step);
}

void CTacticsScreen::ClickMap() {
    if (m_window == nullptr) return;
    const plat::POINT cursor = plat::GetCursorClientPos();
    plat::POINT cell;
    // The click carries both the cursor position and the picked cell; with no cell under the
    // cursor it is dropped.
    if (GetCursorCell(cursor, cell)) m_window->OnMapCellClicked(cursor.x, cursor.y, 0, cell.x, cell.y);
}

void CTacticsScreen::OnCommand(int id) {
    // These four are held back while a command is pending; turning the view and clicking the map
    // still work.
    const bool guarded = id == kSystemMenuId || id == kEndTurnId || id == kRetreatId || id == kInformationId;
    if (!(guarded && CommandPending())) {
        switch (id) {
            case kEndTurnId: EndTurn(); break;
            case kRetreatId: Retreat(); break;
            case kInformationId: {
                CTacticsInfoScreen info(m_window);
                info.Run();
                break;
            }
            case kSystemMenuId: OpenSystemMenu(); break;
            case kTurnLeftId: Turn(1); break;
            case kTurnRightId: Turn(-1); break;
            case kMapId: ClickMap(); break;
            // kMinimapId and kLowerPanelId end up here: their presses cause no action beyond the
            // hover refresh.
            default: break;
        }
    }
    RefreshHover();
}
