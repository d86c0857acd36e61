// What the player's turn asks of screens and handlers built apart from it: the weapon screens,
// the magic and combat-option commands and the battle map's buttons, each one entry that its own
// code fills, plus the turn's modal questions, menu and weapon picker, which tests may script. An
// empty entry answers as its comment says, so the turn runs with none of them filled.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Types.h"

class PlayerWindow;
struct UnitRecord;

struct PlayerTurnServices {
    // ---- weapon screens
    // The weapon exchange screen between the unit and the adjacent ally: 1 when something
    // changed hands. Empty: 0, nothing exchanged.
    std::function<int(UnitRecord& unit, UnitRecord& ally)> weaponExchange;
    // The weapon change screen of the unit: 1 when its weapons changed. Empty: 0.
    std::function<int(UnitRecord& unit)> weaponChange;

    // ---- magic and combat options
    // The command chosen (1006 magic, 1007 combat option) for the player window's unit: pick and
    // mark, leaving the window's pendingCommand set while a target is awaited. Empty: the
    // command ends at once (pendingCommand 0).
    std::function<void(PlayerWindow& window, int command)> prepareCommand;
    // A click on a marked cell (right 0) or a right click (right 1) while 1006 or 1007 waits.
    // Empty: the command ends.
    std::function<void(PlayerWindow& window, int command, plat::POINT cell, int right)> commandClick;

    // ---- the battle map's screen
    // The battle map's buttons put back for the player's turn. Empty: the tactics screen's own
    // (CTacticsScreen::AddTacticsButtons), when there is one.
    std::function<void()> addTacticsButtons;

    // ---- the turn's own dialogs
    // A yes/no question: 6 yes, 7 no. Empty: the standard message window.
    std::function<int(const std::string& text)> ask;
    // The command menu's rows with their tints (0x00RRGGBB, null none): the chosen row or -1.
    // Empty: the list menu at the cursor.
    std::function<int(const std::vector<std::string>& names, const std::vector<const std::uint32_t*>& tints)>
        chooseCommand;
    // The weapon for an attack: the chosen weapon slot, -1 when cancelled. Empty: the attack
    // weapon picker.
    std::function<int(UnitRecord& unit)> chooseAttackWeapon;
};

// The one set of services of the running program (or test).
PlayerTurnServices& ThePlayerTurnServices();

namespace playerturn {

// The answer of a yes/no question (ThePlayerTurnServices().ask, else the message window).
inline constexpr int kYes = 6;
inline constexpr int kNo = 7;
int Ask(const std::string& text);
// A printf format of the game's texts with up to two numbers.
std::string Format(const char* format, int a, int b = 0);
// The notice of missing AP: "APが足りません 不足AP( n )".
void NoticeShortAp(int missing);

}  // namespace playerturn
