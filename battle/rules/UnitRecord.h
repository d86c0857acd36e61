// The 328-byte unit record: one unit of a battle, one knight's set-up between missions, one
// machine's default set-up and one registered set-up. Saves and scenario data hold it byte for
// byte, so the field list below is the on-disk layout (offsets in the comments); reserved bytes
// are kept so that a record read and written again is unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/RecordCodec.h"

// One of the ten weapon entries of a unit.
struct WeaponSlot {
    static constexpr std::size_t kWireSize = 8;

    std::uint8_t weapon = 0;        // 0 WeaponTable row, 0 = empty slot
    // TickSlot takes one point per call and leaves a 0 alone, so a slot that starts at 0 never
    // wears out through it.
    std::uint8_t durability = 0;    // 1 the slot empties when it wears down from 1
    std::uint8_t attachment = 0;    // 2 a second WeaponTable row carried on this weapon
    std::uint8_t ammunition = 0;    // 3 0 = the weapon cannot fire
    std::uint8_t hand = 0;          // 4 0 stowed, 1 right, 2 left, 3 both hands
    std::uint8_t enchantTurns = 0;  // 5 enchantment turns left
    std::uint8_t enchantPower = 0;  // 6 enchantment strength
    std::uint8_t spellCharges = 0;  // 7 charges left of the spell the weapon carries

    bool operator==(const WeaponSlot&) const = default;

    // R can deduce to a const or a mutable slot, so one field list can serve both writing and
    // reading. The order of the calls is the order of the bytes.
    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.weapon);
        v(r.durability);
        v(r.attachment);
        v(r.ammunition);
        v(r.hand);
        v(r.enchantTurns);
        v(r.enchantPower);
        v(r.spellCharges);
    }
};
static_assert(rec::CountedSize<WeaponSlot>() == WeaponSlot::kWireSize);

// One of the six combat-option entries of a unit.
struct OptionSlot {
    static constexpr std::size_t kWireSize = 8;

    std::uint8_t option = 0;                     // 0 CombatOptionTable row, 0 = empty
    // Fills bytes 1-3 so that the four-byte flag after it starts at 4 and the slot comes to 1 + 3
    // + 4 = 8 bytes.
    std::array<std::uint8_t, 3> reserved1 = {};  // 1
    std::int32_t armed = 0;                      // 4 a reaction option of this slot is armed

    bool operator==(const OptionSlot&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.option);
        v(r.reserved1);
        v(r.armed);
    }
};
static_assert(rec::CountedSize<OptionSlot>() == OptionSlot::kWireSize);

// A default record is all zero, which means no machine, off the map and out of action. The
// reserved arrays also put each four-byte field at an offset that is a multiple of four. Fields
// may be renamed freely, but a change of width or order changes the stored format.
struct UnitRecord {
    static constexpr std::size_t kWireSize = 328;
    // These four counts are part of the layout: a seventh item slot, for example, would push
    // carriedUnit from 169 to 170 and move what follows.
    static constexpr int kWeaponSlots = 10;
    static constexpr int kItemSlots = 6;
    static constexpr int kOptionSlots = 6;
    static constexpr int kMagicSlots = 22;

