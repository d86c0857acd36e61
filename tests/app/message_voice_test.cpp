// "$v" through the built-in host and the real sound manager (on the recording device): the
// voice file, its volume and channel, and the wait that ends with the voice or a right click.
#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "app/MessageWindow.h"
#include "tests/media/SoundFixtures.h"

namespace {

// Plays real wave files through the sound manager and follows the window's voice wait from start
// to end. SetUp publishes the manager and the voice settings through globals before it builds the
// window; a test then puts a file in place, appends text and ticks. Each Tick is one step followed
// by a dirty mark, which lets the next step run.
class MessageVoiceTest : public soundtest::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        m_savedOn = g_voiceOn;
        m_savedVolume = g_voiceVolume;
        g_voiceOn = 1;
        g_voiceVolume = 60;
        g_soundManager = &manager;
        window = std::make_unique<CMessageWindow>(plat::RECT{0, 0, 200, 80}, 0, 0, 32);
        window->SetupText(4, 4, 12, 16, 20, 4, 7);
    }
    void TearDown() override {
        // The window goes first, so nothing it does on destruction can meet a missing manager.
        window.reset();
        g_soundManager = nullptr;
        g_voiceOn = m_savedOn;
        g_voiceVolume = m_savedVolume;
        SoundFixture::TearDown();
    }
    void Tick() {
        window->Tick();
        window->SetDirty();
    }

    std::unique_ptr<CMessageWindow> window;

private:
    int m_savedOn = 0;
    std::uint8_t m_savedVolume = 0;
};

}  // namespace

TEST_F(MessageVoiceTest, TheVoicePlaysOnceAndARightClickStopsAndReleasesIt) {
    PutWave("wave\\se00012.wav", soundtest::Mono16(), tools::PatternBytes(40000));
    window->AppendText("$v12.AB");
    Tick();
    ASSERT_EQ(window->m_state, kMessageWaitVoice);
    // Kept in a local because the window's own field is back at -1 once the wait ends, while the
    // manager is still asked about this channel.
    const int channel = window->m_voiceChannel;
    ASSERT_GE(channel, 0);
    EXPECT_EQ(manager.IsPlaying(channel), 1);
    EXPECT_EQ(manager.GetVolume(channel), 60);
    Tick();
    Tick();
    EXPECT_EQ(window->m_state, kMessageWaitVoice);
    ++window->m_rightClicks;
    Tick();
    EXPECT_EQ(window->m_state, kMessageTyping);
    EXPECT_EQ(window->m_voiceChannel, -1);
    EXPECT_EQ(manager.GetBuffer(channel), nullptr);
    Tick();
    EXPECT_EQ(window->m_pending, "");
}

TEST_F(MessageVoiceTest, TheWaitEndsWhenTheVoiceHasPlayed) {
    PutWave("wave\\se00003.wav", soundtest::Mono16(), tools::PatternBytes(4000));
    window->AppendText("$v3.A");
    Tick();
    ASSERT_EQ(window->m_state, kMessageWaitVoice);
    const int channel = window->m_voiceChannel;
    PlayOn(channel, 1000, 8);
    Tick();
    EXPECT_EQ(window->m_state, kMessageTyping);
}

TEST_F(MessageVoiceTest, AVoiceThatCannotPlayEndsTheWaitAtTheNextStep) {
    window->AppendText("$v99.A");  // no such file
    Tick();
    ASSERT_EQ(window->m_state, kMessageWaitVoice);
    // A failed start still enters the wait, with -1 for the channel.
    EXPECT_EQ(window->m_voiceChannel, -1);
    Tick();
    EXPECT_EQ(window->m_state, kMessageTyping);
}

TEST_F(MessageVoiceTest, VoicesOffOrSilentTypeOnWithoutPlaying) {
    PutWave("wave\\se00012.wav", soundtest::Mono16(), tools::PatternBytes(4000));
    for (int off : {0, 1}) {
        // The passes switch off one setting each: first volume 0 with voices on, then voices off
        // at volume 60. Either alone must suppress the voice.
        g_voiceOn = off ? 0 : 1;
        g_voiceVolume = off ? 60 : 0;
        window->AppendText("$v12.A");
        Tick();
        EXPECT_EQ(window->m_state, kMessageTyping);
        EXPECT_EQ(window->m_pending, "");
    }
    EXPECT_TRUE(device->Records().empty());
}
