// The per-target effects of the damaging, holy, cure and heal spells, poison and Wish.
#include <algorithm>
#include <array>

#include "app/MainWindow.h"
#include "battle/rules/Animations.h"
#include "battle/rules/CellEffects.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/Init.h"
#include "battle/rules/MagicCasting.h"
#include "battle/rules/MagicCodes.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "party/tables/TableRow.h"

namespace {

using magic::Percent;

// What a member of the damage family does apart from the plain routine.
enum class Variant { kPlain, kFire, kWallOfFlame, kEarthQuake, kDemonScream, kHellFire };

// The field order matters, because the tables below fill it by position: sides, addition, count.
// RollDice takes its arguments in that same order.
struct Dice {
    int sides = 0;
    int add = 0;
    int count = 0;
};

// The usual dice of a damage spell: count p / divisor + 1 dice of `sides`, each plus p / 10 + 1.
Dice PowerDice(int sides, int power, int divisor) { return {sides, power / 10 + 1, power / divisor + 1}; }

int Roll(const Dice& dice) { return MainWindow::RollDice(dice.sides, dice.add, dice.count); }

// Images, turns and power go together, so no turns keep running for a mirage without images.
void ClearMirage(UnitRecord& unit) {
    unit.mirageImages = 0;
    unit.mirageTurns = 0;
    unit.miragePower = 0;
}

// The damage routine: mirage, Illusion, gate, factor, dice, defence, credits, damage.
void SpellDamage(GameControl& control, UnitRecord& caster, UnitRecord& target, int gateCode, const Dice& dice,
                 Variant variant, int distance = 0) {
    const CUnitData& units = control.Units();
    // The mirage is lost but does not stop the spell, which goes on to hurt the unit behind it.
    // The wizard arrow and the cure spells treat images differently.
    if (target.mirageImages != 0) ClearMirage(target);
    // An Illusion is destroyed outright, before gate, dice or defence. The caster gains Pie3
    // alone.
    if (units.IsCarriedA(target, magic::kThirdIllusion) != 0) {
        units.GainExpPie3(caster);
        control.DestroyUnit(target, 0);
        return;
    }
    // gateCode names the spell whose record decides immunity here. A refused target ends the
    // routine without a credit, though its mirage is already gone.
    if (!magic::PassesGate(units, target, units.MagicOf(static_cast<std::size_t>(gateCode)))) return;
    // Just these two variants can be resisted as a whole; the others rely on the factor and the
    // defence.
    if ((variant == Variant::kEarthQuake || variant == Variant::kDemonScream) && control.ResistRoll(target, 1)) return;

    // Factor and dice are drawn in separate statements because C++ does not fix the order in which
    // the arguments of one call are evaluated. Joined into one call, the random draws could change
    // places.
    const int factor = control.RollDamageFactor(target);
    const int rolled = Percent(factor, Roll(dice));
    const int defence = units.ValueSpiPieTenth(target);
    int damage = rolled - defence;
    if (variant == Variant::kFire) {
        // Distance 0 or 1 takes the full roll, 2 takes 50 percent and 3 takes 33. The test also
        // keeps a distance of 0 out of the division. Defence is subtracted after the share, so it
        // counts in full at every distance.
        const int share = distance <= 1 ? 100 : 100 / distance;
        damage = Percent(share, rolled) - defence;
    } else if (variant == Variant::kWallOfFlame) {
        // The strength of the wall on the target's cell caps the damage. With a wall of 100 and a
        // defence of 5, a roll of 60 leaves a wall of 40 and deals 55; a roll of 130 breaks the
        // wall and deals 100 - 5 = 95. A cell without state counts as strength 0.
        CellState* state = TheTacticalMap().StateAt(target.cellX, target.cellY);
        const int wall = state != nullptr ? state->effectStrength & 0xFF : 0;
        if (rolled < wall) {
            state->effectStrength = static_cast<std::int16_t>((wall - rolled) & 0xFF);
        } else {
            // The wall is broken and holds back everything past its own strength.
            ClearCellEffect(TheTacticalMap().IndexOf(target.cellX, target.cellY));
            magic::SetFixedMark(target.cellX, target.cellY, 0);
            damage = wall - defence;
        }
    }
    // Casting on a target that passed the gate earns Pie3 even if the defence swallows it all;
    // Spi3 is added in the cases below, once real damage is left.
    units.GainExpPie3(caster);
    if (damage <= 0) return;

    switch (variant) {
        case Variant::kDemonScream:
            // The subtraction is done as int, so an overdrawn value turns negative and is clamped
            // to 0 instead of wrapping in the eight-bit field. The scream drains points and ends
            // invisibility but costs no HP.
            target.ap = static_cast<std::uint8_t>(std::max(target.ap - damage, 0));
            target.pp = static_cast<std::uint8_t>(std::max(target.pp - damage, 0));
            units.GainExpSpi3(caster);
            target.invisibleTurns = 0;
            target.invisiblePower = 0;
            return;
        case Variant::kEarthQuake:
            // The same damage is used twice, once against pp and once against HP.
            target.pp = static_cast<std::uint8_t>(std::max(target.pp - damage, 0));
            units.GainExpSpi3(caster);
            control.ApplyDamage(target, damage, 0, 0);
            return;
        case Variant::kHellFire:
            units.GainExpSpi3(caster);
            control.ApplyDamage(target, damage, 0, 0);
            // Supply loses the same amount as was dealt to the HP, again with a floor of 0.
            target.supply = static_cast<std::uint16_t>(std::max(target.supply - damage, 0));
            return;
        // Fire and Wall of Flame end here too, since what sets them apart was settled when the
        // damage was computed.
        default:
            units.GainExpSpi3(caster);
            control.ApplyDamage(target, damage, 0, 0);
            return;
    }
}

bool CarriesDivineSpell(const UnitRecord& unit) {
    return std::any_of(unit.magic.begin(), unit.magic.end(),
                       [](std::uint8_t id) { return id >= magic::kFirstDivineCode; });
}

// The HP, charge and enchantment of a fresh fitting, for Wish.
void ReloadWeaponSlot(const CUnitData& units, WeaponSlot& slot) {
    // The slot must hold a weapon; the caller skips empty ones. An attachment, if fitted, decides
    // the ammunition with its own rounds, while durability and spell charges still come from the
    // weapon.
    const WeaponRecord& weapon = units.WeaponOf(slot.weapon);
    slot.durability = weapon.durability;
    slot.ammunition = slot.attachment != 0 ? units.WeaponOf(slot.attachment).rounds : weapon.rounds;
    slot.spellCharges = weapon.spellCharges;
    slot.enchantTurns = 15;
    slot.enchantPower = 15;
}

// Computed as int and capped before the cast: 40 becomes 50, 204 becomes 255, and 205 would give
// 256, which the cast alone would turn into 0.
std::uint8_t RaisedByAQuarter(int value) { return static_cast<std::uint8_t>(std::min(value + value / 4, 255)); }

}  // namespace

