// The logical palette of an 8-bit picture: one entry per colour of its colour table.
#pragma once

#include <cstdint>
#include <vector>

// Entry flag: the colour keeps its own entry when the palette is realised.
constexpr std::uint8_t kPaletteNoCollapse = 0x04;

struct DibPaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};

struct DibPalette {
    std::uint16_t version = 0x300;
    std::vector<DibPaletteEntry> entries;
};
