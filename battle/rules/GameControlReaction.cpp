// Reaction fire: the defender's answer to an attack, and the other side's weapons and spells
// against a unit that acted in its view.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/MainWindow.h"
#include "battle/rules/Animations.h"
#include "battle/rules/AttackCost.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/CombatOptionCost.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexGeometry.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/HideCost.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/WeaponReady.h"
#include "render/QZDraw.h"

namespace {

// Answers of the player's reaction dialogs.
constexpr int kDefenderUsesOption = 6;
constexpr int kDefenderPasses = 2;
constexpr int kStopReacting = 1;
// The reactor dialog returns this base plus the list index, so 103 picks entry 3 and smaller
// values are plain button answers.
constexpr int kPickedEntry = 100;
constexpr int kReactWithWeapon = 1;
constexpr int kReactWithMagic = 6;
constexpr int kCancel = 2;
// Ids from 101 up name the weapon slot whose spell is cast, so 101 is slot 0 and 108 is slot 7.
// Ids from 1 up are the unit's own spells.
constexpr int kMagicIdFromWeapon = 101;

// Scope marks of the reaction choices: the unit that acted or was attacked, and the reactors.
constexpr int kMarkActing = 3;
constexpr int kMarkReactor = 5;
constexpr std::int16_t kCellMarkTarget = 2;
constexpr unsigned kArmedWaitMs = 500;

// The AI takes an option or fires with these chances (of 100).
constexpr std::uint32_t kAiOptionChance = 60;
constexpr std::uint32_t kAiReactChance = 50;

// Weapon slots a unit holds and fires in reaction; its spell slots.
constexpr int kHandSlots = 8;
// A marker, not a distance: it must be recognised before a range is compared with the number of
// steps.
constexpr int kRangeUnlimited = 31;
// A reaction costs five times the normal price, paid in pp: an attack that costs 4 needs 20. The
// search for reactors and the payment both use this factor, so they agree.
constexpr int kReactionCostFactor = 5;
plat::POINT CellOf(const UnitRecord& unit) { return {unit.cellX, unit.cellY}; }

void Redraw() {
    if (g_draw != nullptr) g_draw->Update();
}

void MarkUnitCell(const UnitRecord& unit, int id) {
    if (g_draw != nullptr) g_draw->Scope().SetUnitMark(unit.cellX, unit.cellY, id);
}

void ClearScopeMarks() {
    if (g_draw != nullptr) g_draw->Scope().ClearUnitMarks();
}

// Centres the view on the unit while its cell shows the target highlight.
void ShowCell(const UnitRecord& unit) {
    CellState* state = TheTacticalMap().StateAt(unit.cellX, unit.cellY);
    if (state != nullptr) state->mark = kCellMarkTarget;
    if (TheBattleServices().scrollToCell) TheBattleServices().scrollToCell(unit.cellX, unit.cellY);
    if (state != nullptr) state->mark = 0;
}

// What each reaction to a move costs the mover, by reaction type.
int ReactionApCost(int type) {
    switch (type) {
        case 1: return 4;
        case 2: return 2;
        case 3: return 1;
        case 4: return 4;
        default: return 0;
    }
}

// The subtraction is done in int and floored before it is narrowed to a byte, so 3 less 5 gives 0
// and not 254.
std::uint8_t LessFloored(int value, int amount) { return static_cast<std::uint8_t>(std::max(value - amount, 0)); }

// The remainder runs from 0 to 99, so a chance of 60 succeeds for 0 to 59.
bool AiChance(std::uint32_t chance) { return MainWindow::Random() % 100u < chance; }

}  // namespace

