// Shared definitions of the sound-buffer layer: the 18-byte sample format record of a WAVE
// file, result codes, buffer flags and status bits, and the volume and frequency ranges.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Types.h"

namespace plat {

// The format record as stored in a WAVE file's "fmt " chunk (18 bytes, little-endian).
struct WaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;  // bytes of format data after the record; meaningless for PCM

    bool operator==(const WaveFormat&) const = default;
};
inline constexpr std::size_t kWaveFormatBytes = 18;
inline constexpr std::uint16_t kWaveFormatPcm = 1;

// Reads and writes the stored record; `bytes` holds at least kWaveFormatBytes.
WaveFormat ReadWaveFormat(const std::uint8_t* bytes);
void WriteWaveFormat(const WaveFormat& format, std::uint8_t* bytes);

// A PCM format this layer plays: 8 or 16 bits, mono or stereo, a rate within the frequency
// range, and block align and byte rate that agree with them.
bool IsPlayablePcm(const WaveFormat& format);

// The usual 16-bit or 8-bit PCM record for a rate and channel count.
WaveFormat MakePcmFormat(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits);

enum class SoundResult {
    ok,
    allocated,
    badFormat,
    invalidParam,
    noAggregation,
    outOfMemory,
    uninitialized,
    unsupported,
    generic,
    controlUnavailable,
    priorityLevelNeeded,
};

// Buffer description flags.
inline constexpr DWORD kBufferPrimary = 0x01;
inline constexpr DWORD kBufferLocSoftware = 0x08;
inline constexpr DWORD kBufferCtrlFrequency = 0x20;
inline constexpr DWORD kBufferCtrlVolume = 0x80;

// Play flags and status bits.
inline constexpr DWORD kPlayLooping = 0x01;
inline constexpr DWORD kStatusPlaying = 0x01;
inline constexpr DWORD kStatusLooping = 0x04;

// Cooperative level asked of a device.
inline constexpr int kCooperativeNormal = 1;
inline constexpr int kCooperativePriority = 2;

// Volume in hundredths of a decibel of attenuation: 0 is full level, -10000 silence.
inline constexpr long kVolumeMax = 0;
inline constexpr long kVolumeMin = -10000;
// Linear gain of an attenuation: 10^(att / 2000); the minimum is silence itself.
float AttenuationToGain(long hundredthsDb);

// Playback rates a buffer accepts; 0 means the rate of its own format.
inline constexpr DWORD kFrequencyOriginal = 0;
inline constexpr DWORD kFrequencyMin = 100;
inline constexpr DWORD kFrequencyMax = 100000;

// Sizes a secondary buffer may have.
inline constexpr DWORD kBufferBytesMin = 4;
inline constexpr DWORD kBufferBytesMax = 0x0FFFFFFF;

struct SoundBufferDesc {
    DWORD flags = 0;
    DWORD bytes = 0;                     // 0 for the primary buffer
    const WaveFormat* format = nullptr;  // null for the primary buffer
};

}  // namespace plat
