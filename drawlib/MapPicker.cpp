/*
 * Answers which cell or which unit marker lies under a screen point by testing the projected
 * outlines, without reading any pixels. PickCell walks the layout's drawing order backwards and
 * returns at the first solid that holds the point, so its result depends on that order running
 * from far to near. PickMarker has no such order to rely on, so it looks at the whole list and
 * compares depths. Neither calls the other; a caller that wants markers to win over cells has to
 * ask PickMarker first.
 */
#include "drawlib/MapPicker.h"

#include <algorithm>

#include "drawlib/MarkerShape.h"

namespace draw {
namespace {

// Where the vertical line at x crosses a convex polygon: false when it misses it.
bool CrossingAt(const Vec2* p, int n, float x, float& low, float& high) {
    // Low and high are written only once an edge is hit, so they mean nothing after a false
    // return.
    bool any = false;
    for (int i = 0; i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n];
        const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        if (x < x0 || x > x1) continue;
        float y;
        // A vertical edge would divide by zero in the slope formula below, so both its ends widen
        // the span instead.
        if (a.x == b.x) {
            if (!any) low = high = a.y;
            low = std::min({low, a.y, b.y});
            high = std::max({high, a.y, b.y});
            any = true;
            continue;
        }
        y = a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x);
        if (!any) low = high = y;
        low = std::min(low, y);
        high = std::max(high, y);
        any = true;
    }
    return any;
}

// A column standing on the polygon `top` (its top face on screen) and reaching `drop` pixels
// down: whether it covers the point.
bool ColumnHolds(const Vec2* top, int n, float drop, Vec2 q) {
    // Screen y grows downwards, so low is the upper rim of the top face and the drop is added to
    // high.
    float low = 0, high = 0;
    if (!CrossingAt(top, n, q.x, low, high)) return false;
    return q.y >= low && q.y <= high + drop;
}

// Mixed signs mean the point is outside. Either winding works, and a point on an edge counts as
// inside.
bool TriangleHolds(Vec2 a, Vec2 b, Vec2 c, Vec2 q) {
    auto side = [](Vec2 p0, Vec2 p1, Vec2 p) { return (p1.x - p0.x) * (p.y - p0.y) - (p1.y - p0.y) * (p.x - p0.x); };
    const float d0 = side(a, b, q), d1 = side(b, c, q), d2 = side(c, a, q);
    const bool negative = d0 < 0 || d1 < 0 || d2 < 0;
    const bool positive = d0 > 0 || d1 > 0 || d2 > 0;
    return !(negative && positive);
}

}  // namespace

int PickCell(const MapLayout& layout, const ViewProjection& projection, Vec2 q) {
    const auto& corners = projection.CornerOffsets();
    const float rise = projection.RisePerCell();
    // A cell rejected by this margin is never tested exactly, so it must stay at least as wide as
    // the drawn hexagon.
    const float reach = projection.Scale() * 0.75f + 1.0f;
    const auto& order = layout.Order();
    const int w = layout.Width();
    auto hexAt = [&](Vec2 base, float h, float inset, Vec2 out[6]) {
        for (int i = 0; i < 6; ++i)
            out[i] = {base.x + corners[static_cast<std::size_t>(i)].x * inset,
                      base.y - h * rise + corners[static_cast<std::size_t>(i)].y * inset};
    };
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const int index = *it;
        const int x = index % w, y = index / w;
        const CellColumn& col = layout.Column(index);
        const Vec2 base = projection.Project(CellCentre(x, y), 0);
        if (q.x < base.x - reach || q.x > base.x + reach || q.y > base.y + reach ||
            q.y < base.y - col.Peak() * rise - reach)
            continue;
        Vec2 hex[6];
        hexAt(base, col.ground, 1.0f, hex);
        // Column 3, row 2 gives 3 | 512 = 515; columns must stay below 256 for the two parts to
        // separate again.
        if (ColumnHolds(hex, 6, col.ground * rise, q)) return x | y << 8;
        switch (col.shape) {
            case ObjectShape::None: break;
            case ObjectShape::Block:
            case ObjectShape::Deck: {
                const bool deck = col.shape == ObjectShape::Deck;
                // The clamp keeps a low deck's side from reaching below the cell's ground.
                const float bottom = deck ? std::max(col.ground, col.objectTop - kDeckThickness) : col.ground;
                hexAt(base, col.objectTop, deck ? 1.0f : kBlockInset, hex);
                if (ColumnHolds(hex, 6, (col.objectTop - bottom) * rise, q)) return x | y << 8;
                break;
            }
            // Six triangles fan out from the apex to the inset ground ring, together covering the
            // cone's outline.
            case ObjectShape::Cone: {
                const Vec2 apex{base.x, base.y - col.objectTop * rise};
                hexAt(base, col.ground, kConeInset, hex);
                for (int e = 0; e < 6; ++e)
                    if (TriangleHolds(apex, hex[e], hex[(e + 1) % 6], q)) return x | y << 8;
                break;
            }
        }
    }
    return -1;
}

int PickMarker(const std::vector<UnitMarker>& markers, const ViewProjection& projection, Vec2 q) {
    // The markers are painted from the farthest cell to the nearest, in list order on one cell:
    // the front one is the nearest, and the last listed of those.
    int picked = -1;
    float pickedDepth = 0;
    for (const UnitMarker& m : markers) {
        const MarkerShape shape = ShapeOfMarker(projection, m.key, m.height);
        const float dx = q.x - shape.head.x, dy = q.y - shape.head.y;
        const float reach = shape.radius + kMarkerRim;
        if (dx * dx + dy * dy > reach * reach) continue;
        const float depth = projection.Depth(CellCentre(m.key & 0xFF, m.key >> 8));
        // Smaller depth is nearer; on equal depth the later marker replaces the earlier one,
        // matching the painting order.
        if (picked < 0 || depth <= pickedDepth) {
            picked = m.key;
            pickedDepth = depth;
        }
    }
    return picked;
}

}  // namespace draw
