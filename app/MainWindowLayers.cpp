// The GUI manager's life, its controls, the render lock, the modal layers and the message pump.
#include "app/GameApp.h"
#include "app/GameParts.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "app/TickTimer.h"
#include "media/Dib.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"

void MainWindow::OnFirstIdle() {
    if (!g_guiManager) {
        g_guiManager = new CGuiManager();
        g_guiManager->StartThread();
    }
    RegisterTickWindow(Handle(), 1);
    if (!TheGameParts().DeveloperStart(*this)) ShowTitle();
}

int MainWindow::OnAddControl(GuiControl* control) {
    if (!g_guiManager || !control) {
        delete control;  // nobody would own it
        return -1;
    }
    return g_guiManager->AddControl(control);
}

void MainWindow::LockRenderer(int on) {
    if (!g_guiManager) return;
    if (on)
        g_guiManager->TakeLock(on);
    else
        g_guiManager->ReleaseLock();
}

void MainWindow::RemoveControls(int all) {
    if (!g_guiManager) return;
    g_guiManager->TakeLock();
    g_guiManager->DeleteControls(all != 0, GuiLayer);
    if (all) GuiLayer = 0;
    m_hoverControl = -1;
    m_controlsEnabled = 1;
    // Indices into the compacted list are stale now: no press or drag may outlive them.
    m_pressedControl = -1;
    m_dragPart = 255;
}

bool MainWindow::PushLayer(const plat::RECT& rect, int scrollable) {
    // A fifth layer is refused: no lock, no layer, and its caller pops nothing, so the fourth
    // layer's dialog keeps its background and controls.
    if (m_layerCount + 1 > kMaxLayers) return false;
    const int n = ++m_layerCount;
    if (g_guiManager) g_guiManager->TakeLock();
    ++GuiLayer;
    delete m_layerBackground[n];
    auto* saved = new CDib();
    saved->Create(rect.right - rect.left, rect.bottom - rect.top, 32, 0);
    saved->BlitRect(m_frontPicture, 0, 0, rect, 0);
    m_layerBackground[n] = saved;
    m_layerOrigin[n] = {rect.left, rect.top};
    m_layerScrollable[n] = scrollable;
    return true;
}

void MainWindow::OnPushLayer(const plat::RECT& rect) {
    if (!PushLayer(rect, 1)) ++m_refusedPushes;
}

void MainWindow::OnPopLayer() {
    if (m_refusedPushes > 0) {
        --m_refusedPushes;  // the pop that pairs with a refused push
        return;
    }
    PopLayer();
}

void MainWindow::PopLayer() {
    if (m_layerCount == 0 || !g_guiManager) return;
    m_pressedControl = -1;
    m_dragPart = 255;
    const int n = m_layerCount;
    if (m_frontPicture) m_frontPicture->Blit(m_layerBackground[n], m_layerOrigin[n].x, m_layerOrigin[n].y, 0);
    delete m_layerBackground[n];
    m_layerBackground[n] = nullptr;
    --m_layerCount;
    RemoveControls(0);
    if (GuiLayer != 0) --GuiLayer;
    g_guiManager->ReleaseLock();
    Render();
}

int MainWindow::PumpMessages(int) {
    // The pump's own idle flag, kept across calls as the framework keeps it.
    static bool idlePending = false;
    CGameApp* app = GetGameApp();
    ++m_pumpDepth;
    if (idlePending && app) {
        long count = 0;
        while (!plat::MessageWaiting()) {
            if (!app->OnIdle(count++)) {
                idlePending = false;
                break;
            }
        }
    }
    do {
        plat::MSG msg;
        if (!plat::GetMessage(&msg)) {
            // The end of the program belongs to the outer loop: hand WM_QUIT back to it, and
            // let the modal loop know it must stop waiting for its answer.
            m_quitRequested = true;
            plat::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!app || !app->PreTranslateMessage(msg)) plat::DispatchMessage(msg);
        if (plat::IsIdleMessage(msg)) idlePending = true;
    } while (plat::MessageWaiting());
    // The session ends: once the last modal loop is left, the close that was refused inside it
    // comes again.
    if (--m_pumpDepth == 0 && m_endSession) plat::PostMessage(Handle(), plat::WM_CLOSE);
    return m_pumpDepth;
}
