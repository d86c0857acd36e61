// The derived values of a unit: pair stats, item sums, the machine-plus-pair values, the maximum
// points, the block mask and the defence state.
#include <algorithm>

#include "battle/rules/UnitData.h"
#include "party/tables/AffinityTable.h"

namespace {

// Units 80 to 254 get no pair share in their maximum points; 255 lies outside the range and keeps
// it.
constexpr int kFirstUnpairedUnit = 80;
constexpr int kLastUnpairedUnit = 254;
constexpr int kEquipmentSlots = 8;
constexpr std::uint8_t kHasted = 1;
constexpr std::uint8_t kSlowed = 2;

// A mask value while any binding condition holds.
bool IsBound(const UnitRecord& u) {
    return u.webTurns != 0 || u.boundTurns != 0 || u.paralysed != 0 || u.petrifiedTurns != 0 || u.frozen != 0 ||
           u.confusedTurns != 0;
}

// The speed byte counts here only while speedTurns runs. Any value other than hasted then takes
// the slowed penalty.
int SpeedHitBonus(const UnitRecord& u) {
    if (u.speedTurns == 0) {
        return 0;
    }
    return u.speed == kHasted ? 5 : -10;
}

}  // namespace

// ---- pair values

int CUnitData::Steps(int level) { return StatRank(level); }

// Scales the pair's base stat by a percentage made of the table entry, the product of the two
// affinities and the unit's blessing. With base 40, entry 90, affinities 2 and 3 and blessing 5
// the factor is 101, and 40 * 101 / 100 gives 40, because the division drops the remainder.
int CUnitData::PairStat(const UnitRecord& unit, Attribute main, Attribute secondary) const {
    const CharacterRecord& knight = KnightOf(unit);
    const CharacterRecord& partner = PartnerOfUnit(unit);
    const int base = PairBase(knight, partner, main, secondary);
    // The compatibility table is read with the knight's row first; a unit whose rider is not a
    // knight has the two rows the other way round.
    std::size_t knightRow = unit.knight;
    std::size_t partnerRow = knight.partner;
    // Only the table rows are swapped. The base above was already taken with the rider as first
    // partner, so main and secondary keep their roles.
    if (knight.kind > 1) {
        std::swap(knightRow, partnerRow);
    }
    const int factor = AffinityEntry(knightRow, partnerRow) + knight.affinity * partner.affinity + unit.blessBonus;
    return base * factor / 100;
}

int CUnitData::PairStatAgiSpi(const UnitRecord& u) const { return PairStat(u, Attribute::Agi, Attribute::Spi); }
int CUnitData::PairStatSenAgi(const UnitRecord& u) const { return PairStat(u, Attribute::Sen, Attribute::Agi); }
int CUnitData::PairStatStrAgi(const UnitRecord& u) const { return PairStat(u, Attribute::Str, Attribute::Agi); }
int CUnitData::PairStatSenStr(const UnitRecord& u) const { return PairStat(u, Attribute::Sen, Attribute::Str); }
int CUnitData::PairStatAgiStr(const UnitRecord& u) const { return PairStat(u, Attribute::Agi, Attribute::Str); }
int CUnitData::PairStatWisSpi(const UnitRecord& u) const { return PairStat(u, Attribute::Wis, Attribute::Spi); }
int CUnitData::PairStatPieSpi(const UnitRecord& u) const { return PairStat(u, Attribute::Pie, Attribute::Spi); }
int CUnitData::PairStatPieWis(const UnitRecord& u) const { return PairStat(u, Attribute::Pie, Attribute::Wis); }
int CUnitData::PairStatSenWis(const UnitRecord& u) const { return PairStat(u, Attribute::Sen, Attribute::Wis); }
int CUnitData::PairStatAgiSen(const UnitRecord& u) const { return PairStat(u, Attribute::Agi, Attribute::Sen); }
int CUnitData::PairStatSpiPie(const UnitRecord& u) const { return PairStat(u, Attribute::Spi, Attribute::Pie); }
int CUnitData::PairStatStrSpi(const UnitRecord& u) const { return PairStat(u, Attribute::Str, Attribute::Spi); }

