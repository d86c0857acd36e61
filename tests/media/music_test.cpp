// The music player over the sound manager on the recording device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/Music.h"
#include "media/SoundSwitches.h"
#include "tests/media/SoundFixtures.h"

namespace {

using namespace soundtest;

// Gives the tests a known starting state: music on, volume 100, no track, and the fixture's
// manager behind g_soundManager. The player keeps its state in globals, so SetUp saves the on flag
// and the volume and TearDown writes them back; otherwise a test would pass its settings on to the
// next one.
class MusicTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        m_oldOn = g_bgmOn;
        m_oldVolume = g_bgmVolume;
        g_bgmOn = 1;
        g_bgmVolume = 100;
        ResetMusicState();
        g_soundManager = &manager;
        // Only tracks 0 to 10 get a file, which is why track 12 can serve as the missing one
        // below. The track number also seeds the bytes.
        for (int t = 0; t <= 10; ++t) PutTrack(t, 4000);
        // Its loop start, byte 407150, lies far beyond the 4000 bytes that the loop above gave it.
        PutTrack(1, 800000);  // long enough for its loop start
    }
    void TearDown() override {
        // The pointer is cleared before the base class tears down, so the player can no longer
        // reach the manager through it.
        g_soundManager = nullptr;
        ResetMusicState();
        g_bgmOn = m_oldOn;
        g_bgmVolume = m_oldVolume;
        SoundFixture::TearDown();
    }
    void PutTrack(int track, std::uint32_t bytes) {
        PutWave(MusicTrackPath(track), Mono16(), tools::PatternBytes(bytes, static_cast<std::uint32_t>(track)));
    }
    std::size_t Made() const { return device->Records().size(); }
    // A channel below 0 means that the player holds none, so there is no path to ask for.
    std::string PlayingPath() const { return g_musicChannel >= 0 ? manager.GetPath(g_musicChannel) : ""; }

private:
    int m_oldOn = 1;
    std::uint8_t m_oldVolume = 100;
};

TEST_F(MusicTest, TrackNamesAndTables) {
    EXPECT_EQ("bgm\\m-03.wav", MusicTrackPath(3));
    EXPECT_EQ("bgm\\m-20.wav", MusicTrackPath(20));
    for (int t = 0; t < kMusicTrackCount; ++t) EXPECT_EQ(t == 7 || t == 20 ? 0 : 1, MusicLoopFlags[t]) << t;
    EXPECT_EQ(2871914u, MusicLoopStarts[10]);
    for (int t = 15; t < kMusicTrackCount; ++t) EXPECT_EQ(0u, MusicLoopStarts[t]) << t;
}