// Decides whether a unit may react at all: ChooseReaction asks it for the defender and
// ListAttackersOf for each possible reactor. One disabling condition is enough to answer 0.
int CanUnitAct(const UnitRecord& unit) {
    if (unit.paralysed != 0 || unit.boundTurns != 0 || unit.webTurns != 0 || unit.petrifiedTurns != 0 ||
        unit.frozen != 0 || unit.confusedTurns != 0 || unit.cursed != 0 || unit.punished != 0 || unit.statue != 0 ||
        unit.distortionTurns != 0 || unit.controlTurns != 0) {
        return 0;
    }
    if (BattleUnits().IsCarriedA(unit, 1) != 0) return 0;
    for (const OptionSlot& slot : unit.options) {
        // A unit that has armed an option is already committed and cannot react a second way while
        // the option stays armed.
        if (slot.armed != 0) return 0;
    }
    return 1;
}

// Lets an attacked unit arm one of its options. The usable slots are collected, the AI or the
// player chooses among them, and then the price is paid and the slot armed. Returns 1 only when a
// slot was armed.
int GameControl::ChooseReaction(UnitRecord& attacker, UnitRecord& defender) {
    const CUnitData& units = Units();
    if (CanUnitAct(defender) == 0) return 0;
    const bool enemy = units.IsEnemySide(defender) != 0;
    if (enemy == (units.IsEnemySide(attacker) != 0)) return 0;
    // Neither side reacts during its own turn: this line covers the player's units, and the next
    // one the enemy's.
    if (!enemy && phase == kPhasePlayerTurn) return 0;
    if (enemy && (phase == kPhaseEnemyArrivals || phase == kPhaseEnemyTurn)) return 0;

    const bool canConceal = defender.pp >= HideCost(units, defender);

    // The option slots whose option the defender may use now, in slot order.
    std::vector<int> candidates;
    for (int i = 0; i < UnitRecord::kOptionSlots; ++i) {
        const int type = defender.options[static_cast<std::size_t>(i)].option;
        // Slot -1 means that no weapon is considered, so ranged options, which CanUseCombatOption
        // refuses without a slot, never become candidates.
        if (type != 0 && CanUseCombatOption(defender, -1, type, 1) != 0) candidates.push_back(i);
    }
    if (candidates.empty() && !canConceal) return 0;

    int chosen = -1;  // the option slot armed
    if (enemy) {
        // The AI never conceals; it takes each option by chance, the later ones over the
        // earlier ones in the order of their strength.
        int c = 0;
        // With options 19, 20 and 26 in slot order, 26 is armed in 60 % of cases, 20 in 24 % (0.4
        // x 0.6) and 19 in 9.6 %, which leaves 6.4 % for none.
        for (const int i : candidates) {
            const int type = defender.options[static_cast<std::size_t>(i)].option;
            bool considered = false;
            switch (type) {
                case 19:
                // The weakest pair is taken only while nothing else has been chosen.
                case 22: considered = c == 0; break;
                case 20:
                // These replace 19 and 22 but give way to an earlier choice of 21, 24, 26 or 27.
                case 23: considered = c != 21 && c != 24 && c != 26 && c != 27; break;
                case 21:
                case 24: considered = c != 26 && c != 27; break;
                case 26:
                case 27: considered = true; break;
                default: break;
            }
            if (considered && AiChance(kAiOptionChance)) {
                c = type;
                chosen = i;
            }
        }
        // Every chance failed, so the AI lets the attack come without paying anything.
        if (chosen < 0) return 0;
    } else {
        BattleServices& services = TheBattleServices();
        ShowCell(defender);
        MarkUnitCell(defender, kMarkActing);
        if (services.showUnitInPanel) services.showUnitInPanel(defender);
        Redraw();
        const int answer = services.chooseDefenderReaction
                               ? services.chooseDefenderReaction(defender, candidates.empty() ? 0 : 1, canConceal)
                               : kDefenderPasses;
        if (answer != kDefenderUsesOption) {
            ClearScopeMarks();
            return 0;
        }
        // The dialog counts rows from 1. A missing dialog gives row 0, which becomes slot -1 and
        // is rejected by the search below.
        const int row = services.chooseCombatOption ? services.chooseCombatOption(defender) : 0;
        ClearScopeMarks();
        // Only an option that was offered can be armed.
        if (std::find(candidates.begin(), candidates.end(), row - 1) == candidates.end()) return 0;
        chosen = row - 1;
    }

    OptionSlot& slot = defender.options[static_cast<std::size_t>(chosen)];
    // Priced with the same slot -1 and range 0 that CanUseCombatOption used for the check, so the
    // unit pays what it was tested for.
    defender.pp = LessFloored(defender.pp, GetCombatOptionCost(defender, -1, slot.option, 0));
    // Index 2 is the pool that CanUseCombatOption tests for defence options.
    defender.optionPoints[2] = LessFloored(defender.optionPoints[2], units.OptionValue(defender, slot.option) & 0xFF);
    // From here on CanUnitAct answers 0 for this unit.
    slot.armed = 1;
    if (!enemy) {
        Redraw();
        if (g_draw != nullptr) g_draw->Wait(kArmedWaitMs);
    }
    PlayAnimation(CellOf(defender), &defender, units.OptionOf(slot.option).animation, 1, 1);
    WaitAllAnimations();
    return 1;
}

