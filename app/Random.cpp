#include "app/Random.h"

std::uint16_t g_randomState = 1;
// Matches the state it is copied from, so a draw before the first save image equals one after it.
std::uint32_t g_stockRefillSeed = 1;

namespace {

std::uint32_t g_crtState = 1;
RandomDrawSource g_drawSource = nullptr;

std::uint16_t RotateLeft16(std::uint16_t v, unsigned places) {
    return static_cast<std::uint16_t>((v << places) | (v >> (16 - places)));
}

}  // namespace

void CrtSrand(std::uint32_t seed) { g_crtState = seed; }

int CrtRand() {
    g_crtState = g_crtState * 214013u + 2531011u;  // unsigned, so it wraps mod 2^32
    return static_cast<int>((g_crtState >> 16) & 0x7FFF);
}

std::uint16_t RandomStep(std::uint32_t n) {
    std::uint16_t s = g_randomState;
    // A zero state would stay zero for ever; the run-time generator feeds this one step.
    if (s == 0) {
        s = static_cast<std::uint16_t>(CrtRand());
    }
    const std::uint16_t d = RotateLeft16(s, 9) ^ static_cast<std::uint16_t>((s >> 4) & 1);
    g_randomState = d;

    const std::uint16_t range = static_cast<std::uint16_t>(n & 0xFFFF);
    if (range == 0xFFFF) {
        return d;
    }
    if (range == 0) {
        return 0;
    }
    return static_cast<std::uint16_t>(d % range);
}

int GameRandom() {
    CrtSrand(g_stockRefillSeed);
    const int value = CrtRand();
    g_stockRefillSeed = static_cast<std::uint32_t>(value);
    return value;
}

void SetRandomDrawSource(RandomDrawSource source) { g_drawSource = source; }

std::uint32_t RandomDraw32() {
    if (g_drawSource != nullptr) return g_drawSource();
    // Two separate statements: the high half is drawn first.
    const std::uint32_t high = RandomStep(kRandomRaw);
    const std::uint32_t low = RandomStep(kRandomRaw);
    return (high << 16) | low;
}

int RollDiceSum(int sides, int add, int count) {
    // Sums wrap as 32-bit values instead of overflowing a signed int.
    if (sides == 0) {
        return static_cast<int>(static_cast<std::uint32_t>(add) * static_cast<std::uint32_t>(count));
    }
    if (count <= 0) {
        return 0;
    }
    const std::uint32_t range = static_cast<std::uint32_t>(sides);
    std::uint32_t sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += static_cast<std::uint32_t>(add) + RandomDraw32() % range;
    }
    return static_cast<int>(sum);
}
