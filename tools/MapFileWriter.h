// Writers of the two tactical map files: the attribute file ("MapAttribute3\n", u8 width,
// u8 height, the heights and the terrain kinds in cell index order) and the map-bottom file
// ("MapBottom4\n", u8 record size 6, u16 count, records {x, y, z, type, hp, fix}).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/FileRegistry.h"

namespace tools {

struct MapObstacle {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t z = 0;
    std::uint8_t type = 0;
    std::uint8_t hp = 0;
    std::uint8_t fix = 0;
};

// A map as its two files hold it: per-cell arrays of width x height bytes (index y * width + x).
struct MapImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> heights;
    std::vector<std::uint8_t> kinds;
    std::vector<MapObstacle> obstacles;

    // A map of w x h cells, every cell at the given height and kind, no obstacles.
    static MapImage Filled(int w, int h, std::uint8_t height, std::uint8_t kind);
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Cells outside the map are ignored.
    void Set(int x, int y, std::uint8_t height, std::uint8_t kind);
    // Replaces the obstacle at (x, y) when there is one, else appends it.
    void PutObstacle(const MapObstacle& o);
};

// Throws std::invalid_argument when the size does not fit a byte or the arrays do not match it.
Bytes BuildAttributeFile(const MapImage& map);
// Throws std::invalid_argument for more than 65,535 obstacles.
Bytes BuildBottomFile(const std::vector<MapObstacle>& obstacles);

// Writes "data/map%02d.atr" and "data/map%02d.btm" of map n below root.
void WriteMapFiles(const std::filesystem::path& root, int n, const MapImage& map);

}  // namespace tools
