/*
 * Fills the panel entries of the battle services with lambdas that build a dialog or picker on the
 * stack, run it modally and hand its result back to the rules as a plain number. The pickers
 * report a row id plus one, which ChoiceOf passes on with 0 for a cancelled choice. Nothing is
 * kept between calls except the map listener pointer that three of the lambdas capture.
 * Disconnecting empties the same eight entries.
 */
#include "battle/turns/BattlePanelServices.h"

#include "battle/rules/BattleServices.h"
#include "battle/turns/BattlePickers.h"
#include "battle/turns/MeleeExchange.h"
#include "battle/turns/ReactionDialogs.h"

namespace {

// A picker's choice (the row's id + 1), 0 when it was cancelled.
int ChoiceOf(CBattlePicker& picker) { return picker.Run() == 1 ? picker.choice : 0; }

}  // namespace

// The listener is captured as a bare pointer, so it must stay alive until the entries are
// disconnected or connected anew.
void ConnectBattlePanels(BattleServices& s, CGameScreen* mapListener) {
    s.showMeleeExchange = [](UnitRecord& first, UnitRecord& second, const MeleeResult& a, const MeleeResult& b) {
        CAtkDlg panel(&first, &second, &a, &b);
        panel.Run();
    };
    s.chooseDefenderReaction = [mapListener](UnitRecord& defender, int optionEnabled, int concealEnabled) {
        CRinkiDlg dialog(&defender);
        dialog.optionAllowed = optionEnabled;
        dialog.canPay = concealEnabled;
        dialog.mapListener = mapListener;
        const int answer = dialog.Run();
        // Closing the dialog without an answer counts as passing, so the rules never receive
        // kCancelled.
        return answer == CRinkiDlg::kCancelled ? CRinkiDlg::kPassed : answer;
    };
    s.chooseCombatOption = [](UnitRecord& unit) {
        // With -1 the picker prices the options without a weapon, at distance 0.
        CUseCoDlg picker(&unit, -1);
        return ChoiceOf(picker);
    };
    s.chooseReactor = [mapListener](UnitRecord& actor, const AttackerRecord* list, int) {
        CRinkiSel dialog(&actor);
        dialog.records = list;
        dialog.mapListener = mapListener;
        return dialog.Run();
    };
    s.chooseWeaponOrMagic = [mapListener](const AttackerRecord& reactor) {
        CRinkiWm dialog;
        dialog.record = reactor;
        dialog.mapListener = mapListener;
        return dialog.Run();
    };
    s.chooseWeapon = [](UnitRecord& reactor, UnitRecord& target) {
        CAttackSelect picker(&reactor, &target);
        return ChoiceOf(picker);
    };
    s.chooseMagic = [](UnitRecord& reactor, UnitRecord& target) {
        CMagicSelect picker(&reactor, &target);
        return ChoiceOf(picker);
    };
    // The weapon an enchantment goes on: its slot, -1 when cancelled.
    s.chooseEnchantSlot = [](UnitRecord& unit) {
        CEncDlg picker(&unit);
        // Slot 3 comes back as choice 4 and gives 3; a cancelled picker gives 0 and so -1.
        return ChoiceOf(picker) - 1;
    };
}

void DisconnectBattlePanels(BattleServices& s) {
    s.showMeleeExchange = nullptr;
    s.chooseDefenderReaction = nullptr;
    s.chooseCombatOption = nullptr;
    s.chooseReactor = nullptr;
    s.chooseWeaponOrMagic = nullptr;
    s.chooseWeapon = nullptr;
    s.chooseMagic = nullptr;
    s.chooseEnchantSlot = nullptr;
}
