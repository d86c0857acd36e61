// Sound buffers: locked writes, play once and looping, status, cursor, volume and rate.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/SoundBuffer.h"
#include "platform/SoundMixer.h"

namespace {

using plat::SoundResult;
using Bytes = std::vector<std::uint8_t>;

// Volume and rate can be changed only on a buffer created with their control flags; see the plain
// buffer in the ranges test.
constexpr plat::DWORD kFlags = plat::kBufferCtrlVolume | plat::kBufferCtrlFrequency | plat::kBufferLocSoftware;

class SoundBufferTest : public ::testing::Test {
protected:
    plat::SoundBuffer* Make(plat::DWORD bytes, const plat::WaveFormat& f = plat::MakePcmFormat(22050, 1, 16),
                            plat::DWORD flags = kFlags) {
        plat::SoundBuffer* b = nullptr;
        const plat::SoundBufferDesc desc{flags, bytes, &f};
        EXPECT_EQ(SoundResult::ok, mixer.CreateBuffer(desc, &b));
        return b;
    }
    // What the cursor passes over while moving on by `bytes`.
    Bytes Played(plat::DWORD bytes) {
        // The callback ignores which buffer it is given and appends each piece, so pieces split by
        // a wrap join up. Two playing buffers would be mixed together here; play one at a time.
        Bytes out;
        mixer.Advance(bytes, [&out](const plat::SoundBuffer&, const std::uint8_t* d, std::size_t n) {
            out.insert(out.end(), d, d + n);
        });
        return out;
    }
    plat::DWORD Cursor(plat::SoundBuffer* b) {
        // A starting value no test expects, so a call that returns ok without writing the cursor
        // is caught.
        plat::DWORD c = 12345;
        EXPECT_EQ(SoundResult::ok, b->GetCurrentPosition(&c));
        return c;
    }
    plat::DWORD Status(plat::SoundBuffer* b) {
        plat::DWORD s = 12345;
        EXPECT_EQ(SoundResult::ok, b->GetStatus(&s));
        return s;
    }
    void Write(plat::SoundBuffer* b, plat::DWORD offset, const Bytes& data) {
        plat::SoundLock lock;
        ASSERT_EQ(SoundResult::ok, b->Lock(offset, static_cast<plat::DWORD>(data.size()), &lock));
        // Without a wrap the second piece has length 0 and a null pointer; the second copy then
        // has an empty range and touches nothing.
        std::copy(data.begin(), data.begin() + lock.bytes[0], lock.data[0]);
        std::copy(data.begin() + lock.bytes[0], data.end(), lock.data[1]);
        ASSERT_EQ(SoundResult::ok, b->Unlock(lock));
    }

    plat::SoundMixer mixer{48000};
};

// Counts up from `from`, so a byte's value tells its position; the cast wraps past 255.
Bytes Seq(std::size_t n, std::uint8_t from = 1) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(from + i);
    return b;
}

