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

    // ---- the battle life cycle (BattleSetUp.cpp, BattleEnd.cpp)
    void InitTactics(MainWindow& window, int skip) override;
    int RestoreBattle(MainWindow& window, int scenario, const char* path) override;
    void EndBattleResult(MainWindow& window, int result) override;
    void EndTactics(MainWindow& window) override;
    void ReturnFromBattle(MainWindow& window, int skipped) override;

    // ---- the battle map's input (BattleEnd.cpp)
    void OnMapCellClicked(MainWindow& window, int x, int y, int flags, int column, int row) override;
    void OnMapRightClick(MainWindow& window, int keys, int x, int y) override;
    int BattleTurn(const MainWindow& window) const override;
    // ---- the status panel and the minimap (BattlePanels.cpp)
    const CDib* StatusPanelFrame(const MainWindow& window) const override;
    bool MinimapCell(const MainWindow& window, int panelX, int panelY, int& column, int& row) const override;
    bool MinimapPoint(const MainWindow& window, int column, int row, int& panelX, int& panelY) const override;
    void RotateMinimap(MainWindow& window, int step) override;

private:
    // The battle objects made, the battle started or restored on its map, the effect switch
    // read: the battle runs.
    void StartBattle(MainWindow& window, int scenario, const char* path);
    // Loads the map and the units (from the scenario's set-up without a path, from the tables
    // and the slot's battle block with one), starts the battle music, puts up the battle frame
    // and sends the first step: started. A slot whose battle block is damaged is refused with
    // nothing changed; a map or set-up that cannot be loaded, or a block that does not fit the
    // map, ends the battle (or the program) there.
    enum class Restore { started, refused, ended };
    Restore RestoreOnMap(MainWindow& window, int scenario, const char* path);
};
