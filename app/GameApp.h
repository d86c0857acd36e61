// The application object: start-up, the idle step that drives the frame loop, and the end.
#pragma once

#include <functional>

#include "platform/Application.h"

class MainWindow;

class CGameApp : public plat::Application {
public:
    // The display check run before any window exists: (width, height, full screen) -> 0 when
    // the machine cannot run the game. The display diagnostics install theirs; without one
    // the check passes.
    using StartupCheck = std::function<int(int width, int height, int fullScreen)>;

    CGameApp();
    ~CGameApp() override;

    bool InitInstance() override;
    bool OnIdle(long count) override;
    int ExitInstance() override;

    void RequestIdleStep() { m_idleRequest = 1; }
    // A frame step that kept the frame it composed last (nothing had changed) rests the frame
    // loop: the next frame step follows the next message handled, since only a message (a
    // tick, input, a request) can change what a frame shows.
    void RestIdleStepsUntilMessage() { m_restUntilMessage = true; }
    MainWindow* GetMainWindow() const;
    void SetStartupCheck(StartupCheck check) { m_startupCheck = std::move(check); }

    int m_idleRequest = 0;    // a frame is wanted at the next idle step
    int m_firstIdleDone = 0;  // the first-idle message was sent

private:
    StartupCheck m_startupCheck;
    MainWindow* m_mainWindow = nullptr;
    bool m_restUntilMessage = false;
};

// The running application object, or nullptr.
CGameApp* GetGameApp();
