// Streaming through the two halves of the ring: what the play cursor passes over must be the
// file's samples in order (then the loop segment again and again for a loop), whatever the
// length, and a stream played once must end cleanly and free its channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/LittleEndian.h"
#include "tests/media/SoundFixtures.h"

namespace {

using namespace soundtest;

// data, then data[loopStart:] repeated, cut to n bytes.
Bytes LoopedStream(const Bytes& data, std::uint32_t loopStart, std::size_t n) {
    Bytes out(data.begin(), data.begin() + std::min(n, data.size()));
    while (out.size() < n) {
        const std::size_t take = std::min(n - out.size(), data.size() - loopStart);
        out.insert(out.end(), data.begin() + loopStart, data.begin() + loopStart + take);
    }
    return out;
}

// Where two byte strings first differ, for a readable failure.
::testing::AssertionResult SameBytes(const Bytes& expected, const Bytes& actual, std::size_t n) {
    if (actual.size() < n)
        return ::testing::AssertionFailure() << "only " << actual.size() << " of " << n << " bytes played";
    for (std::size_t i = 0; i < n; ++i)
        if (expected[i] != actual[i]) return ::testing::AssertionFailure() << "first difference at byte " << i;
    return ::testing::AssertionSuccess();
}

bool AllEqual(const Bytes& b, std::size_t from, std::uint8_t value) {
    return std::all_of(b.begin() + static_cast<std::ptrdiff_t>(std::min(from, b.size())), b.end(),
                       [value](std::uint8_t x) { return x == value; });
}

class StreamTest : public SoundFixture {};

TEST_F(StreamTest, PlayedOnceTheAudibleStreamIsTheDataThenSilenceAndTheChannelIsFreed) {
    const struct {
        std::uint32_t length;
        int bits;
        std::uint32_t step;  // bytes the cursor moves between pump passes
    } cases[] = {
        {1000000, 16, 2822},                           // 32 ms of 22 kHz mono between passes
        {1000000, 16, 150000}, {1000000, 16, 307198},  // just under a half
        {614400, 16, 2822},                            // exactly two halves
        {921600, 16, 100000},                          // exactly three halves
        {307201, 8, 4410},                             // one byte into a second half
        {307202, 16, 4410},    {1500000, 8, 77777},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length) + ", step " + std::to_string(c.step));
        const plat::WaveFormat f = c.bits == 8 ? Mono8() : Mono16();
        const Bytes data = tools::PatternBytes(c.length, c.length);
        PutWave("bgm\\once.wav", f, data);
        const int ch = manager.Play("", "bgm\\once.wav", 100, 1, -1, 0, 1, 0, 0);
        ASSERT_GE(ch, 0);
        ASSERT_EQ(1, manager.IsStreaming(ch));
        PlayOn(ch, c.step, 1000);
        ASSERT_EQ(nullptr, manager.GetBuffer(ch)) << "the stream never ended";
        const auto& rec = LastRecord();
        EXPECT_TRUE(rec.released);
        EXPECT_TRUE(SameBytes(data, rec.played, data.size()));
        EXPECT_TRUE(AllEqual(rec.played, data.size(), c.bits == 8 ? 0x80 : 0x00)) << "old audio after the end";
        // It stops at the first pass after the end.
        EXPECT_LE(rec.played.size(), data.size() + c.step);
    }
}

TEST_F(StreamTest, ALatePassAtTheEndStopsWithoutReplayingTheFinalHalf) {
    const Bytes data = tools::PatternBytes(1000000, 3);
    PutWave("bgm\\once.wav", Mono16(), data);
    for (const std::uint32_t jump : {400000u, 500000u, 600000u}) {
        SCOPED_TRACE("jump " + std::to_string(jump));
        const int ch = manager.Play("", "bgm\\once.wav", 100, 1, -1, 0, 1, 0, 0);
        ASSERT_GE(ch, 0);
        // Regular passes until the final half has been filled...
        while (!manager.GetEndReached(ch)) {
            device->Advance(4410);
            manager.Pump();
        }
        // ...then the cursor runs past the end before the next pass.
        device->Advance(jump);
        manager.Pump();
        EXPECT_EQ(nullptr, manager.GetBuffer(ch));
        const auto& rec = LastRecord();
        EXPECT_TRUE(SameBytes(data, rec.played, data.size()));
        EXPECT_TRUE(AllEqual(rec.played, data.size(), 0)) << "old audio after the end";
    }
}

