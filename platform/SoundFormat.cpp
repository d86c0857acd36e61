#include "platform/SoundFormat.h"

#include <cmath>

namespace plat {
namespace {

std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

WaveFormat ReadWaveFormat(const std::uint8_t* b) {
    WaveFormat f;
    f.formatTag = Get16(b);
    f.channels = Get16(b + 2);
    f.samplesPerSec = Get32(b + 4);
    f.avgBytesPerSec = Get32(b + 8);
    f.blockAlign = Get16(b + 12);
    f.bitsPerSample = Get16(b + 14);
    f.extraSize = Get16(b + 16);
    return f;
}

void WriteWaveFormat(const WaveFormat& f, std::uint8_t* b) {
    Put16(b, f.formatTag);
    Put16(b + 2, f.channels);
    Put32(b + 4, f.samplesPerSec);
    Put32(b + 8, f.avgBytesPerSec);
    Put16(b + 12, f.blockAlign);
    Put16(b + 14, f.bitsPerSample);
    Put16(b + 16, f.extraSize);
}

bool IsPlayablePcm(const WaveFormat& f) {
    if (f.formatTag != kWaveFormatPcm) return false;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
    if (f.channels != 1 && f.channels != 2) return false;
    if (f.samplesPerSec < kFrequencyMin || f.samplesPerSec > kFrequencyMax) return false;
    if (f.blockAlign != f.channels * f.bitsPerSample / 8) return false;
    return f.avgBytesPerSec == f.samplesPerSec * f.blockAlign;
}

WaveFormat MakePcmFormat(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits) {
    WaveFormat f;
    f.formatTag = kWaveFormatPcm;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = bits;
    f.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    f.avgBytesPerSec = rate * f.blockAlign;
    f.extraSize = 0;
    return f;
}

float AttenuationToGain(long hundredthsDb) {
    if (hundredthsDb <= kVolumeMin) return 0.0f;
    if (hundredthsDb >= kVolumeMax) return 1.0f;
    return static_cast<float>(std::pow(10.0, static_cast<double>(hundredthsDb) / 2000.0));
}

}  // namespace plat
