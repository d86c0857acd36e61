// Combat options: whether a unit may use one now, and the four ways one is carried out.
#include <cstdint>

#include "battle/rules/Animations.h"
#include "battle/rules/CombatOptionCost.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexGeometry.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/WeaponReady.h"

namespace {

constexpr int kFirstType = 1;
constexpr int kLastType = 28;
constexpr int kCaptureType = 25;
// Ranged options name the weapon kind they need.
constexpr int kAnyWeapon = 0;
constexpr int kBowsOnly = 1;
constexpr int kCrossbowsOnly = 2;
// How far apart the animations of successive target cells start, in ticks per step.
constexpr int kDelayPerStep = 5;

// A slot outside the range, such as the -1 passed by ChooseReaction, means that the option is used
// without a weapon. Code that indexes the weapons array has to ask here first.
bool ValidSlot(int slot) { return slot >= 0 && slot < UnitRecord::kWeaponSlots; }

// Types that fire several rounds per attack and need the ammunition for them.
bool FiresRounds(int type) { return (type >= 1 && type <= 18) || type == 28; }

void SpendRounds(WeaponSlot& weapon, int rounds) {
    // The unlimited marker shares the ammunition field with real counts, so it must never be
    // reduced. Real counts stop at 0: 2 rounds left and 3 fired leave 0.
    if (weapon.ammunition == kUnlimitedRounds) return;
    weapon.ammunition = static_cast<std::uint8_t>(weapon.ammunition > rounds ? weapon.ammunition - rounds : 0);
}

// The unit standing on a cell of the list, or nullptr.
UnitRecord* OccupantOf(const CUnitData& units, const CellRecord& cell) {
    const std::uint16_t n = TheTacticalMap().UnitAt(cell.x, cell.y);
    // Row 0 stands for an empty cell, and numbers past the table are treated the same way.
    if (n == 0 || n >= kBattleUnitRows) return nullptr;
    return &(*units.Tables().units)[n];
}

// What an attack option or a capture fires: its rounds and the option's hit modifier and damage
// for the slot, the same at every target.
struct Volley {
    const CUnitData& units;
    const CombatOptionRecord& option;
    // Must stay declared after option: members are initialised in declaration order and this one
    // reads option. Two extra rounds make 3 in all.
    int rounds;
    int hitModifier = 0;
    int damage = 0;

    Volley(const CUnitData& u, int type, const UnitRecord& unit, int slot)
        : units(u), option(u.OptionOf(static_cast<std::size_t>(type))), rounds(option.extraRounds + 1) {
        const WeaponSlot* weapon = ValidSlot(slot) ? &unit.weapons[static_cast<std::size_t>(slot)] : nullptr;
        // Fills hitModifier and damage through references, once for the whole volley, whereas
        // ExecuteAreaOption asks again for each cell.
        units.CombatOptionValues(unit, weapon, type, 1, hitModifier, damage);
    }

    // The option's animation at every target cell in list order, each later by 5 ticks a step
    // from the first cell and with its sound at the first; `hit` (position, cell, occupant) for
    // each cell a unit stands on.
    template <class Hit>
    void OverTargets(const CCellList& cells, Hit hit) const {
        const CellRecord* origin = cells.GetAt(0);
        for (int k = 0; k < cells.GetSize(); ++k) {
            const CellRecord& cell = *cells.GetAt(k);
            // Looked up when the entry's turn comes, not in advance, so that changes made by
            // earlier hits count. A cell listed twice is empty the second time if a capture has
            // just cleared it.
            UnitRecord* occupant = OccupantOf(units, cell);
            const int d = hex::Distance(origin->Point(), cell.Point());
            PlayAnimation(cell.Point(), occupant, option.animation, d * kDelayPerStep, k == 0 ? 1 : 0);
            if (occupant != nullptr) hit(k, cell, *occupant);
        }
    }
};

}  // namespace

