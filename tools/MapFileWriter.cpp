/*
 * Turns a map held in memory into the bytes of its attribute and map-bottom files and writes both.
 * MapImage is the shared state: Filled sizes its arrays, and Set and PutObstacle change it.
 * WriteMapFiles then hands the arrays to BuildAttributeFile and the obstacle list to
 * BuildBottomFile, each of which checks what its format can hold.
 */
#include "tools/MapFileWriter.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace tools {

MapImage MapImage::Filled(int w, int h, std::uint8_t height, std::uint8_t kind) {
    MapImage m;
    m.width = w;
    m.height = h;
    // A negative side counts as zero cells here, yet width and height keep the given values, so
    // BuildAttributeFile still rejects such a map.
    const std::size_t cells = static_cast<std::size_t>(w > 0 ? w : 0) * static_cast<std::size_t>(h > 0 ? h : 0);
    m.heights.assign(cells, height);
    m.kinds.assign(cells, kind);
    return m;
}

void MapImage::Set(int x, int y, std::uint8_t height, std::uint8_t kind) {
    if (!Contains(x, y)) return;
    // With width 20, cell (3, 2) lands at index 43.
    const auto i = static_cast<std::size_t>(y * width + x);
    heights[i] = height;
    kinds[i] = kind;
}

void MapImage::PutObstacle(const MapObstacle& o) {
    for (MapObstacle& existing : obstacles) {
        if (existing.x == o.x && existing.y == o.y) {
            // The replacement keeps the old list position, so the order of records in the file
            // does not change.
            existing = o;
            return;
        }
    }
    obstacles.push_back(o);
}

Bytes BuildAttributeFile(const MapImage& map) {
    const std::size_t cells = static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height);
    // A negative side makes the product above meaningless, so the range tests come first and the
    // array sizes are compared last.
    if (map.width < 0 || map.width > 255 || map.height < 0 || map.height > 255 || map.heights.size() != cells ||
        map.kinds.size() != cells)
        throw std::invalid_argument("map arrays do not match the map size");
    const std::string header = "MapAttribute3\n";
    Bytes out(header.begin(), header.end());
    out.push_back(static_cast<std::uint8_t>(map.width));
    out.push_back(static_cast<std::uint8_t>(map.height));
    out.insert(out.end(), map.heights.begin(), map.heights.end());
    out.insert(out.end(), map.kinds.begin(), map.kinds.end());
    return out;
}

Bytes BuildBottomFile(const std::vector<MapObstacle>& obstacles) {
    if (obstacles.size() > 0xFFFF) throw std::invalid_argument("more obstacles than the count holds");
    const std::string header = "MapBottom4\n";
    Bytes out(header.begin(), header.end());
    out.push_back(6);
    // Low byte first: 300 obstacles give 0x2C, 0x01.
    out.push_back(static_cast<std::uint8_t>(obstacles.size() & 0xFF));
    out.push_back(static_cast<std::uint8_t>(obstacles.size() >> 8));
    for (const MapObstacle& o : obstacles) {
        // The file keeps type before hp.
        out.insert(out.end(), {o.x, o.y, o.z, o.type, o.hp, o.fix});
    }
    return out;
}

void WriteMapFiles(const std::filesystem::path& root, int n, const MapImage& map) {
    char name[32];
    std::snprintf(name, sizeof(name), "map%02d", n);
    WriteFileBytes(root / "data" / (std::string(name) + ".atr"), BuildAttributeFile(map));
    WriteFileBytes(root / "data" / (std::string(name) + ".btm"), BuildBottomFile(map.obstacles));
}

}  // namespace tools
