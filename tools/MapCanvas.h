// Drawing tools for tactical maps: hills, water courses, roads, patches of terrain, walls and
// scattered obstacles, measured between hex centres (odd rows half a cell to the right, rows
// sqrt(3)/2 apart), so shapes look round on the hex grid. Everything is deterministic: the
// same calls give the same map.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/MapFileWriter.h"

namespace tools {

// Terrain kinds by their use on the sample maps (rows of the built-in terrain table).
namespace terrain {
inline constexpr std::uint8_t kVoid = 0;  // outside the playing field: closed, blocks sight
inline constexpr std::uint8_t kGrass = 1;
inline constexpr std::uint8_t kMeadow = 2;
inline constexpr std::uint8_t kField = 3;
inline constexpr std::uint8_t kBroken = 4;
inline constexpr std::uint8_t kWood = 5;
inline constexpr std::uint8_t kRoad = 6;
inline constexpr std::uint8_t kShallow = 7;
inline constexpr std::uint8_t kSand = 8;
inline constexpr std::uint8_t kMarsh = 9;
inline constexpr std::uint8_t kSwamp = 10;
inline constexpr std::uint8_t kRiver = 11;
inline constexpr std::uint8_t kLake = 12;
inline constexpr std::uint8_t kRock = 13;
inline constexpr std::uint8_t kSlopeLow = 14;
inline constexpr std::uint8_t kSlope = 15;
inline constexpr std::uint8_t kSlopeHigh = 16;
inline constexpr std::uint8_t kPaved = 17;
inline constexpr std::uint8_t kYard = 18;
inline constexpr std::uint8_t kRuin = 19;
inline constexpr std::uint8_t kRubble = 40;
inline constexpr std::uint8_t kCliff = 63;  // closed, blocks sight
}  // namespace terrain

// Obstacle types of the map-bottom file.
namespace obstacle {
inline constexpr std::uint8_t kSolid = 0;
inline constexpr std::uint8_t kLow = 1;
inline constexpr std::uint8_t kOther = 2;  // solid for movement, drawn as its own kind
// Solid for movement as well; the raid's gatehouse is built of it, the charge that a detonation
// on it sets off and that the scenario's obstacle hook looks for.
inline constexpr std::uint8_t kCharge = 6;
inline constexpr std::uint8_t kDeck = 3;
inline constexpr std::uint8_t kIndestructible = 255;
}  // namespace obstacle

struct MapCell {
    int x = 0;
    int y = 0;
    bool operator==(const MapCell&) const = default;
};

struct MapPoint {
    double x = 0;
    double y = 0;
};

class MapCanvas {
public:
    MapCanvas(int width, int height, std::uint32_t seed);

    MapImage& Image() { return m_image; }
    const MapImage& Image() const { return m_image; }
    int Width() const { return m_image.width; }
    int Height() const { return m_image.height; }

    std::uint8_t HeightAt(int x, int y) const;
    std::uint8_t KindAt(int x, int y) const;
    void SetHeight(int x, int y, int height);
    void SetKind(int x, int y, std::uint8_t kind);

    // A value 0 <= v < 1 fixed for the cell and the salt.
    double Noise(int x, int y, std::uint32_t salt) const;
    // Distance between the hex centre of cell (x, y) and a point given in cell coordinates.
    static double CentreDistance(int x, int y, MapPoint p);
    // Distance between the hex centre of a cell and a polyline of points in cell coordinates.
    static double LineDistance(int x, int y, const std::vector<MapPoint>& line);

    // Calls f for every cell.
    void ForEach(const std::function<void(int x, int y)>& f) const;
    // Every cell's ground: height base plus up to `roughness` of noise, kinds chosen by noise
    // from the given list.
    void Ground(int base, int roughness, const std::vector<std::uint8_t>& kinds);
    // Adds a round hill that rises smoothly to `peak` at its centre and ends at `radius`.
    void Hill(MapPoint centre, double radius, int peak);
    // Cells within `radius` of the point take the kind (heights stay).
    void Patch(MapPoint centre, double radius, std::uint8_t kind);
    // A water course along the line: `kind` within halfWidth at height `level`, `bank` for one
    // cell beyond, where the ground is lowered towards the water.
    void Water(const std::vector<MapPoint>& line, double halfWidth, std::uint8_t kind, int level, std::uint8_t bank);
    // A road along the line; it does not cover water, walls or `keep` kinds.
    void Road(const std::vector<MapPoint>& line, double halfWidth, const std::vector<std::uint8_t>& keep);
    // Slopes and rock by height: kSlopeLow, kSlope, kSlopeHigh from each threshold up, kRock at
    // the last; only open ground (grass, meadow, field, broken ground, wood) changes.
    void Slopes(int low, int mid, int high, int rock);
    // The outermost ring of cells becomes kVoid, keeping the height beside it.
    void Border();

    // Obstacles; a second one at the same cell replaces the first.
    void Put(int x, int y, std::uint8_t z, std::uint8_t type, std::uint8_t hp, std::uint8_t fix = 0);
    // A line of obstacles from one cell to another (a row, a column or a slant), skipping the
    // cells listed as openings: walls, palisades, hedges.
    void Wall(MapCell from, MapCell to, std::uint8_t z, std::uint8_t type, std::uint8_t hp,
              const std::vector<MapCell>& openings = {});
    // Obstacles on cells of the given kind within radius, where Noise(salt) < density.
    void Scatter(MapPoint centre, double radius, std::uint8_t kind, double density, std::uint32_t salt, std::uint8_t z,
                 std::uint8_t type, std::uint8_t hp);
    // A bridge along the line from one cell to another: a deck on every water cell of it.
    void Bridge(MapCell from, MapCell to, std::uint8_t z, std::uint8_t hp);
    bool HasObstacle(int x, int y) const;

private:
    MapImage m_image;
    std::uint32_t m_seed;
};

}  // namespace tools