// ---- reaction rounds

namespace {

// One reaction round's bookkeeping: the list, how many entries still wait, and whether any
// reaction took place.
struct Round {
    GameControl& control;
    UnitRecord& unit;  // the unit reacted to
    int type;
    AttackerList& list;
    // A reference to the counter in ReactionFire, whose loop ends when Done has brought it down to
    // 0.
    int& count;
    bool reacted = false;

    UnitRecord& Reactor(const AttackerRecord& entry) const {
        return (*control.Units().Tables().units)[static_cast<std::size_t>(entry.unit)];
    }

    // The entry has had its turn; with `paid` it reacted and the unit pays its AP.
    void Done(AttackerRecord& entry, bool paid) {
        // Must run once per entry: used keeps the entry from being chosen again, and a second
        // decrement would end the reactions while others still wait.
        entry.used = 1;
        --count;
        if (!paid) return;
        reacted = true;
        // The acting unit pays for each reaction separately, so two reactions to type 2 cost it 4
        // AP. The value stops at 0.
        unit.ap = LessFloored(unit.ap, ReactionApCost(type));
    }

    // Fires one reaction shot over the weapon's area around the acting unit, then charges the
    // reactor and closes the entry.
    void Weapon(AttackerRecord& entry, int slot) {
        UnitRecord& reactor = Reactor(entry);
        const CUnitData& units = control.Units();
        WeaponSlot& weapon = reactor.weapons[static_cast<std::size_t>(slot)];
        const int d = hex::Distance(CellOf(reactor), CellOf(unit));
        // Taken before the shot: the weapon may be worn away by it.
        const int cost = kReactionCostFactor * GetAttackCost(reactor, &weapon, d);
        const std::unique_ptr<CCellList> cells =
            control.GetWeaponAreaCells(&reactor, units.WeaponOf(weapon.weapon), unit.cellX, unit.cellY);
        unit.statue = 0;
        for (int i = 0; i < cells->GetSize(); ++i) {
            control.AttackCell(reactor, slot, cells->GetAt(i)->Point(), i == 0 ? 1 : 0);
        }
        WaitAllAnimations();
        // One round pays for the whole area, not one per cell. The test for 0 keeps the byte from
        // wrapping if the attack has already emptied the weapon.
        if (weapon.ammunition != kUnlimitedRounds && weapon.ammunition != 0) --weapon.ammunition;
        units.ResetAfterAction(reactor, 0);
        reactor.pp = LessFloored(reactor.pp, cost);
        Done(entry, true);
    }

