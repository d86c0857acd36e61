// Sounds of the sample data set, synthesised: the effect sounds "wave\FxNN.wav" of the battle
// animations, a few voices "wave\seNNNNN.wav" and the music tracks "bgm\m-NN.wav" (16-bit mono,
// so every loop start falls on a sample). Track 1 is long enough to stream (more than two 300 KB
// halves) and loops from its loop start; the others are short loops. About 3 MB in all.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "media/Music.h"
#include "tools/FileRegistry.h"
#include "tools/WaveWriter.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr std::uint32_t kRate = 22050;

using tools::Bytes;
using Samples = std::vector<double>;  // -1..1

double NoteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

Bytes Pcm16(const Samples& s, double gain = 1.0) {
    std::vector<std::int16_t> out(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(s[i] * gain, -1.0, 1.0) * 32000.0));
    return tools::Pcm16Bytes(out);
}

Bytes Pcm8(const Samples& s) {
    Bytes out(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<std::uint8_t>(std::lround(128.0 + std::clamp(s[i], -1.0, 1.0) * 127.0));
    return out;
}

// A plucked tone: a few harmonics under an exponential decay, added into `s` from `at`.
void AddNote(Samples& s, std::size_t at, std::size_t length, double hz, double level, double decay) {
    for (std::size_t i = 0; i < length && at + i < s.size(); ++i) {
        const double t = double(i) / kRate;
        const double attack = std::min(1.0, t * 200.0);
        const double release = std::min(1.0, double(length - i) / (0.01 * kRate));
        const double env = level * attack * release * std::exp(-decay * t);
        s[at + i] +=
            env * (std::sin(2 * kPi * hz * t) + 0.4 * std::sin(4 * kPi * hz * t) + 0.15 * std::sin(6 * kPi * hz * t));
    }
}

// A loop of bars: a melody over a bass note per bar, in the key and tempo of the track.
Samples Tune(std::uint32_t samples, int track) {
    Samples s(samples, 0.0);
    static const int kScale[] = {0, 2, 4, 5, 7, 9, 11, 12};
    std::mt19937 rng(1000u + static_cast<unsigned>(track));
    const int root = -12 + (track * 5) % 12;  // a different key per track
    const double beat = 60.0 / (84 + (track * 7) % 48);
    const auto step = static_cast<std::size_t>(beat / 2 * kRate);  // eighth notes
    for (std::size_t at = 0, n = 0; at < s.size(); at += step, ++n) {
        if (n % 8 == 0) AddNote(s, at, step * 8, NoteHz(root - 12 + kScale[(n / 8 * 3) % 5]), 0.25, 1.5);
        if (rng() % 4 != 0) AddNote(s, at, step * 2, NoteHz(root + kScale[rng() % 8]), 0.3, 4.0);
    }
    return s;
}

// Effects: noise and tone shapes chosen by the sound number.
Samples Effect(int number, std::uint32_t rate) {
    std::mt19937 rng(static_cast<unsigned>(number) * 7919u);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    const double seconds = 0.2 + 0.05 * (number % 8);
    Samples s(static_cast<std::size_t>(seconds * rate));
    const int kind = number % 4;
    double phase = 0, low = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate, left = 1.0 - double(i) / s.size();
        switch (kind) {
            case 0:  // an explosion: low-passed noise falling away
                low += 0.08 * (noise(rng) - low);
                s[i] = 2.5 * low * left * left;
                break;
            case 1:  // a shot: a click and a short burst
                s[i] = (t < 0.004 ? 0.9 : noise(rng) * 0.5) * std::exp(-18 * t);
                break;
            case 2:  // magic: a rising sweep with shimmer
                phase += 2 * kPi * (300 + 1800 * t / seconds) / rate;
                s[i] = 0.5 * std::sin(phase) * std::sin(kPi * double(i) / s.size()) * (0.8 + 0.2 * std::sin(60 * t));
                break;
            default:  // a chime
                s[i] = 0.5 * std::sin(2 * kPi * (600 + 40 * number) * t) * std::exp(-6 * t);
                break;
        }
    }
    return s;
}

// A voice: a vowel-like buzz through two formants, rising and falling in pitch.
Samples Voice(int number) {
    Samples s(static_cast<std::size_t>(0.9 * kRate));
    const double base = 160 + 25 * number;
    double phase = 0, f1 = 0, f1v = 0, f2 = 0, f2v = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate, pos = double(i) / s.size();
        phase += base * (1.0 + 0.15 * std::sin(kPi * pos * 3)) / kRate;
        const double buzz = (phase - std::floor(phase)) * 2 - 1;
        // Two resonators (formants) on the buzz.
        const double w1 = 2 * kPi * (700 + 200 * std::sin(7 * t)) / kRate, w2 = 2 * kPi * 1200.0 / kRate;
        f1v += w1 * (buzz - f1) - 0.08 * f1v;
        f1 += w1 * f1v;
        f2v += w2 * (buzz - f2) - 0.12 * f2v;
        f2 += w2 * f2v;
        s[i] = 0.35 * (f1 + 0.5 * f2) * std::sin(kPi * pos);
    }
    return s;
}

void WriteEffects(const std::filesystem::path& root) {
    // Every sound number the animations name.
    static const int kNumbers[] = {0,  1,  3,  4,  8,  9,  10, 11, 12, 13, 20, 31, 32, 34,
                                   35, 36, 37, 40, 41, 42, 48, 49, 50, 51, 60, 62, 63, 64};
    for (const int n : kNumbers) {
        char name[32];
        std::snprintf(name, sizeof name, "wave/Fx%02d.wav", n);
        // Half of them as 8-bit at 11,025 Hz, the rest 16-bit at 22,050 Hz.
        const bool small = n % 2 == 0;
        const auto format = small ? plat::MakePcmFormat(11025, 1, 8) : plat::MakePcmFormat(kRate, 1, 16);
        const Samples s = Effect(n, format.samplesPerSec);
        tools::WriteFileBytes(root / name, tools::BuildWave(format, small ? Pcm8(s) : Pcm16(s)));
    }
}

void WriteVoices(const std::filesystem::path& root) {
    for (int n = 1; n <= 5; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "wave/se%05d.wav", n);
        tools::WriteFileBytes(root / name, tools::BuildWave(plat::MakePcmFormat(kRate, 1, 16), Pcm16(Voice(n))));
    }
}

void WriteMusic(const std::filesystem::path& root) {
    const auto format = plat::MakePcmFormat(kRate, 1, 16);
    for (int track = 0; track < kMusicTrackCount; ++track) {
        // Track 1: an intro up to its loop start, then a loop of 9 s: 800,000 bytes, a stream.
        std::uint32_t samples = track == 1 ? 400000 : track == 0 ? 4 * kRate : 2 * kRate;
        Samples s = Tune(samples, track);
        if (!MusicLoopFlags[track]) {  // played once: fade out at the end
            for (std::size_t i = 0; i < s.size(); ++i) s[i] *= 1.0 - double(i) / s.size();
        }
        const std::string name = "bgm/m-" + std::string(track < 10 ? "0" : "") + std::to_string(track) + ".wav";
        tools::WriteFileBytes(root / name, tools::BuildWave(format, Pcm16(s)));
    }
}

}  // namespace

static tools::RegisterSample reg("sounds", [](const std::filesystem::path& root) {
    WriteEffects(root);
    WriteVoices(root);
    WriteMusic(root);
});
