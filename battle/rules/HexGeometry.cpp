#include "battle/rules/HexGeometry.h"

#include <cstdint>

namespace hex {

int Direction(int ax, int ay, int bx, int by) {
    const int dx = bx - ax;
    const int dy = by - ay;
    if (dx == 0 && dy == 0) return -1;
    if (std::abs(dx) > std::abs(dy)) {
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
    const std::int64_t dx = std::int64_t{to.x} - from.x;
    const std::int64_t dy = std::int64_t{to.y} - from.y;
    const int sx = dx >= 0 ? 1 : -1;
    const int sy = dy >= 0 ? 1 : -1;
    const std::int64_t adx = dx * sx;
    const std::int64_t ady = dy * sy;
    if (ady == 0) return {from.x + sx * i, from.y};
    if (adx == 0) return {from.x, from.y + sy * i};
    if (adx >= ady) {
        const std::int64_t t = i * ady * 100 / adx;
        const int y = from.y + static_cast<int>(sy * t / 100) + (t % 100 > 50 ? sy : 0);
        return {from.x + sx * i, y};
    }
    const std::int64_t t = i * adx * 100 / ady;
    const int x = from.x + static_cast<int>(sx * t / 100) + (t % 100 > 50 ? sx : 0);
    return {x, from.y + sy * i};
}

}  // namespace hex
