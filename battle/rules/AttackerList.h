// The units that may react to a unit of the other side (GameControl::ReactionFire): one record
// per unit number, filled by GameControl::ListAttackersOf and handed to the player's reaction
// dialogs.
#pragma once

#include <array>
#include <cstddef>

// One candidate reactor. An entry whose hasWeapon and hasMagic are both 0 is no candidate.
struct AttackerRecord {
    int unit = 0;        // its unit number
    int hasWeapon = 0;   // a weapon of it reaches the target
    int hasMagic = 0;    // a reaction spell of it reaches the target
    int weaponSlot = 0;  // 0-7
    int magicSlot = 0;   // 0-21 a spell slot, kMagicFromWeapon + n the spell weapon slot n carries
    int used = 0;        // it has reacted

    bool operator==(const AttackerRecord&) const = default;
};

// Magic slots from this value name the spell carried by a weapon slot.
inline constexpr int kMagicFromWeapon = 100;

// Entry n describes unit n.
inline constexpr std::size_t kAttackerEntries = 256;
using AttackerList = std::array<AttackerRecord, kAttackerEntries>;

// Whether the unit is free to react: no condition that keeps it still (paralysed, bound, webbed,
// petrified, frozen, confused, cursed, punished, a statue, distorted, under Monster Control), no
// Illusion, and no reaction option already armed.
struct UnitRecord;
int CanUnitAct(const UnitRecord& unit);
