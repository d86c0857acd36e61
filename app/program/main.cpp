// The game program: no arguments; it runs on the data in the current folder.
#include "app/GameApp.h"
#include "app/game/GameAssembly.h"
#include "platform/Termination.h"
#include "render/QZDraw.h"

int main() {
    // SIGTERM and SIGINT end the game the normal way, also with a question open.
    plat::InstallTerminationSignals();
    // The main window reaches the screens, the new-game image and the battle through these;
    // they outlive the application object and its window.
    GameAssembly parts;
    const ScopedGameParts installed(parts);
    CGameApp app;
    // The display checks run before any window: a machine that cannot show the game ends here.
    app.SetStartupCheck(&CQZDraw::SetDiagParameters);
    return plat::RunApplication(app);
}
