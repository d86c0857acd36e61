// The player's combat-option command: the weapon and the option picked, the cells the option
// may be aimed at marked, the clicks and right clicks of its aim, and the use (OptionAim holds
// the rules of each step).
#include <string>

#include "app/MainWindow.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitRecord.h"
#include "battle/turns/BattlePickers.h"
#include "battle/turns/OptionAim.h"
#include "battle/turns/PlayerAimServices.h"
#include "battle/turns/PlayerTurnServices.h"
#include "battle/turns/PlayerWindow.h"
#include "battle/turns/TacticsScreen.h"

namespace {

// The middle entry is null because no spell menu is supplied for options; it still has to be there
// to keep the AP notice in third place.
const AimDialogs& Dialogs() {
    static const AimDialogs dialogs{
        [](const std::string& text) { return playerturn::Ask(text) == playerturn::kYes; },
        nullptr,
        [](int missing) { playerturn::NoticeShortAp(missing); },
    };
    return dialogs;
}

// Gives a weapon slot from 0, or -1 for none; the dialog's own choice starts at 1, so choice 1 is
// slot 0. A chooser set in the aim services is asked instead of the dialog.
int ChooseWeapon(UnitRecord& unit) {
    if (const auto& choose = ThePlayerAimServices().chooseOptionWeapon) return choose(unit);
    CEncDlg picker(&unit);
    return picker.Run() == 1 ? picker.choice - 1 : -1;
}

// Same convention as ChooseWeapon, but the choice depends on the weapon, so the slot must have
// been checked before this is called.
int ChooseOption(UnitRecord& unit, int weaponSlot) {
    if (const auto& choose = ThePlayerAimServices().chooseOption) return choose(unit, weaponSlot);
    CUseCoDlg picker(&unit, weaponSlot);
    return picker.Run() == 1 ? picker.choice - 1 : -1;
}

// Turns away the -1 of a cancelled picker as well as a slot past the end, which would otherwise
// index outside the unit's weapons.
bool IsWeaponSlot(int slot) { return slot >= 0 && slot < UnitRecord::kWeaponSlots; }

}  // namespace

// Unlike the magic aim, this one is not given the counters; UseCombatOption passes them when the
// option is used.
OptionAim PlayerWindow::CombatOptionAim(GameControl& control) {
    return OptionAim(control, {pickedCells, areaCells, targetCells, pickCount}, Dialogs());
}

void PlayerWindow::PrepareCombatOption(UnitRecord& u) {
    GameControl* control = RunningGameControl();
    const int weaponSlot = control != nullptr ? ChooseWeapon(u) : -1;
    // Each step runs only if the one before it succeeded, so a cancelled weapon picker opens no
    // option picker. Every failure ends up as id 0, which is tested once below.
    const int option = IsWeaponSlot(weaponSlot) ? ChooseOption(u, weaponSlot) : -1;
    const int id = option >= 0 ? optionaim::OptionIdOf(control->Units(), u, option) : 0;
    if (id == 0) {
        pendingCommand = 0;
        return;
    }
    // Stored only once the whole choice is valid. OptionClick derives the option's id again from
    // `optionIndex`, and the later steps read the weapon from `slotIndex`.
    slotIndex = weaponSlot;
    optionIndex = option;
    pickCount = 0;
    // The index is in range here: a nonzero id can only come from a slot that passed IsWeaponSlot.
    auto targets = PrepareOptionTargets(id, u, u.weapons[static_cast<std::size_t>(weaponSlot)], pickCount);
    if (!targets || targets->IsEmpty()) {
        // No cell to aim at, or an option that is neither single nor sweep: the command ends.
        pendingCommand = 0;
        slotIndex = 0;
        return;
    }
    // The marks need the list, so they are set before it moves into the window.
    CHexMap(&TheTacticalMap()).MarkCells(*targets, kMarkRed);
    targetCells = std::move(targets);
}

std::unique_ptr<CCellList> PlayerWindow::PrepareOptionTargets(int id, UnitRecord& u, WeaponSlot& slot, int& count) {
    GameControl* control = RunningGameControl();
    count = 0;
    // The slot's number is its distance from the first weapon, so `slot` must be an element of
    // this unit's own array: a reference to `u.weapons[2]` gives 2, while a copy would give a
    // meaningless number.
    const int weaponSlot = static_cast<int>(&slot - u.weapons.data());
    return control != nullptr ? CombatOptionAim(*control).PrepareTargets(id, u, weaponSlot, count) : nullptr;
}

int PlayerWindow::SelectOptionTarget(int id, UnitRecord& u, int x, int y) {
    GameControl* control = RunningGameControl();
    // 0 keeps the command waiting, which is also the answer when no battle runs.
    return control != nullptr ? CombatOptionAim(*control).Select(id, u, slotIndex, x, y) : 0;
}

int PlayerWindow::OnOptionRightClick(int id, int& confirmed) {
    GameControl* control = RunningGameControl();
    // Cleared before the aim is asked, so the 1 returned without a battle ends the command as a
    // cancel.
    confirmed = 0;
    return control != nullptr ? CombatOptionAim(*control).RightClick(id, confirmed) : 1;
}

void PlayerWindow::UseCombatOption(UnitRecord& u, int id, int x, int y, int confirmed) {
    (void)x;
    (void)y;
    if (GameControl* control = RunningGameControl()) {
        // The battle map's cell markers go with the option's lists.
        if (g_mainWindow != nullptr && g_mainWindow->m_tactics != nullptr) g_mainWindow->m_tactics->ClearMarkers();
        // The weapon comes from `slotIndex`, not from an argument, so it must still hold the slot
        // chosen in PrepareCombatOption. The spell counters are lent by address, and the callback
        // refreshes only the displays whose services are set.
        CombatOptionAim(*control).Use(u, id, slotIndex, confirmed, &pickCounters, [] {
            const BattleServices& s = TheBattleServices();
            if (s.showStatusPanel) s.showStatusPanel();
            if (s.rebuildUnitMarkers) s.rebuildUnitMarkers();
        });
    }
    // Cleared on every path, used or cancelled, so that the next click opens a menu again.
    pendingCommand = 0;
}

void PlayerWindow::OptionClick(UnitRecord& u, plat::POINT cell, int right) {
    GameControl* control = RunningGameControl();
    // The id is looked up at each click from the stored index; without a battle it is 0.
    const int id = control != nullptr ? optionaim::OptionIdOf(control->Units(), u, optionIndex) : 0;
    if (right != 0) {
        int confirmed = 0;
        // The right click's answer decides whether the command ends, and `confirmed` whether the
        // option is used or dropped. A completed left-click aim below always confirms with 1.
        if (OnOptionRightClick(id, confirmed) != 0) UseCombatOption(u, id, cell.x, cell.y, confirmed);
    } else if (SelectOptionTarget(id, u, cell.x, cell.y) != 0) {
        UseCombatOption(u, id, cell.x, cell.y, 1);
    }
}
