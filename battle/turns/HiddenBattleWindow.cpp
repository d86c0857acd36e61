/*
 * Creation and closing share two flags here: OnCreate's answer is kept in m_created while the
 * window is being made, and m_keepObject tells OnFinalRelease whether the object may delete
 * itself. In the normal life of a window WM_CLOSE runs OnClose, then the destruction, then the
 * owner's callback and the delete.
 */
#include "battle/turns/HiddenBattleWindow.h"

#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/GameControl.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"

bool HiddenBattleWindow::Create(MainWindow* parent) {
    m_main = parent;
    m_created = false;
    if (!CreateMessageWindow(parent != nullptr ? parent->Handle() : 0)) return false;
    if (m_created) return true;
    // The window goes again, but the object stays for its creator to delete.
    m_forgetOwner = nullptr;
    m_keepObject = true;
    DestroyWindow();
    m_keepObject = false;
    return false;
}

plat::LRESULT HiddenBattleWindow::WindowProc(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
    switch (message) {
        case plat::WM_CREATE: m_created = OnCreate(); return m_created ? 0 : -1;
        case plat::WM_CLOSE:
            OnClose();
            // The destruction can end in OnFinalRelease and delete this object, so no member may
            // be touched after it.
            DestroyWindow();
            return 0;
        case plat::WM_TIMER: OnTimer(wParam); return 0;
        default: return OnMessage(message, wParam, lParam);
    }
}

plat::LRESULT HiddenBattleWindow::OnMessage(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
    return plat::Window::WindowProc(message, wParam, lParam);
}

void HiddenBattleWindow::PostToSelf(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) const {
    plat::PostMessage(Handle(), message, wParam, lParam);
}

void HiddenBattleWindow::PostBattleStep() {
    if (GameControl* control = RunningGameControl()) plat::PostMessage(control->Handle(), MSG_BATTLE_STEP, 0, 0);
}

void HiddenBattleWindow::OnFinalRelease() {
    if (m_keepObject) return;
    // Runs before the delete because the callback is itself a member and compares the owner's
    // pointer with this.
    if (m_forgetOwner) m_forgetOwner();
    delete this;
}
