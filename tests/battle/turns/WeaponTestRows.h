// Weapon rows and slots for the weapon screens' tests.
#pragma once

#include <cstdint>

#include "battle/rules/UnitRecord.h"
#include "party/tables/WeaponTable.h"

namespace weapontest {

// WeaponTable row `id` of a kind, an attack cost, an initial hand (0: cannot be held), a
// durability and a weight.
inline void Row(std::uint8_t id, std::uint8_t kind, std::uint8_t cost, std::uint8_t hand, std::uint8_t durability = 2,
                std::uint8_t weight = 0) {
    WeaponRecord& w = WeaponTable[id];
    w.id = id;
    w.kind = kind;
    w.cost = cost;
    w.initialHand = hand;
    w.durability = durability;
    w.weight = weight;
}

// Slot `slot` of the unit holding the weapon in a hand with durability 2, a count and loaded
// ammunition.
inline void Put(UnitRecord& u, int slot, std::uint8_t weapon, std::uint8_t hand, std::uint8_t count = 0,
                std::uint8_t loaded = 0) {
    WeaponSlot& s = u.weapons[static_cast<std::size_t>(slot)];
    s = {};
    s.weapon = weapon;
    s.durability = 2;
    s.hand = hand;
    s.ammunition = count;
    s.attachment = loaded;
}

}  // namespace weapontest
