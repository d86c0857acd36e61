// The close-combat exchange panel: both machines' portraits and names, and for each side its HP
// out of its maximum, its melee power, its hits and an HP bar. It first shows the HP before the
// exchange; the first click on its button shows the HP after it, the second closes the panel.
// The unit on the left (A) struck first. A side's HP comes from the other side's strike record.
#pragma once

#include <memory>

#include "app/GameScreen.h"
#include "battle/rules/BattleResults.h"
#include "platform/Types.h"

class CDib;
class MainWindow;
class ModalPanel;
struct UnitRecord;

// The width of an HP bar of 100 pixels: HP x 100 / maximum (truncating), kept within 0-100; 0
// when the maximum is 0.
int HpBarWidth(int hp, int maxHp);

class CAtkDlg : public CGameScreen {
public:
    static constexpr std::uint16_t kButtonId = 1103;

    CAtkDlg(UnitRecord* unitA, UnitRecord* unitB, const MeleeResult* strikeA, const MeleeResult* strikeB);
    ~CAtkDlg() override;

    // Shows the panel until the second click.
    void Run();
    void OnCommand(int id) override;

    // The panel's values drawn onto a copy of the picture without values: with the HP before
    // the exchange, or after it.
    void DrawValues(CDib& target, bool after) const;

    plat::RECT rect;
    int step = 0;  // -2 the values before, -1 after the first click, 0 closed

private:
    std::unique_ptr<CDib> m_hpBar;
    std::unique_ptr<CDib> m_canvas;  // portraits, frame and names, no values
    std::unique_ptr<CDib> m_refer;
    MainWindow* m_mainWindow = nullptr;
    ModalPanel* m_panel = nullptr;  // while Run shows the panel
    UnitRecord* m_unitB = nullptr;
    const MeleeResult* m_strikeB = nullptr;
    UnitRecord* m_unitA = nullptr;
    const MeleeResult* m_strikeA = nullptr;
};
