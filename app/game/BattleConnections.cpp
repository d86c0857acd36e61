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
#include "battle/turns/PlayerTurnServices.h"
#include "battle/turns/TacticsScreen.h"
#include "battle/turns/UnitStatusPanel.h"
#include "battle/turns/WeaponScreens.h"
#include "render/QZDraw.h"

void ConnectBattleServices(MainWindow& window) {
    BattleServices& s = TheBattleServices();
    ConnectBattleWindows(window);
    // The reaction dialogs, the pickers of the other side's turn and the melee exchange; the
    // reaction panels repeat the battle map's controls for its screen.
    ConnectBattlePanels(s, window.m_tactics);
    // The player's magic and combat-option commands.
    ConnectPlayerAims();
    // The player's weapon change and hand-over commands run their screens.
    PlayerTurnServices& turn = ThePlayerTurnServices();
    turn.weaponChange = [](UnitRecord& unit) { return RunWeaponChangeScreen(unit) == 1 ? 1 : 0; };
    turn.weaponExchange = [](UnitRecord& unit, UnitRecord& ally) {
        return RunWeaponExchangeScreen(unit, ally) == 1 ? 1 : 0;
    };

    // The view moved onto a cell with a frame drawn at once, by the battle map's screen.
    s.scrollToCell = [&window](int column, int row) {
        if (window.m_tactics) window.m_tactics->ScrollToCell({column, row});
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
    s.setRangeLayerLook = [](int texture, std::uint32_t argb, int value) {
        if (g_draw) g_draw->Scope().Layer(0).SetLook(texture, argb, value);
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
    ThePlayerTurnServices().weaponChange = nullptr;
    ThePlayerTurnServices().weaponExchange = nullptr;
    s.scrollToCell = nullptr;
    s.showStatusPanel = nullptr;
    s.showUnitInPanel = nullptr;
    s.redrawMinimap = nullptr;
    s.redrawMinimapUnits = nullptr;
    s.clearRangeLayer = nullptr;
    s.setRangeLayerColour = nullptr;
    s.setRangeLayerLook = nullptr;
    s.addRangeCell = nullptr;
    s.removeRangeCell = nullptr;
    s.rebuildUnitMarkers = nullptr;
    s.rebuildCellMask = nullptr;
}
