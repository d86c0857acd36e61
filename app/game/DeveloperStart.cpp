#include "app/game/DeveloperStart.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/BattleFrame.h"
#include "app/MainWindow.h"
#include "app/game/GameAssembly.h"
#include "battle/rules/MapFiles.h"
#include "battle/rules/TacticalMap.h"
#include "campaign/ScenarioData.h"
#include "campaign/tables/CampaignState.h"
#include "campaign/tables/PlacePictures.h"
#include "media/Dib.h"
#include "render/QZDraw.h"

int ShowMapRequest() { return DeveloperRequest(kShowMapVariable); }

int DeveloperRequest(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value || std::strlen(value) > 2) return 0;
    int n = 0;
    for (const char* c = value; *c; ++c) {
        if (*c < '0' || *c > '9') return 0;
        n = n * 10 + (*c - '0');
    }
    return n >= 1 && n <= 99 ? n : 0;
}

bool ShowMapInBattleFrame(MainWindow& window, int n) {
    CQZDraw* draw = window.GetDraw();
    if (!draw || !window.m_frontPicture || !window.m_backPicture) return false;
    if (!LoadMapFiles(TheTacticalMap(), n)) return false;
    // The frame as a battle has it: its map hole stays see-through, so it is copied raw.
    const std::unique_ptr<CDib> frame = LoadBattleFrame(window);
    if (!window.m_statusPicture) {
        window.m_statusPicture = new CDib();
        window.m_statusPicture->Create(70, 58, 1, 0);
        if (frame->HasPixels()) window.m_statusPicture->BlitRect(frame.get(), 0, 0, plat::RECT{445, 530, 515, 588}, 0);
    }
    if (window.m_frontPicture->CopyFrom(frame.get()) == 0) window.m_frontPicture->Clear();
    window.m_backPicture->CopyFrom(window.m_frontPicture);
    window.m_inBattle = 1;
    window.m_mapScroll = 1;
    // The map's ground picture follows the scenario of the map's number.
    CurrentScenario = static_cast<std::uint8_t>(n);
    if (draw->Terrain().LoadMap(n) == 0) return false;
    LoadMapBackground();
    draw->ObjectList().MarkDirty();
    draw->Terrain().Show(1);
    draw->MousePick().SetEnabled(1);
    window.Render();
    return true;
}

bool GameAssembly::DeveloperStart(MainWindow& window) {
    if (const int scenario = DeveloperRequest(kStartBattleVariable)) {
        // No scenario select came first to load the scenario's event texts; the battle's
        // opening event already reads them.
        CurrentScenario = static_cast<std::uint8_t>(scenario);
        LoadScenarioMessages();
        RestoreBattle(window, scenario, nullptr);  // as message 50001 asks for it
        return window.m_inBattle != 0;
    }
    const int n = ShowMapRequest();
    return n != 0 && ShowMapInBattleFrame(window, n);
}
