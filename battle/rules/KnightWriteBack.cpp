/*
 * Copies a battle unit's gear into the knight's set-up record after a battle. The batch routine
 * pairs each sortied knight with its triple's main unit; the single routine then renews the
 * weapons, puts the held ones in front, copies what the machine has slots for and finally strips
 * the record if the unit was destroyed.
 */
#include "battle/rules/KnightWriteBack.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "battle/rules/KnightTriples.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "party/tables/SortiePairTable.h"

namespace {

constexpr int kEquipmentSlots = 8;
constexpr std::size_t kSecondMagicGroup = 12;

// Slot `slot` takes the first slot 0-7 that is held in `hand`, unless it is held so already.
void PutInHand(UnitRecord& unit, int slot, std::uint8_t hand) {
    // When no slot is held in this hand, nothing moves. A swap keeps the displaced weapon in the
    // slot the other came from.
    if (unit.weapons[static_cast<std::size_t>(slot)].hand == hand) return;
    for (int i = 0; i < kEquipmentSlots; ++i) {
        if (unit.weapons[static_cast<std::size_t>(i)].hand == hand) {
            std::swap(unit.weapons[static_cast<std::size_t>(slot)], unit.weapons[static_cast<std::size_t>(i)]);
            return;
        }
    }
}

// How many entries of an array of n the machine's slot count covers.
std::size_t Covered(int count, std::size_t n) { return std::min(static_cast<std::size_t>(std::max(count, 0)), n); }

}  // namespace

void WriteBackKnightUnit(const UnitRecord& battle, UnitRecord& knight, const CUnitData& units) {
    knight.weapons = battle.weapons;
    for (int i = 0; i < kEquipmentSlots; ++i) {
        WeaponSlot& slot = knight.weapons[static_cast<std::size_t>(i)];
        if (slot.weapon == 0) continue;
        const WeaponRecord& weapon = units.WeaponOf(slot.weapon);
        slot.durability = weapon.durability;
        // Rounds come from the attachment when there is one, otherwise from the weapon itself.
        slot.ammunition = units.WeaponOf(slot.attachment != 0 ? slot.attachment : slot.weapon).rounds;
        slot.enchantTurns = 0;
        slot.enchantPower = 0;
        slot.spellCharges = weapon.spellCharges;
    }
    PutInHand(knight, 0, 1);
    // This second call cannot undo the first: it looks for hand 2, and slot 0 already holds a hand
    // 1 weapon if there is one.
    PutInHand(knight, 1, 2);

    // The counts come from the battle unit's machine, so clearing the knight's machineType below
    // does not affect them. Set-up entries past a count keep their old contents.
    const MachineRecord& machine = units.TypeOf(battle);
    const std::size_t options = Covered(machine.optionSlots, knight.options.size());
    const std::size_t sorcery = Covered(machine.sorcerySlots, kSecondMagicGroup);
    const std::size_t divine = Covered(machine.divineSlots, knight.magic.size() - kSecondMagicGroup);
    const std::size_t items = Covered(machine.itemSlots, knight.items.size());
    for (std::size_t i = 0; i < options; ++i) {
        knight.options[i] = battle.options[i];
        knight.options[i].armed = 0;
    }
    std::copy_n(battle.magic.begin(), sorcery, knight.magic.begin());
    // The magic array holds two groups, sorcery from index 0 and divine from index 12, each copied
    // and capped separately so neither spills into the other.
    std::copy_n(battle.magic.begin() + kSecondMagicGroup, divine, knight.magic.begin() + kSecondMagicGroup);
    std::copy_n(battle.items.begin(), items, knight.items.begin());

    // This must follow the copies, which would otherwise bring the lost gear back. Weapons and
    // options lose only their ids; their other fields stay.
    if (battle.destroyed != 0) {
        knight.machineType = 0;
        for (WeaponSlot& slot : knight.weapons) slot.weapon = 0;
        for (std::size_t i = 0; i < options; ++i) knight.options[i].option = 0;
        std::fill_n(knight.magic.begin(), sorcery, 0);
        std::fill_n(knight.magic.begin() + kSecondMagicGroup, divine, 0);
        std::fill_n(knight.items.begin(), items, 0);
    }
}

void WriteBackSortieKnights(const CUnitData& units) {
    for (const SortiePair& entry : SortieKnights) {
        if (entry.knight == 0) break;
        const int triple = TripleOfKnight(entry.knight);
        // The row limit guards the index into KnightUnitTable; such a knight is skipped and the
        // walk goes on.
        if (triple == 0 || entry.knight >= kKnightUnitRows) continue;
        WriteBackKnightUnit(BattleUnitTable[static_cast<std::size_t>(triple)], KnightUnitTable[entry.knight], units);
    }
}
