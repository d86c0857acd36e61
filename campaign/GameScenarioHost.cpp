// The game's own scenario host: the main window's message windows, the sound manager, the
// message file and the battle objects the main window holds while a battle runs.
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitTables.h"
#include "campaign/EventMessages.h"
#include "campaign/ScenarioHost.h"
#include "media/MessageText.h"
#include "media/SoundManager.h"
#include "render/QZDraw.h"

namespace {

// Keeps no state of its own: the main window, its draw object and the services are looked up at
// each call, and where one is absent the call does nothing or returns 0.
class GameScenarioHost final : public ScenarioHost {
public:
    // The leading :: is needed: without it the name would find this member, and the call would
    // recurse without end.
    void ShowNotice(const std::string& text) override { ::ShowNotice(text.c_str()); }
    int ShowMessage(const std::string& text, int kind, int character, int height, const std::string& name) override {
        return ::ShowMessageWindow(text.c_str(), kind, character, height, name.c_str());
    }
    std::string MessageText(int number) override { return GetMessageText(number); }
    void PumpSound() override {
        if (g_soundManager != nullptr) g_soundManager->Pump();
    }
    // Window value 0 becomes 1 in the player. No extra texts are passed, so a line with a fifth
    // field is shown as an error.
    int PlayEvent(int event, UnitRecord* unit) override { return PlayEventMessages(event, 0, unit); }

    // Through the host services, as every caller of the battle's unit tests does.
    int IsUnitNumberOnMap(int unit) override {
        const ScenarioCallbackTable* services = Services();
        if (services == nullptr || services->isOnMap == nullptr) return 0;
        // The number is checked before it indexes the table, and row 0 counts as not on the map.
        if (unit <= 0 || static_cast<std::size_t>(unit) >= kBattleUnitRows) return 0;
        return services->isOnMap(&BattleUnitTable[static_cast<std::size_t>(unit)]);
    }
    int CheckSortieSquads(int highestUnit, int flag) override { return ::CheckSortieSquads(highestUnit, flag); }
    int LowestUnitInSquad(int squad, int type) override {
        const SquadRecord* row = SquadRow(squad);
        // A squad number without a row answers 0, the same as no unit.
        return row != nullptr ? ::LowestUnitInSquad(*row, type) : 0;
    }
    int UnitAtCell(int x, int y) override { return ::UnitAtCell(x, y); }
    int TurnNumber() override { return GetTurnNumber(); }
    plat::POINT Neighbour(plat::POINT cell, int direction) override { return CHexMap::Neighbour(cell, direction); }
    int ObstacleDurability(plat::POINT cell) override { return TheTacticalMap().Obstacle(cell.x, cell.y).hp; }
    void SetObstacleDurability(plat::POINT cell, std::uint8_t durability) override {
        // A cell for which the map returns no obstacle record is left alone.
        if (ObstacleCell* o = TheTacticalMap().ObstacleCellAt(cell.x, cell.y)) o->hp = durability;
    }
    void ScrollToCell(plat::POINT cell) override {
        const ScenarioCallbackTable* services = Services();
        if (services != nullptr && services->scrollToCell != nullptr) services->scrollToCell(cell);
    }
    void Wait(int ms) override {
        CQZDraw* draw = Draw();
        // The test for a positive time comes before the cast, where -1 would turn into a wait of
        // over four billion.
        if (draw != nullptr && ms > 0) draw->Wait(static_cast<unsigned>(ms));
    }
    // The battle's effect animations: at once, with its sound.
    void PlayAnimation(int id, plat::POINT cell) override {
        const BattleServices& services = TheBattleServices();
        if (services.playAnimation) services.playAnimation(cell.x, cell.y, nullptr, id, 0, 0);
    }
    void WaitAnimations() override {
        const BattleServices& services = TheBattleServices();
        // Without this service the call returns at once, so callers must not count on a delay.
        if (services.waitAllAnimations) services.waitAllAnimations();
    }
    void MarkObjectsDirty() override {
        CQZDraw* draw = Draw();
        if (draw != nullptr) draw->ObjectList().MarkDirty();
    }

private:
    static CQZDraw* Draw() { return g_mainWindow != nullptr ? g_mainWindow->GetDraw() : nullptr; }
    static const ScenarioCallbackTable* Services() {
        // The table is a member of the main window, so the pointer is good only while the window
        // lives and is fetched anew for each call.
        return g_mainWindow != nullptr ? &g_mainWindow->m_callbacks : nullptr;
    }
};

GameScenarioHost g_gameHost;
ScenarioHost* g_installedHost = nullptr;

}  // namespace

// EventPlayer keeps this reference for a whole playback, so a host installed meanwhile serves only
// later lookups.
ScenarioHost& TheScenarioHost() { return g_installedHost != nullptr ? *g_installedHost : g_gameHost; }

// Only the pointer is kept, so the host must live until it is replaced. The returned value may be
// null, and passing it back restores the earlier state, null being the game's own host.
ScenarioHost* SetScenarioHost(ScenarioHost* host) {
    ScenarioHost* previous = g_installedHost;
    g_installedHost = host;
    return previous;
}
