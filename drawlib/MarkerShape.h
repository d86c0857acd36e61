// Where a unit's marker stands on screen: its foot on the cell's centre at the cell's height and
// the disc of its head above it, so that the painter and the pick agree on what a marker covers.
#pragma once

#include <algorithm>
#include <cstdint>

#include "drawlib/MapGeometry.h"
#include "drawlib/ViewProjection.h"

namespace draw {

// The dark rim drawn around the head, in pixels beyond its radius.
constexpr float kMarkerRim = 1.5f;

struct MarkerShape {
    Vec2 foot;
    Vec2 head;
    float radius = 0;  // of the head, without its rim
};

// key: column | row << 8; height in map steps.
inline MarkerShape ShapeOfMarker(const ViewProjection& projection, std::uint16_t key, std::uint8_t height) {
    MarkerShape m;
    const float s = projection.Scale();
    m.foot = projection.Project(CellCentre(key & 0xFF, key >> 8), height * kHeightUnit);
    m.radius = std::max(5.0f, s * 0.3f);
    m.head = {m.foot.x, m.foot.y - m.radius - s * 0.22f};
    return m;
}

}  // namespace draw
