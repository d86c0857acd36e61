/*
 * Computes effect animations from the entry number alone, so each run gives the same bytes. Entry
 * builds one unpacked animation, SampleAnimationEntries collects them in number order, and
 * SampleAnimationPack compresses them into a pack.
 */
#include "tools/SampleAnimations.h"

#include <cmath>

#include "platform/LittleEndian.h"
#include "tools/PackWriter.h"

namespace tools {
namespace {

struct Look {
    std::uint8_t r, g, b;
};

// One colour family per group of entries: fire, ice, light, shadow, earth, wind, steel.
constexpr Look kLooks[] = {
    {255, 120, 30}, {120, 200, 255}, {255, 250, 200}, {120, 60, 160}, {170, 120, 60}, {160, 255, 170}, {210, 210, 220},
};

Bytes Entry(int n) {
    // Between 6 and 15 frames, which also keeps the divisor frames - 1 below from being zero.
    const int frames = 6 + n % 10;
    Bytes out(4 + 8 * static_cast<std::size_t>(frames));
    le::Put32(out.data(), static_cast<std::uint32_t>(frames));
    const Look look = kLooks[n % 7];
    for (int f = 0; f < frames; ++f) {
        const double t = double(f) / (frames - 1);  // 0 .. 1 over the effect
        std::uint8_t* p = out.data() + 4 + 8 * f;
        p[0] = static_cast<std::uint8_t>(40 + 160 * std::sin(t * 3.14159265 * 0.5));  // grows
        p[1] = static_cast<std::uint8_t>(255 * (1.0 - t * t));                        // fades
        p[2] = look.r;
        p[3] = look.g;
        p[4] = look.b;
        // Each frame turns a further 16/256 of a circle, wrapping at 256: entry 10, frame 2 gives
        // 402, stored as 146.
        p[5] = static_cast<std::uint8_t>((n * 37 + f * 16) & 0xFF);
        // 33, 50 or 67 milliseconds, the same for all frames of an entry.
        le::Put16(p + 6, static_cast<std::uint16_t>(33 + (n % 3) * 17));
    }
    return out;
}

}  // namespace

std::vector<Bytes> SampleAnimationEntries() {
    std::vector<Bytes> entries;
    for (int n = 0; n < kSampleAnimationEntries; ++n) entries.push_back(Entry(n));
    return entries;
}

Bytes SampleAnimationPack() { return BuildPack(SampleAnimationEntries(), true); }

}  // namespace tools