// Has its own routine because it wears a mirage down image by image and ignores both factor and
// defence.
void GameControl::ApplyWizardArrow(UnitRecord& caster, UnitRecord& target, int power) {
    const CUnitData& units = Units();
    if (target.mirageImages != 0) {
        // One image takes the arrow.
        if (--target.mirageImages == 0) {
            // With the last image gone, turns and power are cleared as well. While images remain,
            // both are left running.
            target.mirageTurns = 0;
            target.miragePower = 0;
        }
        units.GainExpPie3(caster);
        return;
    }
    if (units.IsCarriedA(target, magic::kThirdIllusion) != 0) {
        units.GainExpPie3(caster);
        DestroyUnit(target, 0);
        return;
    }
    if (!magic::PassesGate(units, target, units.MagicOf(magic::kWizardArrow))) return;
    // A single six-sided die with power / 10 + 1 added, so 7 is added at power 60. At least 1
    // point is dealt.
    const int damage = std::max(Roll({6, power / 10 + 1, 1}), 1);
    units.GainExpPie3(caster);
    units.GainExpSpi3(caster);
    ApplyDamage(target, damage, 0, 0);
}

// A worked case for the usual dice: at power 60 the divisor 12 gives 60 / 12 + 1 = 6 dice of six
// sides, each with 60 / 10 + 1 = 7 added. In the functions below a smaller divisor means more
// dice.
void GameControl::ApplyLightning(UnitRecord& caster, UnitRecord& target, int power) {
    SpellDamage(*this, caster, target, magic::kLightningDance, PowerDice(6, power, 12), Variant::kPlain);
}

