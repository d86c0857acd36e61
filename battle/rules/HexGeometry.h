// Hex geometry of the battle map: offset rows, odd rows shifted half a cell to the right.
// Directions 0-5 run clockwise from the upper left: 0 upper left, 1 upper right, 2 right,
// 3 lower right, 4 lower left, 5 left. Row parity is always taken as y & 1, so rows above the
// map (negative y, met by ring walks near the edge) keep the pattern.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/Types.h"

namespace hex {

inline constexpr int kDirections = 6;

inline int RowParity(int y) { return y & 1; }

// Hex distance between two cells.
inline int Distance(plat::POINT a, plat::POINT b) {
    const int dy = std::abs(b.y - a.y);
    int dx = b.x - a.x;
    if ((dy & 1) != 0) {
        if (RowParity(a.y) != 0 && dx < 0) dx -= 1;
        if (RowParity(a.y) == 0 && dx > 0) dx += 1;
    }
    const int d = std::abs(dx) - (dy + 1) / 2;
    return dy + std::max(d, 0);
}

// The neighbour of a cell in direction 0-5 (other directions return the cell itself).
inline plat::POINT Neighbour(plat::POINT cell, int direction) {
    static constexpr int kOffsets[2][kDirections][2] = {
        {{-1, -1}, {0, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}},  // even rows
        {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 0}},    // odd rows
    };
    if (direction < 0 || direction >= kDirections) return cell;
    const int* d = kOffsets[RowParity(cell.y)][direction];
    return {cell.x + d[0], cell.y + d[1]};
}

// Direction 0-5 from a to b, -1 for the same cell.
int Direction(int ax, int ay, int bx, int by);

// Point i of the straight line from one point to another on any integer grid (the line tests
// feed it doubled columns). The minor axis rounds up only past a half (t mod 100 > 50).
plat::POINT LineStep(plat::POINT from, plat::POINT to, int i);

// Columns and rows 1-48 are the part of any map that lines and units may use.
inline constexpr int kFirstUsable = 1;
inline constexpr int kLastUsable = 48;
inline bool InUsableArea(plat::POINT c) {
    return c.x >= kFirstUsable && c.x <= kLastUsable && c.y >= kFirstUsable && c.y <= kLastUsable;
}

// Calls visit(cell, distance from `from`) for each cell that a line test from one cell to
// another examines, in order, and stops at the first visit that answers false (the line is
// blocked: false). Variant 1 draws the line between the cells' centres, variant 0 half a cell
// to the left; callers accept a line when either variant is open. The cell `from` itself,
// repeats of the cell examined last, cells outside columns and rows 1-48 and cells farther from
// `from` than `to` is are not examined. This is the rule as stated, step by step.
template <class Visit>
bool WalkLineDirect(plat::POINT from, plat::POINT to, int variant, Visit&& visit) {
    const int shift = variant == 0 ? -1 : 0;
    const plat::POINT f{2 * from.x + shift + RowParity(from.y), from.y};
    const plat::POINT t{2 * to.x + shift + RowParity(to.y), to.y};
    const int steps = std::max(2 * std::abs(to.x - from.x) + 2, std::abs(to.y - from.y) + 1);
    const int reach = Distance(from, to);
    plat::POINT previous = from;
    for (int i = 0; i <= steps; ++i) {
        const plat::POINT p = LineStep(f, t, i);
        // Back from doubled columns: on even rows an odd column (and every column of variant 0)
        // rounds up. The shift floors for negative columns.
        const int up = RowParity(p.y) == 0 && (variant == 0 || (p.x & 1) != 0) ? 1 : 0;
        const plat::POINT cell{(p.x + up) >> 1, p.y};
        if (!InUsableArea(cell)) continue;
        const int e = Distance(from, cell);
        if (e > reach || cell == previous) continue;
        previous = cell;
        if (!visit(cell, e)) return false;
    }
    return true;
}