    // Casts one spell in reaction. A magicSlot below kMagicFromWeapon indexes the reactor's own
    // spells; from there up, the rest is the weapon slot whose spell is used.
    void Magic(AttackerRecord& entry, int magicSlot) {
        UnitRecord& reactor = Reactor(entry);
        const CUnitData& units = control.Units();
        WeaponSlot* from = nullptr;
        const MagicRecord* record = nullptr;
        if (magicSlot < kMagicFromWeapon) {
            record = &units.MagicOf(reactor.magic[static_cast<std::size_t>(magicSlot)]);
        } else {
            from = &reactor.weapons[static_cast<std::size_t>(magicSlot - kMagicFromWeapon)];
            record = &units.MagicOf(units.WeaponOf(from->weapon).spell);
        }
        const int slot = from != nullptr ? magicSlot - kMagicFromWeapon : -1;
        const std::unique_ptr<CCellList> cells = control.MakeMagicArea(reactor, unit, *record, slot);
        // MakeMagicArea returns null for target kinds it does not handle. The entry is closed all
        // the same, so it no longer counts as waiting and cannot keep the loop in ReactionFire
        // running.
        if (cells == nullptr || cells->IsEmpty()) {
            // A spell that has no cells to go to is not cast and costs nothing.
            Done(entry, false);
            return;
        }
        control.CastMagic(record->effectCode, reactor, *record, from, *cells);
        WaitAllAnimations();
        units.ResetAfterAction(reactor, 0);
        const int cost = control.GetMagicCost(reactor, *record);
        if (from != nullptr) {
            // A weapon's spell is paid with one of its charges, the unit's own spell with supply.
            // The pp below are paid in both cases.
            if (from->spellCharges != 0) --from->spellCharges;
        } else {
            reactor.supply =
                static_cast<std::uint16_t>(std::max(reactor.supply - units.MagicCost(reactor, *record), 0));
        }
        reactor.pp = LessFloored(reactor.pp, kReactionCostFactor * cost);
        Done(entry, true);
    }

    // The enemy's units react by chance: each waiting entry fires with 50 %, else casts with
    // 50 %, else waits for the next round.
    void EnemyRound() {
        const CUnitData& units = control.Units();
        for (AttackerRecord& entry : list) {
            // The target may fall to any reaction, so this is asked again before every entry.
            // ReactionFire makes the same test and then stops.
            if (units.IsOnMap(unit) == 0) return;
            // The list has one place per unit row, so places without weapon and magic belong to
            // units that cannot react.
            if ((entry.hasWeapon == 0 && entry.hasMagic == 0) || entry.used != 0) continue;
            if (units.IsOnMap(Reactor(entry)) == 0) {
                // Fallen to another reaction of this round: it no longer reacts.
                Done(entry, false);
                continue;
            }
            // An entry with both fires in half the cases, casts in a quarter and waits in the last
            // quarter. Waiting leaves it unused and counted, so it gets new chances in the next
            // round.
            if (entry.hasWeapon != 0 && AiChance(kAiReactChance)) {
                Weapon(entry, entry.weaponSlot);
            } else if (entry.hasMagic != 0 && AiChance(kAiReactChance)) {
                Magic(entry, entry.magicSlot);
            }
        }
    }