// Distance is used by this spell alone; the others leave it at its default of 0.
void GameControl::ApplyFire(UnitRecord& caster, UnitRecord& target, int power, int distance) {
    SpellDamage(*this, caster, target, magic::kFireExplosion, PowerDice(6, power, 12), Variant::kFire, distance);
}

// The cell is copied before the damage, because the routine may destroy the target and the later
// steps still need the place where it stood.
void GameControl::ApplyStoneVise(UnitRecord& caster, UnitRecord& target, int power, int delay, int sound) {
    const plat::POINT cell{target.cellX, target.cellY};
    SpellDamage(*this, caster, target, magic::kStoneVise, PowerDice(6, power, 14), Variant::kPlain);
    // The vise closes whatever the routine did: the cell's effect is spent.
    ClearCellEffect(TheTacticalMap().IndexOf(cell.x, cell.y));
    magic::SetFixedMark(cell.x, cell.y, 0);
    PlayAnimation(cell, &target, 8, delay, sound);
}

void GameControl::ApplyColdStorm(UnitRecord& caster, UnitRecord& target, int power) {
    SpellDamage(*this, caster, target, magic::kColdStorm, PowerDice(6, power, 11), Variant::kPlain);
}

// The divisor 5 gives many dice, 11 at power 50, which suits a spell whose damage is capped by the
// wall it burns through.
void GameControl::ApplyWallOfFlame(UnitRecord& caster, UnitRecord& target, int power) {
    SpellDamage(*this, caster, target, magic::kWallOfFlame, PowerDice(6, power, 5), Variant::kWallOfFlame);
}

void GameControl::ApplyWallOfColdStorm(UnitRecord& caster, UnitRecord& target, int power) {
    SpellDamage(*this, caster, target, magic::kWallOfColdStorm, PowerDice(6, power, 16), Variant::kPlain);
}

void GameControl::ApplyFireRage(UnitRecord& caster, UnitRecord& target, int power) {
    SpellDamage(*this, caster, target, magic::kFireRage, PowerDice(8, power, 8), Variant::kPlain);
}

void GameControl::ApplyThunderbolt(UnitRecord& caster, UnitRecord& target, int power) {
    SpellDamage(*this, caster, target, magic::kThunderbolt, PowerDice(8, power, 10), Variant::kPlain);
}

void GameControl::ApplyAbsoluteZero(UnitRecord& caster, UnitRecord& target, int power) {
    SpellDamage(*this, caster, target, magic::kAbsoluteZero, PowerDice(8, power, 14), Variant::kPlain);
}

// Unlike the plain spells this one can be resisted, and it takes pp along with HP.
void GameControl::ApplyEarthQuake(UnitRecord& caster, UnitRecord& target, int power) {
    SpellDamage(*this, caster, target, magic::kEarthQuake, PowerDice(8, power, 12), Variant::kEarthQuake);
}

// The largest die of the family with a small divisor: at power 60 it is 11 ten-sided dice, each
// with 7 added.
void GameControl::ApplyShootingStar(UnitRecord& caster, UnitRecord& target, int power) {
    SpellDamage(*this, caster, target, magic::kShootingStar, PowerDice(10, power, 6), Variant::kPlain);
}

