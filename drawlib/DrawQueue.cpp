/*
 * Two queued draws are equal when their layer and flags match; a rectangle is compared only when
 * its flag says it is in use.
 */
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

}  // namespace draw