    // The player picks a reactor and what it reacts with; false when the player stops.
    bool PlayerRound() {
        const CUnitData& units = control.Units();
        BattleServices& services = TheBattleServices();
        CellState* state = TheTacticalMap().StateAt(unit.cellX, unit.cellY);
        if (state != nullptr) state->mark = kCellMarkTarget;
        MarkUnitCell(unit, kMarkActing);
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            const AttackerRecord& entry = list[i];
            if ((entry.hasWeapon != 0 || entry.hasMagic != 0) && entry.used == 0) {
                MarkUnitCell(Reactor(entry), kMarkReactor);
            }
        }
        if (services.scrollToCell) services.scrollToCell(unit.cellX, unit.cellY);
        if (state != nullptr) state->mark = 0;
        // A missing dialog counts as stopping, which keeps ReactionFire from looping for ever
        // without an answer.
        const int pick = services.chooseReactor ? services.chooseReactor(unit, list.data(), count) : kStopReacting;
        CallCellNotify(unit.cellX, unit.cellY, 1);
        // Any answer below the base of 100 makes the index negative and so ends the reactions.
        const int index = pick - kPickedEntry;
        if (index < 0 || index >= static_cast<int>(list.size())) {
            ClearScopeMarks();
            if (pick == 1 || pick == 2) Redraw();
            return false;
        }
        AttackerRecord& entry = list[static_cast<std::size_t>(index)];
        if ((entry.hasWeapon == 0 && entry.hasMagic == 0) || entry.used != 0) {
            // Not an entry that waits: the choice ends the reactions.
            ClearScopeMarks();
            return false;
        }
        UnitRecord& reactor = Reactor(entry);
        ClearScopeMarks();
        MarkUnitCell(unit, kMarkActing);
        MarkUnitCell(reactor, kMarkReactor);
        Redraw();
        const int way = services.chooseWeaponOrMagic ? services.chooseWeaponOrMagic(entry) : kCancel;
        if (way == kReactWithWeapon) {
            const int row = services.chooseWeapon ? services.chooseWeapon(reactor, unit) : 0;
            const int slot = row - 1;
            // The player may choose a different weapon from the one FindWeaponAgainst recorded, so
            // readiness and reach are tested again for the chosen slot.
            if (slot >= 0 && slot < kHandSlots && IsWeaponReady(reactor, slot) != 0 &&
                control.CanWeaponReach(reactor, &unit, slot) != 0) {
                Weapon(entry, slot);
                MarkUnitCell(reactor, 0);
            }
        } else if (way == kReactWithMagic) {
            const int id = services.chooseMagic ? services.chooseMagic(reactor, unit) : 0;
            int magicSlot = -1;
            // An own spell counts only if its slot is filled; id 0, also given when the dialog is
            // missing, matches neither range.
            if (id >= 1 && id <= UnitRecord::kMagicSlots && reactor.magic[static_cast<std::size_t>(id - 1)] != 0) {
                magicSlot = id - 1;
            } else if (id >= kMagicIdFromWeapon && id < kMagicIdFromWeapon + kHandSlots) {
                const WeaponSlot& weapon = reactor.weapons[static_cast<std::size_t>(id - kMagicIdFromWeapon)];
                // A weapon's spell needs charges left.
                if (units.WeaponOf(weapon.weapon).spell != 0 && weapon.spellCharges != 0) {
                    // Turns the dialog's numbering into the one Round::Magic decodes: id 103
                    // becomes kMagicFromWeapon + 2, the spell of weapon slot 2.
                    magicSlot = kMagicFromWeapon + id - kMagicIdFromWeapon;
                }
            }
            if (magicSlot >= 0) Magic(entry, magicSlot);
        }
        ClearScopeMarks();
        // True even if the player cancelled or the choice was not valid. The entry then still
        // waits, and the player is asked again in the next round.
        return true;
    }
};

}  // namespace

// Lets the other side react to a unit that has just acted, round after round, until no entry
// waits, the unit has left the map or the player stops. Returns 1 if at least one reaction took
// place.
int GameControl::ReactionFire(UnitRecord& unit, int type) {
    // A unit whose findState is 0 draws no reaction.
    if (unit.turnFlag != 0 || unit.findState == 0) return 0;
    AttackerList list{};
    int count = ListAttackersOf(unit, list);
    // Round keeps references to unit, list and count, so all three have to outlive it.
    Round round{*this, unit, type, list, count};
    const bool enemyReactors = Units().IsEnemySide(unit) == 0;
    while (count > 0 && Units().IsOnMap(unit) != 0) {
        // The loop can run for many rounds, and the window would stop responding if its messages
        // were not handled in between.
        if (m_mainWindow != nullptr) m_mainWindow->PumpMessages();
        if (enemyReactors) {
            round.EnemyRound();
        } else if (!round.PlayerRound()) {
            break;
        }
    }
    return round.reacted ? 1 : 0;
}