// Uses the same dice as the lightning, but they count against ap and pp.
void GameControl::ApplyDemonScream(UnitRecord& caster, UnitRecord& target, int power) {
    SpellDamage(*this, caster, target, magic::kDemonScream, PowerDice(6, power, 12), Variant::kDemonScream);
}

// The test stands before the routine, so a target that is not unholy keeps its mirage and the
// caster earns nothing.
void GameControl::ApplyStriking(UnitRecord& caster, UnitRecord& target, int power) {
    if (!magic::IsUnholy(Units(), target)) return;
    SpellDamage(*this, caster, target, magic::kStriking, PowerDice(6, power, 8), Variant::kPlain);
}

// Hits units that carry at least one divine spell. A Sanctuary has to be stronger than the spell
// to shield its cell; at equal power the fire goes through.
void GameControl::ApplyHellFire(UnitRecord& caster, UnitRecord& target, int power) {
    if (!CarriesDivineSpell(target)) return;
    const CellState* state = TheTacticalMap().StateAt(target.cellX, target.cellY);
    if (state != nullptr && (state->effectType & 0xFF) == magic::kSanctuary && state->effectPower > power) return;
    SpellDamage(*this, caster, target, magic::kHellFire, PowerDice(6, power, 9), Variant::kHellFire);
}

// The index picks a spell from tables that run in parallel, so gate, limit and dice must keep the
// same order. An index outside 0 to 3 does nothing.
void GameControl::ApplyHoly(UnitRecord& caster, UnitRecord& target, int power, int index) {
    if (index < 0 || index > 3) return;
    static constexpr std::array<int, 4> kGate = {magic::kHolyLight, magic::kHolyCourt, magic::kHolyCastle,
                                                 magic::kHolySpirit};
    // The three lesser spells reach only undead and demons of little divine power.
    static constexpr std::array<int, 3> kMostDivinePower = {3, 5, 7};
    const CUnitData& units = Units();
    if (index < 3) {
        if (!magic::IsUnholy(units, target)) return;
        // Compared in whole tens: the first spell reaches a power of up to 39, the second 59 and
        // the third 79. The fourth skips this block and can strike units that are not unholy.
        if (units.MagicPowerB(target, nullptr) / 10 > kMostDivinePower[static_cast<std::size_t>(index)]) return;
    }
    // Written out because additions and counts do not follow PowerDice throughout. At power 40 the
    // first spell throws 5 dice with 6 added, the fourth 9 dice with 5 added.
    const std::array<Dice, 4> dice = {
        Dice{10, power / 8 + 1, power / 10 + 1},
        Dice{10, power / 10 + 1, power / 10 + 1},
        Dice{12, power / 9 + 1, power / 6 + 1},
        Dice{8, power / 10 + 1, power / 5 + 1},
    };
    SpellDamage(*this, caster, target, kGate[static_cast<std::size_t>(index)], dice[static_cast<std::size_t>(index)],
                Variant::kPlain);
}

