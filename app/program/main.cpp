// The game program: no arguments; it runs on the data in the current folder.
#include "app/GameApp.h"

int main() {
    CGameApp app;
    return plat::RunApplication(app);
}