// Answers 1 when the unit may use the option now. The weapon, the points, the side's turn and the
// option's category are checked in that order, and a negative slot skips the weapon checks.
int GameControl::CanUseCombatOption(const UnitRecord& unit, int slot, int type, int mustAfford) {
    const CUnitData& units = Units();
    const CombatOptionRecord& option = units.OptionOf(static_cast<std::size_t>(type));
    const bool withSlot = ValidSlot(slot);
    const WeaponSlot* weaponSlot = withSlot ? &unit.weapons[static_cast<std::size_t>(slot)] : nullptr;
    const WeaponRecord& weapon = units.WeaponOf(weaponSlot != nullptr ? weaponSlot->weapon : 0);
    if (withSlot) {
        if (IsWeaponReady(unit, slot) == 0) return 0;
        // One attack fires extraRounds + 1 rounds, so an option with 2 extra rounds needs 3
        // loaded.
        if (FiresRounds(type) && weaponSlot->ammunition < option.extraRounds + 1) return 0;
    }

    // With a weapon the cost is taken at its minimum range, as no target is known yet.
    const int cost = GetCombatOptionCost(unit, withSlot ? slot : -1, type, withSlot ? weapon.minRange : 0);
    const int need = units.OptionValue(unit, type) & 0xFF;
    const bool enemy = units.IsEnemySide(unit) != 0;
    // The enemy counts every phase other than the player's turn as its own.
    const bool ownTurn = enemy ? phase != kPhasePlayerTurn : phase == kPhasePlayerTurn;
    int afford = 0;
    if (ownTurn) {
        afford = unit.ap >= cost ? 1 : 0;
    } else {
        // Out of turn the price comes from pp, and the unit's maximum must also be at least five
        // times the price: a cost of 6 needs 6 pp now and a maxPp of 30. Options that cost all
        // points are exempt from the second condition.
        afford = unit.pp >= cost && (option.cost == kOptionCostAllPoints || unit.maxPp >= 5 * cost) ? 1 : 0;
    }
    if (mustAfford != 0 && afford == 0) return 0;
    // Reaction options are refused in the side's own turn, and all others are refused outside it.
    if (ownTurn == (option.timing == kOptionReaction)) return 0;

    switch (option.category) {
        case kOptionMelee:
            // Melee options work without a weapon slot, but a given slot must hold a melee weapon
            // whose voice is 0.
            if (withSlot && (weapon.kind != kWeaponMelee || weapon.voice != 0)) return 0;
            return afford != 0 && unit.optionPoints[0] >= need ? 1 : 0;
        case kOptionRanged:
            if (!withSlot) return 0;
            // Clearing afford here makes every weapon-kind branch below answer 0.
            if (unit.optionPoints[1] < need || weapon.voice != 0) afford = 0;
            switch (option.weaponKind) {
                case kAnyWeapon: return afford;
                case kBowsOnly: return weapon.kind == kWeaponBow ? afford : 0;
                case kCrossbowsOnly: return weapon.kind == kWeaponCrossbow ? afford : 0;
                default: return 0;
            }
        // The three option point pools are used by category: index 0 for melee, 1 for ranged and 2
        // for defence.
        case kOptionDefence: return unit.optionPoints[2] < need ? 0 : afford;
        default: return afford;
    }
}

void GameControl::ExecuteCombatOption(int type, UnitRecord& unit, int slot, const CCellList& cells) {
    // Runs before the type is checked, so even an unknown type resets the unit.
    Units().ResetAfterAction(unit, 0);
    if (type < kFirstType || type > kLastType) return;
    switch (type) {
        case 7:
        case 8:
        case 9:
        case 10:
        case 17:
        case 18:
        case 27: ExecuteAreaOption(type, unit, slot, cells); break;
        case 19:
        case 20:
        case 21:
        case 22:
        case 23:
        case 24:
        case 26: ArmReactionOption(type, unit, slot, cells); break;
        case kCaptureType: ExecuteOption25(type, unit, slot, cells); break;
        // Types 1 to 6, 11 to 16 and 28 end up here.
        default: ExecuteAttackOption(type, unit, slot, cells); break;
    }
}

