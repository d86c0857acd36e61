/*
 * Paints the terrain textures from integer noise and keeps them, paired with wall colours, in one
 * table that is built once and then only read. A kind number is mapped to a family, the family's
 * recipe gives a colour for each texel from its position and a seed, and the packed results fill a
 * texture. The randomness is a pure function of position and seed, so every run paints the same
 * pictures. The first request for a look or an object texture builds the whole table; later ones
 * only index it.
 */
#include "drawlib/TerrainLook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace draw {
namespace {

constexpr int kSide = Texture::kSide;

// The arithmetic is unsigned, so overflow wraps by definition and negative inputs are harmless.
// The shifts fold high bits down, which matters because Random01 keeps only the low 16.
std::uint32_t Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Both ends are reachable: 0 gives 0.0 and 0xFFFF gives exactly 1.0.
float Random01(int x, int y, int seed) { return static_cast<float>(Hash(x, y, seed) & 0xFFFF) / 65535.0f; }

// Smooth noise that repeats every 64 texels: a lattice of `cells` points a side, blended.
float Noise(int x, int y, int cells, int seed) {
    const float step = static_cast<float>(kSide) / static_cast<float>(cells);
    const float fx = static_cast<float>(x) / step, fy = static_cast<float>(y) / step;
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    // Smoothstep has zero slope at 0 and 1, so neighbouring cells join without a visible crease;
    // 0.25 becomes about 0.156.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // The modulo makes the last cell blend back into lattice column or row 0, which is what lets
    // the tile repeat. With 4 cells and x = 63, fx is 3.94, so the right-hand point is 4 % 4 = 0.
    // Coordinates must not be negative, as both the truncation above and % would then misplace the
    // lattice point.
    auto at = [&](int cx, int cy) { return Random01(cx % cells, cy % cells, seed); };
    const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

float Octaves(int x, int y, int seed) {
    // The weights add up to 1, so the sum stays within 0..1 like each layer. Each layer takes its
    // own seed to keep the lattices unrelated.
    return 0.5f * Noise(x, y, 4, seed) + 0.3f * Noise(x, y, 8, seed + 1) + 0.2f * Noise(x, y, 16, seed + 2);
}

struct Rgb {
    float r, g, b;
};

std::uint32_t Pack(Rgb c) {
    // Clamping must come before the cast, since converting a negative float to unsigned is
    // undefined and a value above 255 would spill into the next channel.
    auto ch = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f)); };
    return 0xFF000000u | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
}

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Shade(Rgb a, float f) { return {a.r * f, a.g * f, a.b * f}; }

enum class Family {
    Blocked,
    Grass,
    Earth,
    Snow,
    Road,
    Ice,
    Sand,
    Swamp,
    Shallows,
    Water,
    River,
    Lava,
    Cave,
    Maze,
    Forest,
    Unnamed,
    Forbidden
};

// Numbers without a case, 41 to 62 within the table's range, fall to Unnamed, whose recipe tints
// them apart by seed.
Family FamilyOf(int kind) {
    switch (kind) {
        case 0: return Family::Blocked;
        case 1:
        case 2:
        case 3:
        case 20:
        case 21:
        case 22: return Family::Grass;
        case 4:
        case 23: return Family::Earth;
        case 5:
        case 24: return Family::Snow;
        case 6:
        case 25:
        case 26: return Family::Road;
        case 7:
        case 27:
        case 28: return Family::Ice;
        case 8:
        case 29: return Family::Sand;
        case 9:
        case 30: return Family::Swamp;
        case 10:
        case 31: return Family::Shallows;
        case 11:
        case 32: return Family::Water;
        case 12:
        case 33:
        case 34: return Family::River;
        case 13:
        case 35: return Family::Lava;
        case 14:
        case 15:
        case 16:
        case 36:
        case 37: return Family::Cave;
        case 17:
        case 18:
        case 19:
        case 38:
        case 39: return Family::Maze;
        case 40: return Family::Forest;
        case 63: return Family::Forbidden;
        default: return Family::Unnamed;
    }
}

