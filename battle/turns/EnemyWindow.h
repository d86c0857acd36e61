// The enemy's turn of a battle: every unit of the AI side on the map acts once, grouped by its
// behaviour code in a fixed order, working through the actions of its behaviour row (move, weapon
// attack, five kinds of magic, detect, hide) as the AI decides them; then 50002 goes to the
// battle controller. The window decides nothing itself: it carries the decisions out through the
// battle rules, pays for them and lets the player's units react after every act.
#pragma once

#include <array>
#include <cstdint>

#include "battle/turns/AiDecisions.h"
#include "battle/turns/HiddenBattleWindow.h"
#include "platform/Types.h"

class GameControl;
struct UnitRecord;

class EnemyWindow : public HiddenBattleWindow {
public:
    EnemyWindow() : HiddenBattleWindow("EnemyWindow") {}

    // The behaviour codes in the order their units act.
    static constexpr std::array<int, kAiBehaviourRows> kRunOrder = {9, 7, 8, 6, 13, 2, 3, 4, 5, 1, 10, 11, 12};
    static constexpr int kListSize = 255;

    // The row of a unit's behaviour: null until the first enemy phase that finds units, so that
    // squads arriving before it do not act on arrival.
    AiBehaviourRow* (*behaviourRowOf)(const UnitRecord& unit) = nullptr;
    std::array<std::uint8_t, kListSize> listCodes = {};
    std::array<std::uint8_t, kListSize> listUnits = {};
    int listCount = 0;
    int roundIndex = 0;

    // Phase 7: the status panel refreshed, every AI unit on the map listed and run, then 50002 to
    // the battle controller, whether any unit acted or not.
    void StartPhase();
    // The listed units, by the run order's codes, each once.
    void RunUnits();
    // One unit's turn: the actions of its row (whose unit and code the caller has set).
    void ActUnit(AiBehaviourRow* row);
    // An enemy unit that has just arrived on the map in phase 6 acts at once, when the enemy
    // phase has a behaviour row for it; before the first enemy phase that ran units there is
    // none. 1 when it acted.
    virtual int ActOnArrival(UnitRecord& unit);
    // Action 1: moves toward the destinations the AI picks while the unit has AP, with the
    // follow-up of each move.
    void MoveAndAttack(UnitRecord& unit, int code);
    // Action 2: up to `times` weapon attacks.
    void ActAttack(UnitRecord& unit, int code, int times);
    // Action 3, and actions 4, 7, 8 and 9 (kind): up to `times` spells of the kind.
    void ActAttackMagic(UnitRecord& unit, int code, int times);
    void ActOtherMagic(UnitRecord& unit, int code, int times, int kind);
    // Actions 5 and 6.
    void Detect(UnitRecord& unit);
    void Hide(UnitRecord& unit);
    // The search after a move that ran into an enemy, paid for at the destination's cell.
    void SearchAfterContact(UnitRecord& unit, plat::POINT destination);
    // Fills the emptied magazine of a weapon slot from the unit's kit: a bow (class 2) from the
    // first slot 0-7 holding arrows (4), a crossbow (3) from bolts (5).
    static void ReloadWeapon(UnitRecord& unit, int slot);

    // The controller the phase works with (a test's, else the running battle's).
    GameControl* Control() const;

private:
    void CastLoop(UnitRecord& unit, int code, int times, int kind);
    void Pump();
};
