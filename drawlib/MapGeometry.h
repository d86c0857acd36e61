// The battle map's geometry in map units: a cell is one unit wide and rows are one unit apart,
// odd rows shifted half a unit right, so cell (x, y) has its centre at (x + (y & 1) / 2, y).
// Cells are hexagons with a corner at the top and at the bottom; one height step of the map is
// a quarter of a unit.
#pragma once

#include <array>
#include <cstdint>

namespace draw {

struct Vec2 {
    float x = 0;
    float y = 0;
};

constexpr float kHeightUnit = 0.25f;

inline Vec2 CellCentre(int x, int y) {
    return {static_cast<float>(x) + ((y & 1) ? 0.5f : 0.0f), static_cast<float>(y)};
}

// The corners of a cell about its centre, clockwise from the top (y grows downward on the map).
// Edge e runs from corner e to corner e + 1 and borders the neighbour in direction (e + 1) % 6
// (directions clockwise from the upper left, as the game counts them).
inline const std::array<Vec2, 6>& HexCorners() {
    static const std::array<Vec2, 6> corners{{{0.0f, -2.0f / 3},
                                              {0.5f, -1.0f / 3},
                                              {0.5f, 1.0f / 3},
                                              {0.0f, 2.0f / 3},
                                              {-0.5f, 1.0f / 3},
                                              {-0.5f, -1.0f / 3}}};
    return corners;
}

// The neighbour of (x, y) in direction 0..5.
inline void Neighbour(int x, int y, int direction, int& nx, int& ny) {
    static constexpr int even[6][2] = {{-1, -1}, {0, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}};
    static constexpr int odd[6][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 0}};
    const int(&d)[2] = (y & 1) ? odd[direction] : even[direction];
    nx = x + d[0];
    ny = y + d[1];
}

// A cell's key in the per-cell tables of the library: column | row << 8, as the game packs it.
inline std::uint16_t CellKey(int x, int y) { return static_cast<std::uint16_t>((x & 0xFF) | (y & 0xFF) << 8); }

}  // namespace draw
