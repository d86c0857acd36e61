/*
 * Draws heights, ground kinds and obstacles into one MapImage. Shapes are given in cell
 * coordinates, and distances are measured between cell centres on a grid whose odd rows sit half a
 * cell to the right, as in a hex layout. Several drawing calls read what earlier ones left, so
 * their order shapes the result: Ground overwrites every cell, Slopes changes only open ground,
 * and Road goes round water and obstacles already present. Chance comes from Noise, which depends
 * on seed, cell and salt alone, so the same calls give the same map.
 */
#include "tools/MapCanvas.h"

#include <algorithm>
#include <cmath>

namespace tools {
namespace {

constexpr double kRowStep = 0.8660254037844386;  // sqrt(3) / 2

// With rows sqrt(3)/2 apart, the half-cell shift puts the six neighbours of a cell at distance 1:
// from (0,0) to (0,1) it is hypot(0.5, 0.866).
MapPoint CentreOf(int x, int y) { return {x + ((y & 1) ? 0.5 : 0.0), y * kRowStep}; }

// A point in cell coordinates placed as a cell centre would be (without the odd-row shift).
MapPoint Placed(MapPoint p) { return {p.x, p.y * kRowStep}; }

double SegmentDistance(MapPoint p, MapPoint a, MapPoint b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // t is the position of p's projection along the segment; clamping it makes points beyond an
    // end measure to that end. A segment of zero length counts as a point, which avoids dividing
    // by zero.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The kinds that Slopes may replace; it leaves others as they are.
bool IsOpenGround(std::uint8_t kind) {
    using namespace terrain;
    return kind == kGrass || kind == kMeadow || kind == kField || kind == kBroken || kind == kWood;
}

bool IsWater(std::uint8_t kind) {
    using namespace terrain;
    return kind == kRiver || kind == kLake || kind == kShallow;
}

}  // namespace

MapCanvas::MapCanvas(int width, int height, std::uint32_t seed)
    : m_image(MapImage::Filled(width, height, 10, terrain::kGrass)), m_seed(seed) {}

// Off the map this reads 0, a height SetHeight never stores.
std::uint8_t MapCanvas::HeightAt(int x, int y) const {
    return m_image.Contains(x, y) ? m_image.heights[static_cast<std::size_t>(y * m_image.width + x)] : 0;
}

std::uint8_t MapCanvas::KindAt(int x, int y) const {
    return m_image.Contains(x, y) ? m_image.kinds[static_cast<std::size_t>(y * m_image.width + x)] : 0;
}

// Cells off the map are ignored and heights are held to 1..59, so shapes may hang over the edge
// and hills may add up past the top.
void MapCanvas::SetHeight(int x, int y, int height) {
    if (!m_image.Contains(x, y)) return;
    m_image.heights[static_cast<std::size_t>(y * m_image.width + x)] =
        static_cast<std::uint8_t>(std::clamp(height, 1, 59));
}

void MapCanvas::SetKind(int x, int y, std::uint8_t kind) {
    if (!m_image.Contains(x, y)) return;
    m_image.kinds[static_cast<std::size_t>(y * m_image.width + x)] = kind;
}

// Hashes with wrapping 32-bit arithmetic and keeps 24 bits, giving a value from 0 up to but not
// including 1. Different salts give separate patterns. Ground uses 1 to 4, so a Scatter call with
// salt 2 or 4 would draw the same numbers for a cell as Ground did.
double MapCanvas::Noise(int x, int y, std::uint32_t salt) const {
    std::uint32_t h = m_seed ^ (salt * 0x9E3779B9u);
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / double(0x1000000);
}

double MapCanvas::CentreDistance(int x, int y, MapPoint p) {
    const MapPoint c = CentreOf(x, y);
    const MapPoint q = Placed(p);
    return std::hypot(c.x - q.x, c.y - q.y);
}

double MapCanvas::LineDistance(int x, int y, const std::vector<MapPoint>& line) {
    const MapPoint c = CentreOf(x, y);
    if (line.size() == 1) return CentreDistance(x, y, line[0]);
    // An empty line keeps this large value, so no cell is near enough to be painted.
    double best = 1e9;
    for (std::size_t i = 1; i < line.size(); ++i) {
        best = std::min(best, SegmentDistance(c, Placed(line[i - 1]), Placed(line[i])));
    }
    return best;
}

void MapCanvas::ForEach(const std::function<void(int x, int y)>& f) const {
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) f(x, y);
    }
}

void MapCanvas::Ground(int base, int roughness, const std::vector<std::uint8_t>& kinds) {
    ForEach([&](int x, int y) {
        // Two octaves of noise over 3-cell blocks keep neighbouring cells close in height.
        const double coarse = Noise(x / 3, y / 3, 1);
        const double fine = Noise(x, y, 2);
        // The blend stays below 1, so the cast adds 0 to roughness: base 10 with roughness 3 gives
        // 10 to 13.
        SetHeight(x, y, base + static_cast<int>((coarse * 0.7 + fine * 0.3) * (roughness + 1)));
        const double pick = Noise(x / 2, y / 2, 3) * 0.8 + Noise(x, y, 4) * 0.2;
        // Scales pick to an index, so listing a kind twice raises its share. The list must hold at
        // least one kind.
        SetKind(x, y, kinds[std::min(kinds.size() - 1, static_cast<std::size_t>(pick * kinds.size()))]);
    });
}

void MapCanvas::Hill(MapPoint centre, double radius, int peak) {
    ForEach([&](int x, int y) {
        const double d = CentreDistance(x, y, centre) / radius;
        if (d >= 1) return;
        // A smooth bell: flat at the top, steepest halfway down.
        const double rise = 0.5 * (1 + std::cos(d * 3.14159265358979));
        // Adds to the height already there, so overlapping hills pile up. A peak of 8 raises the
        // centre by 8 and a cell halfway out by 4.
        SetHeight(x, y, HeightAt(x, y) + static_cast<int>(std::lround(peak * rise)));
    });
}