// Fills in the units that could react to the target and returns their number. Entry n belongs to
// unit row n, and the other places are left as the caller passed them, so the list must arrive
// empty.
int GameControl::ListAttackersOf(const UnitRecord& target, AttackerList& list) {
    const CUnitData& units = Units();
    const bool targetEnemy = units.IsEnemySide(target) != 0;
    // An enemy unit under control during the player's turn is not fired on by the player's side.
    if (targetEnemy && target.controlTurns != 0 && phase == kPhasePlayerTurn) return 0;
    const BattleUnitRows& rows = *units.Tables().units;
    int count = 0;
    for (std::size_t n = 0; n < rows.size() && n < list.size(); ++n) {
        const UnitRecord& unit = rows[n];
        if (units.IsOnMap(unit) == 0 || (units.IsEnemySide(unit) != 0) == targetEnemy || CanUnitAct(unit) == 0) {
            continue;
        }
        AttackerRecord record;
        record.unit = static_cast<int>(n);
        // Both searches run, so that an entry can offer the choice between weapon and spell.
        FindWeaponAgainst(unit, target, record);
        FindMagicAgainst(unit, target, record);
        if (record.hasWeapon == 0 && record.hasMagic == 0) continue;
        list[n] = record;
        ++count;
    }
    return count;
}

// Takes the first slot that passes every test, not the strongest or cheapest weapon.
int GameControl::FindWeaponAgainst(const UnitRecord& unit, const UnitRecord& target, AttackerRecord& record) {
    const CUnitData& units = Units();
    const int d = hex::Distance(CellOf(unit), CellOf(target));
    for (int slot = 0; slot < kHandSlots; ++slot) {
        const WeaponSlot& weapon = unit.weapons[static_cast<std::size_t>(slot)];
        if (weapon.weapon == 0) continue;
        const WeaponRecord& w = units.WeaponOf(weapon.weapon);
        if (d < w.minRange || d > w.maxRange) continue;
        const int cost = kReactionCostFactor * GetAttackCost(unit, &weapon, d);
        // Both the maximum and the current pp must cover the fivefold price.
        if (unit.maxPp < cost || unit.pp < cost) continue;
        // CanWeaponReach repeats the range test but adds the line of fire and, for melee weapons,
        // the difference in height.
        if (IsWeaponReady(unit, slot) == 0 || CanWeaponReach(unit, &target, slot) == 0) continue;
        record.hasWeapon = 1;
        record.weaponSlot = slot;
        return 1;
    }
    return 0;
}

// Searches the unit's own spells first and the spells in its weapons after them; the first usable
// one is recorded.
int GameControl::FindMagicAgainst(const UnitRecord& unit, const UnitRecord& target, AttackerRecord& record) {
    if (unit.refusingMagic != 0) return 0;
    const CUnitData& units = Units();
    const auto usable = [&](const MagicRecord& spell, int slot) {
        // Only spells marked for reaction qualify, whatever the unit could cast in its own turn.
        if (spell.reaction == 0) return false;
        const int cost = kReactionCostFactor * GetMagicCost(unit, spell);
        if (unit.maxPp < cost || unit.pp < cost) return false;
        if (unit.supply < units.MagicCost(unit, spell)) return false;
        return CanMagicReach(unit, &target, spell, slot) != 0;
    };
    for (int i = 0; i < UnitRecord::kMagicSlots; ++i) {
        const std::uint8_t id = unit.magic[static_cast<std::size_t>(i)];
        if (id != 0 && usable(units.MagicOf(id), -1)) {
            record.hasMagic = 1;
            record.magicSlot = i;
            return 1;
        }
    }
    for (int slot = 0; slot < kHandSlots; ++slot) {
        const WeaponSlot& weapon = unit.weapons[static_cast<std::size_t>(slot)];
        // A weapon's spell is cast from its charges; none left, none cast.
        if (weapon.weapon == 0 || weapon.spellCharges == 0) continue;
        const std::uint8_t id = units.WeaponOf(weapon.weapon).spell;
        if (id != 0 && usable(units.MagicOf(id), slot)) {
            record.hasMagic = 1;
            // The offset tells a weapon's spell from an own one in the same field: slot 2 is
            // stored as kMagicFromWeapon + 2.
            record.magicSlot = kMagicFromWeapon + slot;
            return 1;
        }
    }
    return 0;
}

