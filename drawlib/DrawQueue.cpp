#include "drawlib/DrawQueue.h"

#include <algorithm>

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
    std::vector<QueuedDraw> sorted = m_draws;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QueuedDraw& a, const QueuedDraw& b) { return a.layer < b.layer; });
    return sorted;
}

}  // namespace draw
