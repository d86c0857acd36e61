// Close combat and the two rules every kind of damage ends in: taking HP off a unit and
// destroying it.
#include <algorithm>

#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HitTable.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "party/tables/TableRow.h"

namespace {

// "白兵戦を仕掛けます。よろしいですか？": the question before an attack on a known enemy.
constexpr char kTextAskMelee[] =
    "\x94\x92\x95\xba\x90\xed\x82\xf0\x8e\x64\x8a\x7c\x82\xaf\x82\xdc\x82\xb7\x81\x42\x82\xe6\x82\xeb\x82\xb5\x82\xa2"
    "\x82\xc5\x82\xb7\x82\xa9\x81\x48";
// The message window's yes/no question and its yes.
constexpr int kAskYesNo = 4;
constexpr int kAskFlags = 16;
constexpr int kAnswerYes = 6;

// Machines of this class die on contact in a fight to the end.
constexpr int kClassDiesOnContact = 8;
// Classes below this are the knights' own machines, whose loss marks the knight.
constexpr int kClassKnightMachines = 3;
constexpr int kLastTripleRow = 72;
constexpr int kStrikeDivisor = 30;
// A fight to the end stops repeating when neither side can take HP off the other; this many
// exchanges end it in any case.
constexpr int kMostExchanges = 200;

void RebuildUnitMarkers() {
    if (TheBattleServices().rebuildUnitMarkers) TheBattleServices().rebuildUnitMarkers();
}

bool CannotStrike(const UnitRecord& u) {
    return u.paralysed != 0 || u.boundTurns != 0 || u.webTurns != 0 || u.petrifiedTurns != 0 || u.frozen != 0 ||
           u.cursed != 0;
}

// Whether the striker's blows can ever take HP off the target: it can strike, and its largest
// blow (a critical of the highest damage roll, which every hit value can land) passes the
// target's armour before any reaction option. An Illusion falls to any blow.
bool CanHurt(const CUnitData& units, const UnitRecord& striker, const UnitRecord& target) {
    if (CannotStrike(striker)) return false;
    if (units.IsCarriedA(target, 1) != 0) return true;
    const int largest = 2 * (std::max(units.TypeBaseA(striker), 1) + units.ValueStrAgiTenth(striker));
    const MachineRecord& machine = units.TypeOf(target);
    const int hide = target.concealed != 0 ? (units.PairStatAgiSen(target) + machine.concealment) / 10 : 0;
    return largest > units.DisplayState(target).armour + hide + machine.armour;
}

// The close-combat table: the attacks' table on a roll of 0-99, with no fumble (one is a miss).
HitOutcome MeleeOutcome(int hit, int roll) {
    const HitOutcome outcome = RollOutcome(hit, roll);
    return outcome == HitOutcome::Fumble ? HitOutcome::Miss : outcome;
}

}  // namespace

int GameControl::StartMelee(UnitRecord& attacker, UnitRecord& defender, int fightToEnd) {
    const CUnitData& units = Units();
    if (fightToEnd == 0 && defender.findState != 0 && units.IsEnemySide(attacker) == 0) {
        if (ShowMessageWindow(kTextAskMelee, kAskYesNo, kAskFlags, -1, nullptr) != kAnswerYes) return 0;
    }
    if (fightToEnd != 0) {
        const bool attackerDies = units.TypeOf(attacker).machineClass == kClassDiesOnContact;
        const bool defenderDies = units.TypeOf(defender).machineClass == kClassDiesOnContact;
        if (attackerDies) DestroyUnit(attacker, 1);
        if (defenderDies) DestroyUnit(defender, 1);
        if (attackerDies || defenderDies) return 1;
    }
    // Illusions cannot fight: they vanish.
    const bool attackerIllusion = units.IsCarriedA(attacker, 1) != 0;
    const bool defenderIllusion = units.IsCarriedA(defender, 1) != 0;
    if (attackerIllusion) DestroyUnit(attacker, 1);
    if (defenderIllusion) DestroyUnit(defender, 1);
    if (attackerIllusion || defenderIllusion) return 1;

    // A defender the attacker did not see (it ran into it) strikes first.
    UnitRecord& first = defender.findState == 0 ? defender : attacker;
    UnitRecord& second = &first == &defender ? attacker : defender;
    units.ClearActionFlags(defender, 1);
    for (int exchange = 0; exchange < kMostExchanges; ++exchange) {
        MeleeResult a;
        MeleeResult b;
        if (ResolveMelee(first, second, a) != 0) {
            b = {0, 0, first.hp, first.hp};  // the fallen do not answer
        } else {
            ResolveMelee(second, first, b);
        }
        if (TheBattleServices().showMeleeExchange) TheBattleServices().showMeleeExchange(first, second, a, b);
        RebuildUnitMarkers();
        first.hp = static_cast<std::uint16_t>(b.hpAfter);
        second.hp = static_cast<std::uint16_t>(a.hpAfter);
        if (first.hp == 0) DestroyUnit(first, 1);
        if (second.hp == 0) DestroyUnit(second, 1);
        if (fightToEnd == 0) break;
        if (units.IsOnMap(first) == 0 || units.IsOnMap(second) == 0) break;
        // When neither side can take HP off the other the fight would never end.
        if (!CanHurt(units, first, second) && !CanHurt(units, second, first)) break;
    }
    for (UnitRecord* u : {&defender, &attacker}) {
        if (units.IsOnMap(*u) == 0) continue;
        u->concealed = 0;
        UpdateFindState(*u, 0);
    }
    return 1;
}

