// The application object and the framework's message loop with its idle processing.
#pragma once

#include "platform/Types.h"

namespace plat {

class Window;

class Application {
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    // Start-up; false ends the program before the loop runs.
    virtual bool InitInstance() = 0;
    // Called while the queue is empty, with a count that restarts after every message that
    // re-arms idle processing; true asks to be called again.
    virtual bool OnIdle(long count);
    // Sees every message before dispatch; the default lets the main window look at it.
    virtual bool PreTranslateMessage(MSG& msg);
    // Clean-up after the loop; returns the program's exit status.
    virtual int ExitInstance();

    // The message loop: idle steps while nothing waits, then every waiting message; ends at
    // WM_QUIT and returns its exit code.
    int Run();

    Window* m_pMainWnd = nullptr;

    // The one application object, or nullptr.
    static Application* Current();

protected:
    int m_exitCode = 0;
};

// InitInstance, Run, ExitInstance; a failed start returns 1.
int RunApplication(Application& app);

}  // namespace plat
