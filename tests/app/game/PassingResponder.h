// The player's side of a battle run by a test without input: every reaction dialog and picker
// of the other side's turn answers at once, as a player who always passes (no reaction, no
// option, no weapon or spell chosen), and the close-combat exchange is not shown. Each answer can
// be written down.
#pragma once

#include <functional>
#include <string>

#include "battle/rules/BattleServices.h"

namespace testsupport {

inline void InstallPassingResponder(BattleServices& s, std::function<void(const std::string&)> note = {}) {
    const auto say = [note](const std::string& what) {
        if (note) note(what);
    };
    s.chooseDefenderReaction = [say](UnitRecord&, int, int) {
        say("player passes on the attack");
        return 2;
    };
    s.chooseCombatOption = [](UnitRecord&) { return 0; };
    s.chooseReactor = [say](UnitRecord&, const AttackerRecord*, int) {
        say("player does not react");
        return 1;
    };
    s.chooseWeaponOrMagic = [](const AttackerRecord&) { return 2; };
    s.chooseWeapon = [](UnitRecord&, UnitRecord&) { return 0; };
    s.chooseMagic = [](UnitRecord&, UnitRecord&) { return 0; };
    s.showMeleeExchange = [say](UnitRecord&, UnitRecord&, const MeleeResult&, const MeleeResult&) {
        say("close combat");
    };
}

}  // namespace testsupport