// ---- item sums

int CUnitData::ItemSum(const UnitRecord& unit, int byte) const {
    int sum = 0;
    for (std::uint8_t item : unit.items) {
        if (item != 0) {
            sum += ItemOf(item).Column(byte);
        }
    }
    return sum;
}

int CUnitData::PartsBonusLow(const UnitRecord& unit) const { return ItemSum(unit, 11); }

int CUnitData::PartsBonusHigh(const UnitRecord& unit) const { return ItemSum(unit, 13); }

// ---- machine-plus-pair values

int CUnitData::ValueAgiSen(const UnitRecord& u, int withPair) const {
    return ItemSum(u, 9) + TypeOf(u).concealment + (withPair != 0 ? PairStatAgiSen(u) : 0);
}

// Without items the running resistance spell is left out too: its 20 points belong to the same
// optional part.
int CUnitData::ValueSpiPie(const UnitRecord& u, int withItems) const {
    int v = PairStatSpiPie(u) + TypeOf(u).resistance;
    if (withItems != 0) {
        v += ItemSum(u, 4) + (u.resistTurns != 0 ? 20 : 0);
    }
    return v;
}

int CUnitData::ValueStrSpi(const UnitRecord& u) const {
    return ItemSum(u, 17) + PairStatStrSpi(u) + TypeOf(u).hitPoints;
}

int CUnitData::ValueWisSpi(const UnitRecord& u) const { return PairStatWisSpi(u) + ItemSum(u, 10) + TypeOf(u).sorcery; }

int CUnitData::ValuePieSpi(const UnitRecord& u) const { return PairStatPieSpi(u) + ItemSum(u, 12) + TypeOf(u).divine; }

// Only the pair stat is divided by ten. A pair stat of 37 adds 3, while the items, the armour and
// the spell's 3 points count in full.
int CUnitData::ValueSpiPieTenth(const UnitRecord& u) const {
    return ItemSum(u, 5) + TypeOf(u).magicArmour + (u.resistTurns != 0 ? 3 : 0) + PairStatSpiPie(u) / 10;
}

int CUnitData::ValueStrAgi(const UnitRecord& u) const { return PairStatStrAgi(u) + TypeOf(u).meleeHit; }

int CUnitData::ValueSenStr(const UnitRecord& u) const { return PairStatSenStr(u) + TypeOf(u).rangedHit; }

int CUnitData::ValueAgiStr(const UnitRecord& u) const { return PairStatAgiStr(u) + TypeOf(u).evasion; }

int CUnitData::ValueAgiStrTenth(const UnitRecord& u) const { return PairStatAgiStr(u) / 10 + TypeOf(u).armour; }

int CUnitData::ValuePartsType(const UnitRecord& u) const { return ItemSum(u, 8) + TypeOf(u).insight; }

// Here the division covers the sum of pair stat, item column 6 and watch, so their remainders
// combine: 34 + 8 + 10 gives 5. Item column 7 and ValuePartsType are added afterwards at full
// value.
int CUnitData::ValueSenWisTenth(const UnitRecord& u) const {
    return (PairStatSenWis(u) + ItemSum(u, 6) + TypeOf(u).watch) / 10 + ItemSum(u, 7) + ValuePartsType(u);
}

int CUnitData::ValueSenWis(const UnitRecord& u) const { return ValuePartsType(u) + PairStatSenWis(u) + ItemSum(u, 6); }

int CUnitData::ValuePieWis(const UnitRecord& u) const { return PairStatPieWis(u) + ItemSum(u, 14) + TypeOf(u).repair; }

int CUnitData::ValueTypeParts2(const UnitRecord& u) const { return TypeOf(u).repairValue + ItemSum(u, 15); }

int CUnitData::TypeBaseA(const UnitRecord& u) const { return TypeOf(u).meleeDice; }

