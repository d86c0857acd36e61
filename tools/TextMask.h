// Texts of the sample pictures (button labels, the game's name) drawn with the game's own
// fonts into a coverage mask, which the picture writers then paint in their own colours.
// Glyphs come one bit per pixel from the platform font layer; drawing them several times larger
// and averaging the blocks back down gives smooth edges.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tools {

// Ink coverage of a drawn text, top row first: 0 is background, 255 full ink.
struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;

    std::uint8_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// The UTF-8 text in a face (CP932 name, as the game names it) of pixelSize pixels and weight,
// rendered `scale` times larger and averaged down. The mask is as wide as the pens' advance and
// pixelSize high, with the font's baseline at its ascent. Throws std::runtime_error when no
// font is installed or pixelSize * scale is outside 1..255.
TextMask RenderTextMask(std::string_view utf8, std::string_view faceCp932, int pixelSize, int weight, int scale);

// The mask grown by radius pixels in every direction (a round pen): what an outline is painted
// from. The size stays the same, so the text needs radius pixels of room at its edges.
TextMask GrowMask(const TextMask& mask, int radius);

// Columns and rows that hold any ink, as [left, right) and [top, bottom); all 0 for no ink.
struct InkBounds {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};
InkBounds InkBoundsOf(const TextMask& mask);

}  // namespace tools
