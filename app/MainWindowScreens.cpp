// Screen switching by type (2025) and the title screen (2053).
#include "app/ControlTables.h"
#include "platform/Messages.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "campaign/CampaignScreens.h"
#include "media/Dib.h"
#include "media/Music.h"
#include "party/PartyScreens.h"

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

void MainWindow::ShowScreen(int type, int open) {
    if (open != 0 && open != 1) return;
    switch (type) {
        case 1:
            if (open) {
                OpenIfClosed(m_eventScreen, 2);  // the scenario select follows the event script
            } else {
                CloseIfOpen(m_eventScreen);
            }
            break;
        case 2: Switch(m_scenarioSelect, open); break;
        case 3: Switch(m_squadScreen, open); break;
        case 6: Switch(m_pairingScreen, open); break;
        case 7: Switch(m_characterScreen, open); break;
        case 9: Switch(m_growthScreen, open); break;
        case 10:
            if (open && !m_resultScreen) {
                m_resultScreen = new CResultScreen();
                ClearFrontToBlack();
                m_mapScroll = 0;
                m_resultScreen->Open();
            } else if (!open) {
                CloseIfOpen(m_resultScreen);
            }
            break;
        case 12: Switch(m_worldMapScreen, open); break;
        case 13: Switch(m_unitScreen, open); break;
        case 15: SwitchSceneWindow(m_endingWindow, open, Handle()); break;
        case 16:
            if (open && !m_systemScreen) {
                m_systemScreen = new CSystemScreen();
                if (m_inBattle) ClearFrontToBlack();
                m_systemScreen->Open();
                m_systemMenuOrigin = m_scenarioSelect ? 0 : m_squadScreen ? 1 : 2;
                if (m_systemMenuOrigin == 2 && m_inBattle) m_mapScroll = 0;
            } else if (!open && m_systemScreen) {
                CloseIfOpen(m_systemScreen);
                // Rebuilding the battle frame under the closed menu joins with the battle.
                if (m_inBattle) m_mapScroll = 1;
            }
            break;
        case 18: SwitchSceneWindow(m_prologueWindow, open, Handle()); break;
        default: break;  // 4, 5, 8, 11, 14, 17 and anything outside 1..18 open nothing
    }
}

CGameScreen* MainWindow::OpenScreen(int type) const {
    switch (type) {
        case 1: return m_eventScreen;
        case 2: return m_scenarioSelect;
        case 3: return m_squadScreen;
        case 6: return m_pairingScreen;
        case 7: return m_characterScreen;
        case 9: return m_growthScreen;
        case 10: return m_resultScreen;
        case 12: return m_worldMapScreen;
        case 13: return m_unitScreen;
        case 15: return m_endingWindow;
        case 16: return m_systemScreen;
        case 18: return m_prologueWindow;
        default: return nullptr;
    }
}

void MainWindow::ClearFrontToBlack() {
    CDib black;
    if (!black.Create(kWidth, kHeight, 32, 0)) return;
    black.Clear();
    if (m_frontPicture) m_frontPicture->Blit(&black, 0, 0, 0);
}

void MainWindow::SetTitleMode(int flag) {
    m_gameActive = flag;
    if (flag == 0) ShowTitle();
}

void MainWindow::ShowTitle() {
    m_gameActive = 0;
    {
        CDib title;
        title.Load("data\\Title.bmp");
        CDib shown;
        if (shown.Create(title.GetWidth() > 0 ? title.GetWidth() : kWidth,
                         title.GetHeight() > 0 ? title.GetHeight() : kHeight, 24, 0)) {
            shown.Blit(&title, 0, 0, 0);
            FadeIn(&shown);
        }
    }
    PlayMusic(0);
    RemoveControls(1);
    for (const GuiControl& row : TitleControls) {
        GuiControl* c = CopyControl(row);
        c->layer = GuiLayer;
        OnAddControl(c);
    }
    LockRenderer(0);
}
