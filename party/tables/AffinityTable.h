// AffinityTable: how well a knight and a partner suit each other, 23 x 23 bytes by knight row
// (0-22) and partner row (0-22), built into the program and never changed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kAffinityRows = 23;

// The compatibility that any pair with a row above 22 (an enemy pair) has.
inline constexpr int kDefaultAffinity = 51;

using AffinityRows = std::array<std::array<std::uint8_t, kAffinityRows>, kAffinityRows>;

extern const AffinityRows AffinityTable;

// The table's entry for a knight row and a partner row, or 51 when either row is above 22.
int AffinityEntry(std::size_t knightRow, std::size_t partnerRow);
