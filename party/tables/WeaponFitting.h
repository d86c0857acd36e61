// The 8-byte weapon entry a set-up holds once a weapon is fitted to one of its slots: the
// weapon's durability, its loaded ammunition and rounds, the hand the slot holds it in and the
// charges of the spell it carries, all taken from WeaponTable.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Byte offsets of an entry: weapon, durability, ammunition id, rounds, hand, enchantment turns,
// enchantment strength, spell charges.
using WeaponEntryBytes = std::array<std::uint8_t, 8>;

// Slot 0 is held in the first hand and slot 1 in the second when the weapon can be held; every
// other slot, and a weapon that can only be packed, is carried in the pack (hand 0). A weapon
// that can only be packed keeps its initial hand byte in slots 0 and 1, where fitting it is a
// mistake the unit screen reports. Weapon 0 gives an empty entry.
WeaponEntryBytes FittedWeaponEntry(int slot, std::uint8_t weapon, std::uint8_t ammunition);
