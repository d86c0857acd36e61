// The main window's procedure: the draw system's filter, the standard messages, and the
// dispatcher of the private messages screens and battle code send.
#include "app/GameParts.h"
#include "app/GuiManager.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "platform/Messages.h"
#include "render/QZDraw.h"

namespace {

// Reads a message word back as the address its sender put there. Nothing checks the type, so T
// must match what the senders of that message pass.
template <typename T>
T* Pointer(plat::WPARAM w) {
    return reinterpret_cast<T*>(w);
}

// Keeps the low 32 bits with their sign, so a sender's -1, widened to a word of all ones, arrives
// as -1 again.
int Int(plat::WPARAM w) { return static_cast<int>(static_cast<std::intptr_t>(w)); }

}  // namespace

// A message passes up to four stages: the draw system's filter, the standard cases,
// DispatchPrivate and the base window. A zero from the filter means "not consumed", so a filter
// that takes a message has to answer nonzero.
plat::LRESULT MainWindow::WindowProc(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
    // The draw system sees every message first; what it consumes goes no further.
    if (m_draw)
        if (const plat::LRESULT r = m_draw->FilterMessage(message, wParam, lParam)) return r;
    // Unpacked for every message but used by the mouse cases alone. The wheel's pair is in screen
    // coordinates, which OnMouseWheel converts itself; the others are passed on as client
    // coordinates.
    const int x = plat::GetXLParam(lParam);
    const int y = plat::GetYLParam(lParam);
    switch (message) {
        case plat::WM_CREATE: m_createResult = OnCreate(); return m_createResult;
        case plat::WM_CLOSE: OnClose(); return 0;
        case plat::WM_ENDSESSION: OnEndSession(); return 0;
        case plat::WM_DESTROY: OnDestroy(); return 0;
        case plat::WM_PAINT: return 0;  // all drawing goes through the draw system
        case plat::WM_MOUSEMOVE: OnMouseMove(wParam, x, y); return 0;
        case plat::WM_LBUTTONDOWN: OnLButtonDown(wParam, x, y); return 0;
        case plat::WM_LBUTTONUP: OnLButtonUp(wParam, x, y); return 0;
        case plat::WM_MOUSEWHEEL:
            // The high word holds a signed distance: 0xFF88 must become -120. Left unsigned it
            // would be 65416, and the handler's delta < 0 test would never see a turn toward the
            // user.
            return OnMouseWheel(plat::LoWord(wParam), static_cast<std::int16_t>(plat::HiWord(wParam)), x, y);
        case plat::WM_RBUTTONUP: OnRButtonUp(wParam, x, y); return 0;
        case plat::WM_MBUTTONUP: OnMButtonUp(); return 0;
        default: break;
    }
    // A separate flag is needed because zero is also a valid reply of a private message.
    bool handled = false;
    const plat::LRESULT r = DispatchPrivate(message, wParam, lParam, handled);
    if (handled) return r;
    return plat::Window::WindowProc(message, wParam, lParam);
}

// PumpMessages asks here before dispatching; true means the window procedure never gets the
// message. Acting on the key's release gives one zoom step per press, however long the key is
// held.
bool MainWindow::PreTranslateMessage(plat::MSG& msg) {
    if (msg.message != plat::WM_KEYUP || !m_inBattle) return false;
    const int key = static_cast<int>(msg.wParam);
    if (key != plat::VK_PRIOR && key != plat::VK_NEXT) return false;
    // PageUp zooms in, PageDown out, as the wheel does; the key is taken either way.
    ZoomBattleView(key == plat::VK_NEXT);
    return true;
}

