// The line stepper behind LinePointAfter and the line mode of DrawIndexed / DrawRGB: the
// longer axis advances by one each step, the other follows an error term.
#pragma once

#include <cstdint>

struct LineStepper {
    std::int64_t x, y;
    std::int64_t dx, dy;
    int sx, sy;
    std::int64_t error;
    bool xMajor;

    LineStepper(int x1, int y1, int x2, int y2)
        : x(x1),
          y(y1),
          dx(x2 >= x1 ? std::int64_t{x2} - x1 : std::int64_t{x1} - x2),
          dy(y2 >= y1 ? std::int64_t{y2} - y1 : std::int64_t{y1} - y2),
          sx(x2 < x1 ? -1 : 1),
          sy(y2 < y1 ? -1 : 1),
          error(dx > dy ? -dx : -dy),
          xMajor(dx > dy) {}

    void Step() {
        if (xMajor) {
            x += sx;
            error += 2 * dy;
            if (error >= 0) {
                y += sy;
                error -= 2 * dx;
            }
        } else {
            y += sy;
            error += 2 * dx;
            if (error >= 0) {
                x += sx;
                error -= 2 * dy;
            }
        }
    }
};
