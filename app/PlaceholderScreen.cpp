/*
 * Shows a drawn panel with a single button, whose command posts the messages that leave the
 * screen; the button is added even if the panel cannot be created.
 */
#include "app/PlaceholderScreen.h"

#include "app/ControlTables.h"
#include "app/GuiRequests.h"
#include "app/PrivateMessages.h"
#include "media/Dib.h"
#include "platform/MessageQueue.h"

void CPlaceholderScreen::Open() {
    CDib panel;
    if (panel.Create(800, 600, 24, 0)) {
        panel.DrawRGB(0, 0, 799, 599, kRopSet, 0x202838, kDrawFilled);
        panel.DrawRGB(40, 40, 759, 559, kRopSet, 0x8090A0, kDrawOutline);
        FadeInPicture(&panel);
    }
    RemoveGuiControls(1);
    // The listener is set on a copy, so the shared table entry stays unchanged.
    GuiControl* next = CopyControl(NextButtonControl[0]);
    next->listener = this;
    AddGuiControl(next);
    LockRenderer(0);
}

void CPlaceholderScreen::OnCommand(int id) {
    if (id != kPlaceholderNextButton) return;
    // Posted: the screen is deleted by the switch, after this handler has returned.
    const plat::HWND main = MainWindowHandle();
    // Posted messages keep their order, so this one is handled before the title request.
    plat::PostMessage(main, MSG_SHOW_SCREEN, static_cast<plat::WPARAM>(m_screenType), 0);
    plat::PostMessage(main, MSG_SHOW_TITLE);
}
