#include "app/GuiManager.h"

#include <algorithm>

#include "app/GameApp.h"
#include "app/MessageWindow.h"

CGuiManager* g_guiManager = nullptr;

CGuiManager::CGuiManager() { m_messageWindows.push_back(nullptr); }

CGuiManager::~CGuiManager() {
    StopThread();
    Release();
}

void CGuiManager::StartThread() {
    if (m_thread.joinable()) return;
    m_stop = 0;
    m_thread = std::thread(&CGuiManager::GuiThreadProc, this);
}

void CGuiManager::StopThread() {
    m_stop = 1;
    Signal();
    if (m_thread.joinable()) m_thread.join();
}

void CGuiManager::Signal() {
    { std::lock_guard guard(m_eventLock); }
    m_event.notify_all();
}

void CGuiManager::GuiThreadProc() {
    // The worker sleeps until a lock is requested (or it is stopped) and grants it at once: an
    // idle game wakes it only for its frames.
    for (;;) {
        {
            std::unique_lock guard(m_eventLock);
            m_event.wait(guard, [this] {
                return m_stop.load() != 0 || (m_lockRequest.load() != 0 && m_lockGranted.load() == 0);
            });
            if (m_stop.load() != 0) break;
            m_lockGranted = 1;
        }
        m_event.notify_all();
    }
    // A main thread still waiting for a grant must not be left hanging.
    Signal();
}

void CGuiManager::TakeLock(std::int32_t value) {
    std::unique_lock guard(m_eventLock);
    m_lockGranted = 0;
    m_lockRequest = value;
    if (value == 0) return;
    m_event.notify_all();  // wakes the worker for its grant
    m_event.wait(guard, [this] { return m_lockGranted.load() != 0 || m_stop.load() != 0 || !m_thread.joinable(); });
}

void CGuiManager::ReleaseLock() {
    {
        std::lock_guard guard(m_eventLock);
        m_lockGranted = 0;
        m_lockRequest = 0;
    }
    // Every release asks for the next idle frame, so the frame chain a locked frame step
    // broke always starts again (message windows step only after composed frames).
    if (CGameApp* app = GetGameApp()) app->RequestIdleStep();
}

int CGuiManager::AddControl(GuiControl* control) {
    // Numbers are never reused within a run; 0 stays "none" even after a wrap.
    if (control) {
        if (++m_nextHandle == 0) ++m_nextHandle;
        control->handle = m_nextHandle;
    }
    m_controls.push_back(control);
    return static_cast<int>(m_controls.size()) - 1;
}

void CGuiManager::DeleteControls(bool all, std::uint8_t layer) {
    if (all) {
        for (GuiControl* c : m_controls) delete c;
        m_controls.clear();
        m_controls.shrink_to_fit();
        return;
    }
    for (GuiControl*& c : m_controls) {
        if (c && c->layer == layer) {
            delete c;
            c = nullptr;
        }
    }
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), nullptr), m_controls.end());
    m_controls.shrink_to_fit();
}

void CGuiManager::Release() {
    for (GuiControl* c : m_controls) delete c;
    m_controls.clear();
    for (CMessageWindow* w : m_messageWindows) delete w;
    m_messageWindows.clear();
}
