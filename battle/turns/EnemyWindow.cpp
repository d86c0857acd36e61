/*
 * Plays the enemy side's phase: it lists the enemy units on the map, lets them act in rounds
 * ordered by behaviour code, and posts a message to the controller when done. A unit's behaviour
 * row names its actions, and ActUnit sends each one to the method for moving, attacking, casting,
 * detecting or hiding. The Ai functions choose targets and destinations; this code carries them
 * out, takes the AP and lets the other side react. Since a reaction can take the unit off the map,
 * the loops check its presence again before going on.
 */
#include "battle/turns/EnemyWindow.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "battle/rules/AttackCost.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleResults.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexGeometry.h"
#include "battle/rules/HideCost.h"
#include "battle/rules/MoveCostMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/AiServices.h"
#include "battle/turns/EnemyTrace.h"
#include "party/tables/WeaponTable.h"
#include "platform/MessageQueue.h"
#include "render/QZDraw.h"

namespace {

// Unit numbers are walked from 1, which leaves 0 free to mark a cleared entry in the list.
constexpr int kFirstUnit = 1;
constexpr int kLastUnit = 255;
// A unit may choose and attack or cast up to three times for one action of its row, but only once
// as the follow-up to a move.
constexpr int kListAttempts = 3;
constexpr int kFollowUpAttempts = 1;
constexpr unsigned kViewWaitMs = 250;
constexpr int kFirstBorder = 0;
constexpr int kLastBorder = 49;
constexpr int kItemSlots = 8;

std::string Cell(plat::POINT p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

std::string Who(const UnitRecord& unit) { return "unit " + std::to_string(BattleUnits().UnitNumber(unit)); }

// Tracing is checked first, so the unit number is not looked up when nobody listens. The AP shown
// is the unit's value at the time of the call: after payment for detecting, hiding and searching,
// before it for attacks and spells.
void Trace(const UnitRecord& unit, const std::string& what) {
    if (EnemyTraceOn()) EnemyTrace(Who(unit) + " " + what + " ap " + std::to_string(unit.ap));
}

// Without a drawing object the wait is skipped, so the phase can run with no display.
void ViewCell(plat::POINT cell) {
    CallScrollToCell(cell.x, cell.y);
    if (g_draw != nullptr) g_draw->Wait(kViewWaitMs);
}

void WaitAnimations() {
    if (TheBattleServices().waitAllAnimations) TheBattleServices().waitAllAnimations();
}

// AP is an unsigned byte: with 3 left and a cost of 5, the plain difference of -2 would be stored
// as 254, so it stops at 0.
void SubtractAp(UnitRecord& unit, int cost) { unit.ap = static_cast<std::uint8_t>(std::max(0, unit.ap - cost)); }

}  // namespace

GameControl* EnemyWindow::Control() const { return AiControl(); }

// Keeps the main window handling its messages during the long loops of the phase.
void EnemyWindow::Pump() {
    if (Main() != nullptr) Main()->PumpMessages(0);
}

void EnemyWindow::StartPhase() {
    if (TheBattleServices().showStatusPanel) TheBattleServices().showStatusPanel();
    const CUnitData& units = BattleUnits();
    int count = 0;
    for (int n = kFirstUnit; n <= kLastUnit; ++n) {
        const UnitRecord& unit = BattleUnitTable[static_cast<std::size_t>(n)];
        if (units.IsOnMap(unit) != 0 && units.IsEnemySide(unit) != 0) ++count;
    }
    // The list is built only if an enemy unit is on the map. It holds at most kListSize units, in
    // table order.
    if (count != 0) {
        listCount = 0;
        listCodes.fill(0);
        listUnits.fill(0);
        for (int n = kFirstUnit; n <= kLastUnit && listCount < kListSize; ++n) {
            const UnitRecord& unit = BattleUnitTable[static_cast<std::size_t>(n)];
            if (units.IsOnMap(unit) == 0 || units.IsEnemySide(unit) == 0) continue;
            listUnits[static_cast<std::size_t>(listCount)] = static_cast<std::uint8_t>(n);
            // One is added to the behaviour byte so that a code of 0 can mean a unit that has had
            // its turn; behaviour 4 is listed as code 5.
            listCodes[static_cast<std::size_t>(listCount)] = static_cast<std::uint8_t>(AiBehaviourByte(unit) + 1);
            ++listCount;
        }
        behaviourRowOf = &GetAiBehaviourRow;
        RunUnits();
    }
    // The message is posted even when no enemy unit acted, because the battle waits for it to go
    // on. Posting lets this call return before the next step is handled.
    if (GameControl* control = Control()) plat::PostMessage(control->Handle(), MSG_BATTLE_STEP, 0, 0);
}

// Each round picks out the units with one behaviour code, in the sequence of kRunOrder, so all
// units of one behaviour act before the next behaviour starts. Messages are pumped for every
// entry, also for those passed over.
void EnemyWindow::RunUnits() {
    for (roundIndex = 0; roundIndex < kAiBehaviourRows; ++roundIndex) {
        const int code = kRunOrder[static_cast<std::size_t>(roundIndex)];
        for (int i = 0; i < listCount; ++i) {
            if (Main() != nullptr) Main()->StepClock();
            Pump();
            const auto at = static_cast<std::size_t>(i);
            if (listCodes[at] != code) continue;
            UnitRecord& unit = BattleUnitTable[listUnits[at]];
            // The entry is cleared before the unit acts, so its code no longer matches in a later
            // pass. The unit itself is reached through the reference taken just above.
            listCodes[at] = 0;
            listUnits[at] = 0;
            AiBehaviourRow* row = behaviourRowOf != nullptr ? behaviourRowOf(unit) : nullptr;
            if (row == nullptr) continue;
            row->unit = &unit;
            row->code = code;
            ActUnit(row);
        }
    }
}

// Lets a unit that has just arrived act at once, outside the list. Returns 0 when no behaviour row
// can be found and 1 when the unit was given its turn, even if it did nothing.
int EnemyWindow::ActOnArrival(UnitRecord& unit) {
    AiBehaviourRow* row = behaviourRowOf != nullptr ? behaviourRowOf(unit) : nullptr;
    if (row == nullptr) return 0;
    row->unit = &unit;
    row->code = AiBehaviourByte(unit) + 1;
    Trace(unit, "arrives");
    ActUnit(row);
    return 1;
}

// Runs the row's actions in their order. A blocked action is passed over and the next one is
// tried.
void EnemyWindow::ActUnit(AiBehaviourRow* row) {
    if (row == nullptr || row->unit == nullptr) return;
    UnitRecord& unit = *row->unit;
    const CUnitData& units = BattleUnits();
    if (units.IsOnMap(unit) == 0) return;
    units.StatusFlags(unit);
    for (;;) {
        for (const std::uint8_t action : row->actions) {
            Pump();
            // The web state and the block mask are read again before every action, because an
            // earlier action and the reactions to it may have changed them. A webbed unit loses
            // the rest of its turn.
            if (unit.webTurns != 0) return;
            const std::uint8_t mask = unit.blockMask;
            switch (action) {
                case aiact::kMove:
                    if ((mask & block::kMove) == 0) MoveAndAttack(unit, row->code);
                    break;
                case aiact::kWeapon:
                    if ((mask & block::kAttack) == 0) ActAttack(unit, row->code, kListAttempts);
                    break;
                case aiact::kAttackMagic:
                    if ((mask & block::kMagic) == 0) ActAttackMagic(unit, row->code, kListAttempts);
                    break;
                case aiact::kHindranceMagic:
                case aiact::kSupportMagic:
                case aiact::kWardMagic:
                case aiact::kHealingMagic:
                    if ((mask & block::kMagic) == 0) ActOtherMagic(unit, row->code, kListAttempts, action);
                    break;
                case aiact::kDetect:
                    if ((mask & block::kDetect) == 0) Detect(unit);
                    break;
                case aiact::kHide:
                    if ((mask & block::kOther) == 0) Hide(unit);
                    break;
                default: break;
            }
        }
        // A set repeat flag gives the whole action list one more pass. It is cleared beforehand,
        // so the loop ends after that pass unless the flag is set again meanwhile.
        if (row->repeat == 0) return;
        row->repeat = 0;
    }
}

// The action is dropped without any cost when the AP do not cover it; otherwise they are paid
// before the sight is updated.
void EnemyWindow::Detect(UnitRecord& unit) {
    const int cost = DetectCost(BattleUnits(), unit);
    if (unit.ap < cost) return;
    SubtractAp(unit, cost);
    Trace(unit, "detect");
    if (GameControl* control = Control()) control->UpdateSight(unit, 1, 1);
}

// The unit is marked as concealed before the find state, the cell and the markers are refreshed,
// so that these work from its new state.
void EnemyWindow::Hide(UnitRecord& unit) {
    const int cost = HideCost(BattleUnits(), unit);
    if (unit.ap < cost) return;
    SubtractAp(unit, cost);
    unit.concealed = 1;
    Trace(unit, "hide");
    if (GameControl* control = Control()) control->RefreshFindState(unit);
    CallCellNotify(unit.cellX, unit.cellY, 1);
    if (TheBattleServices().rebuildUnitMarkers) TheBattleServices().rebuildUnitMarkers();
}

// The cost depends on the destination the unit was heading for, not only on the unit.
void EnemyWindow::SearchAfterContact(UnitRecord& unit, plat::POINT destination) {
    const int cost = SearchCost(BattleUnits(), unit, destination);
    if (unit.ap < cost) return;
    SubtractAp(unit, cost);
    Trace(unit, "search");
    if (GameControl* control = Control()) control->UpdateSight(unit, 0, 1);
}

// Alternates moves and follow-ups until the AP run out, the other side reacts to the move, or
// nothing is left to do.
void EnemyWindow::MoveAndAttack(UnitRecord& unit, int code) {
    GameControl* control = Control();
    if (unit.ap == 0 || control == nullptr) return;
    std::array<plat::POINT, 4> points = {};
    const BattleServices& services = TheBattleServices();
    for (int i = 0; i < 4; ++i) {
        plat::POINT p{0, 0};
        if (services.targetPointHook) {
            // Each target group owns four consecutive points: group 2 asks for 8 to 11. Without
            // the hook all four points stay at (0, 0).
            services.targetPointHook(&p, unit.alerted != 0 ? 1 : 0, AiTargetGroup(unit) * 4 + i);
        }
        points[static_cast<std::size_t>(i)] = p;
    }
    const int patrol = code == kAiPatrolCode ? 1 : 0;
    plat::POINT destination{0, 0};
    if (CallIsOnMap(unit) == 0) return;
    // Every pass must spend AP or move the unit; one that does neither would repeat forever (a
    // move that takes no step, a follow-up that finds nothing to do), so the loop ends there, and
    // after as many passes as the unit had AP at most.
    const int mostPasses = unit.ap + 1;
    for (int pass = 0; pass < mostPasses; ++pass) {
        // The AP and the cell are noted before the move so that the end of the pass can tell
        // whether anything was spent or changed.
        const std::uint8_t apBefore = unit.ap;
        const plat::POINT cellBefore = AiCellOf(unit);
        // The maps are computed anew in every pass, since the unit's cell and AP have changed. The
        // destination is chosen with both, but the move itself follows the second one, which takes
        // the patrol flag into account.
        const std::unique_ptr<MoveCostMap> whole = control->ComputeAllMoveCosts(unit, 0);
        const std::unique_ptr<MoveCostMap> reachable = control->ComputeMoveCosts(unit, patrol);
        AiChooseDestination(unit, code, destination, points, *whole, *reachable);
        // The cell (0, 0) stands for having no destination. The variable lives outside the loop,
        // so the chooser receives the previous pass's destination.
        if (destination == plat::POINT{0, 0}) return;
        Trace(unit, "move " + Cell(destination));
        MoveResult outcome;
        control->MoveUnit(unit, patrol, destination, *reachable, &outcome);
        if (outcome.reacted != 0) return;
        switch (AiPickFollowUp(outcome)) {
            case kFollowAttack: ActAttack(unit, code, kFollowUpAttempts); break;
            case kFollowSearch: SearchAfterContact(unit, destination); break;
            case kFollowWardAndHeal:
                // The ward is tried first, and the healing has to make do with the AP and supply
                // it leaves.
                ActOtherMagic(unit, code, kFollowUpAttempts, aiact::kWardMagic);
                ActOtherMagic(unit, code, kFollowUpAttempts, aiact::kHealingMagic);
                break;
            default: return;
        }
        // The follow-up may have used the last AP, or the reaction to it may have taken the unit
        // off the map.
        if (unit.ap == 0 || CallIsOnMap(unit) == 0) return;
        if (unit.ap == apBefore && AiCellOf(unit) == cellBefore) return;
    }
}

// Makes up to `times` attacks. A choice that finds no target or no weapon uses up an attempt as
// well, so the loop is bounded even if nothing can be attacked.
void EnemyWindow::ActAttack(UnitRecord& unit, int code, int times) {
    GameControl* control = Control();
    const CUnitData& units = BattleUnits();
    const plat::POINT from = AiCellOf(unit);
    for (int attempt = 0; attempt < times && units.IsOnMap(unit) != 0; ++attempt) {
        int slot = -1;
        std::unique_ptr<CCellList> targets = AiChooseWeaponTarget(unit, code, slot);
        if (!targets || slot < 0) continue;
        WeaponSlot& weapon = unit.weapons[static_cast<std::size_t>(slot)];
        const plat::POINT first = targets->GetAt(0)->Point();
        // The price is fixed by the distance to the first target cell before the attack is carried
        // out, and is paid once however many cells are hit.
        const int cost = GetAttackCost(unit, &weapon, hex::Distance(from, first));
        units.ResetAfterAction(unit, 0);
        Trace(unit, "attack slot " + std::to_string(slot) + " at " + Cell(first));
        ViewCell(first);
        unit.statue = 0;
        if (control != nullptr) {
            // Only the first cell is attacked with the flag 1; the further cells of the same
            // attack get 0.
            bool firstCell = true;
            for (const CellRecord* r : targets->Records()) {
                control->AttackCell(unit, slot, r->Point(), firstCell ? 1 : 0);
                firstCell = false;
            }
        }
        SubtractAp(unit, cost);
        // Unlimited ammunition is not counted down. When the last round is used, 1 becomes 0 and
        // the weapon is reloaded at once, ready for the next attempt.
        if (weapon.ammunition != kUnlimitedRounds && weapon.ammunition != 0) {
            --weapon.ammunition;
            if (weapon.ammunition == 0) ReloadWeapon(unit, slot);
        }
        WaitAnimations();
        targets.reset();
        // Reaction fire comes after the payment and the animations. If it removes the unit, the
        // loop condition ends the attacks.
        if (control != nullptr) control->ReactionFire(unit, 0);
    }
}

void EnemyWindow::ActAttackMagic(UnitRecord& unit, int code, int times) {
    CastLoop(unit, code, times, aiact::kAttackMagic);
}

void EnemyWindow::ActOtherMagic(UnitRecord& unit, int code, int times, int kind) { CastLoop(unit, code, times, kind); }

// Shared by all kinds of magic: `kind` only steers the choice, while casting and paying are the
// same. As with attacks, a choice that comes to nothing costs an attempt but no AP.
void EnemyWindow::CastLoop(UnitRecord& unit, int code, int times, int kind) {
    GameControl* control = Control();
    const CUnitData& units = BattleUnits();
    for (int attempt = 0; attempt < times && units.IsOnMap(unit) != 0; ++attempt) {
        int choice = -1;
        int seen = 0;
        std::unique_ptr<CCellList> targets = AiChooseMagicOfKind(kind, unit, code, choice, seen);
        if (!targets || choice < 0) continue;
        // One number covers both sources: below kAiItemChoice it is a spell slot of the unit, from
        // there on a weapon slot, so kAiItemChoice + 2 means the spell carried by weapon slot 2.
        const bool fromItem = choice >= kAiItemChoice;
        WeaponSlot* carrier = fromItem ? &unit.weapons[static_cast<std::size_t>(choice - kAiItemChoice)] : nullptr;
        const int magic =
            fromItem ? units.WeaponOf(carrier->weapon).spell : unit.magic[static_cast<std::size_t>(choice)];
        const MagicRecord& record = units.MagicOf(static_cast<std::size_t>(magic));
        // An empty list has to be turned away before its first cell is read.
        if (targets->IsEmpty()) continue;
        const plat::POINT first = targets->GetAt(0)->Point();
        // Cells on the rim, with a coordinate of 0 or 49, are not cast at: (0, 12) is passed over,
        // (1, 48) is accepted.
        if (first.x == kFirstBorder || first.y == kFirstBorder || first.x == kLastBorder || first.y == kLastBorder) {
            continue;
        }
        units.ResetAfterAction(unit, 0);
        Trace(unit, "magic " + std::to_string(magic) + " choice " + std::to_string(choice) + " at " + Cell(first));
        if (control != nullptr) control->CastMagic(record.effectCode, unit, record, carrier, *targets);
        // Paid after the cast, whether it took place or not.
        const int apCost = control != nullptr ? control->GetMagicCost(unit, record) : record.apCost;
        // A carried spell uses a charge, the unit's own spell uses supply; both cost AP. The test
        // for 0 keeps the charge count from running below zero, and supply stops at 0: 5 left with
        // a price of 8 leaves none.
        if (fromItem) {
            if (carrier->spellCharges != 0 && carrier->spellCharges != kUnlimitedRounds) --carrier->spellCharges;
        } else {
            unit.supply = static_cast<std::uint16_t>(std::max(0, unit.supply - units.MagicCost(unit, record)));
        }
        SubtractAp(unit, apCost);
        // The view moves to the target only if the chooser reported it as seen.
        if (seen != 0) ViewCell(first);
        WaitAnimations();
        targets.reset();
        if (control != nullptr) control->ReactionFire(unit, 0);
    }
}

// Refills a bow with arrows or a crossbow with bolts from the unit's own slots. The first matching
// stack in slot order is used; if there is none, the weapon stays empty.
void EnemyWindow::ReloadWeapon(UnitRecord& unit, int slot) {
    WeaponSlot& weapon = unit.weapons[static_cast<std::size_t>(slot)];
    const CUnitData& units = BattleUnits();
    const int kind = units.WeaponOf(weapon.weapon).kind;
    // Other kinds of weapon take no ammunition from the slots, and -1 ends the reload for them.
    const int wanted = kind == kWeaponBow ? kWeaponArrow : kind == kWeaponCrossbow ? kWeaponBolt : -1;
    if (wanted < 0) return;
    for (int s = 0; s < kItemSlots; ++s) {
        WeaponSlot& kit = unit.weapons[static_cast<std::size_t>(s)];
        if (s == slot || kit.weapon == 0 || units.WeaponOf(kit.weapon).kind != wanted) continue;
        // The whole stack moves into the weapon: with 12 arrows in slot 5, the bow gets 12 rounds
        // and slot 5 becomes empty. Clearing the slot keeps the same arrows from being loaded
        // twice.
        weapon.attachment = kit.weapon;
        weapon.ammunition = kit.ammunition;
        kit.weapon = 0;
        kit.ammunition = 0;
        return;
    }
}
