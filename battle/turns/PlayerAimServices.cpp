/*
 * Installs the handlers that lead the player turn's magic and combat-option commands into the
 * PlayerWindow, and offers the spell's command menu, whose answer a scripted entry can supply
 * instead.
 */
#include "battle/turns/PlayerAimServices.h"

#include <string>
#include <vector>

#include "app/GuiRequests.h"
#include "battle/turns/AimTexts.h"
#include "battle/turns/PlayerTurnServices.h"
#include "battle/turns/PlayerWindow.h"

PlayerAimServices& ThePlayerAimServices() {
    static PlayerAimServices services;
    return services;
}

namespace playeraim {

int MagicMenu() {
    if (const auto& menu = ThePlayerAimServices().magicMenu) return menu();
    // Row order must match kResults, which turns the row index into the menu's result: row 2,
    // clear all, gives 6.
    static const std::vector<std::string> rows = {aimtext::kMenuCast, aimtext::kMenuTakeBack, aimtext::kMenuClearAll,
                                                  aimtext::kMenuClose};
    static constexpr int kResults[] = {1, 2, 6, 7};
    ListMenuRequest request;
    request.x = -1;
    request.y = -1;
    request.items = &rows;
    request.fontSize = 10;
    request.rowHeight = 12;
    request.pictureKind = 1;
    const int row = ShowChoiceMenu(request);
    return row >= 0 && row < 4 ? kResults[row] : 7;
}

}  // namespace playeraim

void ConnectPlayerAims() {
    PlayerTurnServices& s = ThePlayerTurnServices();
    // With no unit selected the pending command is dropped, so no aiming starts. Every command
    // other than magic is prepared as a combat option.
    s.prepareCommand = [](PlayerWindow& window, int command) {
        if (window.unit == nullptr) {
            window.pendingCommand = 0;
        } else if (command == command::kMagic) {
            window.PrepareMagic(*window.unit);
        } else {
            window.PrepareCombatOption(*window.unit);
        }
    };
    s.commandClick = [](PlayerWindow& window, int command, plat::POINT cell, int right) {
        window.AimClick(command, cell, right);
    };
}

// Once prepareCommand is empty, ExecuteCommand clears the pending command instead of starting an
// aim.
void DisconnectPlayerAims() {
    PlayerTurnServices& s = ThePlayerTurnServices();
    s.prepareCommand = nullptr;
    s.commandClick = nullptr;
}