TEST_F(SoundBufferTest, ALockWrapsInTwoPiecesAndShowsNothingUntilUnlocked) {
    plat::SoundBuffer* b = Make(1000);
    // The first piece runs to the buffer's end and the second takes the rest from offset 0. For
    // offset 800 and 400 bytes, 1000 - 800 = 200 fit before the end and 200 wrap. A lock of 500 at
    // 500 ends exactly at the end and has no second piece.
    const struct {
        plat::DWORD offset, bytes, first, second;
    } cases[] = {{0, 1000, 1000, 0}, {800, 400, 200, 200}, {999, 1000, 1, 999}, {500, 500, 500, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        plat::SoundLock lock;
        ASSERT_EQ(SoundResult::ok, b->Lock(c.offset, c.bytes, &lock));
        EXPECT_EQ(c.first, lock.bytes[0]);
        EXPECT_EQ(c.second, lock.bytes[1]);
        // The two pieces lie one after the other in the memory handed out, although they belong to
        // opposite ends of the buffer.
        EXPECT_EQ(c.second ? lock.data[0] + c.first : nullptr, lock.data[1]);
        // The refused call must leave `lock` as it was, since the Unlock below still uses it.
        EXPECT_EQ(SoundResult::invalidParam, b->Lock(0, 10, &lock)) << "one lock at a time";
        ASSERT_EQ(SoundResult::ok, b->Unlock(lock));
    }

    // The lock holds the current contents; what is written appears at Unlock, wrapped.
    Write(b, 0, Bytes(1000, 7));
    plat::SoundLock lock;
    // 100 bytes cover offsets 900 to 999 and the other 100 cover 0 to 99.
    ASSERT_EQ(SoundResult::ok, b->Lock(900, 200, &lock));
    EXPECT_EQ(7, lock.data[0][0]);
    std::fill(lock.data[0], lock.data[0] + 100, 1);
    std::fill(lock.data[1], lock.data[1] + 100, 2);
    ASSERT_EQ(SoundResult::ok, b->Play(plat::kPlayLooping));
    // Playing exactly 1000 bytes brings the cursor back to 0, so the second Played(1000) below
    // lines up with `expected` from its first byte.
    EXPECT_EQ(Bytes(1000, 7), Played(1000)) << "nothing written before the unlock";
    ASSERT_EQ(SoundResult::ok, b->Unlock(lock));
    Bytes expected(1000, 7);
    std::fill(expected.begin(), expected.begin() + 100, 2);
    std::fill(expected.begin() + 900, expected.end(), 1);
    EXPECT_EQ(expected, Played(1000));
}

TEST_F(SoundBufferTest, BadLocksAndUnlocksAreRefused) {
    plat::SoundBuffer* b = Make(1000);
    plat::SoundLock lock;
    // The offset must lie inside the buffer and the length between 1 and the buffer's size, here
    // 1000.
    EXPECT_EQ(SoundResult::invalidParam, b->Lock(1000, 1, &lock));
    EXPECT_EQ(SoundResult::invalidParam, b->Lock(0, 0, &lock));
    EXPECT_EQ(SoundResult::invalidParam, b->Lock(0, 1001, &lock));
    EXPECT_EQ(SoundResult::invalidParam, b->Lock(0, 10, nullptr));
    EXPECT_EQ(SoundResult::invalidParam, b->Unlock(lock)) << "nothing locked";
    ASSERT_EQ(SoundResult::ok, b->Lock(0, 10, &lock));
    // Unlock wants the region that Lock gave out. A mismatch is refused and the lock stays held,
    // so the right one still succeeds afterwards.
    plat::SoundLock wrong = lock;
    wrong.bytes[0] = 11;
    EXPECT_EQ(SoundResult::invalidParam, b->Unlock(wrong));
    EXPECT_EQ(SoundResult::ok, b->Unlock(lock));
}

TEST_F(SoundBufferTest, PlayedOnceItStopsAtItsEndLoopingItWraps) {
    const Bytes seq = Seq(100);
    plat::SoundBuffer* once = Make(100);
    Write(once, 0, seq);
    EXPECT_EQ(0u, Status(once));
    ASSERT_EQ(SoundResult::ok, once->Play(0));
    EXPECT_EQ(plat::kStatusPlaying, Status(once));
    EXPECT_EQ(Seq(60), Played(60));
    EXPECT_EQ(60u, Cursor(once));
    // 70 bytes are asked for but only 40 remain, so 40 come back and the buffer stops by itself.
    EXPECT_EQ(Bytes(seq.begin() + 60, seq.end()), Played(70)) << "stops at its end";
    EXPECT_EQ(0u, Status(once));
    once->Release();

    plat::SoundBuffer* loop = Make(100);
    Write(loop, 0, seq);
    ASSERT_EQ(SoundResult::ok, loop->Play(plat::kPlayLooping));
    EXPECT_EQ(plat::kStatusPlaying | plat::kStatusLooping, Status(loop));
    const Bytes p = Played(250);
    // Checked first, because the loop below runs over p.size() and would pass on an empty result.
    ASSERT_EQ(250u, p.size());
    for (std::size_t i = 0; i < p.size(); ++i) ASSERT_EQ(seq[i % 100], p[i]) << i;
    // 250 bytes are two full rounds of 100 and 50 more.
    EXPECT_EQ(50u, Cursor(loop));
    loop->Stop();
    EXPECT_EQ(0u, Status(loop));
    EXPECT_TRUE(Played(40).empty());
    EXPECT_EQ(50u, Cursor(loop)) << "a stop keeps the cursor";
    loop->Play(plat::kPlayLooping);
    EXPECT_EQ(Bytes(seq.begin() + 50, seq.begin() + 60), Played(10));
}

TEST_F(SoundBufferTest, TheCursorMovesInWholeFrames) {
    // Two channels of 16 bits make a frame of 4 bytes.
    plat::SoundBuffer* b = Make(4000, plat::MakePcmFormat(44100, 2, 16));
    b->Play(plat::kPlayLooping);
    for (const plat::DWORD step : {4u, 7u, 3u, 1u, 13u}) {
        Played(step);
        EXPECT_EQ(0u, Cursor(b) % 4);
    }
    // Each step is rounded down by itself and the remainder is dropped: 4, 7, 3, 1 and 13 move the
    // cursor by 4, 4, 0, 0 and 12, in all 20. Carrying remainders over would give 28.
    EXPECT_EQ(4u + 4u + 0u + 0u + 12u, Cursor(b));
}

TEST_F(SoundBufferTest, VolumeAndRateRangesAndTheirControlFlags) {
    plat::SoundBuffer* b = Make(100, plat::MakePcmFormat(11025, 1, 8));
    long att = 1;
    plat::DWORD hz = 0;
    // A new buffer starts without attenuation and at the rate of its format.
    EXPECT_EQ(SoundResult::ok, b->GetVolume(&att));
    EXPECT_EQ(0, att);
    EXPECT_EQ(SoundResult::ok, b->GetFrequency(&hz));
    EXPECT_EQ(11025u, hz);
    const struct {
        long att;
        SoundResult result;
    } volumes[] = {{-10000, SoundResult::ok},
                   {-1, SoundResult::ok},
                   {0, SoundResult::ok},
                   {1, SoundResult::invalidParam},
                   {-10001, SoundResult::invalidParam}};
    // Row order matters: 0 is the last volume accepted, so it must still stand after the two
    // refusals.
    for (const auto& v : volumes) EXPECT_EQ(v.result, b->SetVolume(v.att)) << v.att;
    b->GetVolume(&att);
    EXPECT_EQ(0, att) << "a refused volume changes nothing";
    // `after` for a refused rate is the last one accepted, hence 100000 for both 99 and 100001.
    // Rate 0 is accepted and goes back to the format's 11025.
    const struct {
        plat::DWORD hz;
        SoundResult result;
        plat::DWORD after;
    } rates[] = {{100, SoundResult::ok, 100},
                 {100000, SoundResult::ok, 100000},
                 {99, SoundResult::invalidParam, 100000},
                 {100001, SoundResult::invalidParam, 100000},
                 {0, SoundResult::ok, 11025}};
    for (const auto& r : rates) {
        EXPECT_EQ(r.result, b->SetFrequency(r.hz)) << r.hz;
        b->GetFrequency(&hz);
        EXPECT_EQ(r.after, hz);
    }
    plat::SoundBuffer* plain = Make(100, plat::MakePcmFormat(11025, 1, 8), plat::kBufferLocSoftware);
    EXPECT_EQ(SoundResult::controlUnavailable, plain->SetVolume(-100));
    EXPECT_EQ(SoundResult::controlUnavailable, plain->SetFrequency(8000));
}

TEST_F(SoundBufferTest, CreationRefusesWhatCannotPlay) {
    const plat::WaveFormat good = plat::MakePcmFormat(22050, 1, 16);
    // Tag 3 is IEEE float. The other fields agree with each other (22050 frames of 4 bytes are
    // 88200 bytes a second), so an inconsistent header is not what gets it refused.
    const plat::WaveFormat floats{3, 1, 22050, 88200, 4, 32, 0};
    // 3 bytes are not a whole number of 2-byte frames. A primary buffer is the reverse of the
    // others: it must come with size 0 and no format.
    const struct {
        plat::DWORD flags, bytes;
        const plat::WaveFormat* format;
        SoundResult result;
    } cases[] = {
        {kFlags, 100, &good, SoundResult::ok},
        {kFlags, 100, &floats, SoundResult::badFormat},
        {kFlags, 100, nullptr, SoundResult::badFormat},
        {kFlags, 3, &good, SoundResult::invalidParam},
        {kFlags, 0x10000000, &good, SoundResult::invalidParam},
        {plat::kBufferPrimary, 0, nullptr, SoundResult::ok},
        {plat::kBufferPrimary, 100, &good, SoundResult::invalidParam},
    };
    for (const auto& c : cases) {
        // Starts as a non-null pointer, so a refused creation has to set it to null to pass.
        plat::SoundBuffer* b = reinterpret_cast<plat::SoundBuffer*>(1);
        EXPECT_EQ(c.result, mixer.CreateBuffer({c.flags, c.bytes, c.format}, &b)) << c.bytes;
        EXPECT_EQ(c.result == SoundResult::ok, b != nullptr);
        if (b && b->IsPrimary()) {
            plat::SoundLock lock;
            EXPECT_EQ(SoundResult::invalidParam, b->Lock(0, 1, &lock));
            EXPECT_EQ(SoundResult::ok, b->Play(plat::kPlayLooping));
            EXPECT_EQ(0u, Status(b)) << "the primary buffer plays nothing";
        }
    }
}

TEST_F(SoundBufferTest, ReleaseTakesTheBufferAwayFromTheMixer) {
    plat::SoundBuffer* a = Make(100);
    plat::SoundBuffer* b = Make(100);
    EXPECT_EQ(2u, mixer.LiveBuffers());
    // The first buffer is released while still playing, and the count must drop at once.
    a->Play(plat::kPlayLooping);
    a->Release();
    EXPECT_EQ(1u, mixer.LiveBuffers());
    b->Release();
    EXPECT_EQ(0u, mixer.LiveBuffers());
}

TEST_F(SoundBufferTest, AnObserverSeesEveryCallWithTheCursor) {
    plat::SoundBuffer* b = Make(100);
    std::vector<plat::SoundEvent> events;
    // The observer refers to a local vector and the mixer outlives it, so the buffer is released
    // before the test ends.
    b->SetObserver([&events](const plat::SoundEvent& e) { events.push_back(e); });
    b->Play(plat::kPlayLooping);
    Played(20);
    b->SetVolume(-300);
    b->SetFrequency(8000);
    plat::SoundLock lock;
    b->Lock(50, 10, &lock);
    b->Unlock(lock);
    b->Stop();
    b->Release();
    using K = plat::SoundEventKind;
    // Moving the cursor with Played(20) adds no event of its own.
    const std::vector<K> kinds{K::play, K::setVolume, K::setFrequency, K::lock, K::unlock, K::stop, K::release};
    ASSERT_EQ(kinds.size(), events.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(kinds[i], events[i].kind) << i;
    EXPECT_EQ(-300, events[1].a);
    EXPECT_EQ(8000, events[2].a);
    EXPECT_EQ(50, events[3].a);
    EXPECT_EQ(10, events[3].b);
    // The lock came after 20 bytes had played, so its event carries that cursor, not the locked
    // offset of 50.
    EXPECT_EQ(20u, events[3].cursor);
}

}  // namespace
