// The end of a battle: the end-of-battle files, the teardown of the battle objects, the knights'
// units back into their set-ups and the screen that follows (2028); and the battle map's clicks.
#include <cstdio>

#include "app/MainWindow.h"
#include "app/TickTimer.h"
#include "app/game/BattleResultFile.h"
#include "app/game/BattleSetUp.h"
#include "app/game/GameAssembly.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/Init.h"
#include "battle/rules/KnightWriteBack.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/turns/AnimationWindow.h"
#include "battle/turns/ArriveWindow.h"
#include "battle/turns/EnemyWindow.h"
#include "battle/turns/PlayerWindow.h"
#include "battle/turns/TacticsScreen.h"
#include "battle/turns/UnitStatusPanel.h"
#include "campaign/SaveFile.h"
#include "campaign/SaveImage.h"
#include "campaign/ScenarioControl.h"
#include "campaign/tables/CampaignState.h"
#include "campaign/tables/ScenarioProgressTable.h"
#include "media/Dib.h"
#include "media/Music.h"
#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/UserFiles.h"
#include "render/QZDraw.h"

namespace {

constexpr const char* kEndOfBattleImage = "savedata.tmp";

// Result commands of the result file.
constexpr std::uint8_t kCommandBattleEnded = 0;
constexpr std::uint8_t kCommandTitle = 1;
constexpr std::uint8_t kCommandLoadSlot = 2;

// Screens that follow a battle.
constexpr int kScreenScenarioSelect = 2;
constexpr int kScreenSquad = 3;
constexpr int kScreenGrowthReport = 9;
constexpr int kScreenMissionResult = 10;

// A hidden window closes itself (and frees its object) on WM_CLOSE.
template <class W>
void Close(W*& field) {
    if (field != nullptr) plat::SendMessage(field->Handle(), plat::WM_CLOSE);
    field = nullptr;
}

template <class T>
void Delete(T*& field) {
    delete field;
    field = nullptr;
}

void Quit(MainWindow& window) {
    g_quitFlag.store(1);
    plat::PostMessage(window.Handle(), plat::WM_CLOSE, 0, 0);
}

// Command 2: the slot's save is loaded as the system menu would. False when it cannot be: the
// file is missing or shorter than a save header, or its image is refused.
bool LoadSlot(int slot, std::uint16_t& kind, std::uint16_t& resume) {
    char name[32];
    std::snprintf(name, sizeof name, "VRX_%02d.DAT", slot);
    const std::optional<SaveBlock> block = LoadFileToBlock(plat::UserFilePath(name).string());
    if (!block || block->size() < save_header::kEnd) return false;
    kind = SaveBlockKind(*block).value_or(0);
    resume = SaveBlockResumeWord(*block).value_or(0);
    return ApplySaveBlock(*block) != 0;
}

}  // namespace

void GameAssembly::EndBattleResult(MainWindow& window, int result) {
    WriteBattleResult(result);
    g_savedBattleTurn = window.m_gameControl != nullptr ? window.m_gameControl->turn : 0;
    WriteBlockToFile(plat::UserFilePath(kEndOfBattleImage).string(), BuildSaveBlock(kSaveKindBattle));
}

void GameAssembly::EndTactics(MainWindow& window) {
    if (g_draw != nullptr) g_draw->Terrain().Show(0);
    ClearFixedMarks();
    DisconnectBattleServices();
    Delete(window.m_hexMap);
    Delete(window.m_unitData);
    Delete(window.m_clockStrip);
    TheTacticalMap().ReleaseArrays();
    Close(window.m_animation);
    Close(window.m_arriveWindow);
    Close(window.m_enemyWindow);
    Close(window.m_gameControl);
    Close(window.m_init);
    Close(window.m_playerWindow);
    if (window.m_scenarioControl != nullptr) window.m_scenarioControl->OnClose();
    Delete(window.m_scenarioControl);
    DeleteBattlePanels(window);
    Delete(window.m_tactics);
    Delete(window.m_mapMarkPicture);
    Delete(window.m_statusPicture);
    Delete(g_battleSoundSettings);
    window.m_inBattle = 0;
}

