// The save image: all campaign state as one fixed block of 169,445 bytes, the content of the
// slot files "VRX_%02d.DAT", of the new-game file "DefData.dat" and of "savedata.tmp".
//
// A 48-byte header stored plain (little-endian) is followed by the body (SaveBody.h), stored
// with every byte complemented. The header's sum is the sum of the plain body bytes mod 65536.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

inline constexpr int kSaveBlockSize = 169445;
inline constexpr std::uint16_t kSaveVersion = 0x3000;

// Header offsets.
namespace save_header {
inline constexpr std::size_t kVersion = 0;  // u16
inline constexpr std::size_t kTitle = 2;    // char[32]: 31 bytes blank-padded, then a zero
inline constexpr std::size_t kTitleBytes = 32;
inline constexpr std::size_t kSize = 36;    // u32, the image size
inline constexpr std::size_t kKind = 40;    // u16
inline constexpr std::size_t kResume = 42;  // u16
inline constexpr std::size_t kSum = 44;     // u16
inline constexpr std::size_t kEnd = 48;
}  // namespace save_header

// Kinds (header word 40).
inline constexpr std::uint16_t kSaveKindField = 0;   // field saves and "DefData.dat"
inline constexpr std::uint16_t kSaveKindBattle = 1;  // battle saves and "savedata.tmp"

// Resume word (header word 42) of a field save: where it was saved from.
inline constexpr std::uint16_t kResumeFromScenarioSelect = 0;
inline constexpr std::uint16_t kResumeFromSquadScreen = 1;

using SaveBlock = std::vector<std::uint8_t>;

// 169,445; the battle block of a slot file starts at this offset.
int SaveBlockSize();

// An image of the current tables with version, size, the kind, the sum and the complemented
// body; title, resume word and reserved header bytes are zero. The generator state goes into the
// image and also becomes the stock-refill seed, so both generators continue from the saved value.
SaveBlock BuildSaveBlock(std::uint16_t kind);

// 1 when the image passed its checks and was copied into the tables; 0 after a notice
// otherwise, with no table touched. Refused: a block shorter than the image, a version below
// 0x3000, a size field other than 169,445, a sum that does not match. The block itself is not
// changed, and bytes after the image (a battle block) are not looked at.
int ApplySaveBlock(std::span<const std::uint8_t> block);

// Sum of plain body bytes mod 65536.
std::uint16_t SaveBodySum(std::span<const std::uint8_t> plainBody);

// Header words of a block; nullopt when the block is too short to hold the header.
std::optional<std::uint16_t> SaveBlockVersion(std::span<const std::uint8_t> block);
std::optional<std::uint16_t> SaveBlockKind(std::span<const std::uint8_t> block);
std::optional<std::uint16_t> SaveBlockResumeWord(std::span<const std::uint8_t> block);

// Sets the resume word of a built image.
void SetSaveResumeWord(SaveBlock& block, std::uint16_t value);

// Sets the title of a built image: the CP932 name left-justified and blank-padded to 31 bytes,
// then a zero. A longer name is cut to at most 31 bytes, never inside a two-byte character, so
// it can never reach the size field behind it.
void SetSaveTitle(SaveBlock& block, std::string_view nameCp932);
