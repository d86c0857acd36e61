// SortiePairTable: the knight and partner rows of the units of the last sortie, 16 pairs of two
// bytes in the save image. Written by the sortie; read by the mission result and the growth
// report.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/RecordCodec.h"

inline constexpr std::size_t kSortiePairs = 16;

struct SortiePair {
    static constexpr std::size_t kWireSize = 2;

    std::uint8_t knight = 0;   // 0 CharacterTable row, 0 ends the list
    std::uint8_t partner = 0;  // 1

    bool operator==(const SortiePair&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.knight);
        v(r.partner);
    }
};
static_assert(rec::CountedSize<SortiePair>() == SortiePair::kWireSize);

using SortiePairs = std::array<SortiePair, kSortiePairs>;
static_assert(rec::CountedSize<SortiePairs>() == 32);

extern SortiePairs SortiePairTable;
// The same table under the name the battle's return uses.
inline SortiePairs& SortieKnights = SortiePairTable;

// Back to the state at program start (no sortie yet: all zero).
void ResetSortiePairTable();