TEST_F(StreamTest, ALoopPlaysTheFileOnceThenTheLoopSegmentOverAndOver) {
    const struct {
        std::uint32_t length;
        std::uint32_t loopStart;
        std::uint32_t expectedStart;  // after the checks on the loop start
        std::uint32_t step;
    } cases[] = {
        {1000000, 0, 0, 2822},
        {1000000, 130018, 130018, 4410},    // in block 0, not a multiple of 4
        {1000000, 407150, 407150, 100000},  // in block 1
        {614400, 307200, 307200, 30000},    // on a block boundary
        {800000, 799000, 799000, 2822},     // a loop shorter than a half
        {700000, 699998, 699998, 50000},    // a loop of one sample
        {700000, 700000, 0, 50000},         // at the end: from the start
        {700000, 9000001, 0, 50000},        // past the end: from the start
        {700000, 1001, 1000, 50000},        // not on a sample: rounded down
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length) + ", loop start " + std::to_string(c.loopStart));
        const Bytes data = tools::PatternBytes(c.length, c.loopStart + 7);
        PutWave("bgm\\loop.wav", Mono16(), data);
        const int ch = manager.Play("", "bgm\\loop.wav", 100, -1, -1, c.loopStart, 1, 0, 0);
        ASSERT_GE(ch, 0);
        // At least three wraps of the loop segment and three turns of the ring.
        const std::size_t wanted = std::max<std::size_t>(c.length + 3 * (c.length - c.expectedStart), 4 * 614400);
        while (LastRecord().played.size() < wanted) {
            device->Advance(c.step);
            manager.Pump();
        }
        EXPECT_TRUE(SameBytes(LoopedStream(data, c.expectedStart, wanted), LastRecord().played, wanted));
        manager.Stop(ch, 1, 0);
    }
}

TEST_F(StreamTest, EachRefillWritesTheIdleHalfAtTheFirstPassAfterTheCursorLeftIt) {
    const Bytes data = tools::PatternBytes(2000000, 9);
    PutWave("bgm\\long.wav", Mono16(), data);
    const std::uint32_t step = 8820;
    const int ch = manager.Play("", "bgm\\long.wav", 100, -1, -1, 0, 1, 0, 0);
    ASSERT_GE(ch, 0);
    PlayOn(ch, step, 600);
    std::vector<plat::SoundEvent> locks;
    for (const auto& e : LastRecord().events)
        if (e.kind == plat::SoundEventKind::lock) locks.push_back(e);
    ASSERT_GE(locks.size(), 6u);
    EXPECT_EQ(0, locks[0].a);  // the first half, loaded by Play
    for (std::size_t i = 1; i < locks.size(); ++i) {
        SCOPED_TRACE("refill " + std::to_string(i));
        EXPECT_EQ(static_cast<long>(kHalf), locks[i].b);
        const std::uint32_t playingStart = locks[i].a == 0 ? kHalf : 0;
        // Never the half under the cursor...
        ASSERT_GE(locks[i].cursor, playingStart);
        ASSERT_LT(locks[i].cursor, playingStart + kHalf);
        // ...and the first pass after the cursor entered the other one (Play's own pass for the
        // second half).
        EXPECT_LT(locks[i].cursor - playingStart, i == 1 ? 1u : step);
    }
}

TEST_F(StreamTest, ACutOffFileStreamsSilenceForWhatIsMissing) {
    const Bytes data = tools::PatternBytes(1000000, 5);
    Bytes file = tools::BuildWave(Mono16(), data);
    const std::size_t kept = 700000;  // the header still says 1,000,000 bytes of samples
    file.resize(file.size() - data.size() + kept);
    PutRaw("bgm\\cut.wav", file);
    const int ch = manager.Play("", "bgm\\cut.wav", 100, 1, -1, 0, 1, 0, 0);
    ASSERT_GE(ch, 0);
    PlayOn(ch, 20000, 1000);
    EXPECT_EQ(nullptr, manager.GetBuffer(ch));
    const auto& rec = LastRecord();
    EXPECT_TRUE(SameBytes(data, rec.played, kept));
    EXPECT_TRUE(AllEqual(rec.played, kept, 0));
}