// Lines whose ends lie at most this far apart in both coordinates are walked from a table.
inline constexpr int kLinePathReach = 16;
// Rows of a square window of cells around a line's start, kLinePathReach each way.
inline constexpr int kLineWindowSide = 2 * kLinePathReach + 1;

// One examined cell of a line, relative to the line's start, with its distance from the start
// and its place in a window around the start (dy * kLineWindowSide + dx).
struct LinePoint {
    std::int8_t dx;
    std::int8_t dy;
    std::uint8_t distance;
    std::int16_t offset;
};

// Every short line's cells, built at first use (LinePath reads it).
struct LinePathTable {
    std::vector<LinePoint> points;
    // [parity][variant][dy + reach][dx + reach]: the line's first point and its count.
    std::uint32_t first[2][2][kLineWindowSide][kLineWindowSide];
    std::uint16_t count[2][2][kLineWindowSide][kLineWindowSide];
};
const LinePathTable& LinePaths();

// The cells WalkLineDirect examines on a line from a cell of the given row parity to the cell
// (dx, dy) away, relative to the start and before the usable-area filter; for |dx| and |dy| up
// to kLinePathReach (empty beyond). The cells of a line depend only on these four values, and
// none comes back after another (both coordinates move one way), so filtering afterwards drops
// the same cells.
inline std::span<const LinePoint> LinePath(int parity, int variant, int dx, int dy) {
    if (std::abs(dx) > kLinePathReach || std::abs(dy) > kLinePathReach) return {};
    static const LinePathTable& table = LinePaths();
    const int p = parity & 1;
    const int v = variant == 0 ? 0 : 1;
    const int row = dy + kLinePathReach;
    const int column = dx + kLinePathReach;
    return {table.points.data() + table.first[p][v][row][column], table.count[p][v][row][column]};
}

// Calls visit(cell, r) for every cell of rings 1 to n around the centre, ring by ring: ring r
// starts one step in direction 0 from the start of ring r - 1 (the centre for ring 1) and walks
// directions 2, 3, 4, 5, 0, 1, r steps each, so it ends on its start. Cells off the map are
// visited too.
template <class Visit>
void WalkRings(plat::POINT centre, int n, Visit&& visit) {
    constexpr int kSides[kDirections] = {2, 3, 4, 5, 0, 1};
    plat::POINT start = centre;
    for (int r = 1; r <= n; ++r) {
        start = Neighbour(start, 0);
        plat::POINT cell = start;
        for (int side : kSides) {
            for (int step = 0; step < r; ++step) {
                cell = Neighbour(cell, side);
                visit(cell, r);
            }
        }
    }
}

// One cell of the rings around a centre, relative to the centre, with its ring (its distance).
struct RingCell {
    std::int8_t dx;
    std::int8_t dy;
    std::uint8_t ring;
    std::int16_t offset;  // dy * kLineWindowSide + dx
};

// The cells of rings 1 to `radius` (at most kLinePathReach) around a centre of the given row
// parity, in the order of the ring walk: ring r starts one step in direction 0 from the start of
// ring r - 1 and walks directions 2, 3, 4, 5, 0, 1, r steps each. The centre itself is not
// listed; 3 r (r + 1) cells in all.
std::span<const RingCell> RingOrder(int parity, int radius);

// WalkLineDirect, with the cells of short lines taken from LinePath.
template <class Visit>
bool WalkLine(plat::POINT from, plat::POINT to, int variant, Visit&& visit) {
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    if (std::abs(dx) > kLinePathReach || std::abs(dy) > kLinePathReach) {
        return WalkLineDirect(from, to, variant, visit);
    }
    for (const LinePoint& p : LinePath(RowParity(from.y), variant, dx, dy)) {
        const plat::POINT cell{from.x + p.dx, from.y + p.dy};
        if (!InUsableArea(cell)) continue;
        if (!visit(cell, int{p.distance})) return false;
    }
    return true;
}

}  // namespace hex
