// The mixer's output: gain from attenuation, rate conversion, sample formats, clamping, and a
// writer that keeps a region locked for a long time never holding the mixer up.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/SoundMixer.h"

namespace {

using plat::SoundResult;
using Bytes = std::vector<std::uint8_t>;

constexpr plat::DWORD kFlags = plat::kBufferCtrlVolume | plat::kBufferCtrlFrequency | plat::kBufferLocSoftware;
constexpr plat::DWORD kRate = 48000;

class SoundMixerTest : public ::testing::Test {
protected:
    // A buffer whose every frame is the given bytes.
    plat::SoundBuffer* Constant(const plat::WaveFormat& f, const Bytes& frame, plat::DWORD frames) {
        plat::SoundBuffer* b = nullptr;
        EXPECT_EQ(SoundResult::ok, mixer.CreateBuffer({kFlags, frames * f.blockAlign, &f}, &b));
        plat::SoundLock lock;
        EXPECT_EQ(SoundResult::ok, b->Lock(0, frames * f.blockAlign, &lock));
        // A lock of the whole buffer from offset 0 does not wrap, so only the first piece needs
        // filling. `frame` must be blockAlign bytes long for the repeats to line up with the
        // frames.
        for (plat::DWORD i = 0; i < lock.bytes[0]; ++i) lock.data[0][i] = frame[i % frame.size()];
        EXPECT_EQ(SoundResult::ok, b->Unlock(lock));
        return b;
    }
    std::vector<std::int16_t> Mix(std::size_t frames) {
        // Two samples per frame, interleaved: left at even indexes, right at odd ones.
        std::vector<std::int16_t> out(frames * 2);
        mixer.Mix(out.data(), frames);
        return out;
    }

    plat::SoundMixer mixer{kRate};
};

// Low byte first. -1234 is 0xFB2E and gives 0x2E, 0xFB.
Bytes Le16(std::int16_t v) { return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF)}; }

TEST_F(SoundMixerTest, TheLevelFollowsTheAttenuation) {
    plat::SoundBuffer* b = Constant(plat::MakePcmFormat(kRate, 1, 16), Le16(20000), 1000);
    b->Play(plat::kPlayLooping);
    for (const long att : {0L, -100L, -600L, -2000L, -6300L, -9999L, -10000L}) {
        SCOPED_TRACE(att);
        ASSERT_EQ(SoundResult::ok, b->SetVolume(att));
        const auto out = Mix(200);
        // Attenuation is in hundredths of a decibel, so -2000 is a factor of 0.1 and 20000 becomes
        // 2000; -600 gives about 10024. The lowest setting, -10000, counts as silence.
        const double expected = att == -10000 ? 0.0 : 20000 * std::pow(10.0, att / 2000.0);
        EXPECT_NEAR(expected, out[300], 1.0);  // left
        EXPECT_NEAR(expected, out[301], 1.0);  // right
    }
}

TEST_F(SoundMixerTest, TheRateSetsHowLongABufferPlays) {
    const plat::WaveFormat f = plat::MakePcmFormat(22050, 1, 16);
    for (const plat::DWORD hz : {48000u, 24000u, 96000u, 22050u, 11025u, 100u}) {
        SCOPED_TRACE(hz);
        plat::SoundBuffer* b = Constant(f, Le16(1000), 480);
        ASSERT_EQ(SoundResult::ok, b->SetFrequency(hz));
        b->Play(0);
        // Output frames for 480 buffer frames: 960 at 24000 Hz, 240 at 96000 Hz, 230400 at 100 Hz.
        // The buffer's own format rate plays no part once SetFrequency has been called.
        const double expected = 480.0 * kRate / hz;
        // The 100 extra frames let the buffer end inside this one mix, which the status check
        // below relies on.
        const auto out = Mix(static_cast<std::size_t>(expected) + 100);
        std::size_t sounding = 0;
        // The source is a constant 1000, so each non-zero left sample is one frame played.
        for (std::size_t i = 0; i < out.size(); i += 2) sounding += out[i] != 0;
        // Some rates give no whole number, such as about 1044.9 frames at 22050 Hz.
        EXPECT_NEAR(expected, double(sounding), 2.0);
        plat::DWORD status = 1;
        b->GetStatus(&status);
        EXPECT_EQ(0u, status) << "ended";
        b->Release();
    }
}

