#include "app/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Every case starts from the program's initial state: generator state 1, refill seed 1 and
// the run-time generator unseeded (seed 1).
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_randomState = 1;
        g_stockRefillSeed = 1;
        CrtSrand(1);
    }
};

// Step by hand: d = rotl16(s, 9) ^ bit 4 of s.
//   0x0001 -> 0x0200; 0x0200 -> 0x0004 (bit 9 wraps to bit 2); 0x0004 -> 0x0800;
//   0x0800 -> 0x0010 (bit 11 wraps to bit 4); 0x0010 -> 0x2000 ^ 1 = 0x2001;
//   0x2001 -> 0x0200 | 0x0040 = 0x0240.
TEST_F(RandomTest, RawStepsFromInitialState) {
    const std::vector<std::uint16_t> expected = {0x0200, 0x0004, 0x0800, 0x0010, 0x2001, 0x0240};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(RandomStep(kRandomRaw), expected[i]) << "step " << i;
        EXPECT_EQ(g_randomState, expected[i]) << "state after step " << i;
    }
}

TEST_F(RandomTest, Draw32TakesHighHalfFirst) {
    EXPECT_EQ(RandomDraw32(), 0x02000004u);
    EXPECT_EQ(RandomDraw32(), 0x08000010u);
    EXPECT_EQ(g_randomState, 0x0010);
}

// Each case: the state before, n, the result, the state after.
TEST_F(RandomTest, StepReducesByLow16BitsOfN) {
    struct Case {
        std::uint16_t state;
        std::uint32_t n;
        std::uint16_t result;
        std::uint16_t after;
    };
    const Case cases[] = {
        {0x0001, 0, 0, 0x0200},             // 0 returns 0 but still steps
        {0x0001, 1, 0, 0x0200},             // anything mod 1
        {0x0001, 0x10000, 0, 0x0200},       // low half 0 counts as 0
        {0x0001, 0x1FFFF, 0x0200, 0x0200},  // low half 0xFFFF counts as raw
        {0x0001, 7, 512 % 7, 0x0200},
        {0x0001, 0x10007, 512 % 7, 0x0200},
        {0x0001, 1000, 512, 0x0200},
        {0x2001, 100, 0x0240 % 100, 0x0240},
        {0x0010, 0x2000, 1, 0x2001},
    };
    for (const Case& c : cases) {
        g_randomState = c.state;
        EXPECT_EQ(RandomStep(c.n), c.result) << "state " << c.state << " n " << c.n;
        EXPECT_EQ(g_randomState, c.after) << "state " << c.state << " n " << c.n;
    }
}

// Run-time generator by hand from seed 1:
//   x1 = 1 * 214013 + 2531011 = 2745024 = 0x0029E2C0 -> 0x0029 = 41
//   x2 = 2745024 * 214013 + 2531011 mod 2^32 = 0xC823F683 -> 0xC823 & 0x7FFF = 0x4823 = 18467
//   x3 = 0x18BE873A -> 0x18BE = 6334
TEST_F(RandomTest, RuntimeGeneratorIsTheClassicLcg) {
    EXPECT_EQ(CrtRand(), 41);
    EXPECT_EQ(CrtRand(), 18467);
    EXPECT_EQ(CrtRand(), 6334);
    // seed 41: 41 * 214013 + 2531011 = 11305544 = 0x00AC8248 -> 0xAC = 172
    CrtSrand(41);
    EXPECT_EQ(CrtRand(), 172);
}

// A zero state takes the run-time generator's next value for the step:
//   41 = 0x0029: rotl16 by 9 = 0x5200, bit 4 of 0x29 is 0 -> 0x5200.
//   Then 18467 = 0x4823: (0x4823 << 9) & 0xFFFF = 0x4600, 0x4823 >> 7 = 0x90, bit 4 is 0 -> 0x4690.
TEST_F(RandomTest, ZeroStateIsFedByRuntimeGenerator) {
    g_randomState = 0;
    EXPECT_EQ(RandomStep(kRandomRaw), 0x5200);
    EXPECT_EQ(g_randomState, 0x5200);

    g_randomState = 0;  // the run-time generator has moved on
    EXPECT_EQ(RandomStep(kRandomRaw), 0x4690);

    CrtSrand(1);
    g_randomState = 0;
    EXPECT_EQ(RandomStep(100), 0x5200 % 100);
    EXPECT_EQ(g_randomState, 0x5200);
}

TEST_F(RandomTest, RollDiceTable) {
    // draws: how many 32-bit values the roll takes, checked through the state after it.
    struct Case {
        int sides, add, count;
        int expected;
        int draws;
    };
    const Case cases[] = {
        {0, 3, 4, 12, 0},
        {0, 5, -2, -10, 0},  // no sides: add * count before the count is looked at
        {6, 1, 0, 0, 0},
        {6, 1, -3, 0, 0},
        // 0x02000004 % 6 = (2^25 + 4) % 6 = (2 + 4) % 6 = 0; 0x08000010 % 6 = (2 + 16) % 6 = 0
        {6, 1, 2, 2, 2},
        // -1 is 0xFFFFFFFF as an unsigned modulus, so the draw passes through whole
        {-1, 0, 1, 0x02000004, 1},
    };
    for (const Case& c : cases) {
        g_randomState = 1;
        std::uint16_t after = 1;
        for (int i = 0; i < 2 * c.draws; ++i) after = RandomStep(kRandomRaw);
        g_randomState = 1;
        EXPECT_EQ(RollDiceSum(c.sides, c.add, c.count), c.expected) << c.sides << "," << c.add << "," << c.count;
        EXPECT_EQ(g_randomState, after) << c.sides << "," << c.add << "," << c.count;
    }
}

TEST_F(RandomTest, RollDiceSumsItsOwnDraws) {
    const std::uint32_t first = RandomDraw32();
    const std::uint32_t second = RandomDraw32();
    const std::uint16_t after = g_randomState;
    const int expected = static_cast<int>(1 + first % 6 + 1 + second % 6);

    g_randomState = 1;
    const int roll = RollDiceSum(6, 1, 2);
    EXPECT_EQ(roll, expected);
    EXPECT_GE(roll, 2);
    EXPECT_LE(roll, 12);
    EXPECT_EQ(g_randomState, after);
}

// From state 0x0040 the draw is 0x80000100: as a signed value it would be negative and
// the roll below 1. Unsigned: (2^31 + 256) % 6 = (2 + 4) % 6 = 0.
TEST_F(RandomTest, RollDiceModuloIsUnsigned) {
    g_randomState = 0x0040;
    EXPECT_EQ(RollDiceSum(6, 1, 1), 1);
}

// seed 1 -> 41; seed 41 -> 172 (above); seed 172: 172 * 214013 + 2531011 = 39341247
// = 0x02584CBF -> 0x0258 = 600; seed 0: 2531011 = 0x269EC3 -> 0x26 = 38.
TEST_F(RandomTest, GameRandomChainsThroughStoredSeed) {
    EXPECT_EQ(GameRandom(), 41);
    EXPECT_EQ(g_stockRefillSeed, 41u);
    CrtRand();  // other use of the run-time generator in between does not matter
    CrtRand();
    EXPECT_EQ(GameRandom(), 172);
    EXPECT_EQ(GameRandom(), 600);
    EXPECT_EQ(g_stockRefillSeed, 600u);

    g_stockRefillSeed = 0;
    EXPECT_EQ(GameRandom(), 38);
    EXPECT_EQ(g_randomState, 1) << "the game's generator is untouched";
}

}  // namespace