// One texel of a family's texture; `seed` makes kinds of one family differ.
Rgb Texel(Family f, int x, int y, int seed) {
    const float n = Octaves(x, y, seed);
    // Independent for each texel, unlike the smooth n, so it serves as grain and as a rare-event
    // test: speck > 0.93 picks roughly 7 texels in 100.
    const float speck = Random01(x, y, seed + 7);
    switch (f) {
        case Family::Grass: {
            Rgb c = Mix({52, 104, 38}, {96, 150, 58}, n);
            if (speck > 0.93f) c = Mix(c, {140, 190, 80}, 0.6f);
            if (speck < 0.05f) c = Shade(c, 0.75f);
            return c;
        }
        case Family::Earth: {
            Rgb c = Mix({104, 78, 48}, {150, 118, 76}, n);
            if (speck > 0.95f) c = {170, 160, 140};
            return c;
        }
        case Family::Snow: return Mix({206, 214, 228}, {246, 248, 252}, n);
        case Family::Road: {
            // Cobbles: rows of stones, each row shifted, with darker joints.
            const int row = y / 8, sx = (x + (row & 1) * 5) % 10, sy = y % 8;
            // The random value is taken per stone, not per texel, so a stone has one base tone and
            // n only mottles it. Texel (12, 9) is in row 1, shifted to 17, hence stone 1 at sx 7.
            Rgb c =
                Mix({126, 114, 96}, {168, 154, 128}, Random01((x + (row & 1) * 5) / 10, row, seed) * 0.7f + n * 0.3f);
            if (sx == 0 || sy == 0) c = Shade(c, 0.7f);
            return c;
        }
        case Family::Ice: {
            Rgb c = Mix({150, 196, 226}, {200, 230, 246}, n);
            // Draws thin diagonal cracks where 3x + 5y, modulo 37, comes within 0.8 of a noise
            // value scaled to 0..10; the noise bends the lines.
            if (std::abs(((x * 3 + y * 5) % 37) - Noise(x, y, 8, seed + 3) * 10) < 0.8f) c = {236, 246, 255};
            return c;
        }
        case Family::Sand: {
            // The period of 16 rows fits a 64-texel side four times, so the ripples meet at the
            // top and bottom edges. The n term shifts the phase by up to 6 rows to make them wavy.
            const float ripple = 0.5f + 0.5f * std::sin((static_cast<float>(y) + n * 6) * 6.2831853f / 16.0f);
            return Mix(Mix({196, 170, 104}, {226, 204, 140}, ripple * 0.6f + speck * 0.4f), {210, 186, 120}, 0.3f);
        }
        case Family::Swamp: {
            const Rgb mud = Mix({70, 84, 44}, {96, 108, 56}, speck);
            // Low noise becomes pools, the rest mud. Below 0.42 the blend factor n * 2 stays under
            // 0.84.
            return n < 0.42f ? Mix({36, 58, 52}, {50, 74, 64}, n * 2) : mud;
        }
        case Family::Shallows: {
            const float wave = 0.5f + 0.5f * std::sin((static_cast<float>(x + y) + n * 10) * 6.2831853f / 21.0f);
            return Mix({70, 150, 160}, {120, 190, 190}, wave * 0.5f + n * 0.5f);
        }
        case Family::Water: {
            const float wave = 0.5f + 0.5f * std::sin((static_cast<float>(x) * 0.5f + static_cast<float>(y) + n * 12) *
                                                      6.2831853f / 16.0f);
            Rgb c = Mix({28, 62, 138}, {52, 96, 178}, n);
            if (wave > 0.92f) c = Mix(c, {150, 190, 240}, 0.5f);
            return c;
        }
        case Family::River: {
            const float flow = 0.5f + 0.5f * std::sin((static_cast<float>(y) * 0.3f + static_cast<float>(x) + n * 9) *
                                                      6.2831853f / 12.8f);
            return Mix(Mix({40, 88, 168}, {70, 126, 200}, n), {160, 200, 240}, flow > 0.9f ? 0.4f : 0.0f);
        }
        case Family::Lava: {
            const float crust = Noise(x, y, 8, seed + 5);
            if (crust > 0.58f) return Mix({40, 24, 20}, {70, 40, 28}, speck);
            // Heat grows with the distance below the crust threshold: 0.58 gives red, 0.38 gives
            // 0.6 of the way to yellow, and about 0.25 or less gives full yellow.
            return Mix({220, 70, 20}, {255, 200, 60}, std::clamp((0.58f - crust) * 3.0f, 0.0f, 1.0f));
        }
        case Family::Cave: return Mix({54, 52, 56}, {92, 88, 90}, n * 0.8f + speck * 0.2f);
        case Family::Maze: {
            Rgb c = Mix({86, 76, 108}, {118, 106, 140}, n);
            if (x % 16 == 0 || y % 16 == 0) c = Shade(c, 0.6f);
            return c;
        }
        case Family::Forest: {
            const float leaves = Noise(x, y, 16, seed + 9);
            return Mix({24, 62, 28}, {58, 112, 46}, leaves * 0.7f + n * 0.3f);
        }
        case Family::Unnamed: {
            // Seeds are kind * 31 + 5, and 31 shares no factor with 22, so the 22 unnamed kinds
            // each get a different hue: kind 41 gives 0, kind 42 gives 9.
            const float hue = static_cast<float>(seed % 22) / 22.0f;
            return Mix(Mix({118, 118, 104}, {150, 140, 120}, n), {120 + 80 * hue, 140 - 40 * hue, 110}, 0.3f);
        }
        case Family::Forbidden: return Mix({60, 28, 26}, {100, 46, 40}, n * 0.7f + speck * 0.3f);
        case Family::Blocked: return Mix({34, 34, 42}, {56, 56, 66}, n);
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return {128, 128, 128};
}

std::uint32_t WallOf(Family f) {
    switch (f) {
        case Family::Grass:
        case Family::Earth:
        case Family::Forest: return 0xFF6E5537u;
        case Family::Snow: return 0xFFC4CAD6u;
        case Family::Road: return 0xFF786E5Eu;
        case Family::Ice: return 0xFF8CB4D2u;
        case Family::Sand: return 0xFFB4965Fu;
        case Family::Swamp: return 0xFF46462Du;
        case Family::Shallows:
        case Family::Water:
        case Family::River: return 0xFF2A4A84u;
        case Family::Lava: return 0xFF782814u;
        case Family::Cave: return 0xFF37373Cu;
        case Family::Maze: return 0xFF50465Fu;
        case Family::Unnamed: return 0xFF6A665Au;
        case Family::Forbidden: return 0xFF461E1Au;
        case Family::Blocked: return 0xFF24242Au;
    }
    return 0xFF606060u;
}

std::unique_ptr<Texture> MakeTexture(Family f, int seed) {
    auto t = std::make_unique<Texture>();
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) t->texels[y * kSide + x] = Pack(Texel(f, x, y, seed));
    return t;
}