// One spell with two opposite results: supply is restored to ordinary units and drained from
// unholy ones. Dice and gate are shared by both branches.
void GameControl::ApplyCure(UnitRecord& caster, UnitRecord& target, int power, int index) {
    if (index < 0 || index > 2) return;
    static constexpr std::array<int, 3> kGate = {magic::kCureLight, magic::kCureSerious, magic::kCureCritical};
    const std::array<Dice, 3> dice = {
        Dice{6, power / 10 + 1, power / 10 + 1},
        Dice{8, power / 10 + 1, power / 10 + 1},
        Dice{10, power / 10 + 1, power / 5 + 1},
    };
    const CUnitData& units = Units();
    const MagicRecord& gate = units.MagicOf(static_cast<std::size_t>(kGate[static_cast<std::size_t>(index)]));
    const Dice& roll = dice[static_cast<std::size_t>(index)];
    if (!magic::IsUnholy(units, target)) {
        if (!magic::PassesGate(units, target, gate)) return;
        const int restored = Roll(roll);
        units.GainExpPie3(caster);
        units.GainExpSpi3(caster);
        // The ceiling is the supply of the unit's type. The sum is compared as int before it is
        // narrowed.
        const int most = units.TypeOf(target).supply;
        target.supply = static_cast<std::uint16_t>(target.supply + restored >= most ? most : target.supply + restored);
        return;
    }
    // Undead and demons are harmed: their supply drains.
    if (target.mirageImages != 0) {
        units.GainExpPie3(caster);
        ClearMirage(target);
        return;
    }
    if (!magic::PassesGate(units, target, gate)) return;
    // The factor is rolled before the dice, as in the damage routine.
    const int factor = RollDamageFactor(target);
    const int damage = Percent(factor, Roll(roll)) - units.ValueSpiPieTenth(target);
    // Pie3 is earned even when the defence leaves nothing; Spi3 and the loss of invisibility need
    // at least 1 point of damage.
    units.GainExpPie3(caster);
    if (damage < 1) return;
    target.supply = static_cast<std::uint16_t>(std::max(target.supply - damage, 0));
    units.GainExpSpi3(caster);
    target.invisibleTurns = 0;
    target.invisiblePower = 0;
}

// Throws one die whose size grows with power, plus a fixed least amount. For index 2 at power 50
// the die has 50 / 5 + 1 = 11 sides and 8 is added.
void GameControl::ApplyHeal(UnitRecord& caster, UnitRecord& target, int power, int index) {
    if (index < 0 || index > 3) return;
    static constexpr std::array<int, 4> kGate = {magic::kHealLightWounds, magic::kHealSeriousWounds,
                                                 magic::kHealCriticalWounds, magic::kFirstAid};
    static constexpr std::array<int, 4> kDivisor = {10, 7, 5, 10};
    static constexpr std::array<int, 4> kLeast = {2, 4, 8, 2};
    const auto i = static_cast<std::size_t>(index);
    const CUnitData& units = Units();
    if (!magic::PassesGate(units, target, units.MagicOf(static_cast<std::size_t>(kGate[i])))) return;
    const int healed = MainWindow::RollDice(power / kDivisor[i] + 1, kLeast[i], 1);
    units.GainExpPie3(caster);
    units.GainExpSpi3(caster);
    // Capped at maxHp, so whatever exceeds it is lost.
    target.hp = static_cast<std::uint16_t>(std::min(target.hp + healed, int{target.maxHp}));
}

// Stricter than InflictPoison: an Illusion, a unit already poisoned or one with a ward is passed
// over before the roll, and resisting brings the target no credit.
void GameControl::ApplyPoison(UnitRecord& caster, UnitRecord& target, int power) {
    const CUnitData& units = Units();
    if (units.IsCarriedA(target, magic::kThirdIllusion) != 0) return;
    if (!magic::PassesGate(units, target, units.MagicOf(magic::kPoisonMist))) return;
    if (target.poisoned != 0 || target.holyShieldTurns != 0) return;
    if (ResistRoll(target, 1)) return;
    target.poisoned = 1;
    target.poisonPower = magic::Tenth(power);
    // The mask gives 0 to 7, so at power 50 the damage is 5 + 1 to 5 + 8, that is 6 to 13. No
    // defence is subtracted, so the poison always hurts.
    const int damage = power / 10 + static_cast<int>(MainWindow::Random() & 7u) + 1;
    units.GainExpPie3(caster);
    units.GainExpSpi3(caster);
    ApplyDamage(target, damage, 0, 0);
}