TEST_F(SoundMixerTest, SampleFormatsComeOutAsSixteenBitStereo) {
    // 16-bit samples are little-endian: 0xE8, 0x03 is 1000 and 0x30, 0xF8 is -2000. 8-bit samples
    // are unsigned around 0x80 and scaled by 256, so 0xC0 becomes (192 - 128) * 256 = 16384.
    const struct {
        plat::WaveFormat format;
        Bytes frame;
        std::int16_t left, right;
    } cases[] = {
        {plat::MakePcmFormat(kRate, 1, 16), Le16(-1234), -1234, -1234},
        {plat::MakePcmFormat(kRate, 2, 16), {0xE8, 0x03, 0x30, 0xF8}, 1000, -2000},
        {plat::MakePcmFormat(kRate, 1, 8), {0xC0}, 64 * 256, 64 * 256},
        {plat::MakePcmFormat(kRate, 2, 8), {0x00, 0xFF}, -128 * 256, 127 * 256},
        {plat::MakePcmFormat(kRate, 1, 8), {0x80}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format.bitsPerSample * 10 + c.format.channels);
        plat::SoundBuffer* b = Constant(c.format, c.frame, 100);
        b->Play(plat::kPlayLooping);
        const auto out = Mix(50);
        EXPECT_EQ(c.left, out[20]);
        EXPECT_EQ(c.right, out[21]);
        b->Release();
    }
}

TEST_F(SoundMixerTest, BuffersAddUpAndTheSumIsClamped) {
    const plat::WaveFormat f = plat::MakePcmFormat(kRate, 1, 16);
    // 30000 + 30000 does not fit 16 bits; the sum must be formed in a wider type and then clamped,
    // or it would wrap to a negative value.
    const struct {
        std::int16_t a, b, sum;
    } cases[] = {{1000, 2000, 3000}, {30000, 30000, 32767}, {-30000, -30000, -32768}, {-5000, 5000, 0}};
    for (const auto& c : cases) {
        plat::SoundBuffer* x = Constant(f, Le16(c.a), 100);
        plat::SoundBuffer* y = Constant(f, Le16(c.b), 100);
        x->Play(plat::kPlayLooping);
        y->Play(plat::kPlayLooping);
        const auto out = Mix(50);
        EXPECT_EQ(c.sum, out[40]) << c.a << " + " << c.b;
        // Both are released so that the next case hears only its own pair.
        x->Release();
        y->Release();
    }
}

TEST_F(SoundMixerTest, ALongLockNeverHoldsUpTheMixer) {
    // Filled with zeros, so any sound heard before the unlock must come from the locked region.
    plat::SoundBuffer* b = Constant(plat::MakePcmFormat(kRate, 1, 16), Le16(0), 48000);
    b->Play(plat::kPlayLooping);
    std::atomic<int> mixes{0};
    std::atomic<bool> stop{false};
    std::atomic<std::int16_t> lastLeft{0};
    // Stands in for the audio callback and mixes without pause; what it shares with the test
    // thread is atomic.
    std::thread audio([&] {
        std::vector<std::int16_t> out(2 * 256);
        while (!stop) {
            mixer.Mix(out.data(), 256);
            lastLeft = out[0];
            ++mixes;
        }
    });
    plat::SoundLock lock;
    ASSERT_EQ(SoundResult::ok, b->Lock(0, 96000, &lock));
    for (plat::DWORD i = 0; i < lock.bytes[0]; i += 2) {
        lock.data[0][i] = 0x10;  // 0x2710 = 10000
        lock.data[0][i + 1] = 0x27;
    }
    // As if reading a file slowly: the mixer must run on meanwhile.
    const int before = mixes;
    // One deadline serves both waits, so a stuck mixer fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixes < before + 50 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_GE(mixes, before + 50) << "the mixer waited for the unlock";
    EXPECT_EQ(0, lastLeft) << "nothing of the locked region before the unlock";
    ASSERT_EQ(SoundResult::ok, b->Unlock(lock));
    // A mix already under way at the unlock may still give the old samples; waiting for five more
    // gets past it.
    const int after = mixes;
    while (mixes < after + 5 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    stop = true;
    audio.join();
    // Read after the join, when no further mix can change it.
    EXPECT_EQ(10000, lastLeft);
}

}  // namespace
