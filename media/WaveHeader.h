// Finding the samples of a RIFF WAVE file from the block of its first bytes that the sound
// manager reads: the "RIFF" chunk of form "WAVE", in it the "fmt " chunk (its first 18 bytes
// are the format record) and after that the "data" chunk. Chunks of other kinds are skipped,
// with the pad byte that follows an odd-sized chunk, and only chunks inside the RIFF chunk
// count. The header of the data chunk must lie inside the block; the samples themselves may run
// on past it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/SoundFormat.h"

struct WaveHeader {
    plat::WaveFormat format;
    std::uint32_t dataOffset = 0;  // from the start of the file
    std::uint32_t dataLength = 0;  // bytes of samples
};

// The first bytes the sound manager reads of a file, and the fewest it accepts.
inline constexpr std::size_t kWaveHeaderBlockBytes = 32768;
inline constexpr std::size_t kWaveHeaderMinBytes = 53;

// nullopt when a chunk is missing or cut off, the "fmt " chunk is shorter than a PCM record
// (16 bytes), or the data is empty or not a whole number of frames. Whether the format itself
// can be played is the sound device's to say. A 16-byte "fmt " chunk gives extraSize 0.
std::optional<WaveHeader> ParseWaveHeader(std::span<const std::uint8_t> block);
