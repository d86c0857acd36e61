#include "drawlib/DrawQueue.h"

namespace draw {
namespace {

bool SameRect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

bool QueuedDraw::operator==(const QueuedDraw& o) const {
    return layer == o.layer && wholeFrame == o.wholeFrame && wholeLayer == o.wholeLayer &&
           (wholeFrame || SameRect(dest, o.dest)) && (wholeLayer || SameRect(src, o.src));
}

std::vector<QueuedDraw> DrawQueue::InDrawingOrder() const {
    // Each draw lies over the ones queued before it, whatever its layer: the game queues the
    // battle's minimap and view marker first and its full-screen frame last, so the frame's own
    // pictures (its buttons over the minimap, a message window or a menu over it) stay on top and
    // the minimap shows only through the frame's see-through pixels.
    return m_draws;
}

}  // namespace draw
