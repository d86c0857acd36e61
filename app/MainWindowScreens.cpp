// Screen switching by type (2025; the screens themselves are the game parts') and the title
// screen (2053).
#include "app/ControlTables.h"
#include "app/GameParts.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "media/Dib.h"
#include "media/Music.h"

void MainWindow::ShowScreen(int type, int open) {
    // Any other value is dropped here, while the type goes on to the game parts unchecked.
    if (open != 0 && open != 1) return;
    TheGameParts().ShowScreen(*this, type, open);
}

CGameScreen* MainWindow::OpenScreen(int type) const { return TheGameParts().OpenScreen(*this, type); }

void MainWindow::ClearFrontToBlack() {
    CDib black;
    if (!black.Create(kWidth, kHeight, 32, 0)) return;
    black.Clear();
    if (m_frontPicture) m_frontPicture->Blit(&black, 0, 0, 0);
}

// Zero brings up the title at once; any other value just stores the flag.
void MainWindow::SetTitleMode(int flag) {
    m_gameActive = flag;
    if (flag == 0) ShowTitle();
}

void MainWindow::ShowTitle() {
    // Repeated here so that a direct call, without SetTitleMode, also leaves the flag at 0.
    m_gameActive = 0;
    {
        CDib title;
        title.Load("data\\Title.bmp");
        CDib shown;
        // Each dimension falls back on its own to the window's when the title picture reports
        // none, so FadeIn still gets a picture if the bitmap has no size.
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
        // The layer is set on the copy, at the moment of showing; the const table row stays as it
        // is.
        c->layer = GuiLayer;
        OnAddControl(c);
    }
    LockRenderer(0);
}