int CUnitData::ValueStrAgiTenth(const UnitRecord& u) const { return TypeOf(u).meleeBonus + PairStatStrAgi(u) / 10; }

int CUnitData::RangedDice(const UnitRecord& u) const { return TypeOf(u).rangedDice; }

int CUnitData::RangedBonus(const UnitRecord& u) const { return TypeOf(u).rangedBonus + PairStatSenStr(u) / 10; }

// ---- maximum points

int CUnitData::LoadOf(const UnitRecord& unit) const {
    int load = 0;
    for (int s = 0; s < kEquipmentSlots; ++s) {
        const WeaponSlot& slot = unit.weapons[s];
        if (slot.weapon == 0) {
            continue;
        }
        const WeaponRecord& w = WeaponOf(slot.weapon);
        load += w.weight;
        // The test reads the durability in the weapon's table row, not the wear of this slot. An
        // attachment on a weapon whose row has 0 there weighs nothing.
        if (slot.attachment != 0 && w.durability != 0) {
            load += WeaponOf(slot.attachment).weight;
        }
    }
    return load;
}

// Common calculation behind MaxAP and MaxPP, which differ only in machine base, pair stat and the
// stored maximum passed as current. The result is returned and the record left as it is. With base
// 40, pair 20, capacity 100 and load 104 the penalty is 16 and the value 44; slowed makes it 33,
// and sleep on top of that 3.
int CUnitData::MaxPoints(const UnitRecord& unit, int base, int pair, std::uint8_t current) const {
    if (IsCarriedA(unit, 1)) {
        return current;  // an Illusion keeps what it was given
    }
    const int number = UnitNumber(unit);
    if (number >= kFirstUnpairedUnit && number <= kLastUnpairedUnit) {
        pair = 0;
    }
    const int load = LoadOf(unit);
    const int capacity = ItemSum(unit, 16) + TypeOf(unit).loadCapacity;
    // Overload costs its square, so 3 over capacity takes 9 points and 10 over takes 100. Spare
    // capacity earns nothing.
    const int penalty = capacity >= load ? 0 : (load - capacity) * (load - capacity);
    // Held at 0 before the speed step, so a heavy overload cannot produce a negative maximum.
    int v = std::max(0, base - penalty + pair);
    // Reads the speed byte without speedTurns, so the byte alone decides the quarter taken or
    // added here.
    if (unit.speed == kSlowed) {
        v -= v / 4;
    } else if (unit.speed == kHasted) {
        v += v / 4;
    }
    // Sleep comes after the speed change, so it takes nine tenths of the already adjusted value.
    if (unit.asleep != 0) {
        v /= 10;
    }
    // The stored maximum arrives as a byte, and 255 is the largest value that fits one.
    return std::min(v, 255);
}

int CUnitData::MaxAP(const UnitRecord& unit) const {
    return MaxPoints(unit, TypeOf(unit).baseAp, PairStatAgiSpi(unit), unit.maxAp);
}

int CUnitData::MaxPP(const UnitRecord& unit) const {
    return MaxPoints(unit, TypeOf(unit).basePp, PairStatSenAgi(unit), unit.maxPp);
}

// ---- state

void CUnitData::StatusFlags(UnitRecord& unit) const {
    const int number = UnitNumber(unit);
    // Among units 1 to 72 the remainder is 0 for 1, 4, 7 and so on; those are recalculated, while
    // 2, 3, 5, 6 and the like return here.
    if (number >= 1 && number <= 72 && (number - 1) % 3 != 0) {
        return;  // the members of a triple keep the mask they were given
    }
    std::uint8_t mask = 0;
    // The first condition that holds supplies the whole mask and the later ones are not merged in.
    // A bound unit that is also distorted gets 63, not 63 combined with 88.
    if (IsBound(unit)) {
        mask = 63;
    } else if (unit.distortionTurns != 0) {
        mask = 88;
    } else if (unit.cursed != 0) {
        mask = 59;
    } else if (unit.refusingMagic != 0) {
        mask = block::kMagic;
    } else if (unit.statue != 0) {
        mask = block::kAttack;
    }
    // Control stands outside the chain and adds its bits to whatever was chosen. A distorted unit
    // off the enemy side gets 88 | 63 = 127; on the enemy side 191 sets every bit except 64.
    if (unit.controlTurns != 0) {
        mask |= IsEnemySide(unit) ? 191 : 63;
    }
    unit.blockMask = mask;
}

