// What the unit markers of the scene show: a player unit in full, an enemy only as far as the
// player's side has found it.
#include "battle/rules/GameControl.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"

// Speed value 2 counts as a blocking condition alongside the status fields.
int GameControl::HasBlockingCondition(const UnitRecord& unit) {
    return unit.asleep != 0 || unit.poisoned != 0 || unit.paralysed != 0 || unit.boundTurns != 0 ||
           unit.petrifiedTurns != 0 || unit.frozen != 0 || unit.confusedTurns != 0 || unit.cursed != 0 ||
           unit.punished != 0 || unit.webTurns != 0 || unit.speed == 2;
}

// Armed options 19 to 24, 26 and 27 count; 25 is left out.
int GameControl::HasArmedReaction(const UnitRecord& unit) {
    for (const OptionSlot& slot : unit.options) {
        if (slot.armed != 0 && slot.option >= 19 && slot.option <= 27 && slot.option != 25) return 1;
    }
    return 0;
}

// The info is cleared first, so an unidentified enemy returns with nothing filled in but its mark
// kind as the result.
int GameControl::GetUnitMarkInfo(int unitNumber, UnitMarkerInfo& info) const {
    info = {};
    // Row 0 is no unit.
    if (unitNumber < 1 || unitNumber >= static_cast<int>(kBattleUnitRows)) return kMarkNone;
    const UnitRecord& unit = BattleUnitTable[static_cast<std::size_t>(unitNumber)];
    const bool enemy = Units().IsEnemySide(unit) != 0;
    if (unit.appeared == 0 || unit.knight == 0 || (enemy && unit.findState == 0)) return kMarkNone;
    if (enemy && unit.findState == 1) return kMarkUnidentifiedEnemy;

    info.kind = Units().TypeOf(unit).picture;
    info.hp = unit.hp;
    // The bits add up: a blocked, concealed unit gives 1 + 4 = 5.
    info.flags = static_cast<std::uint8_t>((HasBlockingCondition(unit) ? 1 : 0) | (HasArmedReaction(unit) ? 2 : 0) |
                                           (unit.concealed != 0 ? 4 : 0) | (unit.carriedUnit != 0 ? 8 : 0));
    if (enemy) {
        // Enemies get a fixed state instead of the HP threshold, and points and hide stay cleared.
        info.hpState = 3;
        return kMarkIdentifiedEnemy;
    }
    // State 2 means at most 30 percent: with maxHp 50, 15 HP gives 2 and 16 gives 5.
    info.hpState = unit.hp * 10 <= unit.maxHp * 3 ? 2 : 5;
    info.points = phase == kPhaseEnemyTurn ? unit.pp : unit.ap;
    if (unit.invisibleTurns != 0) info.hide = 1;
    // Tested last, so 3 overrides 1 when both apply.
    if (unit.findState != 0 && unit.dangerCallTurns != 0) info.hide = 3;
    return kMarkPlayerUnit;
}
