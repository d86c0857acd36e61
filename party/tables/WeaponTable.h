// WeaponTable: every weapon, shield, launcher, ammunition and natural weapon, 128 rows of 40
// bytes by weapon id, built into the program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/RecordCodec.h"

inline constexpr std::size_t kWeaponRows = 128;

// Weapon kinds (column 1, WeaponKindWords).
inline constexpr std::uint8_t kWeaponMelee = 0;
inline constexpr std::uint8_t kWeaponShield = 1;
inline constexpr std::uint8_t kWeaponBow = 2;
inline constexpr std::uint8_t kWeaponCrossbow = 3;
inline constexpr std::uint8_t kWeaponArrow = 4;
inline constexpr std::uint8_t kWeaponBolt = 5;
inline constexpr std::uint8_t kWeaponThrown = 6;

// Rounds and spell charges of this value never run out.
inline constexpr std::uint8_t kUnlimitedRounds = 31;

struct WeaponRecord {
    static constexpr std::size_t kWireSize = 40;

    // The columns the game reads, in column order: the data file lists them in this order.
    std::uint8_t id = 0;            // 0
    std::uint8_t kind = 0;          // 1 weapon kind
    std::uint8_t showsC = 0;        // 4 nonzero: the list code shows "C" for the minimum range
    std::uint8_t voice = 0;         // 8 1: useless to a silenced unit or on a silence cell
    std::uint8_t codeLetter = 0;    // 9 list code letter: 0 R, 1 D, 2 L, other S
    std::uint8_t areaRadius = 0;    // 10 area radius, also the list code number (shown up to 9)
    std::uint8_t reliability = 0;   // 11 percent
    std::uint8_t durability = 0;    // 12 durability of a fitted entry
    std::uint8_t initialHand = 0;   // 13 hand byte of a fitted entry
    std::uint8_t handUse = 0;       // 14 0 pack only, 1 and 2 one hand, 3 both hands
    std::uint8_t minRange = 0;      // 15
    std::uint8_t maxRange = 0;      // 16
    std::uint8_t cost = 0;          // 17 AP of an attack, or a cost code 21-26 of the distance
    std::uint8_t weight = 0;        // 18
    std::uint8_t lineOfFire = 0;    // 19 sight budget of the line test
    std::uint8_t rounds = 0;        // 20 rounds of a fitted entry, 31 unlimited
    std::uint8_t hit = 0;           // 21 hit bonus
    std::uint8_t damageDice = 0;    // 22 damage die
    std::uint8_t damageBonus = 0;   // 23 ("power" = 22 / 2 + 23)
    std::uint8_t handValueA = 0;    // 24 first hand value (parry)
    std::uint8_t handValueB = 0;    // 25 second hand value (guard)
    std::uint8_t spell = 0;         // 26 magic id the weapon carries or shows as enchantment
    std::uint8_t spellCharges = 0;  // 27 charges of a fitted entry
    std::uint8_t spellPower = 0;    // 28 power / 10 of the carried spell
    std::uint8_t technique = 0;     // 29 combat option of the weapon's special technique
    std::uint8_t stockCap = 0;      // 36 most the party may own, fitted or not

    // Bytes no rule gives a meaning.
    std::int32_t grantFlag = 0;                   // 32 set by the developer console only
    std::array<std::uint8_t, 2> reserved2 = {};   // 2
    std::array<std::uint8_t, 3> reserved5 = {};   // 5
    std::array<std::uint8_t, 2> reserved30 = {};  // 30
    std::array<std::uint8_t, 3> reserved37 = {};  // 37

    bool operator==(const WeaponRecord&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.id);
        v(r.kind);
        v(r.reserved2);
        v(r.showsC);
        v(r.reserved5);
        v(r.voice);
        v(r.codeLetter);
        v(r.areaRadius);
        v(r.reliability);
        v(r.durability);
        v(r.initialHand);
        v(r.handUse);
        v(r.minRange);
        v(r.maxRange);
        v(r.cost);
        v(r.weight);
        v(r.lineOfFire);
        v(r.rounds);
        v(r.hit);
        v(r.damageDice);
        v(r.damageBonus);
        v(r.handValueA);
        v(r.handValueB);
        v(r.spell);
        v(r.spellCharges);
        v(r.spellPower);
        v(r.technique);
        v(r.reserved30);
        v(r.grantFlag);
        v(r.stockCap);
        v(r.reserved37);
    }
};
static_assert(rec::CountedSize<WeaponRecord>() == WeaponRecord::kWireSize);

using WeaponRows = std::array<WeaponRecord, kWeaponRows>;
static_assert(rec::CountedSize<WeaponRows>() == 128 * 40);

// The table in use; only the developer console changes it.
extern WeaponRows WeaponTable;

WeaponRows BuiltInWeaponTable();

// The row of a weapon id; the empty row 0 for an id past the table.
const WeaponRecord& WeaponRow(std::size_t id);
