// Where the battle map's cells show on the screen now, found as a player finds them: through the
// draw library's pick at the points of the map's view, with the camera as it stands.
#pragma once

#include <map>

#include "platform/Types.h"
#include "render/QZDraw.h"

namespace testsupport {

// The part of the screen where the map shows through the frame, away from its edges.
inline constexpr plat::RECT kMapView{40, 40, 760, 420};

// The pick's id of a cell: column in bits 0-7, row in bits 8-15.
inline int CellId(plat::POINT cell) { return cell.x | cell.y << 8; }

// The pick's answer at a point of the 800 x 600 screen.
inline int PickAt(CQZDraw& draw, plat::POINT p) {
    return draw.Dll().Pick(8, static_cast<float>(p.x) / 400.0f - 1, 1 - static_cast<float>(p.y) / 300.0f);
}

// Each cell in view by its pick id, at the middle of the points the pick names it at (cells
// with only a sliver in view, and middles the pick does not name, left out).
inline std::map<int, plat::POINT> CellsOnScreen(CQZDraw& draw) {
    struct Sum {
        long x = 0, y = 0, n = 0;
    };
    std::map<int, Sum> sums;
    for (int y = kMapView.top; y < kMapView.bottom; y += 3)
        for (int x = kMapView.left; x < kMapView.right; x += 3) {
            Sum& s = sums[PickAt(draw, {x, y})];
            s.x += x, s.y += y, ++s.n;
        }
    std::map<int, plat::POINT> points;
    for (const auto& [id, s] : sums) {
        if (s.n < 4) continue;
        const plat::POINT p{static_cast<int>(s.x / s.n), static_cast<int>(s.y / s.n)};
        if (PickAt(draw, p) == id) points[id] = p;
    }
    return points;
}

}  // namespace testsupport
