// The list of picture draws of the current frame. The game queues the layers in whatever order
// suits it (minimap, view marker, then the full-screen frame); they are drawn in that order, each
// over the ones queued before it. The list stays until the game starts a new one, so
// frames drawn between two lists show the same pictures.
#pragma once

#include <vector>

#include "drawlib/DrawInterface.h"

namespace draw {

struct QueuedDraw {
    int layer = 0;
    bool wholeFrame = true;  // dest was null
    bool wholeLayer = true;  // src was null
    Rect dest;
    Rect src;
    bool operator==(const QueuedDraw& o) const;
};

class DrawQueue {
public:
    void Begin() { m_draws.clear(); }
    void Add(const QueuedDraw& d) { m_draws.push_back(d); }
    // The draws in drawing order: the order they were queued in, the last on top, whatever its
    // layer. The game queues the battle's minimap and view marker first and its full-screen frame
    // last, so the frame's own pictures (its buttons over the minimap, a message window or a menu
    // over it) stay on top and the minimap shows only through the frame's see-through pixels.
    const std::vector<QueuedDraw>& InDrawingOrder() const { return m_draws; }
    bool operator==(const DrawQueue& o) const { return m_draws == o.m_draws; }
    bool Empty() const { return m_draws.empty(); }

private:
    std::vector<QueuedDraw> m_draws;
};

}  // namespace draw