void MapCanvas::Patch(MapPoint centre, double radius, std::uint8_t kind) {
    ForEach([&](int x, int y) {
        if (CentreDistance(x, y, centre) < radius) SetKind(x, y, kind);
    });
}

void MapCanvas::Water(const std::vector<MapPoint>& line, double halfWidth, std::uint8_t kind, int level,
                      std::uint8_t bank) {
    ForEach([&](int x, int y) {
        const double d = LineDistance(x, y, line);
        if (d < halfWidth) {
            SetKind(x, y, kind);
            SetHeight(x, y, level);
        } else if (d < halfWidth + 1.0 && !IsWater(KindAt(x, y))) {
            SetKind(x, y, bank);
            // The bank is lowered to at most level + 2 and never raised: at level 5, height 12
            // becomes 7 and height 6 stays.
            SetHeight(x, y, std::min<int>(HeightAt(x, y), level + 2));
        }
    });
}

// Changes the kind only, not the height. Water and obstacles must be placed earlier for the road
// to go round them; Water drawn later paints over it.
void MapCanvas::Road(const std::vector<MapPoint>& line, double halfWidth, const std::vector<std::uint8_t>& keep) {
    ForEach([&](int x, int y) {
        if (LineDistance(x, y, line) >= halfWidth) return;
        const std::uint8_t k = KindAt(x, y);
        if (IsWater(k) || HasObstacle(x, y) || std::find(keep.begin(), keep.end(), k) != keep.end()) return;
        SetKind(x, y, terrain::kRoad);
    });
}

// Tests run from rock downwards, so the thresholds should rise from low to rock: with 15, 20, 25,
// 30 a height of 22 becomes kSlope. Kinds do not follow later height changes, so raise the hills
// first.
void MapCanvas::Slopes(int low, int mid, int high, int rock) {
    ForEach([&](int x, int y) {
        if (!IsOpenGround(KindAt(x, y))) return;
        const int h = HeightAt(x, y);
        if (h >= rock) {
            SetKind(x, y, terrain::kRock);
        } else if (h >= high) {
            SetKind(x, y, terrain::kSlopeHigh);
        } else if (h >= mid) {
            SetKind(x, y, terrain::kSlope);
        } else if (h >= low) {
            SetKind(x, y, terrain::kSlopeLow);
        }
    });
}

// Each edge cell takes the height of the nearest inner cell, the corner (0,0) that of (1,1). Only
// inner heights are read, so the visiting order does not matter. Width and height must be at least
// 3, or the clamp bounds cross.
void MapCanvas::Border() {
    ForEach([&](int x, int y) {
        if (x != 0 && y != 0 && x != Width() - 1 && y != Height() - 1) return;
        SetHeight(x, y, HeightAt(std::clamp(x, 1, Width() - 2), std::clamp(y, 1, Height() - 2)));
        SetKind(x, y, terrain::kVoid);
    });
}

void MapCanvas::Put(int x, int y, std::uint8_t z, std::uint8_t type, std::uint8_t hp, std::uint8_t fix) {
    if (!m_image.Contains(x, y)) return;
    // Obstacle coordinates are stored in one byte, so they stay exact only up to 255.
    m_image.PutObstacle({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), z, type, hp, fix});
}

namespace {

// The cells of a line from one cell to another, in order.
std::vector<MapCell> LineCells(MapCell from, MapCell to) {
    std::vector<MapCell> cells;
    // One step per cell along the longer axis, with the other interpolated by integer division:
    // (0,0) to (4,2) gives (0,0), (1,0), (2,1), (3,1), (4,2).
    const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    for (int i = 0; i <= steps; ++i) {
        // Both ends are the same cell; leaving here keeps the division below from dividing by
        // zero.
        if (steps == 0) {
            cells.push_back(from);
            break;
        }
        cells.push_back({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    }
    return cells;
}

}  // namespace

void MapCanvas::Wall(MapCell from, MapCell to, std::uint8_t z, std::uint8_t type, std::uint8_t hp,
                     const std::vector<MapCell>& openings) {
    for (const MapCell c : LineCells(from, to)) {
        if (std::find(openings.begin(), openings.end(), c) == openings.end()) Put(c.x, c.y, z, type, hp);
    }
}

void MapCanvas::Scatter(MapPoint centre, double radius, std::uint8_t kind, double density, std::uint32_t salt,
                        std::uint8_t z, std::uint8_t type, std::uint8_t hp) {
    ForEach([&](int x, int y) {
        if (KindAt(x, y) != kind || CentreDistance(x, y, centre) >= radius || HasObstacle(x, y)) return;
        // Noise is below 1, so density 0 places nothing, 1 fills every eligible cell and 0.25
        // about a quarter of them.
        if (Noise(x, y, salt) < density) Put(x, y, z, type, hp);
    });
}

void MapCanvas::Bridge(MapCell from, MapCell to, std::uint8_t z, std::uint8_t hp) {
    for (const MapCell c : LineCells(from, to)) {
        // Ends may lie on land, as decks go only on water, which must therefore be drawn first.
        // The kind below stays water.
        if (IsWater(KindAt(c.x, c.y))) Put(c.x, c.y, z, obstacle::kDeck, hp);
    }
}

bool MapCanvas::HasObstacle(int x, int y) const {
    // Walks the whole list, so Road and Scatter ask only about cells that passed their distance
    // test.
    for (const MapObstacle& o : m_image.obstacles) {
        if (o.x == x && o.y == y) return true;
    }
    return false;
}

}  // namespace tools
