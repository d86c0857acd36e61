/*
 * Converts the format record between bytes and struct, decides which formats can be played, and
 * turns attenuation into gain. The mixer picks its loops by bits and channels alone, so it depends
 * on IsPlayablePcm having passed the format first.
 */
#include "platform/SoundFormat.h"

#include <cmath>

#include "platform/LittleEndian.h"

namespace plat {

WaveFormat ReadWaveFormat(const std::uint8_t* b) {
    WaveFormat f;
    f.formatTag = le::Get16(b);
    f.channels = le::Get16(b + 2);
    f.samplesPerSec = le::Get32(b + 4);
    f.avgBytesPerSec = le::Get32(b + 8);
    f.blockAlign = le::Get16(b + 12);
    f.bitsPerSample = le::Get16(b + 14);
    f.extraSize = le::Get16(b + 16);
    return f;
}

void WriteWaveFormat(const WaveFormat& f, std::uint8_t* b) {
    le::Put16(b, f.formatTag);
    le::Put16(b + 2, f.channels);
    le::Put32(b + 4, f.samplesPerSec);
    le::Put32(b + 8, f.avgBytesPerSec);
    le::Put16(b + 12, f.blockAlign);
    le::Put16(b + 14, f.bitsPerSample);
    le::Put16(b + 16, f.extraSize);
}

bool IsPlayablePcm(const WaveFormat& f) {
    if (f.formatTag != kWaveFormatPcm) return false;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
    if (f.channels != 1 && f.channels != 2) return false;
    if (f.samplesPerSec < kFrequencyMin || f.samplesPerSec > kFrequencyMax) return false;
    // For 16-bit stereo the align must be 2 * 16 / 8 = 4, and at 44100 Hz the byte rate must be
    // 176400.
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
    // Exactly zero, not the 0.00001 the formula gives, because Mix compares the gain with 0 to
    // skip silent buffers. In between, -2000 gives 0.1.
    if (hundredthsDb <= kVolumeMin) return 0.0f;
    if (hundredthsDb >= kVolumeMax) return 1.0f;
    return static_cast<float>(std::pow(10.0, static_cast<double>(hundredthsDb) / 2000.0));
}

}  // namespace plat
