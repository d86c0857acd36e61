// The battle rules reach the battle's windows through the battle services; while a battle runs,
// its entries lead to the windows the main window holds. The teardown empties them before it
// closes a window.
#include "app/MainWindow.h"
#include "app/game/BattleSetUp.h"
#include "battle/rules/BattleServices.h"
#include "battle/turns/AllMap.h"
#include "battle/turns/BattlePanelServices.h"
#include "battle/turns/BattleWindowServices.h"
#include "battle/turns/PlayerAimServices.h"
#include "battle/turns/UnitStatusPanel.h"
#include "render/QZDraw.h"

void ConnectBattleServices(MainWindow& window) {
    BattleServices& s = TheBattleServices();
    ConnectBattleWindows(window);
    // The reaction dialogs, the pickers of the other side's turn and the melee exchange. The
    // battle map's screen would take the map controls the reaction panels repeat; until it
    // exists they repeat none.
    ConnectBattlePanels(s, nullptr);
    // The player's magic and combat-option commands.
    ConnectPlayerAims();

    // The view moved onto a cell with a frame drawn at once, as the battle map's screen does it.
    s.scrollToCell = [](int column, int row) {
        if (!g_draw) return;
        g_draw->Camera().MoveTo(static_cast<float>(column), static_cast<float>(row));
        g_draw->Update();
    };

    // The unit status panel and the minimap, once the battle's map has made them.
    s.showStatusPanel = [&window] {
        if (window.m_statusPanel) window.m_statusPanel->Show();
    };
    s.showUnitInPanel = [&window](UnitRecord& unit) {
        if (window.m_statusPanel) window.m_statusPanel->SetUnit(&unit);
    };
    s.redrawMinimap = [&window](int) {
        if (window.m_allMap) window.m_allMap->Redraw();
    };
    s.redrawMinimapUnits = [&window] {
        if (window.m_allMap) window.m_allMap->DrawUnits();
    };

    // The scene: the range layer of the battle rules' highlights and the unit markers.
    s.clearRangeLayer = [] {
        if (g_draw) g_draw->Scope().Layer(0).Clear();
    };
    s.setRangeLayerColour = [](std::uint32_t argb) {
        if (!g_draw) return;
        CScopeLayer& layer = g_draw->Scope().Layer(0);
        layer.SetLook(layer.Texture(), argb, layer.Value());
    };
    s.addRangeCell = [](int x, int y) {
        if (g_draw) g_draw->Scope().Layer(0).AddCell(x, y);
    };
    s.removeRangeCell = [](int x, int y) {
        if (g_draw) g_draw->Scope().Layer(0).RemoveCell(x, y);
    };
    s.rebuildUnitMarkers = [] {
        if (g_draw) g_draw->UnitMarkers().MarkDirty();
    };
    s.rebuildCellMask = [] {
        if (g_draw) g_draw->CellMask().MarkDirty();
    };
}

void DisconnectBattleServices() {
    BattleServices& s = TheBattleServices();
    DisconnectBattleWindows();
    DisconnectBattlePanels(s);
    DisconnectPlayerAims();
    s.scrollToCell = nullptr;
    s.showStatusPanel = nullptr;
    s.showUnitInPanel = nullptr;
    s.redrawMinimap = nullptr;
    s.redrawMinimapUnits = nullptr;
    s.clearRangeLayer = nullptr;
    s.setRangeLayerColour = nullptr;
    s.addRangeCell = nullptr;
    s.removeRangeCell = nullptr;
    s.rebuildUnitMarkers = nullptr;
    s.rebuildCellMask = nullptr;
}
