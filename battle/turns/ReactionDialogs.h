// The player's answers during the other side's turn, each a small modal panel opened a little
// right of and below the middle of the map area:
// - CRinkiDlg: the attacked unit hides (paying the hide cost in PP), passes or uses a combat
//   option;
// - CRinkiSel: which of the units that may react to a moving enemy reacts, or none, or none any
//   more against that enemy;
// - CRinkiWm: the reacting unit fires a weapon or casts, or cancels.
// Each is created, filled, run once and deleted by its caller; the panels decide nothing beyond
// the answer (and the hide payment).
#pragma once

#include <cstdint>
#include <vector>

#include "app/GameScreen.h"
#include "battle/rules/AttackerList.h"
#include "platform/Types.h"

class CDib;
class MainWindow;
class ModalPanel;
struct ScrollList;
struct UnitRecord;

// Where a reaction panel of w x h lies: centred in the map area, moved by (100, 120).
plat::RECT ReactionPanelRect(int w, int h);

// The battle map's own controls (turning, the minimap, the map and the bottom strip) added
// again at their places on the panel's layer, so the map can still be turned and looked at while
// the panel waits. They answer to the listener given (the battle map's screen); without one
// none is added, since the main window would take them for its own.
void AddMapControls(ModalPanel& panel, CGameScreen* mapListener);

class CRinkiDlg : public CGameScreen {
public:
    static constexpr int kHidden = 1;
    static constexpr int kPassed = 2;
    static constexpr int kOption = 6;
    static constexpr int kCancelled = -1;

    explicit CRinkiDlg(UnitRecord* unit);

    // 1 hid (paid), 2 passed, 6 a combat option, -1 ended by the right button.
    int Run();
    void OnCommand(int id) override;

    int result = 0;
    int optionAllowed = 0;  // the combat-option button is offered
    int canPay = 0;         // the hide button is offered
    CGameScreen* mapListener = nullptr;

private:
    UnitRecord* m_unit = nullptr;
    MainWindow* m_mainWindow = nullptr;
};

class CRinkiSel : public CGameScreen {
public:
    static constexpr int kPicked = 100;
    static constexpr int kPassed = 1;
    static constexpr int kNoMore = 2;
    static constexpr int kVisibleRows = 6;

    explicit CRinkiSel(UnitRecord* mover);

    // 100 + the index of the record picked, 1 passed, 2 no more reactions against the mover
    // (its turnFlag set). The right button does not end it.
    int Run();
    void OnCommand(int id) override;

    // The record index of each row: the records that wait (a candidate not yet done), in order.
    std::vector<int> RowRecords() const;

    int result = 0;
    const AttackerRecord* records = nullptr;  // kAttackerEntries of them
    CGameScreen* mapListener = nullptr;

private:
    ScrollList* m_list = nullptr;  // while Run shows the panel
    MainWindow* m_mainWindow = nullptr;
    UnitRecord* m_mover = nullptr;
};

class CRinkiWm : public CGameScreen {
public:
    static constexpr int kWeapon = 1;
    static constexpr int kMagic = 6;
    static constexpr int kCancel = 2;

    CRinkiWm();

    // 1 weapon, 6 magic, 2 cancelled (also by the right button).
    int Run();
    void OnCommand(int id) override;

    AttackerRecord record;
    int result = 0;
    CGameScreen* mapListener = nullptr;

private:
    MainWindow* m_mainWindow = nullptr;
};
