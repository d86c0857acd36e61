// Costs of sound: mixing eight playing buffers of mixed formats into one second of 48 kHz
// stereo output (the audio thread's work per second; goal under 1 % of one core), and the
// sound manager's pump pass with and without a 300 KB refill.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "media/SoundManager.h"
#include "platform/Settings.h"
#include "platform/SettingsStore.h"
#include "platform/SoundMixer.h"
#include "platform/SoundRecordingDevice.h"
#include "tools/WaveWriter.h"

namespace {

constexpr plat::DWORD kOutputRate = 48000;
constexpr plat::DWORD kFlags = CSoundManager::kSecondaryFlags;

plat::SoundBuffer* AddPlaying(plat::SoundMixer& mixer, const plat::WaveFormat& f, plat::DWORD frames, long att) {
    plat::SoundBuffer* b = nullptr;
    if (mixer.CreateBuffer({kFlags, frames * f.blockAlign, &f}, &b) != plat::SoundResult::ok) std::abort();
    const tools::Bytes tone = tools::SineBytes(f, frames, 440, 12000);
    plat::SoundLock lock;
    b->Lock(0, frames * f.blockAlign, &lock);
    std::copy(tone.begin(), tone.end(), lock.data[0]);
    b->Unlock(lock);
    b->SetVolume(att);
    b->Play(plat::kPlayLooping);
    return b;
}

// One second of output in the device's 1,024-frame periods, eight buffers: music streams at
// 22 kHz and 44.1 kHz, voices and effects in 8 and 16 bits, one of them silent. The time of
// one iteration is the CPU time per second of sound: 10 ms would be 1 % of one core.
void BM_MixEightChannelsOneSecond(benchmark::State& state) {
    plat::SoundMixer mixer(kOutputRate);
    AddPlaying(mixer, plat::MakePcmFormat(22050, 1, 16), 307200, 0);
    AddPlaying(mixer, plat::MakePcmFormat(44100, 2, 16), 153600, -600);
    AddPlaying(mixer, plat::MakePcmFormat(22050, 1, 16), 20000, -1000);
    AddPlaying(mixer, plat::MakePcmFormat(11025, 1, 8), 9000, -300);
    AddPlaying(mixer, plat::MakePcmFormat(22050, 1, 8), 12000, -2000);
    AddPlaying(mixer, plat::MakePcmFormat(48000, 2, 16), 24000, 0);
    AddPlaying(mixer, plat::MakePcmFormat(44100, 1, 16), 30000, -100);
    AddPlaying(mixer, plat::MakePcmFormat(22050, 1, 16), 15000, plat::kVolumeMin);
    std::vector<std::int16_t> out(1024 * 2);
    for (auto _ : state) {
        for (plat::DWORD done = 0; done < kOutputRate; done += 1024) {
            mixer.Mix(out.data(), 1024);
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_MixEightChannelsOneSecond)->Unit(benchmark::kMillisecond);

// A throw-away install folder with two long tracks, named in a throw-away settings store;
// removed when the program ends.
struct TempInstall {
    std::filesystem::path root;
    TempInstall() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vrx-sound-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        root = pattern;
        const auto f = plat::MakePcmFormat(22050, 1, 16);
        for (const char* name : {"bgm/m-01.wav", "bgm/m-02.wav"})
            tools::WriteFileBytes(root / "game" / name, tools::BuildWave(f, tools::PatternBytes(2000000)));
    }
    ~TempInstall() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// Points the settings at the folder (other benchmarks may have pointed them elsewhere).
void UseSoundInstall() {
    static const TempInstall install;
    ::setenv("VRX_SETTINGS_DIR", (install.root / "settings").c_str(), 1);
    const std::string game = (install.root / "game").string() + "/";
    plat::SettingsStore::WriteString(plat::Hive::LocalMachine, SettingsKey, "HDD_INSTALL_PATH", game);
    plat::SettingsStore::WriteString(plat::Hive::LocalMachine, SettingsKey, "CD_INSTALL_PATH", game);
}

// Two looping streams and six free channels; `refill` moves the cursors half a ring on before
// each pass, so every pass refills a 300 KB half of both streams.
void PumpBench(benchmark::State& state, bool refill) {
    UseSoundInstall();
    std::unique_ptr<plat::SoundRecordingDevice, plat::SoundDeviceReleaser> device(new plat::SoundRecordingDevice);
    CSoundManager manager;
    manager.Init(0, 8, device.get());
    if (manager.Play("", "bgm\\m-01.wav", 100, -1, -1, 0, 1, 0, 0) < 0) std::abort();
    if (manager.Play("", "bgm\\m-02.wav", 100, -1, -1, 0, 1, 0, 0) < 0) std::abort();
    for (auto _ : state) {
        if (refill) {
            state.PauseTiming();
            device->Advance(CSoundManager::kBlockBytes);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(manager.Pump());
    }
    manager.Shutdown();
}

void BM_PumpWithoutRefill(benchmark::State& state) { PumpBench(state, false); }
BENCHMARK(BM_PumpWithoutRefill)->Unit(benchmark::kMicrosecond);

void BM_PumpWithRefill(benchmark::State& state) { PumpBench(state, true); }
BENCHMARK(BM_PumpWithRefill)->Unit(benchmark::kMicrosecond);

}  // namespace
