// The battle map's screen: it owns the battle map's controls (end of the turn, retreat, the
// tactics information, the system menu, the two turns of the view and three hot areas) and
// carries out their commands, tells which map cell is under the cursor, centres the view on a
// cell, and keeps the cell markers behind the counters the player's targeting shows.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/GameScreen.h"
#include "platform/Types.h"

class MainWindow;

// One cell marker; the list never holds two for one cell.
struct CellMarker {
    int x = 0;
    int y = 0;
    int flag = 0;  // 1 for every marker the player's turn sets
    std::uint8_t count = 0;
};

class CTacticsScreen : public CGameScreen {
public:
    // Command ids of the battle map's controls.
    static constexpr int kEndTurnId = 1334;
    static constexpr int kRetreatId = 1335;
    static constexpr int kInformationId = 1336;
    static constexpr int kSystemMenuId = 1120;
    static constexpr int kTurnLeftId = 1337;
    static constexpr int kTurnRightId = 1338;
    static constexpr int kMinimapId = 1339;
    static constexpr int kMapId = 1340;
    static constexpr int kLowerPanelId = 1364;
    // The message text of the end-of-turn question.
    static constexpr int kEndTurnText = 39;
    // The system menu's screen type and the opener it returns to.
    static constexpr int kSystemMenuScreen = 16;
    static constexpr int kBattleMapOpener = 17;

    // For the running game's main window, or one a test names.
    explicit CTacticsScreen(MainWindow* window = nullptr);
    ~CTacticsScreen() override;

    // ---- the cell markers
    // Takes the marker: a marker of the same cell takes its values and the new one is freed,
    // else it is appended. Null does nothing.
    void SetMarker(CellMarker* marker);
    // Frees the marker of the cell; nothing for none or a null point.
    void RemoveMarker(const plat::POINT* cell);
    void ClearMarkers() { m_markers.clear(); }
    CellMarker* FindMarker(int x, int y) const;
    std::size_t MarkerCount() const { return m_markers.size(); }

    // ---- the map under the cursor and the view
    // The cell under the cursor from the draw system's picking (column in bits 0-7 of its
    // hovered id, row in bits 8-15; 0 or -1 none): true with the cell, else false and (-1, -1).
    // The cursor position is not used.
    bool GetCursorCell(plat::POINT cursor, plat::POINT& cell) const;
    // Centres the view on the cell and draws a frame at once.
    void ScrollToCell(plat::POINT cell);
    // Called whenever a cell's marks or occupant change; nothing to do.
    void RefreshCell(int column, int row, int flag) { (void)column, (void)row, (void)flag; }

    // ---- the controls
    // All controls removed, the nine battle map controls added with this screen as listener,
    // the render lock released and the control under the cursor looked at again.
    void AddTacticsButtons();
    void OnCommand(int id) override;

private:
    // The battle map's rows whose ids are in `ids`, added with this screen as listener.
    void AddRows(std::initializer_list<int> ids);
    bool CommandPending() const;
    void EndTurn();
    void Retreat();
    void OpenSystemMenu();
    void Turn(int step);
    void ClickMap();

    MainWindow* m_window;
    std::vector<std::unique_ptr<CellMarker>> m_markers;
};