void GameAssembly::ReturnFromBattle(MainWindow& window, int skipped) {
    if (skipped == 0) {
        EndTactics(window);
        WriteBackSortieKnights(CUnitData{});
        const std::optional<BattleResultCommand> result = ReadBattleResult();
        if (!result) {
            char text[400];
            std::snprintf(text, sizeof text, "%s is not found.", BattleResultPath().c_str());
            plat::MessageBox(window.Handle(), text, "", plat::MB_OK);
            Quit(window);
            return;
        }
        ForgetKeptBattleResult();
        switch (result->command) {
            case kCommandBattleEnded:
                if (CurrentScenario < ScenarioProgressTable.size()) {
                    ScenarioProgressTable[CurrentScenario].state =
                        result->parameter != 0 ? kScenarioLost : kScenarioWon;
                }
                break;
            case kCommandTitle:
                window.SetTitleMode(0);
                if (result->parameter == 0) {
                    Quit(window);
                } else {
                    PlayMusic(0);
                }
                return;
            case kCommandLoadSlot: {
                PlayBattleMusic(CurrentPlace);
                std::uint16_t kind = 0;
                std::uint16_t resume = 0;
                if (!LoadSlot(result->parameter + 1, kind, resume)) {
                    window.SetTitleMode(0);
                    return;
                }
                if (kind == kSaveKindField) {
                    window.ShowScreen(resume != 0 ? kScreenSquad : kScreenScenarioSelect, 1);
                    return;
                }
                window.SetTitleMode(0);  // no game is active now: nothing follows
                return;
            }
            default: break;
        }
    }
    if (window.m_gameActive) {
        window.ShowScreen(skipped != 0 ? kScreenGrowthReport : kScreenMissionResult, 1);
    } else {
        window.ShowTitle();  // a battle started without a campaign (the developer's start)
    }
}

void GameAssembly::OnMapCellClicked(MainWindow& window, int x, int y, int flags, int column, int row) {
    if (window.m_gameControl == nullptr) return;
    if (const int n = UnitAtCell(column, row); n != 0) {
        // The cell's unit in the status panel (an enemy only when it is seen), and the cell.
        if (window.m_statusPanel != nullptr) window.m_statusPanel->SetUnit(UnitByNumber(n));
        window.DrawCellInfo(MainWindow::kMapHotSpot);
    }
    switch (window.m_gameControl->phase) {
        case GameControl::kPhasePlayerArrivals:
            if (window.m_arriveWindow != nullptr) window.m_arriveWindow->OnCellClicked(x, y, flags, column, row);
            break;
        case GameControl::kPhasePlayerTurn:
            if (window.m_playerWindow != nullptr) window.m_playerWindow->OnMapClick(x, y, flags, column, row);
            break;
        default: break;
    }
}

void GameAssembly::OnMapRightClick(MainWindow& window, int keys, int x, int y) {
    PlayerWindow* player = window.m_playerWindow;
    if (window.m_gameControl == nullptr || player == nullptr || player->pendingCommand == 0) return;
    if (window.m_gameControl->phase != GameControl::kPhasePlayerTurn || g_draw == nullptr) return;
    // The picker's hovered id carries the cell: column in bits 0-7, row in bits 8-15; 0 and -1
    // are no cell.
    const int hovered = g_draw->MousePick().Hovered();
    if (hovered == 0 || hovered == -1) return;
    player->OnRightClick(x, y, keys, hovered & 0xFF, (hovered >> 8) & 0xFF);
}

int GameAssembly::BattleTurn(const MainWindow& window) const {
    return window.m_gameControl != nullptr ? window.m_gameControl->turn : 0;
}
