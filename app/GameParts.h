// What the main window reaches in the layers above it: the screens it opens by type, the
// new-game image and the battle's life cycle. The main window sits below the battle and the
// campaign (their code reads its fields and runs its message pump), so it cannot call them
// directly; app/game fills this interface in and the program installs it at start.
//
// Every method has a default that works without the layers above: no screen opens, a new game
// says it cannot start, the battle messages are taken and do nothing. A part that is not built
// yet keeps its default, and a test overrides only what it looks at.
#pragma once

class CDib;
class CGameScreen;
class MainWindow;

class GameParts {
public:
    GameParts() = default;
    virtual ~GameParts() = default;
    GameParts(const GameParts&) = delete;
    GameParts& operator=(const GameParts&) = delete;

    // ---- screens by type (2025)
    // Opens (open 1) or closes (open 0) the screen of a type, in the window's typed screen
    // fields; open is 0 or 1, a type without a screen does nothing. Default: nothing opens.
    virtual void ShowScreen(MainWindow& window, int type, int open);
    // The screen object open for a type, or nullptr. Default: nullptr.
    virtual CGameScreen* OpenScreen(const MainWindow& window, int type) const;
    // Deletes every open screen and clears its field (the close and the window's end); the
    // scene windows are sent WM_CLOSE and free themselves. Default: nothing.
    virtual void DeleteScreens(MainWindow& window);

    // ---- the start
    // At the first idle step: a developer's start that replaces the title screen (a switch of
    // the environment the README names). True when it took over. Default: false.
    virtual bool DeveloperStart(MainWindow& window);

    // ---- the new-game image "DefData.dat"
    // At the window's creation: the knight rows' start-up step, then the state tables written
    // as the new-game image (a failed write has told the player and start-up goes on).
    // Default: nothing.
    virtual void WriteNewGameImage(MainWindow& window);
    // The title's new game: reads the image and applies it to the state tables, with the
    // victory flags cleared. False when the game cannot start (the player has been told why);
    // the title then stays as it is. Default: tells the player and answers false.
    virtual bool LoadNewGame(MainWindow& window);

    // ---- the battle life cycle (2027, 2028, 50001)
    // 2027: start a battle (skip 0) or go on as after one (skip 1). Default: nothing.
    virtual void InitTactics(MainWindow& window, int skip);
    // 2028: end the battle and open what follows; skipped 1 after a skipped battle.
    // Default: nothing.
    virtual void ReturnFromBattle(MainWindow& window, int skipped);
    // 50001 and the system menu's load: start or restore the battle of a scenario, from the
    // save file at path (nullptr for none). Default: nothing, 0.
    virtual int RestoreBattle(MainWindow& window, int scenario, const char* path);
    // The battle's teardown: the close of the window and the system menu's load of a field
    // save end a running battle through it. Default: nothing.
    virtual void EndTactics(MainWindow& window);
    // The end-of-battle files: the result file with result 0 (won) or 1 (lost) and the battle's
    // save image; the caller then posts 2028. Default: nothing.
    virtual void EndBattleResult(MainWindow& window, int result);

    // ---- the battle map's input
    // The map-cell clicks, the right button, the minimap and the cell status line join here
    // with the battle, each with a default that does nothing.
    // A click on map cell (column, row) at window point (x, y). Default: nothing.
    virtual void OnMapCellClicked(MainWindow& window, int x, int y, int flags, int column, int row);
    // The right button released at window point (x, y) over the battle map with no modal layer
    // open: the cell under the cursor cancels the player's pending command. Default: nothing.
    virtual void OnMapRightClick(MainWindow& window, int keys, int x, int y);
    // The battle controller's turn number, for the cell status line. Default: 0.
    virtual int BattleTurn(const MainWindow& window) const;
    // The unit status panel's frame picture ("data\unitfrm.bmp"), behind the turn number, or
    // nullptr. Default: nullptr.
    virtual const CDib* StatusPanelFrame(const MainWindow& window) const;
    // The minimap's cell under a point of its square (y counted up from the bottom edge), or
    // false without a minimap. Default: false.
    virtual bool MinimapCell(const MainWindow& window, int panelX, int panelY, int& column, int& row) const;
    // Where a map cell lies in the minimap's square (y counted down), or false without a
    // minimap. Default: false.
    virtual bool MinimapPoint(const MainWindow& window, int column, int row, int& panelX, int& panelY) const;
    // The minimap turns with the view by a quarter (step 1 or -1). Default: nothing.
    virtual void RotateMinimap(MainWindow& window, int step);
};

// The parts installed now; the defaults when none are. Main thread only, as the window.
GameParts& TheGameParts();

// Installs parts for the main window (not owned; they must outlive every main window created
// while installed). nullptr puts the defaults back. Install before the window is created: it
// writes the new-game image while it is created.
void InstallGameParts(GameParts* parts);

// Installs parts for as long as it lives, then puts the ones before it back (tests).
class ScopedGameParts {
public:
    explicit ScopedGameParts(GameParts& parts);
    ~ScopedGameParts();
    ScopedGameParts(const ScopedGameParts&) = delete;
    ScopedGameParts& operator=(const ScopedGameParts&) = delete;

private:
    GameParts* m_previous;
};
