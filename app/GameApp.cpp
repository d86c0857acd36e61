#include "app/GameApp.h"

#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "app/TickTimer.h"
#include "platform/Cursor.h"
#include "platform/MessageQueue.h"
#include "platform/Settings.h"

CGameApp::CGameApp() = default;

CGameApp::~CGameApp() {
    StopTickTimer();
    delete m_mainWindow;
}

CGameApp* GetGameApp() { return static_cast<CGameApp*>(plat::Application::Current()); }

MainWindow* CGameApp::GetMainWindow() const { return m_mainWindow; }

bool CGameApp::InitInstance() {
    const int fullScreen = ReadSettingDword("FullScreen", 1);
    if (m_startupCheck && m_startupCheck(MainWindow::kWidth, MainWindow::kHeight, fullScreen) == 0) return false;

    m_mainWindow = new MainWindow();
    m_pMainWnd = m_mainWindow;
    if (!m_mainWindow->Created()) return false;

    m_mainWindow->ShowWindow();
    m_mainWindow->UpdateWindow();
    m_idleRequest = 1;
    m_mainWindow->m_cursor = plat::UseGameCursor();
    return true;
}

bool CGameApp::OnIdle(long count) {
    MainWindow* w = m_mainWindow;
    if (!w || !w->Created()) return false;
    // The first idle step after a message: frames resting on an unchanged picture go on.
    if (count == 0 && m_restUntilMessage) {
        m_restUntilMessage = false;
        m_idleRequest = 1;
    }
    if (m_firstIdleDone == 0) {
        m_firstIdleDone = 1;
        plat::SendMessage(w->Handle(), MSG_FIRST_IDLE, 0, 0);
    }
    if (m_idleRequest == 1) {
        m_idleRequest = 0;
        plat::SendMessage(w->Handle(), MSG_RENDER, 0, 0);
        return true;
    }
    return false;
}

int CGameApp::ExitInstance() {
    // The quit flag stops the timer from re-arming; joining it makes sure no thread outlives
    // the window it posts to.
    g_quitFlag.store(1);
    StopTickTimer();
    plat::FreeGameCursor();
    delete m_mainWindow;
    m_mainWindow = nullptr;
    m_pMainWnd = nullptr;
    return plat::Application::ExitInstance();
}
