// The tactics information screen: a modal panel over the battle map with five pages of text
// about the current scenario, a tab for each page but the one shown, and a close button.
#pragma once

#include "app/GameScreen.h"
#include "platform/Types.h"

class MainWindow;
class ModalPanel;

class CTacticsInfoScreen : public CGameScreen {
public:
    static constexpr int kCloseId = 1103;
    static constexpr int kFirstTabId = 1115;
    static constexpr int kPages = 5;

    explicit CTacticsInfoScreen(MainWindow* window = nullptr);
    ~CTacticsInfoScreen() override;

    // Shows the screen modally; returns when it is closed (1), or at once (1) when no layer
    // could be opened.
    int Run();
    // The page's tabs and text; page 0-4.
    void ShowPage(int page);
    void OnCommand(int id) override;

    // The message text of a page of the current scenario: 1, 4, 5, 6 or 7 (a larger page its
    // own number) + 256 x scenario + 150, as a 16-bit number.
    static int PageTextNumber(int page, int scenario);

    int result = 0;
    int textWindow = 0;
    plat::RECT panel{};
    int page = 0;

private:
    MainWindow* m_window;
    ModalPanel* m_panel = nullptr;
};
