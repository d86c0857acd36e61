// The sound manager's channels, volumes and failures, on the recording device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SoundDevice.h"
#include "tests/media/SoundFixtures.h"

namespace {

using namespace soundtest;

class SoundManagerTest : public SoundFixture {
protected:
    // A short effect of `frames` 16-bit mono frames.
    void PutEffect(const std::string& name, std::uint32_t frames) {
        // A 16-bit mono frame takes 2 bytes, so 1000 frames make 2000 bytes of samples; the
        // device's Advance and played counts are in bytes.
        PutWave(name, Mono16(), tools::PatternBytes(frames * 2, frames));
    }
    // Plays once (mode 1) at volume 70, which later tests expect back as the previous volume.
    // Channel -1 lets the manager pick a free one.
    int PlayEffect(const std::string& name, int channel = -1, int noWait = 0) {
        return manager.Play("", name.c_str(), 70, 1, channel, 0, 1, 0, noWait);
    }
};

// The rows sit on both sides of the steps: 11 is still silent at -10000 while 12 gives -6300, and
// 95 gives -100 while 96 is already full level. Volumes outside 0 to 100 take the value of the
// nearer end.
TEST(SoundVolume, VolumesMapToTheAttenuationTable) {
    const struct {
        int volume;
        long attenuation;
    } cases[] = {{0, -10000}, {11, -10000}, {12, -6300}, {13, -6000}, {24, -2600}, {25, -2000},
                 {30, -1800}, {49, -1000},  {50, -1000}, {75, -500},  {95, -100},  {96, 0},
                 {100, 0},    {-5, -10000}, {101, 0},    {255, 0}};
    for (const auto& c : cases) EXPECT_EQ(c.attenuation, VolumeToAttenuation(c.volume)) << "volume " << c.volume;
}

// Sound i lasts 2000 * (i + 1) bytes, so the sounds end one after the other, in channel order.
TEST_F(SoundManagerTest, EightChannelsThenNoneUntilAFinishedAutoReleaseSoundIsReclaimed) {
    for (int i = 0; i < 8; ++i) PutEffect("wave\\Fx0" + std::to_string(i) + ".wav", 1000 + 1000 * i);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(i, PlayEffect("wave\\Fx0" + std::to_string(i) + ".wav"));
    PutEffect("wave\\Fx08.wav", 500);
    EXPECT_EQ(-1, PlayEffect("wave\\Fx08.wav")) << "all eight still play";

    // Channel 0 (2,000 bytes) and 1 (4,000 bytes) end; channel 1 is not released automatically.
    manager.SetAutoRelease(1, 0);
    // After 4000 bytes channels 0 and 1 have ended, and channel 2 still has 2000 of its 6000 bytes
    // left.
    device->Advance(4000);
    EXPECT_EQ(0, manager.IsPlaying(0));
    EXPECT_EQ(0, manager.IsPlaying(1));
    EXPECT_EQ(1, manager.IsPlaying(2));
    // A finished sound gives up its channel only when a new play needs one: channel 0 is reclaimed
    // here, while channel 1 keeps its buffer because its auto-release is off.
    EXPECT_EQ(0, PlayEffect("wave\\Fx08.wav"));
    EXPECT_EQ(-1, PlayEffect("wave\\Fx08.wav")) << "the finished sound without auto-release stays";
    EXPECT_NE(nullptr, manager.GetBuffer(1));
    EXPECT_EQ(8u, device->LiveBuffers() - 1);  // and the primary buffer
}

TEST_F(SoundManagerTest, PlayStoresTheVolumeAndSetsTheMappedAttenuationAndRate) {
    PutWave("wave\\se00001.wav", Mono16(11025), tools::PatternBytes(4000));
    // A frequency of 0 keeps the rate of the file, 11025; another value replaces it. GetVolume
    // must return the volume as given, not the attenuation made from it.
    const struct {
        int volume;
        plat::DWORD frequency;
        long attenuation;
        plat::DWORD rate;
    } cases[] = {{100, 0, 0, 11025}, {50, 22050, -1000, 22050}, {12, 8000, -6300, 8000}, {0, 0, -10000, 11025}};
    for (const auto& c : cases) {
        const int ch = manager.Play("", "wave\\se00001.wav", c.volume, 1, -1, 0, 1, c.frequency, 0);
        ASSERT_GE(ch, 0);
        // 1 lies above the highest attenuation, 0, so a GetVolume that wrote nothing would be
        // noticed.
        long att = 1;
        plat::DWORD hz = 0;
        ASSERT_EQ(plat::SoundResult::ok, manager.GetBuffer(ch)->GetVolume(&att));
        ASSERT_EQ(plat::SoundResult::ok, manager.GetBuffer(ch)->GetFrequency(&hz));
        EXPECT_EQ(c.attenuation, att) << "volume " << c.volume;
        EXPECT_EQ(c.rate, hz);
        EXPECT_EQ(c.volume, manager.GetVolume(ch));
        EXPECT_EQ(CSoundManager::kSecondaryFlags, LastRecord().flags);
        // The second argument releases the channel, so each case starts without the sound of the
        // case before.
        manager.Stop(ch, 1, 0);
    }
}

TEST_F(SoundManagerTest, SetVolumeReturnsThePreviousVolumeAndFreeChannelsAnswerDefaults) {
    PutEffect("wave\\se00002.wav", 3000);
    const int ch = PlayEffect("wave\\se00002.wav");
    ASSERT_GE(ch, 0);
    EXPECT_EQ(70, manager.SetVolume(ch, 24));
    EXPECT_EQ(24, manager.SetVolume(ch, 100));
    long att = 1;
    manager.GetBuffer(ch)->GetVolume(&att);
    EXPECT_EQ(0, att);

    // Channel 7 exists but is free; -1, 8 and 100 lie outside the eight channels. Both kinds get
    // the same answers, and several are not zero: a data length of 1, a block size of 300 and 16
    // bits per sample.
    for (const int c : {7, -1, 8, 100}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(0, manager.SetVolume(c, 50));
        EXPECT_EQ(0, manager.GetVolume(c));
        EXPECT_EQ(0, manager.IsPlaying(c));
        EXPECT_EQ(0, manager.Stop(c, 1, 1));
        EXPECT_EQ(1, manager.GetHalf1Pending(c));
        EXPECT_EQ(1, manager.GetFinalHalf(c));
        EXPECT_EQ(1u, manager.GetDataLength(c));
        EXPECT_EQ(300u, manager.GetBlockSize(c));
        EXPECT_EQ(0, manager.GetStreamed(c));
        EXPECT_EQ(16, manager.GetFormat(c).bitsPerSample);
    }
}

// Four broken files are tried while a stream holds channel 0. Each failure must leave channel 1
// empty, the busy state cleared and the stream able to play to its end.
TEST_F(SoundManagerTest, AFailedPlayLeavesNothingBehindAndStreamsGoOnBeingRefilled) {
    const Bytes music = tools::PatternBytes(1000000, 2);
    PutWave("bgm\\m-01.wav", Mono16(), music);
    const int stream = manager.Play("", "bgm\\m-01.wav", 100, 1, -1, 0, 1, 0, 0);
    ASSERT_EQ(0, stream);

    Bytes bad = tools::BuildWave(Mono16(), tools::PatternBytes(100));
    // The samples alone took 100 bytes, so at 52 bytes the file breaks off before they are
    // complete.
    bad.resize(52);
    PutRaw("wave\\short.wav", bad);
    PutRaw("wave\\noriff.wav", Bytes(200, 'x'));
    // Format tag 3 is floating-point sound: the file is well formed, but the manager does not play
    // this format.
    PutWave("wave\\float.wav", plat::WaveFormat{3, 1, 22050, 88200, 4, 32, 0}, tools::PatternBytes(400));
    for (const char* name : {"wave\\missing.wav", "wave\\short.wav", "wave\\noriff.wav", "wave\\float.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(-1, PlayEffect(name));
        EXPECT_EQ(0, manager.IsBusy());
        EXPECT_EQ(nullptr, manager.GetBuffer(1));
    }
    EXPECT_EQ(1u, device->Records().size()) << "no buffer kept for a failed play";
    // The cursor moves 20000 bytes between passes, so the 1,000,000 bytes need 50 of the 1000
    // passes allowed.
    PlayOn(stream, 20000, 1000);
    EXPECT_EQ(nullptr, manager.GetBuffer(stream));
    const auto& played = device->Records()[0].played;
    // The cursor may run past the data before the pass that stops it, so more bytes than the file
    // holds can be recorded. The size check also keeps std::equal within the buffer.
    ASSERT_GE(played.size(), music.size());
    EXPECT_TRUE(std::equal(music.begin(), music.end(), played.begin()));
}

TEST_F(SoundManagerTest, AStaticSoundPlaysOnceAndAStreamOnlyAboveThreeHundredKilobytes) {
    // 307200 bytes is the longest static sound; one 16-bit frame more makes a stream, whose buffer
    // is a ring of two 307200-byte halves, 614400 in all.
    for (const std::uint32_t length : {307200u, 307202u}) {
        const Bytes data = tools::PatternBytes(length);
        PutWave("wave\\edge.wav", Mono16(), data);
        const int ch = PlayEffect("wave\\edge.wav");
        ASSERT_GE(ch, 0);
        EXPECT_EQ(length > 307200 ? 1 : 0, manager.IsStreaming(ch));
        EXPECT_EQ(length > 307200 ? 614400u : length, LastRecord().bytes);
        if (length == 307200) {
            device->Advance(length);
            EXPECT_EQ(0, manager.IsPlaying(ch)) << "played once to its end";
            EXPECT_EQ(data, LastRecord().played);
        }
        manager.Stop(ch, 1, 0);
    }
}

// Mode 0 loads a sound into a channel without starting it, and mode -1 repeats it. The 200-byte
// effect must therefore record 1000 played bytes after the advance.
TEST_F(SoundManagerTest, LoadOnlyModeDoesNotStartAndLoopModeLoopsAStaticSound) {
    PutEffect("wave\\se00003.wav", 100);
    const int loaded = manager.Play("", "wave\\se00003.wav", 80, 0, -1, 0, 0, 0, 0);
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(0, manager.IsPlaying(loaded));
    const int looped = manager.Play("", "wave\\se00003.wav", 80, -1, -1, 0, 0, 0, 0);
    ASSERT_GE(looped, 0);
    device->Advance(1000);  // five times its length
    EXPECT_EQ(1, manager.IsPlaying(looped));
    EXPECT_EQ(1000u, RecordOf(looped)->played.size());
}

TEST_F(SoundManagerTest, ANamedChannelWaitsForItsSoundUnlessToldNotTo) {
    PutEffect("wave\\se00004.wav", 5000);
    ASSERT_EQ(0, PlayEffect("wave\\se00004.wav"));
    // Each 1 ms wait lets 441 bytes play.
    onSleep = [this](plat::DWORD) { device->Advance(441); };
    // Channel 0 is still busy, so Play sleeps until it is free, and only the sleep hook moves the
    // device on. At 441 bytes a sleep, 10000 bytes take 23 of them.
    ASSERT_EQ(0, PlayEffect("wave\\se00004.wav", 0));
    EXPECT_EQ(10000u, device->Records()[0].played.size()) << "the first sound played to its end";
    EXPECT_TRUE(device->Records()[0].released);

    // Forgets the waits of the previous play, so the empty list below speaks for the play with
    // noWait alone.
    m_sleeps.clear();
    ASSERT_EQ(0, PlayEffect("wave\\se00004.wav", 0, 1));
    EXPECT_TRUE(m_sleeps.empty());
    EXPECT_EQ(0u, device->Records()[1].played.size()) << "cut off at once";
}

TEST_F(SoundManagerTest, StopPausesAndShutdownFreesEverythingButTheDeviceItWasGiven) {
    PutEffect("wave\\se00005.wav", 20000);
    ASSERT_EQ(0, PlayEffect("wave\\se00005.wav"));
    ASSERT_EQ(1, PlayEffect("wave\\se00005.wav"));
    m_sleeps.clear();
    // The second argument 0 keeps the buffer, and the third asks for the 100 ms pause after
    // stopping.
    EXPECT_EQ(1, manager.Stop(0, 0, 1));
    EXPECT_EQ(std::vector<plat::DWORD>{100}, m_sleeps);
    EXPECT_EQ(0, manager.IsPlaying(0));
    EXPECT_NE(nullptr, manager.GetBuffer(0)) << "stopped, not released";

    m_sleeps.clear();
    // Channel 0 was stopped but still holds its buffer, so it counts for a pause just as the
    // playing channel 1 does.
    manager.Shutdown();
    EXPECT_EQ((std::vector<plat::DWORD>{100, 100}), m_sleeps) << "a pause for each channel that held a sound";
    EXPECT_EQ(0u, device->LiveBuffers());
    EXPECT_FALSE(manager.IsInitialised());
    EXPECT_EQ(-1, PlayEffect("wave\\se00005.wav"));
    EXPECT_EQ(0, manager.Pump());
}

TEST(SoundManagerInit, WithoutADeviceItSaysSoOnceAndStaysSilent) {
    plat::SetSoundDeviceFactory([](std::string* error) -> plat::SoundDevice* {
        *error = "no such device";
        return nullptr;
    });
    // The notice is given once for all managers together, so an earlier test could already have
    // used it up.
    CSoundManager::ResetNoDeviceNotice();
    testing::internal::CaptureStderr();
    CSoundManager first, second;
    EXPECT_EQ(0, first.Init(0, 8, nullptr));
    EXPECT_EQ(0, second.Init(0, 8, nullptr));
    const std::string said = testing::internal::GetCapturedStderr();
    plat::SetSoundDeviceFactory({});
    EXPECT_NE(std::string::npos, said.find("DirectSound initialize failed."));
    EXPECT_NE(std::string::npos, said.find("no such device"));
    // The first and last find agree only if the text occurs once; the check for the full message
    // above rules out that both found nothing.
    EXPECT_EQ(said.find("failed."), said.rfind("failed.")) << "said once";
    EXPECT_FALSE(first.IsInitialised());
    EXPECT_EQ(-1, first.Play("", "wave\\x.wav", 100, 1, -1, 0, 1, 0, 0));
    EXPECT_EQ(0, first.Pump());
    EXPECT_EQ(0, first.IsPlaying(0));
}

// A recording device that counts its instances.
struct CountingDevice : plat::SoundRecordingDevice {
    static inline int alive = 0;
    CountingDevice() { ++alive; }
    // Runs through the virtual destructor, so a delete through the base pointer lowers the count
    // too.
    ~CountingDevice() override { --alive; }
};

TEST(SoundManagerInit, AnOwnedDeviceIsMadeWithPriorityAndReleasedAtShutdown) {
    using Counting = CountingDevice;
    plat::SoundDevice* made = nullptr;
    // The factory keeps a reference to the local variable made, so it has to be taken out again
    // before this test returns.
    plat::SetSoundDeviceFactory([&made](std::string*) -> plat::SoundDevice* { return made = new Counting; });
    {
        CSoundManager m;
        EXPECT_EQ(1, m.Init(0, 8, nullptr));
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(plat::kCooperativePriority, made->CooperativeLevel());
        EXPECT_EQ(1, Counting::alive);
        m.Shutdown();
        // Asks the counter and not made, which points to a destroyed device once Shutdown has
        // released it.
        EXPECT_EQ(0, Counting::alive);
    }
    plat::SetSoundDeviceFactory({});
}

}  // namespace
