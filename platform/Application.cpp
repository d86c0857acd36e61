/*
 * Runs the program's life cycle around a message loop that alternates idle work with draining the
 * queue.
 */
#include "platform/Application.h"

#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace plat {
namespace {
Application* g_current = nullptr;
}

Application::Application() { g_current = this; }

Application::~Application() {
    // An application constructed later may have taken over the pointer, so only its current holder
    // clears it.
    if (g_current == this) g_current = nullptr;
}

Application* Application::Current() { return g_current; }

bool Application::OnIdle(long) { return false; }

bool Application::PreTranslateMessage(MSG& msg) {
    return m_pMainWnd != nullptr && IsWindow(m_pMainWnd->Handle()) && m_pMainWnd->PreTranslateMessage(msg);
}

int Application::ExitInstance() { return m_exitCode; }

int Application::Run() {
    bool idle = true;
    long idleCount = 0;
    for (;;) {
        while (idle && !MessageWaiting()) {
            // Once OnIdle returns false the loop goes on to GetMessage, and idle work resumes only
            // after a message that IsIdleMessage accepts.
            if (!OnIdle(idleCount++)) idle = false;
        }
        do {
            MSG msg;
            if (!GetMessage(&msg)) {
                m_exitCode = static_cast<int>(msg.wParam);
                return m_exitCode;
            }
            if (!PreTranslateMessage(msg)) DispatchMessage(msg);
            if (IsIdleMessage(msg)) {
                idle = true;
                idleCount = 0;
            }
        } while (MessageWaiting());
    }
}

int RunApplication(Application& app) {
    if (!app.InitInstance()) {
        // Clean-up runs after a failed start too, but its result is dropped in favour of 1.
        app.ExitInstance();
        return 1;
    }
    app.Run();
    return app.ExitInstance();
}

}  // namespace plat
