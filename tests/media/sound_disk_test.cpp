// End to end through SDL audio: the "disk" driver writes what the device plays to a file, so the
// mixed output of a played effect and of a streamed music track can be measured.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "media/Music.h"
#include "media/SoundManager.h"
#include "media/SoundSwitches.h"
#include "platform/SoundDevice.h"
#include "tests/support/InstallFolders.h"
#include "tests/support/TempSettingsDir.h"
#include "tools/WaveWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Frame {
    std::int16_t left, right;
};

std::vector<Frame> ReadOutput(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Frame> frames(raw.size() / sizeof(Frame));
    std::memcpy(frames.data(), raw.data(), frames.size() * sizeof(Frame));
    return frames;
}

// Runs of sound separated by at least `gap` silent frames.
struct SoundRun {
    std::size_t begin, end;
};
std::vector<SoundRun> SoundRuns(const std::vector<Frame>& f, std::size_t gap) {
    std::vector<SoundRun> runs;
    std::size_t quiet = gap;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i].left == 0 && f[i].right == 0) {
            ++quiet;
            continue;
        }
        if (quiet >= gap) runs.push_back({i, i + 1});
        runs.back().end = i + 1;
        quiet = 0;
    }
    return runs;
}

double Rms(const std::vector<Frame>& f, std::size_t begin, std::size_t end) {
    double sum = 0;
    for (std::size_t i = begin; i < end; ++i) sum += double(f[i].left) * f[i].left + double(f[i].right) * f[i].right;
    return std::sqrt(sum / (2.0 * double(end - begin)));
}

// The longest stretch of frames that are exactly silent inside a run.
std::size_t LongestSilence(const std::vector<Frame>& f, const SoundRun& r) {
    std::size_t longest = 0, cur = 0;
    for (std::size_t i = r.begin; i < r.end; ++i) {
        cur = (f[i].left == 0 && f[i].right == 0) ? cur + 1 : 0;
        longest = std::max(longest, cur);
    }
    return longest;
}

void PumpFor(CSoundManager& m, std::chrono::milliseconds d) {
    const auto until = Clock::now() + d;
    while (Clock::now() < until) {
        m.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST(SoundDiskOutput, AnEffectAndAStreamedTrackReachTheOutputAtTheirLengthAndLevel) {
    testsupport::InstallFolders install;
    const auto out = install.Root() / "output.raw";
    testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    testsupport::ScopedEnv file("SDL_DISKAUDIOFILE", out.c_str());

    // Half a second of 440 Hz at 22,050 Hz mono; 3.6 s of 330 Hz at 48 kHz stereo (a stream of
    // 700,000 bytes, refilled after 1.6 s).
    const plat::WaveFormat effectFormat = plat::MakePcmFormat(22050, 1, 16);
    install.Put(testsupport::InstallFolders::hdd, "wave\\Fx01.wav",
                tools::BuildWave(effectFormat, tools::SineBytes(effectFormat, 11025, 440, 16000)));
    const plat::WaveFormat musicFormat = plat::MakePcmFormat(48000, 2, 16);
    install.Put(testsupport::InstallFolders::hdd, MusicTrackPath(2),
                tools::BuildWave(musicFormat, tools::SineBytes(musicFormat, 175000, 330, 20000)));

    CSoundManager manager;
    ASSERT_EQ(1, manager.Init(0, 8, nullptr)) << "the disk audio driver did not open";
    const double rate = manager.GetDevice()->Mixer().OutputRate();

    ASSERT_GE(manager.Play("", "wave\\Fx01.wav", 100, 1, -1, 0, 1, 0, 0), 0);
    const auto effectStart = Clock::now();
    while (manager.IsPlaying(0) && Clock::now() - effectStart < std::chrono::seconds(3))
        PumpFor(manager, std::chrono::milliseconds(10));
    PumpFor(manager, std::chrono::milliseconds(200));

    const int oldOn = g_bgmOn;
    const std::uint8_t oldVolume = g_bgmVolume;
    g_bgmOn = 1;
    g_bgmVolume = 50;  // -10 dB
    g_soundManager = &manager;
    ResetMusicState();
    const auto musicStart = Clock::now();
    ASSERT_EQ(1, PlayMusic(2));
    ASSERT_EQ(1, manager.IsStreaming(g_musicChannel));
    PumpFor(manager, std::chrono::milliseconds(2000));
    StopMusic();
    const double musicSeconds = std::chrono::duration<double>(Clock::now() - musicStart).count();
    PumpFor(manager, std::chrono::milliseconds(150));
    g_soundManager = nullptr;
    ResetMusicState();
    g_bgmOn = oldOn;
    g_bgmVolume = oldVolume;
    manager.Shutdown();

    const std::vector<Frame> frames = ReadOutput(out);
    const std::vector<SoundRun> runs = SoundRuns(frames, static_cast<std::size_t>(rate / 20));
    ASSERT_EQ(2u, runs.size()) << "expected the effect and the track, apart";

    const SoundRun effect = runs[0];
    EXPECT_NEAR(0.5 * rate, double(effect.end - effect.begin), 0.01 * rate);
    EXPECT_NEAR(16000 / std::sqrt(2.0), Rms(frames, effect.begin, effect.end), 16000 * 0.03);

    const SoundRun music = runs[1];
    const double musicLength = double(music.end - music.begin) / rate;
    // The device plays in real time, so the track sounds about as long as it was left playing
    // (a loaded machine may make the audio thread lag a little, never run ahead).
    EXPECT_LT(musicLength, musicSeconds + 0.3);
    ASSERT_GT(musicLength, 1.75) << "played through the first refill, 1.6 s in";
    const double level = 20000 / std::sqrt(2.0) * std::pow(10.0, -1000 / 2000.0);
    EXPECT_NEAR(level, Rms(frames, music.begin, music.begin + static_cast<std::size_t>(1.7 * rate)), level * 0.03);
    EXPECT_LT(LongestSilence(frames, music), 8u) << "a gap inside the track";
}

TEST(SoundDiskOutput, NoAudioDriverMeansNoDeviceAndASilentManager) {
    testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    std::string reason;
    plat::SoundDevice* device = plat::CreateSoundDevice(&reason);
    EXPECT_EQ(nullptr, device);
    EXPECT_FALSE(reason.empty());
    if (device) device->Release();
    CSoundManager manager;
    EXPECT_EQ(0, manager.Init(0, 8, nullptr));
    EXPECT_EQ(-1, manager.Play("", "wave\\Fx01.wav", 100, 1, -1, 0, 1, 0, 0));
}

}  // namespace
