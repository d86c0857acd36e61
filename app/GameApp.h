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
    MainWindow* GetMainWindow() const;
    void SetStartupCheck(StartupCheck check) { m_startupCheck = std::move(check); }

    int m_idleRequest = 0;    // a frame is wanted at the next idle step
    int m_firstIdleDone = 0;  // the first-idle message was sent

private:
    StartupCheck m_startupCheck;
    MainWindow* m_mainWindow = nullptr;
};

// The running application object, or nullptr.
CGameApp* GetGameApp();