    std::uint8_t machineType = 0;                       // 0 MachineTable row, 0 = no unit
    // The partner is not stored in the unit; it is read from this character's row, so changing the
    // knight changes the pair.
    std::uint8_t knight = 0;                            // 1 CharacterTable row of the knight
    std::array<std::uint8_t, 10> reserved2 = {};        // 2
    // The map tests accept 1-48 in both coordinates, so a 0 in either one is enough to take the
    // unit off the map.
    std::int32_t cellX = 0;                             // 12 0 while off the map
    std::int32_t cellY = 0;                             // 16
    // Tested apart from destroyed: a unit at 0 is no longer on the map even while destroyed is
    // still 0.
    std::uint16_t hp = 0;                               // 20 0 = out of action
    std::uint16_t maxHp = 0;                            // 22
    std::uint8_t ap = 0;                                // 24 action points
    std::uint8_t maxAp = 0;                             // 25
    std::uint16_t supply = 0;                           // 26 reserve that refills AP and PP
    std::uint8_t pp = 0;                                // 28 reaction points
    std::uint8_t maxPp = 0;                             // 29
    std::uint8_t sorceryValue = 0;                      // 30
    std::uint8_t divineValue = 0;                       // 31
    std::array<std::uint8_t, 3> optionPoints = {};      // 32 combat-option pools 0, 1, 2
    std::uint8_t blessed = 0;                           // 35
    std::uint8_t blessBonus = 0;                        // 36
    std::array<std::uint8_t, 3> reserved37 = {};        // 37
    // This flag and the two after it are read as zero or nonzero. IsOnMapActive needs destroyed
    // clear and inBattle set; IsOnMap needs appeared as well.
    std::int32_t destroyed = 0;                         // 40
    std::int32_t inBattle = 0;                          // 44
    std::int32_t appeared = 0;                          // 48
    std::int32_t concealed = 0;                         // 52
    // Turns and power are cleared together when the unit gives itself away, so no strength is left
    // behind without a duration.
    std::uint8_t invisibleTurns = 0;                    // 56
    std::uint8_t invisiblePower = 0;                    // 57
    std::array<std::uint8_t, 2> reserved58 = {};        // 58
    std::int32_t watching = 0;                          // 60
    // ResetAfterAction sets 2 directly, whatever the value was, except for a Wizard Eye.
    std::uint8_t findState = 0;                         // 64 0 unseen, 1 sensed, 2 seen
    std::array<std::uint8_t, 3> reserved65 = {};        // 65
    std::int32_t reserved68 = 0;                        // 68 cleared on send-out, revival, Wish
    std::int32_t alerted = 0;                           // 72
    std::uint8_t savedBehaviour = 0;                    // 76
    std::uint8_t reserved77 = 0;                        // 77
    std::uint8_t behaviour = 0;                         // 78
    std::uint8_t alertBehaviour = 0;                    // 79
    std::array<std::uint8_t, 2> enemyPhaseValues = {};  // 80 read by the enemy phase only
    // A sum of the block bits, recomputed by StatusFlags: a unit barred from moving and from magic
    // has 1 + 4 = 5 among its bits.
    std::uint8_t blockMask = 0;                         // 82
    // Ten slots of 8 bytes run from 83 to 162. The odd start needs no padding because a slot holds
    // single bytes only.
    std::array<WeaponSlot, kWeaponSlots> weapons = {};  // 83
    std::array<std::uint8_t, kItemSlots> items = {};    // 163
    std::uint8_t carriedUnit = 0;                       // 169
    std::uint8_t heldUnit = 0;                          // 170
    // Brings the offset to 172, a multiple of four, for the flag that follows.
    std::uint8_t reserved171 = 0;                       // 171
    std::int32_t asleep = 0;                            // 172
    std::int32_t poisoned = 0;                          // 176
    std::uint8_t poisonPower = 0;                       // 180
    std::array<std::uint8_t, 3> reserved181 = {};       // 181
    std::uint8_t paralysed = 0;                         // 184
    std::uint8_t boundTurns = 0;                        // 185
    std::uint8_t boundPower = 0;                        // 186
    std::uint8_t petrifiedTurns = 0;                    // 187
    std::uint8_t frozen = 0;                            // 188
    std::uint8_t confusedTurns = 0;                     // 189
    std::array<std::uint8_t, 2> reserved190 = {};       // 190
    std::int32_t cursed = 0;                            // 192
    std::int32_t turnFlag = 0;                          // 196
    std::int32_t punished = 0;                          // 200
    // ClearActionFlags zeroes this and controlPower on every call, while statue and
    // distortionTurns go only when its second argument is nonzero.
    std::uint8_t controlTurns = 0;                      // 204
    std::uint8_t controlPower = 0;                      // 205
    std::uint8_t shieldKind = 0;                        // 206
    std::uint8_t shieldTurns = 0;                       // 207
    std::uint8_t shieldPower = 0;                       // 208
    std::uint8_t holyShieldKind = 0;                    // 209
    std::uint8_t holyShieldTurns = 0;                   // 210
    std::uint8_t holyShieldPower = 0;                   // 211
    std::uint8_t webTurns = 0;                          // 212
    std::uint8_t webPower = 0;                          // 213
    // Kept in the main unit's record, not in the member's own. A 2 here in row 4 makes row 6 a
    // Wizard Eye for IsCarriedA, and a 0 means that row 6 is no recorded member.
    std::uint8_t thirdMemberKind = 0;                   // 214
    std::uint8_t thirdMemberTurns = 0;                  // 215
    std::uint8_t mirageTurns = 0;                       // 216
    std::uint8_t miragePower = 0;                       // 217
    std::uint8_t mirageImages = 0;                      // 218
    std::uint8_t resistTurns = 0;                       // 219
    std::uint8_t resistPower = 0;                       // 220
    std::uint8_t windTurns = 0;                         // 221
    std::uint8_t windPower = 0;                         // 222
    std::uint8_t speed = 0;                             // 223 0 normal, 1 hasted, 2 slowed
    std::uint8_t speedTurns = 0;                        // 224
    std::uint8_t speedPower = 0;                        // 225
    std::array<std::uint8_t, 2> reserved226 = {};       // 226
    std::int32_t refusingMagic = 0;                     // 228
    std::int32_t statue = 0;                            // 232
    std::uint8_t distortionTurns = 0;                   // 236
    std::uint8_t silenceTurns = 0;                      // 237
    std::uint8_t silencePower = 0;                      // 238
    std::uint8_t reserved239 = 0;                       // 239
    std::int32_t regenerating = 0;                      // 240
    std::uint8_t regenerationPower = 0;                 // 244
    std::array<std::uint8_t, 3> reserved245 = {};       // 245
    // The same for the second member: IsCarriedB for row 5 reads this field in row 4.
    std::uint8_t secondMemberKind = 0;                  // 248
    std::uint8_t secondMemberActive = 0;                // 249
    std::uint8_t detectKind = 0;                        // 250
    std::uint8_t detectTurns = 0;                       // 251
    std::uint8_t dangerCallTurns = 0;                   // 252
    std::uint8_t dangerCallPower = 0;                   // 253
    std::array<std::uint8_t, 2> reserved254 = {};       // 254
    // Six slots of 8 bytes take 256-303, which is why magic starts at 304.
    std::array<OptionSlot, kOptionSlots> options = {};  // 256
    std::array<std::uint8_t, kMagicSlots> magic = {};   // 304 first group 12, second 10
    // Rounds the record up from 326 to 328 bytes, a multiple of four, so records laid end to end
    // keep their four-byte fields aligned.
    std::array<std::uint8_t, 2> reserved326 = {};       // 326