int GameControl::CanWeaponReach(const UnitRecord& unit, const UnitRecord* target, int slot) {
    // Without a target there is nothing to measure, and the answer is yes.
    if (target == nullptr) return 1;
    if (slot < 0 || slot >= UnitRecord::kWeaponSlots) return 0;
    const WeaponRecord& weapon = Units().WeaponOf(unit.weapons[static_cast<std::size_t>(slot)].weapon);
    const plat::POINT from = CellOf(unit);
    const plat::POINT to = CellOf(*target);
    const int d = hex::Distance(from, to);
    if (d > weapon.maxRange || d < weapon.minRange) return 0;
    const int eye = EyeHeight(unit);
    // The line is tried in both variants, 0 and 1, and one clear result is enough.
    const int clear =
        LineOfSight(from, to, weapon.lineOfFire, eye, 0) != 0 || LineOfSight(from, to, weapon.lineOfFire, eye, 1) != 0
            ? 1
            : 0;
    if (weapon.kind == kWeaponMelee) {
        const TacticalMap& map = TheTacticalMap();
        // Melee reaches at most one level up or down: heights 3 and 4 can fight, 3 and 5 cannot.
        if (std::abs(map.TotalHeight(from.x, from.y) - map.TotalHeight(to.x, to.y)) > 1) return 0;
    }
    return clear;
}

int GameControl::CanMagicReach(const UnitRecord& unit, const UnitRecord* target, const MagicRecord& record, int slot) {
    (void)slot;
    if (target == nullptr) return 1;
    const plat::POINT from = CellOf(unit);
    const plat::POINT to = CellOf(*target);
    const bool unlimited = record.range == kRangeUnlimited;
    // The unlimited marker is ruled out first; compared as a number it would refuse a target 32
    // steps away.
    if (!unlimited && record.range < hex::Distance(from, to)) return 0;
    const int eye = EyeHeight(unit);
    const int clear = IsLineClear(from, to, eye, 0) != 0 || IsLineClear(from, to, eye, 1) != 0 ? 1 : 0;
    switch (record.targetKind) {
        case 1:
        case 4:
        case 5: return unlimited ? 1 : clear;
        // Kind 8 needs a clear line even when its range is unlimited.
        case 8: return clear;
        case 2:
        case 3: {
            if (unlimited) return 1;
            const bool ownSide = Units().IsEnemySide(unit) == Units().IsEnemySide(*target);
            // Within a limited range, a unit of the other side must also have been found, while
            // one's own side needs only the clear line.
            return ownSide || target->findState != 0 ? clear : 0;
        }
        default: return 0;
    }
}

// Builds the list of cells a reaction spell is cast on and hands it to the caller. The shape
// depends on the spell's target kind, its size on what ActionReach reports for the caster.
std::unique_ptr<CCellList> GameControl::MakeMagicArea(const UnitRecord& caster, const UnitRecord& target,
                                                      const MagicRecord& record, int slot) {
    const WeaponSlot* from =
        slot >= 0 && slot < UnitRecord::kWeaponSlots ? &caster.weapons[static_cast<std::size_t>(slot)] : nullptr;
    int reach = 0;
    int count = 0;
    Units().ActionReach(caster, record, from, reach, count);
    switch (record.targetKind) {
        case 1: return CHexMap(&TheTacticalMap()).CellsWithin(target.cellX, target.cellY, reach);
        // Kind 2 repeats the target's cell, once for each count: a count of 3 gives a list of
        // three equal cells.
        case 2: {
            // Once at least: a spell is never cast on no cell.
            auto cells = std::make_unique<CCellList>();
            for (int i = 0; i < std::max(count, 1); ++i) cells->Add(target.cellX, target.cellY);
            return cells;
        }
        case 3: {
            auto cells = std::make_unique<CCellList>();
            cells->Add(target.cellX, target.cellY);
            return cells;
        }
        case 8: return GetAreaCells(&caster, target.cellX, target.cellY, reach);
        // Kinds without a shape here, 4 and 5 among them, give no list, and Round::Magic then
        // closes the entry without casting.
        default: return nullptr;
    }
}