// A "data" chunk whose length runs past the file: the samples are what the file holds, so the
// sound plays them once and frees its channel (no wrapped block count, no hours of silence).
TEST_F(StreamTest, ADataChunkLongerThanItsFileIsCutToTheFile) {
    const struct {
        std::uint32_t claimed;
        std::uint32_t real;  // sample bytes in the file
        int bits;
        std::uint32_t expected;  // the whole frames of them
    } cases[] = {
        {0xFFFFFFFFu, 1000, 8, 1000},                                       // wraps the block count when trusted
        {0xFFFFFFFFu, 1000001, 8, 1000001}, {0x7FFFFFFFu, 2001, 8, 2001},   // hours of silence when trusted
        {0xFFFFFFFEu, 400000, 16, 400000},  {0xFFFFFFFEu, 5001, 16, 5000},  // a cut-off last frame is left out
        {700000, 307201, 8, 307201},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("claimed " + std::to_string(c.claimed) + ", real " + std::to_string(c.real));
        const Bytes data = tools::PatternBytes(c.real, c.real);
        Bytes file = tools::BuildWave(c.bits == 8 ? Mono8() : Mono16(), data);
        file.resize(file.size() - (c.real & 1));  // no pad byte: the file ends with the samples
        const std::size_t dataLengthAt = file.size() - c.real - 4;
        ASSERT_EQ(0, std::memcmp(file.data() + dataLengthAt - 4, "data", 4));
        le::Put32(file.data() + dataLengthAt, c.claimed);
        PutRaw("bgm\\long.wav", file);

        const int ch = manager.Play("", "bgm\\long.wav", 100, 1, -1, 0, 1, 0, 0);
        if (ch < 0) {
            ADD_FAILURE() << "not played";
            continue;
        }
        EXPECT_EQ(c.expected, manager.GetDataLength(ch));
        const bool streamed = c.expected > kHalf;
        EXPECT_EQ(streamed ? 1 : 0, manager.IsStreaming(ch));
        if (streamed) {
            EXPECT_EQ((c.expected + kHalf - 1) / kHalf, manager.GetFileBlockCount(ch));
        }
        PlayOn(ch, 50000, 100);
        const auto& rec = LastRecord();
        EXPECT_TRUE(SameBytes(data, rec.played, c.expected));
        if (streamed) {
            EXPECT_EQ(nullptr, manager.GetBuffer(ch)) << "the stream never ended";
            EXPECT_TRUE(AllEqual(rec.played, c.expected, c.bits == 8 ? 0x80 : 0x00));
        } else {
            EXPECT_EQ(c.expected, rec.bytes);
            EXPECT_EQ(0, manager.IsPlaying(ch)) << "played once to its end";
            manager.Stop(ch, 1, 0);
        }
    }
}

TEST_F(StreamTest, AStreamWhoseFileVanishesIsSkippedUntilItIsBack) {
    const Bytes data = tools::PatternBytes(1000000, 11);
    PutWave("bgm\\gone.wav", Mono16(), data);
    const int ch = manager.Play("", "bgm\\gone.wav", 100, 1, -1, 0, 1, 0, 0);
    ASSERT_GE(ch, 0);
    PlayOn(ch, 10000, 30);  // near the end of the first half
    install.Remove(testsupport::InstallFolders::hdd, "bgm\\gone.wav");
    device->Advance(10000);  // into the second half: the first waits for the next block
    for (int i = 0; i < 5; ++i) EXPECT_EQ(1, manager.Pump());
    EXPECT_EQ(1, manager.GetHalf2Pending(ch));
    EXPECT_EQ(0, manager.GetHalf1Pending(ch));
    PutWave("bgm\\gone.wav", Mono16(), data);
    manager.Pump();
    EXPECT_EQ(1, manager.GetHalf1Pending(ch));
    PlayOn(ch, 10000, 1000);
    EXPECT_TRUE(SameBytes(data, LastRecord().played, data.size()));
}

}  // namespace
