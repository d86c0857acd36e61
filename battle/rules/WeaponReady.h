// Whether a weapon slot of a unit can fire now: what the player's weapon lists, the enemy AI, the
// combat options and reaction fire ask before an attack.
#pragma once

struct UnitRecord;
struct WeaponRecord;

// 1 when weapon slot `slot` (0-9) can fire: a weapon that needs a voice not under silence (the
// unit's own or its cell's), ammunition and durability left, never a shield, arrows or bolts,
// a close weapon, bow or crossbow only in hand, a weapon that does damage, a two-handed one only
// while no other slot is held, and a thrown weapon only with a hand free.
int IsWeaponReady(const UnitRecord& unit, int slot);

// Bows, crossbows and thrown weapons shoot; everything else strikes at close range.
bool IsRangedWeapon(const WeaponRecord& weapon);
