// The game program: no arguments; it runs on the data in the current folder.
#include "app/GameApp.h"
#include "render/QZDraw.h"

int main() {
    CGameApp app;
    // The display checks run before any window: a machine that cannot show the game ends here.
    app.SetStartupCheck(&CQZDraw::SetDiagParameters);
    return plat::RunApplication(app);
}
