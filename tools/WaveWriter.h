// Builds RIFF WAVE files: "RIFF" of form "WAVE" holding a "fmt " chunk (16 bytes, or 18 with
// the extra-size word), any further chunks, and the "data" chunk; every odd-sized chunk is
// followed by its pad byte. Also the sample helpers the sample data and the tests share.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/SoundFormat.h"
#include "tools/FileRegistry.h"

namespace tools {

struct WaveChunk {
    std::string id;  // four characters
    Bytes data;
};

struct WaveLayout {
    std::vector<WaveChunk> beforeFmt;   // inside the RIFF chunk, before "fmt "
    std::vector<WaveChunk> beforeData;  // between "fmt " and "data"
    bool fmtWithExtraSize = false;      // an 18-byte "fmt " chunk
};

Bytes BuildWave(const plat::WaveFormat& format, std::span<const std::uint8_t> samples, const WaveLayout& layout = {});

// 16-bit samples as little-endian bytes.
Bytes Pcm16Bytes(std::span<const std::int16_t> samples);

// A sine of `frames` frames at `hz` with peak `amplitude` (of 32767) for a format of 8 or 16
// bits, mono or stereo (both sides alike), as the format's bytes.
Bytes SineBytes(const plat::WaveFormat& format, std::uint32_t frames, double hz, double amplitude);

// Bytes where every 16-bit sample differs from its neighbours and from those a block away, so
// a misplaced or repeated piece shows: sample i is a hash of i.
Bytes PatternBytes(std::uint32_t bytes, std::uint32_t seed = 1);

}  // namespace tools
