// Runs the real game start-up and message loop without a display: the window opens on SDL's
// dummy driver, and tests pump the loop until what they wait for has happened.
#pragma once

#include <chrono>
#include <functional>

#include "app/GameApp.h"
#include "app/MainWindow.h"

namespace testsupport {

class HeadlessGame {
public:
    // Starts the game (display check passing); check Started() before use.
    HeadlessGame();
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    bool Started() const { return m_started; }
    CGameApp& App() { return m_app; }
    MainWindow& Window() { return *m_app.GetMainWindow(); }

    // One pass of the message loop as the framework runs it: idle steps while the queue is
    // empty, then every waiting message. Blocks at most waitMs for a message.
    void Step(int waitMs = 10);
    // Steps until the condition holds or the time runs out; returns the condition.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));

    // Closes the main window the way the close box does and runs the loop to its end.
    int Close();
    // The loop has ended (its WM_QUIT was taken), and the program's exit status then.
    bool Ended() const { return m_ended; }
    int ExitCode() const { return m_exitCode; }

private:
    CGameApp m_app;
    bool m_started = false;
    bool m_ended = false;
    int m_exitCode = 0;
};

}  // namespace testsupport
