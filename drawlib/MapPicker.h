// The cell under a point of the frame: the cells are tried from the nearest to the farthest,
// each as the solid it is drawn as (its column of earth down to the bottom, and the object on
// it), so the first one holding the point is the one drawn there. A unit's marker is drawn over
// the map, so a point on a marker's head names the marker's cell before any cell behind it.
#pragma once

#include <vector>

#include "drawlib/MapLayout.h"
#include "drawlib/ViewProjection.h"

namespace draw {

// column | row << 8 of the cell drawn at the screen point, or -1 for none.
int PickCell(const MapLayout& layout, const ViewProjection& projection, Vec2 screen);

// column | row << 8 of the marker whose head (with its rim) is drawn at the screen point, the
// front one where heads overlap, or -1 for none.
int PickMarker(const std::vector<UnitMarker>& markers, const ViewProjection& projection, Vec2 screen);

}  // namespace draw