    // Compares the reserved bytes too, so two records that differ only there are unequal.
    bool operator==(const UnitRecord&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        // The visits must follow the declarations above one for one, since their order, not the
        // offset comments, decides where a byte lands. A new field has to be added in both places.
        v(r.machineType);
        v(r.knight);
        // Reserved bytes are visited like the others. Leaving these ten out would move cellX from
        // 12 to 2 and lose their contents when a record is written again.
        v(r.reserved2);
        v(r.cellX);
        v(r.cellY);
        v(r.hp);
        v(r.maxHp);
        v(r.ap);
        v(r.maxAp);
        v(r.supply);
        v(r.pp);
        v(r.maxPp);
        v(r.sorceryValue);
        v(r.divineValue);
        v(r.optionPoints);
        v(r.blessed);
        v(r.blessBonus);
        v(r.reserved37);
        v(r.destroyed);
        v(r.inBattle);
        v(r.appeared);
        v(r.concealed);
        v(r.invisibleTurns);
        v(r.invisiblePower);
        v(r.reserved58);
        v(r.watching);
        v(r.findState);
        v(r.reserved65);
        v(r.reserved68);
        v(r.alerted);
        v(r.savedBehaviour);
        v(r.reserved77);
        v(r.behaviour);
        v(r.alertBehaviour);
        v(r.enemyPhaseValues);
        v(r.blockMask);
        // Nested slots count with their own field lists, so this one visit covers 80 bytes and a
        // change to WeaponSlot moves what comes after it.
        v(r.weapons);
        v(r.items);
        v(r.carriedUnit);
        v(r.heldUnit);
        v(r.reserved171);
        v(r.asleep);
        v(r.poisoned);
        v(r.poisonPower);
        v(r.reserved181);
        v(r.paralysed);
        v(r.boundTurns);
        v(r.boundPower);
        v(r.petrifiedTurns);
        v(r.frozen);
        v(r.confusedTurns);
        v(r.reserved190);
        v(r.cursed);
        v(r.turnFlag);
        v(r.punished);
        v(r.controlTurns);
        v(r.controlPower);
        v(r.shieldKind);
        v(r.shieldTurns);
        v(r.shieldPower);
        v(r.holyShieldKind);
        v(r.holyShieldTurns);
        v(r.holyShieldPower);
        v(r.webTurns);
        v(r.webPower);
        // The member kinds travel with the main unit's record, so a triple is restored correctly
        // only when its main row is restored too.
        v(r.thirdMemberKind);
        v(r.thirdMemberTurns);
        v(r.mirageTurns);
        v(r.miragePower);
        v(r.mirageImages);
        v(r.resistTurns);
        v(r.resistPower);
        v(r.windTurns);
        v(r.windPower);
        v(r.speed);
        v(r.speedTurns);
        v(r.speedPower);
        v(r.reserved226);
        v(r.refusingMagic);
        v(r.statue);
        v(r.distortionTurns);
        v(r.silenceTurns);
        v(r.silencePower);
        v(r.reserved239);
        v(r.regenerating);
        v(r.regenerationPower);
        v(r.reserved245);
        v(r.secondMemberKind);
        v(r.secondMemberActive);
        v(r.detectKind);
        v(r.detectTurns);
        v(r.dangerCallTurns);
        v(r.dangerCallPower);
        v(r.reserved254);
        // Covers 48 bytes, the three reserved ones of each slot included.
        v(r.options);
        v(r.magic);
        v(r.reserved326);
    }
};
// Checks the total only. Swapping two fields of equal width, such as windTurns and windPower,
// still gives 328 and compiles, so compare the order with the offsets after an edit.
static_assert(rec::CountedSize<UnitRecord>() == UnitRecord::kWireSize);
