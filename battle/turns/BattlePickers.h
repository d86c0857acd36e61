// The four battle pickers: a weapon for an attack (CAttackSelect), a weapon held in hand
// (CEncDlg), a combat option or a weapon's special technique (CUseCoDlg), and a spell or a spell
// that a weapon carries (CMagicSelect). The constructor builds and draws the rows from the unit,
// the master tables and the battle controller's rules; Run shows the panel until a usable row is
// clicked (1, `choice` = the row's id + 1) or the right button cancels (2).
#pragma once

#include <memory>

#include "battle/turns/BattlePicker.h"

class CDib;
class GameControl;

// The battle controller the pickers ask for costs, reach and the phase: the given one, else the
// main window's. Without one a picker lists no rows (only the right button ends it).
GameControl* PickerControl(GameControl* given);

// The weapon for an attack: the weapons in hand in two rows (right or both hands, left), then
// the stowed weapons. Usable when the cost is covered (AP in the player's phase, five times in
// PP otherwise), the weapon is ready and the target (none: any) is in reach.
class CAttackSelect : public CBattlePicker {
public:
    static constexpr int kPlaces = 10;  // two hand rows, eight stowed rows
    static constexpr std::uint16_t kHandListId = 1342;
    static constexpr std::uint16_t kStowListId = 1343;

    CAttackSelect(UnitRecord* unit, UnitRecord* target, GameControl* control = nullptr);
    ~CAttackSelect() override;

    int Run() override;
    void OnCommand(int id) override;

    // The panel with the rows drawn in (hand rows at y 27 and 39, stowed row k at 59 + 12 k).
    const CDib* Panel() const { return m_panel.get(); }

private:
    UnitRecord* m_target = nullptr;
    std::unique_ptr<CDib> m_panel;
    ScrollList* m_handList = nullptr;  // while Run shows the panel
    ScrollList* m_stowList = nullptr;
};

// The weapon in hand: always two rows, the right or both hands' weapon and the left hand's; a
// hand without a weapon is an empty row that cannot be chosen. Every listed weapon is usable.
class CEncDlg : public CBattlePicker {
public:
    explicit CEncDlg(UnitRecord* unit, GameControl* control = nullptr);
};

// A combat option with the given weapon slot (-1 none): the option slots 0-5, then the special
// techniques of the weapons in hand (ids 100 + the weapon slot). Usable when the rules allow the
// option with that weapon, its cost included.
class CUseCoDlg : public CBattlePicker {
public:
    CUseCoDlg(UnitRecord* unit, int weaponSlot, GameControl* control = nullptr);

private:
    int m_weaponSlot = -1;
};

// A spell: the spell slots 0-21, then the spells weapon slots 0-7 carry (ids 100 + the slot).
class CMagicSelect : public CBattlePicker {
public:
    CMagicSelect(UnitRecord* unit, UnitRecord* target, GameControl* control = nullptr);

private:
    UnitRecord* m_target = nullptr;
};
