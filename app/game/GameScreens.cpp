// Screen switching by type (2025): each type has its field in the main window, and a screen
// is created on opening and deleted on closing.
#include "app/MainWindow.h"
#include "app/game/GameAssembly.h"
#include "campaign/CampaignScreens.h"
#include "party/PartyScreens.h"
#include "platform/Messages.h"

namespace {

// Opens a screen held in `field` when it is not open yet.
template <typename Screen, typename... Args>
void OpenIfClosed(Screen*& field, Args... args) {
    if (field) return;
    field = new Screen(args...);
    field->Open();
}

template <typename Screen>
void CloseIfOpen(Screen*& field) {
    delete field;
    field = nullptr;
}

template <typename Screen>
void Switch(Screen*& field, int open) {
    if (open) {
        OpenIfClosed(field);
    } else {
        CloseIfOpen(field);
    }
}

// The ending and the prologue are windows of their own: closing sends WM_CLOSE, on which they
// free themselves.
template <typename Window>
void SwitchSceneWindow(Window*& field, int open, plat::HWND parent) {
    if (open) {
        if (field) return;
        field = new Window();
        field->Create(parent);  // a failed creation goes unreported; the field keeps the object
    } else if (field) {
        plat::SendMessage(field->Handle(), plat::WM_CLOSE);
        field = nullptr;
    }
}

}  // namespace

void GameAssembly::ShowScreen(MainWindow& mw, int type, int open) {
    switch (type) {
        case 1:
            if (open) {
                OpenIfClosed(mw.m_eventScreen, 2);  // the scenario select follows the event script
            } else {
                CloseIfOpen(mw.m_eventScreen);
            }
            break;
        case 2: Switch(mw.m_scenarioSelect, open); break;
        case 3: Switch(mw.m_squadScreen, open); break;
        case 6: Switch(mw.m_pairingScreen, open); break;
        case 7: Switch(mw.m_characterScreen, open); break;
        case 9: Switch(mw.m_growthScreen, open); break;
        case 10:
            if (open && !mw.m_resultScreen) {
                mw.m_resultScreen = new CResultScreen();
                mw.ClearFrontToBlack();
                mw.m_mapScroll = 0;
                mw.m_resultScreen->Open();
            } else if (!open) {
                CloseIfOpen(mw.m_resultScreen);
            }
            break;
        case 12: Switch(mw.m_worldMapScreen, open); break;
        case 13: Switch(mw.m_unitScreen, open); break;
        case 15: SwitchSceneWindow(mw.m_endingWindow, open, mw.Handle()); break;
        case 16:
            if (open && !mw.m_systemScreen) {
                mw.m_systemScreen = new CSystemScreen();
                if (mw.m_inBattle) mw.ClearFrontToBlack();
                mw.m_systemScreen->Open();
                mw.m_systemMenuOrigin = mw.m_scenarioSelect ? 0 : mw.m_squadScreen ? 1 : 2;
                if (mw.m_systemMenuOrigin == 2 && mw.m_inBattle) mw.m_mapScroll = 0;
            } else if (!open && mw.m_systemScreen) {
                CloseIfOpen(mw.m_systemScreen);
                // Rebuilding the battle frame under the closed menu joins with the battle.
                if (mw.m_inBattle) mw.m_mapScroll = 1;
            }
            break;
        case 18: SwitchSceneWindow(mw.m_prologueWindow, open, mw.Handle()); break;
        default: break;  // 4, 5, 8, 11, 14, 17 and anything outside 1..18 open nothing
    }
}

CGameScreen* GameAssembly::OpenScreen(const MainWindow& mw, int type) const {
    switch (type) {
        case 1: return mw.m_eventScreen;
        case 2: return mw.m_scenarioSelect;
        case 3: return mw.m_squadScreen;
        case 6: return mw.m_pairingScreen;
        case 7: return mw.m_characterScreen;
        case 9: return mw.m_growthScreen;
        case 10: return mw.m_resultScreen;
        case 12: return mw.m_worldMapScreen;
        case 13: return mw.m_unitScreen;
        case 15: return mw.m_endingWindow;
        case 16: return mw.m_systemScreen;
        case 18: return mw.m_prologueWindow;
        default: return nullptr;
    }
}

void GameAssembly::DeleteScreens(MainWindow& mw) {
    CloseIfOpen(mw.m_worldMapScreen);
    CloseIfOpen(mw.m_growthScreen);
    CloseIfOpen(mw.m_unitScreen);
    CloseIfOpen(mw.m_characterScreen);
    CloseIfOpen(mw.m_pairingScreen);
    CloseIfOpen(mw.m_squadScreen);
    CloseIfOpen(mw.m_systemScreen);
    CloseIfOpen(mw.m_scenarioSelect);
    CloseIfOpen(mw.m_eventScreen);
    CloseIfOpen(mw.m_resultScreen);
    // The scene windows free themselves on close.
    SwitchSceneWindow(mw.m_prologueWindow, 0, mw.Handle());
    SwitchSceneWindow(mw.m_endingWindow, 0, mw.Handle());
}
