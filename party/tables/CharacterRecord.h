// One person of the game, player or enemy: a 64-byte row of CharacterTable. Saves and battle
// data hold it byte for byte; the field list is the on-disk layout (offsets in the comments).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/RecordCodec.h"

// Attribute order of the levels and experience words: Str, Agi, Wis, Pie, Spi, Sen.
inline constexpr int kAttributeCount = 6;

// Kinds of character (byte 4); kind 1 is a knight too.
inline constexpr std::uint8_t kKindKnight = 0;
inline constexpr std::uint8_t kKindPartner = 2;
inline constexpr std::uint8_t kKindTeacher = 3;
inline constexpr std::uint8_t kKindSpare = 4;

struct CharacterRecord {
    static constexpr std::size_t kWireSize = 64;

    std::uint8_t face = 0;                                              // 0 portrait number
    std::uint8_t name = 0;                                              // 1 CharacterNameTable index
    std::uint8_t gender = 0;                                            // 2 0 male, 1 female, 2 both, 3 none
    std::uint8_t type = 0;                                              // 3 0-3, 4 none: growth and element
    std::uint8_t kind = 0;                                              // 4 kind, see above
    std::array<std::uint8_t, kAttributeCount> levels = {};              // 5 0-20 each
    std::uint8_t reserved11 = 0;                                        // 11
    std::array<std::uint16_t, kAttributeCount> experience = {};         // 12
    std::array<std::uint16_t, kAttributeCount> pendingExperience = {};  // 24 gathered in battle
    std::uint8_t affinity = 0;                                          // 36 0-7
    std::uint8_t emotion = 0;                                           // 37 0-35
    std::uint8_t sensitivity = 0;                                       // 38 0-3
    std::uint8_t reserved39 = 0;                                        // 39
    std::int32_t withdrawn = 0;                                         // 40 nonzero: unavailable
    std::int32_t joined = 0;                                            // 44 belongs to the party
    std::uint8_t partner = 0;                                           // 48 on a knight's row
    std::uint8_t destroyed = 0;                                         // 49 cleared when reported
    std::uint8_t destroyedToo = 0;                                      // 50 cleared only on revival
    std::uint8_t reserved51 = 0;                                        // 51
    std::int32_t enemy = 0;                                             // 52 an enemy character
    std::uint8_t reserved56 = 0;                                        // 56 cleared with 58-60
    std::uint8_t reserved57 = 0;                                        // 57
    std::uint8_t growthCard = 0;                                        // 58 0 none, 1-7
    std::uint8_t teacher = 0;                                           // 59 teacher row, 0 none
    std::uint8_t growthItem = 0;                                        // 60 growth item, 0 none
    std::uint8_t builtInValue = 0;                                      // 61 1-6 on rows 1-6
    std::array<std::uint8_t, 2> reserved62 = {};                        // 62

    bool operator==(const CharacterRecord&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.face);
        v(r.name);
        v(r.gender);
        v(r.type);
        v(r.kind);
        v(r.levels);
        v(r.reserved11);
        v(r.experience);
        v(r.pendingExperience);
        v(r.affinity);
        v(r.emotion);
        v(r.sensitivity);
        v(r.reserved39);
        v(r.withdrawn);
        v(r.joined);
        v(r.partner);
        v(r.destroyed);
        v(r.destroyedToo);
        v(r.reserved51);
        v(r.enemy);
        v(r.reserved56);
        v(r.reserved57);
        v(r.growthCard);
        v(r.teacher);
        v(r.growthItem);
        v(r.builtInValue);
        v(r.reserved62);
    }
};
static_assert(rec::CountedSize<CharacterRecord>() == CharacterRecord::kWireSize);
