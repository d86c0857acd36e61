// The cell under a point of the frame: the cells are tried from the nearest to the farthest,
// each as the solid it is drawn as (its column of earth down to the bottom, and the object on
// it), so the first one holding the point is the one drawn there.
#pragma once

#include "drawlib/MapLayout.h"
#include "drawlib/ViewProjection.h"

namespace draw {

// column | row << 8 of the cell drawn at the screen point, or -1 for none.
int PickCell(const MapLayout& layout, const ViewProjection& projection, Vec2 screen);

}  // namespace draw