// Restores and strengthens every eligible unit on the caster's side, then spends the spell. The
// order inside the loop matters: revive, clear conditions, take fresh points, and lay the
// enchantments last.
void GameControl::ApplyWish(UnitRecord& caster) {
    const CUnitData& units = Units();
    const int side = magic::SideOf(units, caster);
    for (int n = 1; n <= magic::kLastUnitRow; ++n) {
        UnitRecord& u = *magic::UnitRow(units, n);
        // Rows up to kLastTripleRow come in threes, and just the first of each three (1, 4, 7 and
        // so on) is treated; later rows stand for themselves.
        const bool mainOrSingle = n <= magic::kLastTripleRow ? (n - 1) % 3 == 0 : true;
        if (!mainOrSingle || u.inBattle == 0 || u.appeared == 0 || magic::SideOf(units, u) != side) continue;
        if (u.destroyed != 0) {
            // Revived, but off the map until it arrives again.
            u.destroyed = 0;
            u.appeared = 0;
            // The partner is found through the knight's row, so without a knight there is no
            // partner either, and the loop below skips both nulls.
            CharacterRecord* knight = WritableRowOf(*units.Tables().characters, u.knight);
            CharacterRecord* partner =
                knight != nullptr ? WritableRowOf(*units.Tables().characters, knight->partner) : nullptr;
            for (CharacterRecord* c : {knight, partner}) {
                if (c == nullptr) continue;
                c->destroyed = 0;
                c->destroyedToo = 0;
            }
        }
        // Every condition ends before the points are taken, so that a sleeping or slowed unit
        // is restored to its full points too.
        magic::EndConditions(u);
        u.punished = 0;
        u.refusingMagic = 0;
        u.statue = 0;
        u.distortionTurns = 0;
        // Normal speed must be in place before InitBattleUnit; haste is set further down, after
        // the points have been taken.
        u.speed = 0;
        u.blessed = 25;
        u.blessBonus = 15;
        CInit::InitBattleUnit(u, units);
        u.reserved68 = 0;
        u.blockMask = 0;
        for (int s = 0; s < 8; ++s) {
            // Empty slots are left alone, since there is no weapon record to reload them from.
            WeaponSlot& slot = u.weapons[static_cast<std::size_t>(s)];
            if (slot.weapon != 0) ReloadWeaponSlot(units, slot);
        }

        u.shieldKind = 2;
        u.shieldTurns = 15;
        u.shieldPower = 15;
        // The silver ward keeps off confusion, stone, control and the whole of Disaster, and its
        // turns also keep off sleep and poison.
        u.holyShieldKind = magic::kSilverWard;
        u.holyShieldTurns = 15;
        u.holyShieldPower = 15;
        u.mirageTurns = 7;
        u.miragePower = 15;
        // These images can take fifteen wizard arrows one by one, but a single spell of the damage
        // routine clears them together.
        u.mirageImages = 15;
        u.resistTurns = 15;
        u.resistPower = 15;
        u.windTurns = 15;
        u.windPower = 15;
        u.speed = magic::kHasted;
        u.speedTurns = 7;
        u.speedPower = 15;
        u.regenerating = 1;
        u.regenerationPower = 15;
        u.detectKind = 2;
        u.detectTurns = 7;
        u.dangerCallTurns = 15;
        u.dangerCallPower = 15;

        // Current points and maxima are raised alike, so a unit at full points stays full, for
        // instance 40 of 40 becomes 50 of 50.
        u.ap = RaisedByAQuarter(u.ap);
        u.maxAp = RaisedByAQuarter(u.maxAp);
        u.pp = RaisedByAQuarter(u.pp);
        u.maxPp = RaisedByAQuarter(u.maxPp);
    }
    // Empties the first slot that holds Wish, so a caster carrying it twice keeps the second. If
    // it is not among the caster's spells, nothing is removed.
    const auto wish = std::find(caster.magic.begin(), caster.magic.end(), std::uint8_t{magic::kWish});
    if (wish != caster.magic.end()) *wish = 0;
}
