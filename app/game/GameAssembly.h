// The game's own parts behind the main window: the campaign and party screens by type, the
// new-game image and (with the battle) its life cycle. The program installs one at start
// (InstallGameParts); tests of the whole game install their own.
#pragma once

#include "app/GameParts.h"

class GameAssembly : public GameParts {
public:
    // Installs the scenario hooks that the battle rules and the sortie look up by the current
    // scenario, and the battle's side of the battle map's scene services (GameAssembly.cpp).
    GameAssembly();

    // ---- screens by type (GameScreens.cpp)
    void ShowScreen(MainWindow& window, int type, int open) override;
    CGameScreen* OpenScreen(const MainWindow& window, int type) const override;
    void DeleteScreens(MainWindow& window) override;

    // ---- the developer's start (DeveloperStart.cpp)
    bool DeveloperStart(MainWindow& window) override;

    // ---- the new-game image (NewGame.cpp)
    void WriteNewGameImage(MainWindow& window) override;
    bool LoadNewGame(MainWindow& window) override;

    // ---- the battle life cycle: the defaults until the battle joins
};
