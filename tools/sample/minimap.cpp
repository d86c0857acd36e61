// The minimap's overview pictures of every sample map, "data\map%02ds%d.bmp" for the four view
// rotations: the map's cells coloured by terrain, lit by height, obstacles in brown, laid out as
// the minimap places cells, in a 193-pixel square whose corners (the key colour at (0, 1)) stay
// see-through.
#include <array>
#include <cstdio>
#include <filesystem>

#include "battle/turns/AllMap.h"
#include "tools/FileRegistry.h"
#include "tools/SampleCanvas.h"
#include "tools/SampleMaps.h"

namespace {

// Pixels run from 0 to kSquare with both ends included, so the mirrored row kSquare - py below
// also stays in that range.
constexpr int kSide = CAllMap::kSquare + 1;
constexpr tools::Rgba8 kKey{255, 0, 255, 255};

// A colour (0x00RRGGBB) by terrain kind.
std::uint32_t KindColour(int kind) {
    namespace t = tools::terrain;
    switch (kind) {
        case t::kGrass: return 0x5A9A3C;
        case t::kMeadow: return 0x78B04A;
        case t::kField: return 0xB8A850;
        case t::kBroken: return 0x8A7A58;
        case t::kWood: return 0x2E6A2A;
        case t::kRoad: return 0xB09868;
        case t::kShallow: return 0x5A9AD0;
        case t::kSand: return 0xD8C890;
        case t::kMarsh: return 0x5A7A48;
        case t::kSwamp: return 0x4A6040;
        case t::kRiver: return 0x2A62B8;
        case t::kLake: return 0x1E4C9A;
        case t::kRock: return 0x8A8A8A;
        case t::kSlopeLow: return 0x7A9A50;
        case t::kSlope: return 0x8A8A5A;
        case t::kSlopeHigh: return 0x9A9070;
        case t::kPaved: return 0xA8A8A0;
        case t::kYard: return 0xA89068;
        case t::kRuin: return 0x787060;
        case t::kRubble: return 0x686058;
        case t::kCliff: return 0x4A4440;
        default: return 0x202428;
    }
}

// Goes from each pixel back to the cell under it instead of drawing cells one by one, so a turned
// view gets no gaps. Pixels without a cell keep the key colour.
tools::Rgba OverviewPicture(const tools::MapImage& map, int rotation) {
    tools::Rgba c(kSide, kSide, kKey);
    // One flag per cell, row by row like kinds and heights, so the index i below serves all three.
    std::vector<bool> obstacle(static_cast<std::size_t>(map.width * map.height), false);
    for (const tools::MapObstacle& o : map.obstacles)
        if (map.Contains(o.x, o.y)) obstacle[static_cast<std::size_t>(o.y * map.width + o.x)] = true;
    for (int py = 0; py < kSide; ++py) {
        for (int px = 0; px < kSide; ++px) {
            // The row is mirrored: the picture's top row 0 asks for kSquare, its bottom row for 0.
            const plat::POINT cell = CAllMap::PanelToCellAt(rotation, px, CAllMap::kSquare - py);
            const int row = cell.y;
            // In row 5 an x of 10 is column 9; in an odd row an x of 0 gives -1, outside the map.
            const int column = cell.x - (row & 1);  // odd rows are drawn one column on
            if (!map.Contains(column, row)) continue;
            const std::size_t i = static_cast<std::size_t>(row * map.width + column);
            std::uint32_t rgb = KindColour(map.kinds[i]);
            // Height 5 mixes in white with weight 30; from height 20 on the weight stays at 120,
            // so high ground keeps some terrain colour.
            rgb = tools::MixRgb(rgb, 0xFFFFFF, std::min(120, map.heights[i] * 6));
            // Mixed in after the height light, so the brown itself is not paled on high ground.
            if (obstacle[i]) rgb = tools::MixRgb(rgb, 0x5A3A1A, 170);
            c.At(px, py) = {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                            static_cast<std::uint8_t>(rgb), 255};
        }
    }
    // Set last, so this pixel holds the key whatever the loop drew there.
    c.At(0, 1) = kKey;
    return c;
}

void WriteOverviews(const std::filesystem::path& root) {
    for (int n : tools::SampleTacticalMapNumbers()) {
        const tools::MapImage map = tools::SampleTacticalMap(n);
        for (int rotation = 0; rotation < 4; ++rotation) {
            char name[32];
            // The file counts rotations from 1: map 3 in rotation 0 is map03s1.bmp.
            std::snprintf(name, sizeof name, "map%02ds%d.bmp", n, rotation + 1);
            tools::WriteRgbBmp(root / "data" / name, OverviewPicture(map, rotation));
        }
    }
}

static tools::RegisterSample reg("minimap pictures", &WriteOverviews);

}  // namespace