// Gathers the defence changes from the unit's running conditions. The special state is overwritten
// in turn, so a mirage wins over an illusion and an illusion over the no-damage state. The shield
// assigns its values and must come before the steps that add to evade.
DefenceState CUnitData::DisplayState(const UnitRecord& unit) const {
    DefenceState d;
    if (unit.distortionTurns != 0 || unit.statue != 0) {
        d.special = kSpecialNoDamage;
    }
    if (IsCarriedA(unit, 1)) {
        d.special = kSpecialIllusion;
    }
    if (unit.mirageTurns != 0) {
        d.special = kSpecialMirage;
    }
    if (unit.shieldTurns != 0) {
        const bool sorceryShield = unit.shieldKind == 1;
        d.evade = sorceryShield ? 5 : 10;
        d.armour = sorceryShield ? 3 : 5;
    }
    if (unit.resistTurns != 0) {
        d.magicEvade = 20;
        d.magicArmour = 3;
    }
    if (unit.windTurns != 0) {
        d.rangedEvade = 25;
    }
    // The binding conditions and sleep do not add up: a unit both paralysed and asleep loses 100,
    // not 150.
    if (unit.petrifiedTurns != 0 || unit.paralysed != 0 || unit.boundTurns != 0 || unit.webTurns != 0 ||
        unit.controlTurns != 0) {
        d.evade -= 100;
    } else if (unit.asleep != 0 || unit.frozen != 0) {
        d.evade -= 50;
    }
    // Added on top of the rest. A shield of a kind other than 1, sleep and slowness together give
    // 10 - 50 - 10 = -50.
    if (unit.speedTurns != 0) {
        d.evade += unit.speed == kHasted ? 5 : -10;
    }
    return d;
}

// Speed belongs to the unit and enchantment to the weapon slot, so two slots of one unit can
// differ. A hasted unit with an enchanted slot gets 15 to hit and 5 damage.
void CUnitData::StateBonus(const UnitRecord& unit, const WeaponSlot& slot, int& hitBonus, int& damageBonus) const {
    const bool enchanted = slot.enchantTurns != 0;
    hitBonus = SpeedHitBonus(unit) + (enchanted ? 10 : 0);
    damageBonus = enchanted ? 5 : 0;
}

void CUnitData::StateBonusMelee(UnitRecord& unit, int& hitBonus, int& damageBonus) const {
    // The reset changes the unit, hence the non-const reference, and it runs first so that the
    // speed bonus is read from the record it leaves.
    ResetAfterAction(unit, 0);
    hitBonus = SpeedHitBonus(unit);
    damageBonus = 0;
}

// Takes the values of the first armed slot found for each hand; later slots naming the same hand
// are ignored.
HandValues CUnitData::HandUse(const UnitRecord& unit) const {
    HandValues h;
    bool right = false;
    bool left = false;
    for (int s = 0; s < kEquipmentSlots; ++s) {
        const WeaponSlot& slot = unit.weapons[s];
        if (slot.weapon == 0) {
            continue;
        }
        const WeaponRecord& w = WeaponOf(slot.weapon);
        // A weapon held in both hands (3) is entered under the right hand alone and does not fill
        // the left values.
        if ((slot.hand == 1 || slot.hand == 3) && !right) {
            right = true;
            h.rightA = w.handValueA;
            h.rightB = w.handValueB;
        } else if (slot.hand == 2 && !left) {
            left = true;
            h.leftA = w.handValueA;
            h.leftB = w.handValueB;
        }
    }
    return h;
}
