/*
 * Rewrites one battle unit's record for a console command: points filled, maxima raised, the unit
 * put to sleep, made known or set on another cell. The functions that end or set conditions call
 * StatusFlags last, once the fields are final, so a further field change belongs before that call.
 * WishUnit builds on SupplyUnit, which copies the maxima into the current values and so has to run
 * after they are raised. PostUnit also keeps the map's unit index in step with the unit's cell
 * fields.
 */
#include "battle/rules/ConsoleUnitRules.h"

#include <algorithm>
#include <cstdint>

#include "battle/rules/Init.h"
#include "battle/rules/MagicCasting.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "party/tables/TableRow.h"

namespace devconsole {
namespace {

constexpr std::uint16_t kMaxHp = 999;
constexpr std::uint8_t kMaxPoints = 255;
constexpr std::uint16_t kMaxSupply = 9999;
constexpr std::uint8_t kMaxPool = 99;
constexpr std::uint8_t kPenaltyTurns = 15;

// Integer division drops the fraction, so 50 becomes 62. The sum is formed as an int and cut
// before narrowing, so 240 gives 255 instead of 300 wrapped to 44.
std::uint8_t RaisedByAQuarter(int value) { return static_cast<std::uint8_t>(std::clamp(value + value / 4, 0, 255)); }

// Every fitted weapon as fresh from its master row: durability, rounds (the attachment's when it
// has one) and spell charges.
void RefillWeapons(const CUnitData& units, UnitRecord& unit) {
    for (WeaponSlot& slot : unit.weapons) {
        if (slot.weapon == 0) continue;
        const WeaponRecord& weapon = units.WeaponOf(slot.weapon);
        slot.durability = weapon.durability;
        slot.ammunition = slot.attachment != 0 ? units.WeaponOf(slot.attachment).rounds : weapon.rounds;
        slot.spellCharges = weapon.spellCharges;
    }
}

void EndEverything(UnitRecord& unit) {
    magic::EndConditions(unit);
    for (OptionSlot& option : unit.options) option.armed = 0;
}

}  // namespace

void SupplyUnit(const CUnitData& units, UnitRecord& unit, bool battleValues) {
    unit.hp = unit.maxHp;
    unit.ap = unit.maxAp;
    unit.pp = unit.maxPp;
    unit.supply = units.TypeOf(unit).supply;
    if (battleValues) CInit::InitOptionPoints(unit, units);
}

void MaximizeUnit(const CUnitData& units, UnitRecord& unit) {
    unit.maxHp = kMaxHp;
    unit.hp = kMaxHp;
    unit.maxAp = kMaxPoints;
    unit.ap = kMaxPoints;
    unit.maxPp = kMaxPoints;
    unit.pp = kMaxPoints;
    unit.supply = kMaxSupply;
    unit.optionPoints = {kMaxPool, kMaxPool, kMaxPool};
    RefillWeapons(units, unit);
    EndEverything(unit);
    units.StatusFlags(unit);
}

void WishUnit(const CUnitData& units, UnitRecord& unit) {
    // The conditions end first, so that the maxima are those of a unit that is not asleep.
    EndEverything(unit);
    magic::RestoreFullStrength(units, unit);
    unit.maxAp = RaisedByAQuarter(unit.maxAp);
    unit.maxPp = RaisedByAQuarter(unit.maxPp);
    SupplyUnit(units, unit, true);
    RefillWeapons(units, unit);
    units.StatusFlags(unit);
}

void HoldUnit(const CUnitData& units, UnitRecord& unit, bool penalty) {
    unit.asleep = 1;
    unit.ap = 0;
    unit.pp = 0;
    if (penalty) {
        // Without the penalty, a binding the unit already has stays as it is.
        unit.boundTurns = kPenaltyTurns;
        unit.boundPower = kPenaltyTurns;
    }
    units.StatusFlags(unit);
}

void FindUnit(UnitRecord& unit) {
    unit.concealed = 0;
    unit.findState = 2;
}

bool PostUnit(const CUnitData& units, UnitRecord& unit, int x, int y) {
    TacticalMap& map = TheTacticalMap();
    const int number = units.UnitNumber(unit);
    // Every refusal comes before the first write. The target must be empty in the index, so a unit
    // cannot be posted onto the cell it already holds.
    if (number <= 0 || !map.Contains(x, y) || map.UnitAt(x, y) != 0) return false;
    if (unit.machineType == 0 || unit.inBattle == 0 || unit.appeared == 0) return false;
    if (unit.destroyed != 0) {
        unit.destroyed = 0;
        CharacterRows& characters = *units.Tables().characters;
        CharacterRecord* knight = WritableRowOf(characters, unit.knight);
        CharacterRecord* partner = knight != nullptr ? WritableRowOf(characters, knight->partner) : nullptr;
        // Without a knight row the partner is null as well, and null entries are skipped.
        for (CharacterRecord* c : {knight, partner}) {
            if (c == nullptr) continue;
            c->destroyed = 0;
            c->destroyedToo = 0;
        }
    } else if (map.UnitAt(unit.cellX, unit.cellY) == number) {
        // Cleared only while the index still shows this unit there, so another unit's entry on
        // that cell survives.
        map.SetUnitAt(unit.cellX, unit.cellY, 0);
    }
    unit.cellX = x;
    unit.cellY = y;
    map.SetUnitAt(x, y, static_cast<std::uint16_t>(number));
    return true;
}

}  // namespace devconsole
