#include "app/MainWindowHost.h"

#include "app/GameScreen.h"
#include "app/GuiControl.h"
#include "app/MainWindow.h"
#include "app/MessageBoxAnswer.h"
#include "app/MessageWindow.h"
#include "app/MessageWindowHost.h"

namespace {

class MainWindowHost final : public MessageWindowHost {
public:
    void SetWindow(MainWindow* window) { m_window = window; }

    // A screen's OK button tells its screen; an answer button without a screen answers the
    // box of its own layer with 1 (OK).
    void PressOkButton(const GuiControl& button) override {
        if (button.listener) {
            button.listener->OnCommand(kOkButtonId);
            return;
        }
        if (m_window) AnswerLayer(m_window->m_messageAnswer, button.layer, 1);
    }

private:
    MainWindow* m_window = nullptr;
};

// One object for the program's life: a host installed over it (tests) may hand it back after
// the window closed, and it then presses nothing.
MainWindowHost g_host;

}  // namespace

void InstallMessageWindowHost(MainWindow* window) {
    g_host.SetWindow(window);
    SetMessageWindowHost(&g_host);
}

void RemoveMessageWindowHost() {
    g_host.SetWindow(nullptr);
    if (&GetMessageWindowHost() == &g_host) SetMessageWindowHost(nullptr);
}