// Cases that dereference wParam need a non-null pointer to an object that lives until the handler
// has run, so a local object suits a sent message, not a posted one.
plat::LRESULT MainWindow::DispatchPrivate(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam, bool& handled) {
    handled = true;
    switch (message) {
        case MSG_SHOW_SCREEN: ShowScreen(Int(wParam), static_cast<int>(lParam)); return 0;
        case MSG_TICK: OnTick(); return 0;
        case MSG_FIRST_IDLE: OnFirstIdle(); return 0;
        case MSG_RENDER: Render(); return 0;
        case MSG_SHOW_NOTICE: OnShowNotice(Pointer<const char>(wParam), static_cast<int>(lParam)); return 0;
        case MSG_FADE_IN: FadeIn(Pointer<CDib>(wParam)); return 0;
        case MSG_FADE_OUT: FadeOut(Int(wParam)); return 0;
        // The window takes ownership: without a GUI manager the control is deleted and the reply
        // is -1, so the sender must not use it afterwards.
        case MSG_ADD_CONTROL: return OnAddControl(Pointer<GuiControl>(wParam));
        // Nonzero removes the controls of all layers and resets GuiLayer to 0. The render lock is
        // still held on return; MSG_LOCK_RENDERER with 0 releases it.
        case MSG_REMOVE_CONTROLS: RemoveControls(Int(wParam)); return 0;
        case MSG_LOCK_RENDERER: LockRenderer(Int(wParam)); return 0;
        case MSG_REFRESH_HOVER: OnRefreshHover(); return 0;
        case MSG_DRAW_TO_SCREEN: OnDrawToScreen(*Pointer<const BlitRequest>(wParam)); return 0;
        // wParam is a key from ScrollRequestKey, not a pointer: this message is posted, and its
        // control may be gone by the time it arrives.
        case MSG_SCROLL_LIST_DRAG: OnScrollListRequest(wParam, lParam); return 0;
        case MSG_LIST_MENU: return OnShowListMenu(*Pointer<const ListMenuRequest>(wParam));
        case MSG_OPEN_TEXT_WINDOW: return OnOpenTextWindow(*Pointer<const TextWindowRequest>(wParam));
        case MSG_CLOSE_MESSAGE_WINDOW: OnCloseMessageWindow(Int(wParam)); return 0;
        case MSG_APPEND_MESSAGE_TEXT: OnAppendMessageText(Int(wParam), reinterpret_cast<const char*>(lParam)); return 0;
        case MSG_SHOW_TITLE: ShowTitle(); return 0;
        case MSG_SHOW_MESSAGE_WINDOW: return OnShowMessageWindow(*Pointer<const MessageWindowRequest>(wParam));
        // The reply is 0 even when the layer is refused. OnPushLayer counts the refusal, so the
        // sender pairs every push with one MSG_POP_LAYER either way.
        case MSG_PUSH_LAYER: OnPushLayer(*Pointer<const plat::RECT>(wParam)); return 0;
        case MSG_POP_LAYER: OnPopLayer(); return 0;
        case MSG_REGISTER_MESSAGE_WINDOW: return OnRegisterMessageWindow(Pointer<CMessageWindow>(wParam));
        case MSG_RESET_MESSAGE_WINDOW: OnResetMessageWindow(Int(wParam)); return 0;
        case MSG_REFRESH_SCROLL_LISTS: OnSyncScrollThumbs(); return 0;
        case MSG_DRAW_IN_MESSAGE_WINDOW: OnDrawInMessageWindow(*Pointer<const PictureRequest>(wParam)); return 0;
        case MSG_IS_MESSAGE_DONE: return OnIsMessageDone(Int(wParam));
        case MSG_INIT_TACTICS: InitTactics(Int(wParam)); return 0;
        case MSG_RETURN_FROM_BATTLE: ReturnFromBattle(Int(wParam)); return 0;
        case MSG_RESTORE_BATTLE: return RestoreBattle(Int(wParam), reinterpret_cast<const char*>(lParam));
        // No handler: text done (2024), 2029, 2045.
        case MSG_TEXT_DONE:
        case MSG_NOTHING:
        case 2045: return 0;
        // This zero is no reply: WindowProc drops it and asks the base window.
        default: handled = false; return 0;
    }
}

// ---- the battle life cycle: the game parts run it (GameParts.h)

void MainWindow::InitTactics(int skip) { TheGameParts().InitTactics(*this, skip); }

void MainWindow::ReturnFromBattle(int skipped) { TheGameParts().ReturnFromBattle(*this, skipped); }

int MainWindow::RestoreBattle(int scenario, const char* path) {
    return TheGameParts().RestoreBattle(*this, scenario, path);
}

// Does nothing outside a battle, unlike the neighbouring forwards, which call the game parts
// unconditionally.
void MainWindow::EndTactics() {
    if (m_inBattle) TheGameParts().EndTactics(*this);
}

void MainWindow::EndBattleResult0() { TheGameParts().EndBattleResult(*this, 0); }

void MainWindow::EndBattleResult1() { TheGameParts().EndBattleResult(*this, 1); }

void MainWindow::OnMapCellClicked(int x, int y, int flags, int column, int row) {
    TheGameParts().OnMapCellClicked(*this, x, y, flags, column, row);
}
