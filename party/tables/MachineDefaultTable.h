// MachineDefaultTable: the set-up each machine comes with, 128 unit records of 328 bytes by
// machine id, built into the program. The records are kept as their stored bytes (the unit record
// type belongs to the battle rules); rows 1-16 carry data and byte 0 repeats the id. When a
// machine is fitted, the 22 magic bytes of its row become the unit's magic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kMachineDefaultRows = 128;

// Byte offsets inside a stored unit record.
namespace unit_bytes {
inline constexpr std::size_t kSize = 328;
inline constexpr std::size_t kMachine = 0;
inline constexpr std::size_t kKnight = 1;
inline constexpr std::size_t kWeapons = 83;  // ten entries of 8 bytes
inline constexpr std::size_t kWeaponEntry = 8;
inline constexpr std::size_t kWeaponEntries = 10;
inline constexpr std::size_t kItems = 163;    // six bytes
inline constexpr std::size_t kOptions = 256;  // six entries of 8 bytes, the id first
inline constexpr std::size_t kOptionEntry = 8;
inline constexpr std::size_t kMagic = 304;        // first group, 12 bytes
inline constexpr std::size_t kSecondMagic = 316;  // second group, 10 bytes
inline constexpr std::size_t kMagicBytes = 22;
}  // namespace unit_bytes

using MachineDefaultRow = std::array<std::uint8_t, unit_bytes::kSize>;
using MachineDefaultRows = std::array<MachineDefaultRow, kMachineDefaultRows>;

extern const MachineDefaultRows MachineDefaultTable;

// The default set-up of a machine id; the empty row 0 for an id past the table.
const MachineDefaultRow& MachineDefaultRowOf(std::size_t machineId);
