#include "campaign/CampaignScreens.h"

#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "app/TickTimer.h"
#include "platform/Messages.h"

void CSystemScreen::OnCommand(int id) {
    // Opened from the battle map, the battle's windows and its frame would otherwise live on
    // under the title.
    if (id == kPlaceholderNextButton && g_mainWindow != nullptr) g_mainWindow->EndTactics();
    CPlaceholderScreen::OnCommand(id);
}

bool CSceneWindow::Create(plat::HWND parent) {
    if (!CreateMessageWindow(parent)) return false;
    RegisterTickWindow(Handle(), 1);
    Open();
    return true;
}

plat::LRESULT CSceneWindow::WindowProc(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
    switch (message) {
        case MSG_TICK: AckTick(Handle()); return 0;
        case plat::WM_CLOSE:
            UnregisterTickWindow(Handle());
            DestroyWindow();  // deletes the object
            return 0;
        default: return plat::Window::WindowProc(message, wParam, lParam);
    }
}
