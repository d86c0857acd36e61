// The choices the player's spell and combat-option commands ask for (the spell, the weapon and
// the option pickers, the spell's command menu), each one entry tests may script, and the
// connection of those commands to the player window's turn.
#pragma once

#include <functional>

struct UnitRecord;

struct PlayerAimServices {
    // The spell: its slot id (0-21, or 100 + a weapon slot), -1 when cancelled. Empty: the spell
    // picker.
    std::function<int(UnitRecord& unit)> chooseSpell;
    // The weapon an option is used with: its slot 0-7, -1 when cancelled. Empty: the weapon-in-hand
    // picker.
    std::function<int(UnitRecord& unit)> chooseOptionWeapon;
    // The option with that weapon: its slot id (0-5, or 100 + a weapon slot), -1 when cancelled.
    // Empty: the option picker.
    std::function<int(UnitRecord& unit, int weaponSlot)> chooseOption;
    // The spell's command menu while picks are made: 1 cast, 2 take one back, 6 clear all, 7
    // close. Empty: the list menu at the cursor (closed without a row: 7).
    std::function<int()> magicMenu;
};

PlayerAimServices& ThePlayerAimServices();

namespace playeraim {
// The spell's command menu (ThePlayerAimServices().magicMenu, else the list menu).
int MagicMenu();
}  // namespace playeraim

// The player's turn hands its magic (1006) and combat-option (1007) commands and their clicks to
// the player window's spell and option handlers (PlayerWindowMagic.cpp, PlayerWindowOptions.cpp).
void ConnectPlayerAims();
void DisconnectPlayerAims();
