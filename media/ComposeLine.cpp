/*
 * Walks a line in unit steps along its longer axis and reports the point reached after n steps.
 * The two walks use different error terms: from (0, 0) toward (4, 2), one step gives (1, 1) in
 * LinePointAfter but (1, 0) in LineAdvance.
 */
#include <cstdint>

#include "media/ComposeLine.h"
#include "media/Dib.h"

void LinePointAfter(int x1, int y1, int x2, int y2, int n, int* xOut, int* yOut) {
    LineStepper line(x1, y1, x2, y2);
    for (int i = 0; i < n; ++i) line.Step();
    if (xOut) *xOut = static_cast<int>(line.x);
    if (yOut) *yOut = static_cast<int>(line.y);
}

plat::POINT LineAdvance(int x1, int y1, int x2, int y2, int n) {
    const std::int64_t dx = x2 >= x1 ? std::int64_t{x2} - x1 : std::int64_t{x1} - x2;
    const std::int64_t dy = y2 >= y1 ? std::int64_t{y2} - y1 : std::int64_t{y1} - y2;
    const int sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
    std::int64_t x = x1, y = y1;
    const bool xMajor = dx > dy;
    // Starting at half the longer side centres the minor steps: for (0, 0) to (4, 2), y moves at x
    // = 2 and x = 4.
    std::int64_t error = (xMajor ? dx : dy) / 2;
    for (int i = 0; i < n && !(x == x2 && y == y2); ++i) {
        if (xMajor) {
            x += sx;
            error -= dy;
            if (error < 0) {
                error += dx;
                y += sy;
            }
        } else {
            y += sy;
            error -= dx;
            if (error < 0) {
                error += dy;
                x += sx;
            }
        }
    }
    return {static_cast<int>(x), static_cast<int>(y)};
}
