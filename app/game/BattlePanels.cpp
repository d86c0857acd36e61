// The battle screen's lower panel: the unit status panel and the minimap, made once the battle's
// map is loaded and reached by the main window through the game parts.
#include "app/MainWindow.h"
#include "app/game/BattleSetUp.h"
#include "app/game/GameAssembly.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/TacticalMap.h"
#include "battle/turns/AllMap.h"
#include "battle/turns/UnitStatusPanel.h"

// Must run after the tactical map is loaded, because the minimap is built from it. Each panel is
// tested on its own, so a second call during a running battle replaces neither.
void CreateBattlePanels(MainWindow& window) {
    if (window.m_allMap == nullptr) {
        // Without a battle controller the minimap is built for scenario 0.
        const int scenario = window.m_gameControl != nullptr ? window.m_gameControl->scenario : 0;
        window.m_allMap = new CAllMap(scenario, TheTacticalMap());
    }
    if (window.m_statusPanel == nullptr) window.m_statusPanel = new CUnitStatusPanel();
}

// Deleting null does nothing, so this also suits a set-up that stopped before the panels were
// made. The pointers must be nulled: the functions below test them, and CreateBattlePanels only
// builds where it finds null.
void DeleteBattlePanels(MainWindow& window) {
    delete window.m_allMap;
    window.m_allMap = nullptr;
    delete window.m_statusPanel;
    window.m_statusPanel = nullptr;
}

const CDib* GameAssembly::StatusPanelFrame(const MainWindow& window) const {
    return window.m_statusPanel != nullptr ? window.m_statusPanel->Frame() : nullptr;
}

// On false, column and row keep the caller's values, so check the result before using them.
bool GameAssembly::MinimapCell(const MainWindow& window, int panelX, int panelY, int& column, int& row) const {
    if (window.m_allMap == nullptr) return false;
    const plat::POINT cell = window.m_allMap->PanelToCell(panelX, panelY);
    column = cell.x;
    row = cell.y;
    return true;
}

// The reverse of MinimapCell, with the same rule: without a minimap the outputs stay untouched.
bool GameAssembly::MinimapPoint(const MainWindow& window, int column, int row, int& panelX, int& panelY) const {
    if (window.m_allMap == nullptr) return false;
    const plat::POINT p = window.m_allMap->CellToPanel(column, row);
    panelX = p.x;
    panelY = p.y;
    return true;
}

void GameAssembly::RotateMinimap(MainWindow& window, int step) {
    if (window.m_allMap != nullptr) window.m_allMap->Rotate(step);
}
