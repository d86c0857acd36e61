/*
 * Derives a slot's weapon entry from the weapon table, leaving bytes 5 and 6 zero.
 */
#include "party/tables/WeaponFitting.h"

#include "party/tables/WeaponTable.h"

WeaponEntryBytes FittedWeaponEntry(int slot, std::uint8_t weapon, std::uint8_t ammunition) {
    WeaponEntryBytes entry = {};
    if (weapon == 0) {
        return entry;
    }
    const WeaponRecord& w = WeaponRow(weapon);
    entry[0] = weapon;
    entry[1] = w.durability;
    entry[2] = ammunition;
    // Loaded ammunition sets the rounds; the weapon's own figure counts only without it.
    entry[3] = ammunition != 0 ? WeaponRow(ammunition).rounds : w.rounds;
    entry[4] = w.initialHand;
    entry[7] = w.spellCharges;
    if (w.handUse != 0) {
        // Overrides the initial hand: slot 1 gives 2, slot 4 gives 0.
        entry[4] = slot == 0 ? 1 : slot == 1 ? 2 : 0;
    } else if (slot >= 2) {
        entry[4] = 0;
    }
    return entry;
}
