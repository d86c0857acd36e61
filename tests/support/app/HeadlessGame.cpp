/*
 * Owns one game instance from InitInstance to ExitInstance and pumps its message loop by hand.
 * Step makes one pass and keeps WM_QUIT's result in m_ended and m_exitCode; RunUntil repeats it,
 * and Close posts WM_CLOSE and waits through RunUntil. The quit flag and message queue are global,
 * so both are reset at either end and two instances must not overlap.
 */
#include "tests/support/app/HeadlessGame.h"

#include "app/TickTimer.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"

namespace testsupport {

HeadlessGame::HeadlessGame() {
    g_quitFlag = 0;
    plat::ResetMessageQueue();
    m_started = m_app.InitInstance();
}

HeadlessGame::~HeadlessGame() {
    if (!m_ended) Close();
    m_app.ExitInstance();
    plat::ResetMessageQueue();
    g_quitFlag = 0;
}

void HeadlessGame::Step(int waitMs) {
    long count = 0;
    while (!plat::MessageWaiting() && m_app.OnIdle(count++)) {
    }
    plat::WaitMessage(waitMs);
    plat::MSG msg;
    while (plat::PeekMessage(&msg, 0, 0, 0, plat::PM_REMOVE)) {
        if (msg.message == plat::WM_QUIT) {
            m_ended = true;
            m_exitCode = static_cast<int>(msg.wParam);
            return;
        }
        if (!m_app.PreTranslateMessage(msg)) plat::DispatchMessage(msg);
    }
}

bool HeadlessGame::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (m_ended || std::chrono::steady_clock::now() >= end) return done();
        Step();
    }
    return true;
}

int HeadlessGame::Close() {
    if (m_ended || !m_started) return m_exitCode;
    plat::PostMessage(Window().Handle(), plat::WM_CLOSE);
    // The wait ends after RunUntil's default limit even if no WM_QUIT came; m_exitCode is then
    // still 0.
    RunUntil([this] { return m_ended; });
    return m_exitCode;
}

}  // namespace testsupport