void GameControl::ExecuteAttackOption(int type, UnitRecord& unit, int slot, const CCellList& cells) {
    unit.statue = 0;
    const Volley volley(Units(), type, unit, slot);
    volley.OverTargets(cells, [&](int k, const CellRecord&, UnitRecord& occupant) {
        ResolveOptionAttack(unit, slot, occupant, volley.hitModifier, volley.damage, volley.rounds, k == 0 ? 1 : 0, 0);
    });
    // The rounds are paid once per volley, however many cells it covered: 3 rounds over 4 cells
    // cost 3, not 12.
    if (ValidSlot(slot)) SpendRounds(unit.weapons[static_cast<std::size_t>(slot)], volley.rounds);
}

// Fires one round at each cell in list order. Hit modifier and damage are worked out anew from the
// position i, and the delays grow with that position instead of the distance.
void GameControl::ExecuteAreaOption(int type, UnitRecord& unit, int slot, const CCellList& cells) {
    const CUnitData& units = Units();
    unit.statue = 0;
    const CombatOptionRecord& option = units.OptionOf(static_cast<std::size_t>(type));
    const WeaponSlot* weaponSlot = ValidSlot(slot) ? &unit.weapons[static_cast<std::size_t>(slot)] : nullptr;
    for (int i = 0; i < cells.GetSize(); ++i) {
        const CellRecord& cell = *cells.GetAt(i);
        int hitModifier = 0;
        int damage = 0;
        units.CombatOptionValues(unit, weaponSlot, type, i, hitModifier, damage);
        UnitRecord* occupant = OccupantOf(units, cell);
        PlayAnimation(cell.Point(), occupant, option.animation, i * kDelayPerStep, i == 0 ? 1 : 0);
        if (occupant != nullptr) {
            ResolveOptionAttack(unit, slot, *occupant, hitModifier, damage, 1, i == 0 ? 1 : 0, 0);
        }
        // Stands outside the occupant test, so a shot at an empty cell uses up a round too.
        if (ValidSlot(slot)) SpendRounds(unit.weapons[static_cast<std::size_t>(slot)], 1);
    }
}

// Nothing is attacked here; the option is only marked as armed.
void GameControl::ArmReactionOption(int type, UnitRecord& unit, int slot, const CCellList& cells) {
    (void)slot;
    (void)cells;
    unit.statue = 0;
    for (OptionSlot& s : unit.options) {
        // Takes the first unarmed slot with this option and stops, so if the option is held twice,
        // a second call arms the second slot. If none is left, nothing changes.
        if (s.option == type && s.armed == 0) {
            s.armed = 1;
            return;
        }
    }
}

void GameControl::ExecuteOption25(int type, UnitRecord& unit, int slot, const CCellList& cells) {
    const CUnitData& units = Units();
    unit.statue = 0;
    const Volley volley(units, type, unit, slot);
    BattleUnitRows& rows = *units.Tables().units;
    volley.OverTargets(cells, [&](int, const CellRecord& cell, UnitRecord& occupant) {
        // A unit does not take itself.
        if (&occupant == &unit) return;
        // Only the result 1 is a capture. After any other result the target stays where it is,
        // with whatever the attack did to it.
        if (ResolveOptionAttack(unit, slot, occupant, volley.hitModifier, volley.damage, volley.rounds, 0, 1) != 1) {
            return;
        }
        // The one held so far does not survive the new capture.
        if (unit.heldUnit != 0) DestroyUnit(rows[unit.heldUnit], 1);
        // One byte holds a single captive, with 0 for none. When several targets are taken in one
        // go, each replaces the one before, and the last is kept.
        unit.heldUnit = static_cast<std::uint8_t>(units.UnitNumber(occupant));
        // The map cell and the captive's own coordinates are cleared together; otherwise a lookup
        // by cell would still find the captive standing there.
        TheTacticalMap().SetUnitAt(cell.x, cell.y, 0);
        occupant.cellX = 0;
        occupant.cellY = 0;
    });
}