TEST_F(MusicTest, PlayMusicRestartsOnlyWhenItMust) {
    enum Before { nothing, playing3, requested3WhileOff, stoppedAfter5 };
    // Request -2 repeats the last request. A result of 1 does not mean that sound started: with
    // music off the number is only noted, as in the row that asks for 6 and ends with track 6 and
    // no new buffer. The result is 0 when a track should play but cannot.
    const struct {
        const char* what;
        Before before;
        int bgmNow;
        int request;
        bool plays;  // a new buffer starts
        int result;
        int trackAfter;
    } cases[] = {
        {"same track while playing", playing3, 1, 3, false, 1, 3},
        {"same track, music switched off since", playing3, 0, 3, false, 1, 3},
        {"same track requested while off, still off", requested3WhileOff, 0, 3, false, 1, 3},
        {"same track requested while off, now on", requested3WhileOff, 1, 3, true, 1, 3},
        {"another track", playing3, 1, 4, true, 1, 4},
        {"last request before any, music on", nothing, 1, -2, false, 0, -1},
        {"last request before any, music off", nothing, 0, -2, false, 1, -1},
        {"last request after a stop", stoppedAfter5, 1, -2, true, 1, 5},
        {"last request while it plays restarts it", playing3, 1, -2, true, 1, 3},
        {"music off", nothing, 0, 6, false, 1, 6},
        {"a missing track file", nothing, 1, 12, false, 0, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetMusicState();
        // Shutting the manager down and starting it again drops what the previous row left
        // playing.
        manager.Shutdown();
        ASSERT_EQ(1, manager.Init(0, 8, device.get()));
        g_bgmOn = 1;
        if (c.before == playing3) {
            ASSERT_EQ(1, PlayMusic(3));
        }
        if (c.before == stoppedAfter5) {
            ASSERT_EQ(1, PlayMusic(5));
            StopMusic();
        }
        if (c.before == requested3WhileOff) {
            // With music off PlayMusic returns 1 and remembers track 3 without making a buffer, so
            // the same request has to start it once music is on.
            g_bgmOn = 0;
            ASSERT_EQ(1, PlayMusic(3));
        }
        g_bgmOn = c.bgmNow;
        // Counted after the setup, so that buffers made by the earlier PlayMusic calls are not
        // taken for a new one.
        const std::size_t made = Made();
        EXPECT_EQ(c.result, PlayMusic(c.request));
        EXPECT_EQ(c.plays, Made() > made);
        EXPECT_EQ(c.trackAfter, g_musicTrack);
        if (c.plays) {
            EXPECT_EQ(MusicTrackPath(c.trackAfter), PlayingPath());
        }
    }
}

TEST_F(MusicTest, ARestartStopsTheOldTrackAndWaitsHalfASecond) {
    ASSERT_EQ(1, PlayMusic(2));
    const int first = g_musicChannel;
    m_sleeps.clear();
    ASSERT_EQ(1, PlayMusic(4));
    // Record 0 is the buffer of track 2, the first one made in this test.
    EXPECT_TRUE(device->Records()[0].released);
    ASSERT_FALSE(m_sleeps.empty());
    EXPECT_EQ(500u, m_sleeps.back());
    EXPECT_EQ(first, g_musicChannel) << "the freed channel is taken again";
}

TEST_F(MusicTest, TracksOutsideTheTablesPlayNothing) {
    ASSERT_EQ(1, PlayMusic(3));
    // -2 is left out because it asks for the last request; its neighbours -1 and -3 are refused.
    // 21 is the first number past track 20. A refused number must leave the current track, the
    // remembered request and the buffer count as they were.
    for (const int bad : {21, 99, -1, -3, -5, 1000000}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(0, PlayMusic(bad));
        EXPECT_EQ(3, g_musicTrack);
        EXPECT_EQ(3, g_musicLastRequest);
        EXPECT_EQ(1u, Made());
    }
}

TEST_F(MusicTest, LoopingTracksLoopFromTheirLoopStartAndSevenPlaysOnce) {
    ASSERT_EQ(1, PlayMusic(1));
    EXPECT_EQ(-1, manager.GetLoopMode(g_musicChannel));
    EXPECT_EQ(1, manager.GetLoopStartBlock(g_musicChannel));
    // The manager splits the loop start into a block and an offset inside it: 407150 = 1 * 307200
    // + 99950, hence block 1 and offset 99950.
    EXPECT_EQ(407150u - 307200u, manager.GetLoopStartOffset(g_musicChannel));
    EXPECT_EQ(plat::kStatusLooping | plat::kStatusPlaying, [&] {
        plat::DWORD s = 0;
        manager.GetBuffer(g_musicChannel)->GetStatus(&s);
        return s;
    }());
    ASSERT_EQ(1, PlayMusic(7));
    plat::DWORD status = 0;
    manager.GetBuffer(g_musicChannel)->GetStatus(&status);
    EXPECT_EQ(plat::kStatusPlaying, status) << "played once";
}

TEST_F(MusicTest, StopMusicFadesInSevenStepsAndPutsTheSettingBack) {
    ASSERT_EQ(1, PlayMusic(2));
    const int ch = g_musicChannel;
    std::vector<int> seen;
    // Sampling the volume during the sleeps shows the order of the fade: the first 20 ms pass at
    // 100 and each lowering follows a sleep, so the final 100 ms pass at 13.
    onSleep = [&seen](plat::DWORD) { seen.push_back(g_bgmVolume); };
    m_sleeps.clear();
    StopMusic();
    EXPECT_EQ((std::vector<plat::DWORD>{20, 20, 20, 20, 20, 20, 20, 100}), m_sleeps);
    // The steps are eighths of the starting volume with halves rounded up: 7/8 of 100 is 87.5 and
    // gives 88, 1/8 is 12.5 and gives 13.
    EXPECT_EQ((std::vector<int>{100, 88, 75, 63, 50, 38, 25, 13}), seen);
    EXPECT_EQ(100, g_bgmVolume);
    std::vector<long> volumes;
    for (const auto& e : device->Records()[0].events)
        if (e.kind == plat::SoundEventKind::setVolume) volumes.push_back(e.a);
    // The buffer gets the starting volume and the seven steps, nothing more: putting g_bgmVolume
    // back to 100 must not reach it, or the track would jump to full volume before it ends.
    std::vector<long> expected{VolumeToAttenuation(100)};
    for (const int v : {88, 75, 63, 50, 38, 25, 13}) expected.push_back(VolumeToAttenuation(v));
    EXPECT_EQ(expected, volumes);
    EXPECT_EQ(nullptr, manager.GetBuffer(ch));
    EXPECT_EQ(-1, g_musicChannel);
    EXPECT_EQ(-1, g_musicTrack);
    EXPECT_EQ("", g_musicFile);

    g_bgmVolume = 0;
    ASSERT_EQ(1, PlayMusic(2));
    m_sleeps.clear();
    StopMusic();
    EXPECT_EQ(std::vector<plat::DWORD>{100}, m_sleeps) << "no fade at volume 0";
}

TEST_F(MusicTest, BattleMusicByPlace) {
    // The rows sit on both sides of the borders: places 1 to 19 give track 4, 21 to 34 give track
    // 8, the others here track 1. Where neighbouring rows share a track, PlayBattleMusic still
    // returns 1 although that track is already playing.
    const struct {
        int place;
        int track;
    } cases[] = {{0, 1}, {1, 4}, {19, 4}, {20, 1}, {21, 8}, {34, 8}, {35, 1}, {255, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.track, BattleMusicTrack(c.place)) << c.place;
        EXPECT_EQ(1, PlayBattleMusic(c.place));
        EXPECT_EQ(c.track, g_musicTrack);
        EXPECT_EQ(MusicTrackPath(c.track), PlayingPath());
    }
}

TEST_F(MusicTest, RestoreMusicBringsBackTheSavedTrackAndItsNumber) {
    ASSERT_EQ(1, PlayMusic(3));
    SaveMusic();
    ASSERT_EQ(1, PlayMusic(5));
    EXPECT_EQ(1, RestoreMusic());
    EXPECT_EQ("bgm\\m-03.wav", PlayingPath());
    EXPECT_EQ(3, g_musicTrack);
    EXPECT_EQ(0u, manager.GetLoopStartOffset(g_musicChannel) + manager.GetLoopStartBlock(g_musicChannel));
    const std::size_t made = Made();
    EXPECT_EQ(1, PlayMusic(3)) << "the restored track is the current one";
    EXPECT_EQ(1, RestoreMusic()) << "already playing";
    EXPECT_EQ(made, Made());
    // Here RestoreMusic differs from PlayMusic, which returns 1 while music is off.
    g_bgmOn = 0;
    EXPECT_EQ(0, RestoreMusic());
}

TEST_F(MusicTest, TheVolumeFollowsOnlyWhileATrackPlays) {
    SetMusicVolume(40);
    EXPECT_EQ(100, g_bgmVolume) << "no track";
    ASSERT_EQ(1, PlayMusic(2));
    SetMusicVolume(40);
    EXPECT_EQ(40, g_bgmVolume);
    EXPECT_EQ(40, manager.GetVolume(g_musicChannel));
    EXPECT_EQ(g_musicChannel, GetMusicHandle());
}

TEST_F(MusicTest, AFinishedTrackPlayedOnceNoLongerOwnsItsChannel) {
    ASSERT_EQ(1, PlayMusic(7));
    const int ch = g_musicChannel;
    device->Advance(4000);  // track 7 ends
    PutWave("wave\\Fx01.wav", Mono16(), tools::PatternBytes(20000));
    // g_musicChannel still holds this number although the channel now belongs to the effect, so
    // the player has to notice that its own track is gone before it touches the channel.
    ASSERT_EQ(ch, manager.Play("", "wave\\Fx01.wav", 70, 1, -1, 0, 1, 0, 0)) << "the effect takes the channel";
    EXPECT_EQ(-1, GetMusicHandle());
    SetMusicVolume(10);
    // The 70 given to Play is still there, so SetMusicVolume(10) left the effect alone.
    EXPECT_EQ(70, manager.GetVolume(ch));
    StopMusic();
    EXPECT_EQ(1, manager.IsPlaying(ch)) << "the effect plays on";
    EXPECT_EQ(-1, g_musicChannel);
}

}  // namespace
