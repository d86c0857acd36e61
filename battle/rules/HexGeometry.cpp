/*
 * Finds the direction between cells, computes points on straight lines, and prepares lists of
 * relative cells for short lines and for rings. LineStep feeds the header's WalkLineDirect, which
 * BuildPaths runs for every short target, row parity and variant to fill the table behind
 * LinePaths. RingOrder does the same with WalkRings, one list for each parity. Both sets are built
 * at first use and not changed afterwards, so callers can keep the spans and references they get.
 */
#include "battle/rules/HexGeometry.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace hex {

int Direction(int ax, int ay, int bx, int by) {
    const int dx = bx - ax;
    const int dy = by - ay;
    if (dx == 0 && dy == 0) return -1;
    if (std::abs(dx) > std::abs(dy)) {
        // Compares the raw offsets in whole tenths, with the division dropping the rest: 4 across
        // and 2 down gives 5, still sideways, while 4 across and 3 down gives 7, a diagonal. The
        // divisor cannot be 0, since |dx| exceeds |dy| here.
        const bool steep = std::abs(dy) * 10 / std::abs(dx) > 5;
        if (dx >= 0) return !steep ? 2 : (dy >= 0 ? 3 : 1);
        return !steep ? 5 : (dy >= 0 ? 4 : 0);
    }
    // Mostly vertical: the right-hand of the two directions when the target lies to the right;
    // straight down or up it is the right-hand one only from an even row to an odd row.
    const bool right = dx > 0 || (dx == 0 && RowParity(ay) == 0 && RowParity(by) == 1);
    if (dy > 0) return right ? 3 : 4;
    return right ? 1 : 0;
}

plat::POINT LineStep(plat::POINT from, plat::POINT to, int i) {
    // Widened to 64 bits before subtracting, so neither the differences nor the products with i
    // and 100 below overflow for ordinary grid sizes.
    const std::int64_t dx = std::int64_t{to.x} - from.x;
    const std::int64_t dy = std::int64_t{to.y} - from.y;
    const int sx = dx >= 0 ? 1 : -1;
    const int sy = dy >= 0 ? 1 : -1;
    const std::int64_t adx = dx * sx;
    const std::int64_t ady = dy * sy;
    // Equal end points land here too and step to the right. An i beyond the end carries on along
    // the line, so the caller must do the limiting.
    if (ady == 0) return {from.x + sx * i, from.y};
    if (adx == 0) return {from.x, from.y + sy * i};
    if (adx >= ady) {
        // t is the minor offset in hundredths. From (0,0) to (8,3), i = 4 gives 150 and y = 1,
        // while i = 5 gives 187 and y = 2. Rounding works on the magnitude, so upward lines mirror
        // downward ones.
        const std::int64_t t = i * ady * 100 / adx;
        const int y = from.y + static_cast<int>(sy * t / 100) + (t % 100 > 50 ? sy : 0);
        return {from.x + sx * i, y};
    }
    const std::int64_t t = i * adx * 100 / ady;
    const int x = from.x + static_cast<int>(sx * t / 100) + (t % 100 > 50 ? sx : 0);
    return {x, from.y + sy * i};
}

namespace {

// Every short line walked once from a start far from any edge, kept relative to its start.
std::unique_ptr<LinePathTable> BuildPaths() {
    auto owned = std::make_unique<LinePathTable>();
    LinePathTable& table = *owned;
    for (int parity = 0; parity < 2; ++parity) {
        // Row 24 stands for even rows and row 25 for odd ones; the targets then span 8 to 41.
        const plat::POINT from{24, 24 + parity};
        for (int variant = 0; variant < 2; ++variant) {
            for (int dy = -kLinePathReach; dy <= kLinePathReach; ++dy) {
                for (int dx = -kLinePathReach; dx <= kLinePathReach; ++dx) {
                    // An index rather than a pointer, because the vector may move its points as it
                    // grows.
                    const auto at = static_cast<std::uint32_t>(table.points.size());
                    // The start lies 16 cells inside the usable area on every side, so no cell of
                    // the line is left out here.
                    WalkLineDirect(from, {from.x + dx, from.y + dy}, variant, [&](plat::POINT c, int e) {
                        const int px = c.x - from.x;
                        const int py = c.y - from.y;
                        table.points.push_back({static_cast<std::int8_t>(px), static_cast<std::int8_t>(py),
                                                static_cast<std::uint8_t>(e),
                                                static_cast<std::int16_t>(py * kLineWindowSide + px)});
                        return true;
                    });
                    // Adding the reach turns -16 to 16 into 0 to 32. The line from a cell to
                    // itself gets a count of 0.
                    table.first[parity][variant][dy + kLinePathReach][dx + kLinePathReach] = at;
                    table.count[parity][variant][dy + kLinePathReach][dx + kLinePathReach] =
                        static_cast<std::uint16_t>(table.points.size() - at);
                }
            }
        }
    }
    return owned;
}

}  // namespace

std::span<const RingCell> RingOrder(int parity, int radius) {
    static const std::vector<RingCell> rings[2] = {
        [] {
            std::vector<RingCell> cells;
            WalkRings({0, 0}, kLinePathReach, [&](plat::POINT c, int r) {
                cells.push_back({static_cast<std::int8_t>(c.x), static_cast<std::int8_t>(c.y),
                                 static_cast<std::uint8_t>(r), static_cast<std::int16_t>(c.y * kLineWindowSide + c.x)});
            });
            return cells;
        }(),
        [] {
            std::vector<RingCell> cells;
            // Walks from row 1 to get the odd-row neighbour pattern, then takes that 1 off y to
            // make the cells relative to the centre.
            WalkRings({0, 1}, kLinePathReach, [&](plat::POINT c, int r) {
                cells.push_back({static_cast<std::int8_t>(c.x), static_cast<std::int8_t>(c.y - 1),
                                 static_cast<std::uint8_t>(r),
                                 static_cast<std::int16_t>((c.y - 1) * kLineWindowSide + c.x)});
            });
            return cells;
        }(),
    };
    const int r = std::clamp(radius, 0, kLinePathReach);
    // The rings are stored from the inside out, so a smaller radius is just a prefix: 6 cells for
    // radius 1, 18 for radius 2. A negative radius gives an empty span.
    return {rings[parity & 1].data(), static_cast<std::size_t>(3 * r * (r + 1))};
}

const LinePathTable& LinePaths() {
    static const std::unique_ptr<LinePathTable> table = BuildPaths();
    return *table;
}

}  // namespace hex
