/*
 * Builds the fixed 256-colour palette, finds the closest palette index for a free colour, blends
 * colours and saves colour canvases as PNG or BMP files. The blend also serves the palette, whose
 * ramps are blends between two end colours. The table is built on first request and then kept, and
 * the nearest-colour search reads that same table, so callers need no set-up step.
 */
#include "tools/SampleCanvas.h"

#include <limits>

#include "tools/BmpWriter.h"
#include "tools/PngWriter.h"

namespace tools {
namespace {

int Channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// Each channel must lie in 0..255: nothing is masked here, so a larger value would spill into its
// neighbour.
std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

// steps colours from a to b, both ends included, from index `first` on.
void Ramp(std::vector<std::uint32_t>& p, std::size_t first, int steps, std::uint32_t a, std::uint32_t b) {
    // Needs at least two steps because of the division by steps - 1. Twelve steps give the weights
    // 0, 23, 46 and so on up to 255, so the last entry is exactly b.
    for (int i = 0; i < steps; ++i) p[first + static_cast<std::size_t>(i)] = MixRgb(a, b, i * 255 / (steps - 1));
}

std::vector<std::uint32_t> BuildPalette() {
    // Entries 12 to 15 are not set below and stay black.
    std::vector<std::uint32_t> p(256, 0);
    const std::uint32_t low[12] = {0x000000, 0x800000, 0x008000, 0x808000, 0xFF00FF, 0x800080,
                                   0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0, 0x001CCA, 0x8A2B00};
    for (int i = 0; i < 12; ++i) p[static_cast<std::size_t>(i)] = low[i];
    for (int i = 0; i < 64; ++i) {
        // g ends at 252, which keeps the sums within a byte: blue reaches 64 + 189 = 253, the
        // golds' red 96 + 157 = 253.
        const std::uint32_t g = static_cast<std::uint32_t>(i * 4);
        p[static_cast<std::size_t>(16 + i)] = g << 16 | g << 8 | g;                                   // greys
        p[static_cast<std::size_t>(80 + i)] = (g / 4) << 16 | (g / 2) << 8 | (64 + g * 3 / 4);        // blues
        p[static_cast<std::size_t>(144 + i)] = (96 + g * 5 / 8) << 16 | (64 + g / 2) << 8 | (g / 8);  // golds
    }
    // Shades the title buttons' labels and borders are mixed from, so their smoothed edges
    // find near colours: the face blue to cream, the lit face to light gold, greys of the
    // disabled button, the gold border and the labels' shadow.
    Ramp(p, 208, 12, Rgb(34, 68, 166), Rgb(255, 248, 225));
    // Each ramp starts where the one before it ends (208 + 12 = 220), and the last stops at 245,
    // just below the reserved colours.
    Ramp(p, 220, 10, Rgb(52, 104, 220), Rgb(255, 232, 150));
    Ramp(p, 230, 6, Rgb(96, 96, 100), Rgb(176, 176, 180));
    Ramp(p, 236, 4, Rgb(150, 112, 44), Rgb(255, 236, 170));
    Ramp(p, 240, 6, Rgb(10, 14, 40), Rgb(30, 50, 120));
    const std::uint32_t high[10] = {0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                    0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (int i = 0; i < 10; ++i) p[static_cast<std::size_t>(246 + i)] = high[i];
    return p;
}

}  // namespace

const std::vector<std::uint32_t>& UiPalette() {
    static const std::vector<std::uint32_t> palette = BuildPalette();
    return palette;
}

std::uint8_t NearestUiIndex(std::uint32_t rgb) {
    const std::vector<std::uint32_t>& p = UiPalette();
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < 256; ++i) {
        // The same magenta stands again at 253, so 0xFF00FF yields 253 and stays opaque.
        if (i == kSampleKeyIndex) continue;
        const std::uint32_t c = p[static_cast<std::size_t>(i)];
        const int dr = Channel(c, 16) - Channel(rgb, 16);
        const int dg = Channel(c, 8) - Channel(rgb, 8);
        const int db = Channel(c, 0) - Channel(rgb, 0);
        // Green weighs most, blue least, as the eye sees differences.
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        // On a tie the lowest index wins: black gives 0, though 12 to 16 are black too.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

// Adding 127 rounds to the nearest value instead of down; weight must stay in 0..255.
std::uint32_t MixRgb(std::uint32_t a, std::uint32_t b, int weight) {
    auto mix = [&](int shift) { return (Channel(a, shift) * (255 - weight) + Channel(b, shift) * weight + 127) / 255; };
    return Rgb(mix(16), mix(8), mix(0));
}

void WriteRgbaPng(const std::filesystem::path& file, const Rgba& c) {
    PngImage im;
    im.width = c.w;
    im.height = c.h;
    im.colorType = kPngRgba;
    im.pixels = c.RgbaBytes();
    WriteFileBytes(file, WritePng(im));
}

void WriteRgbBmp(const std::filesystem::path& file, const Rgba& c) {
    BmpImage im;
    im.width = c.w;
    im.height = c.h;
    im.bitCount = 24;
    im.pixels = c.Bgr();
    WriteFileBytes(file, WriteBmp(im));
}

}  // namespace tools
