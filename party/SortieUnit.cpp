/*
 * Turns a knight's stored set-up into a unit ready for a sortie. The set-up is copied whole, then
 * machine and item bonuses are summed, carried weight is compared with the resulting capacity, and
 * the pair values of knight and partner are added to give hit points, points and battle values.
 * The capacity has to be complete before the load penalty is worked out, and battle states left in
 * the copy are cleared near the end.
 */
#include "party/SortieUnit.h"

#include <algorithm>

#include "battle/rules/UnitTables.h"
#include "party/tables/CharacterRules.h"
#include "party/tables/ItemTable.h"
#include "party/tables/MachineTable.h"
#include "party/tables/TableRow.h"
#include "party/tables/WeaponTable.h"

namespace {

// Points from a base and a pair value (as a byte), less the load penalty, never below 0.
std::uint8_t Points(int base, int pair, int penalty) {
    // The sum wraps at 256 before the penalty comes off: 250 + 10 becomes 4, and a penalty of 9
    // then gives 0, while 40 + 20 with the same penalty gives 51.
    const int v = (base + pair) % 256;
    return static_cast<std::uint8_t>(v < penalty ? 0 : v - penalty);
}

void ClearBattleState(UnitRecord& u) {
    u.destroyed = 0;
    u.appeared = 0;
    u.watching = 0;
    u.reserved68 = 0;
    u.asleep = 0;
    u.poisoned = 0;
    u.cursed = 0;
    u.turnFlag = 0;
    u.punished = 0;
    u.refusingMagic = 0;
    u.statue = 0;
    u.regenerating = 0;
    u.blessed = 0;
    u.blessBonus = 0;
    u.invisibleTurns = 0;
    u.findState = 0;
    u.blockMask = 0;
    u.carriedUnit = 0;
    u.heldUnit = 0;
    u.poisonPower = 0;
    u.paralysed = 0;
    u.boundTurns = 0;
    u.boundPower = 0;
    u.petrifiedTurns = 0;
    u.frozen = 0;
    u.confusedTurns = 0;
    u.controlTurns = 0;
    u.controlPower = 0;
    u.shieldKind = 0;
    u.shieldTurns = 0;
    u.shieldPower = 0;
    u.holyShieldKind = 0;
    u.holyShieldTurns = 0;
    u.holyShieldPower = 0;
    u.webTurns = 0;
    u.webPower = 0;
    u.thirdMemberKind = 0;
    u.thirdMemberTurns = 0;
    u.mirageTurns = 0;
    u.miragePower = 0;
    u.mirageImages = 0;
    u.resistTurns = 0;
    u.resistPower = 0;
    u.windTurns = 0;
    u.windPower = 0;
    u.speed = 0;
    u.speedTurns = 0;
    u.distortionTurns = 0;
    u.silenceTurns = 0;
    u.silencePower = 0;
    u.regenerationPower = 0;
    u.secondMemberKind = 0;
    u.secondMemberActive = 0;
    u.detectKind = 0;
    u.detectTurns = 0;
    u.dangerCallTurns = 0;
    u.dangerCallPower = 0;
    for (WeaponSlot& w : u.weapons) {
        w.enchantTurns = 0;
    }
}

}  // namespace

void BuildSortieUnit(UnitRecord& unit, std::uint8_t knight) {
    unit = RowOf(KnightUnitTable, knight);
    // The copy above brings its own knight byte, so the rider is written after it.
    unit.knight = knight;
    const std::uint8_t partner = PartnerOf(knight);
    const MachineRecord& m = MachineRow(unit.machineType);

    for (std::size_t s = 0; s < unit.weapons.size(); ++s) {
        unit.weapons[s].hand = s == 0 ? 1 : s == 1 ? 2 : 0;
    }

    int capacity = m.loadCapacity;
    int hitPoints = m.hitPoints;
    int sorcery = m.sorcery;
    int divine = m.divine;
    // Only slots the machine has are counted; an item left in a later slot adds nothing.
    for (int s = 0; s < std::min<int>(m.itemSlots, UnitRecord::kItemSlots); ++s) {
        if (unit.items[s] != 0) {
            const ItemRecord& item = ItemRow(unit.items[s]);
            capacity += item.loadCapacity;
            hitPoints += item.hitPoints;
            sorcery += item.sorcery;
            divine += item.divine;
        }
    }
    int weight = 0;
    for (const WeaponSlot& w : unit.weapons) {
        if (w.weapon != 0) {
            weight += WeaponRow(w.weapon).weight + (w.attachment != 0 ? WeaponRow(w.attachment).weight : 0);
        }
    }
    // The penalty is the square of the excess weight: 53 carried against a capacity of 50 costs 9
    // from both ap and pp.
    const int penalty = weight > capacity ? (weight - capacity) * (weight - capacity) : 0;

    // hpFactor works in tenths and the division drops the remainder: (80 + 23) * 12 / 10 gives
    // 123.
    const auto hp = static_cast<std::uint16_t>((hitPoints + KnightPairStatStrSpi(partner, knight)) * m.hpFactor / 10);
    unit.hp = hp;
    unit.maxHp = hp;
    unit.ap = unit.maxAp = Points(m.baseAp, KnightPairStatAgiSpi(partner, knight), penalty);
    unit.pp = unit.maxPp = Points(m.basePp, KnightPairStatSenAgi(partner, knight), penalty);
    unit.supply = m.supply;
    unit.sorceryValue = static_cast<std::uint8_t>((sorcery + KnightPairStatWisSpi(partner, knight)) % 256);
    unit.divineValue = static_cast<std::uint8_t>((divine + KnightPairStatPieSpi(partner, knight)) % 256);
    unit.optionPoints = {static_cast<std::uint8_t>(KnightPairStatStrAgi(partner, knight)),
                         static_cast<std::uint8_t>(KnightPairStatSenStr(partner, knight)),
                         static_cast<std::uint8_t>(KnightPairStatAgiStr(partner, knight))};
    // Clears states inherited from the copied row; the inBattle flag is set after it.
    ClearBattleState(unit);
    unit.inBattle = 1;
}
