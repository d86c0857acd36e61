// The game's pseudo-random generators: the 16-bit rotating generator every rule draws from,
// and the run-time library's linear congruential generator that feeds it and drives the
// world map's stock refills. Both are bit-exact, since saves and roll orders depend on them.
#pragma once

#include <cstdint>

// State of the game's generator; starts at 1 and travels with every save image.
extern std::uint16_t g_randomState;
// Seed of the stock-refill generator; set from g_randomState when a save image is built or
// applied, advanced by GameRandom.
extern std::uint32_t g_stockRefillSeed;

// Passing this to RandomStep returns the raw 16-bit value.
constexpr std::uint32_t kRandomRaw = 0xFFFF;

// One step of the game's generator: the raw value for kRandomRaw, 0 for 0, else the raw value
// modulo n. Only the low 16 bits of n count. Every call advances the state.
std::uint16_t RandomStep(std::uint32_t n);

// The run-time library's generator as our own code, so results never depend on the platform:
// x := x * 214013 + 2531011 (mod 2^32), each draw returning (x >> 16) & 0x7FFF; seed 1 until
// seeded. Main thread only.
void CrtSrand(std::uint32_t seed);
int CrtRand();

// One draw for the world map's stock refills: seeds the run-time generator with
// g_stockRefillSeed, draws once and keeps the draw as the next seed.
int GameRandom();

// 32 random bits from two steps, high half first (the main window's Random).
std::uint32_t RandomDraw32();

// For tests that script the rolls of a rule: while a source is set, RandomDraw32 (and so
// MainWindow::Random and every dice roll) returns the source's values and leaves the generator's
// state alone. Null restores the generator.
using RandomDrawSource = std::uint32_t (*)();
void SetRandomDrawSource(RandomDrawSource source);

// Sum of `count` rolls of add + (RandomDraw32() mod sides), the modulo taken unsigned; sides 0
// gives add * count without drawing, a count of 0 or less gives 0 (the main window's RollDice).
int RollDiceSum(int sides, int add, int count);