// The entries in kinds point into textures owned by the same object, so they are valid exactly as
// long as it lives.
struct Looks {
    std::array<std::unique_ptr<Texture>, 64> textures;
    std::array<KindLook, 64> kinds;
    std::unique_ptr<Texture> stone, wood;
    Looks() {
        for (int k = 0; k < 64; ++k) {
            const Family f = FamilyOf(k);
            // Seeds lie 31 apart while the recipes add at most 9, so no two kinds share a noise
            // layer.
            textures[static_cast<std::size_t>(k)] = MakeTexture(f, k * 31 + 5);
            kinds[static_cast<std::size_t>(k)] = {textures[static_cast<std::size_t>(k)].get(), WallOf(f)};
        }
        stone = std::make_unique<Texture>();
        wood = std::make_unique<Texture>();
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Stone: blocks of 16 x 10 with mortar; wood: planks 8 texels wide with grain.
                const int row = y / 10, bx = (x + (row & 1) * 8) % 16;
                Rgb s = Mix({118, 116, 112}, {160, 156, 150}, Octaves(x, y, 901));
                // Odd rows are shifted by half a block: joints fall at x = 0, 16, 32 in row 0 and
                // at 8, 24, 40 in row 1.
                if (bx == 0 || y % 10 == 0) s = {84, 82, 80};
                stone->texels[y * kSide + x] = Pack(s);
                // Runs through the noise four times down the tile, so the grain still meets at its
                // edges.
                Rgb w = Mix({120, 82, 46}, {164, 118, 70}, Noise(x, y * 4 % kSide, 8, 907));
                if (x % 8 == 0) w = {80, 52, 30};
                wood->texels[y * kSide + x] = Pack(w);
            }
    }
};

// A function-local static is initialised once, even with several threads calling, and the
// references handed out stay valid until program exit.
const Looks& TheLooks() {
    static const Looks looks;
    return looks;
}

}  // namespace

// The mask keeps the index within the 64 entries for any int: 64 gives 0, 70 gives 6 and -1 gives
// 63.
const KindLook& LookOfKind(int kind) { return TheLooks().kinds[static_cast<std::size_t>(kind & 63)]; }
const Texture& StoneTexture() { return *TheLooks().stone; }
const Texture& WoodTexture() { return *TheLooks().wood; }
std::uint32_t StoneWall() { return 0xFF5E5C58u; }
std::uint32_t WoodWall() { return 0xFF5A3C22u; }
std::uint32_t FoliageColour() { return 0xFF2E6E2Eu; }

}  // namespace draw