int GameControl::ResolveMelee(UnitRecord& striker, UnitRecord& target, MeleeResult& result) {
    const CUnitData& units = Units();
    const int strikes = (units.MaxAP(striker) + units.PairStatStrAgi(striker)) / kStrikeDivisor + 1;
    result = {0, 0, target.hp, 0};
    if (CannotStrike(striker)) {
        result.hpAfter = target.hp;
        return 0;
    }
    const MachineRecord& targetMachine = units.TypeOf(target);
    for (int s = 0; s < strikes; ++s) {
        const DefenceState state = units.DisplayState(target);
        int hitBonus = 0;
        int damageBonus = 0;
        units.StateBonusMelee(striker, hitBonus, damageBonus);
        const int attack = units.ValueStrAgi(striker) + hitBonus;
        const int die = std::max(units.TypeBaseA(striker), 1);
        const int bonus = units.ValueStrAgiTenth(striker);
        result.displayed = die / 2 + bonus;
        int slotEvade = 0;
        int slotArmour = 0;
        units.EffectSlotValues(target, slotEvade, slotArmour, 1);
        const CellState* cell = TheTacticalMap().StateAt(target.cellX, target.cellY);
        const int hide = target.concealed != 0 ? (units.PairStatAgiSen(target) + targetMachine.concealment) / 10 : 0;
        const int cover = (cell ? (cell->coverBonus & 0xFF) : 0) + 5 + hide;
        const int defence = targetMachine.evasion + cover + state.evade + slotEvade;
        int damage = static_cast<int>(MainWindow::Random() % static_cast<std::uint32_t>(die)) + 1 + bonus;
        const int armour = state.armour + hide + targetMachine.armour + slotArmour;
        const int hit = attack - defence;
        const int roll = static_cast<int>(MainWindow::Random() % 100u);
        const HitOutcome outcome = MeleeOutcome(hit, roll);
        if (outcome == HitOutcome::Miss) {
            units.GainExpAgi3(target);
            continue;
        }
        ++result.landed;
        units.GainExpStr3(striker);
        if (outcome == HitOutcome::Critical) damage *= 2;
        if (target.mirageImages > 0) {
            // A mirage image takes the blow.
            if (--target.mirageImages == 0) {
                target.mirageTurns = 0;
                target.miragePower = 0;
            }
        } else if (state.special == kSpecialIllusion) {
            DestroyUnit(target, 1);
        } else if (damage - armour > 0) {
            units.GainExpStrSpi3(striker);
            if (ApplyDamage(target, damage - armour, 1, 1) != 0) return 1;
        }
    }
    result.hpAfter = target.hp;
    return 0;
}

int GameControl::ApplyDamage(UnitRecord& unit, int damage, int cascade, int noRedraw) {
    damage = std::max(damage, 0);
    unit.hp = damage >= unit.hp ? 0 : static_cast<std::uint16_t>(unit.hp - damage);
    Units().ResetAfterAction(unit, noRedraw);
    unit.concealed = 0;
    if (unit.hp != 0) return 0;
    DestroyUnit(unit, cascade);
    return 1;
}

int GameControl::DestroyUnit(UnitRecord& unit, int cascade) {
    const CUnitData& units = Units();
    const UnitRecord before = unit;
    const int n = units.UnitNumber(unit);
    const MachineRecord& machine = units.TypeOf(unit);
    const bool mainOrSingle = (n >= 1 && n <= kLastTripleRow && (n - 1) % 3 == 0) || n > kLastTripleRow;
    if (machine.machineClass < kClassKnightMachines && mainOrSingle && unit.turnFlag == 0 && machine.side == 0) {
        // The knight and the partner are marked as lost.
        CharacterRows& characters = *units.Tables().characters;
        CharacterRecord* knight = WritableRowOf(characters, unit.knight);
        CharacterRecord* partner = knight ? WritableRowOf(characters, knight->partner) : nullptr;
        for (CharacterRecord* c : {knight, partner}) {
            if (!c) continue;
            c->destroyed = 1;
            c->destroyedToo = 1;
        }
    }
    if (unit.destroyed == 0 && TheBattleServices().unitDestroyedHook) TheBattleServices().unitDestroyedHook(&before);
    unit.destroyed = 1;
    unit.turnFlag = 0;
    unit.hp = 0;
    if (cascade == 0) return 0;
    if (n >= 1 && n <= kLastTripleRow) {
        BattleUnitRows& rows = *units.Tables().units;
        const int member = (n - 1) % 3;
        UnitRecord& main = rows[static_cast<std::size_t>(n - member)];
        if (member == 0) {
            for (int m = n + 1; m <= n + 2; ++m) {
                UnitRecord& u = rows[static_cast<std::size_t>(m)];
                if (units.IsOnMap(u) != 0) DestroyUnit(u, 1);
            }
        } else if (member == 1) {
            main.secondMemberKind = 0;
            main.secondMemberActive = 0;
        } else {
            main.thirdMemberKind = 0;
            main.thirdMemberTurns = 0;
        }
    }
    RemoveFromCell(unit);
    return 0;
}
