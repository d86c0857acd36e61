/*
 * Stacks copies of pixel spans and writes them back in reverse order, which leaves the stack empty
 * for the next drawing.
 */
#include "drawlib/SavedPixels.h"

#include <algorithm>

namespace draw {

void SavedPixels::Keep(const Frame& frame, int y, int x0, int x1) {
    const std::uint32_t* row = frame.Row(y);
    // An offset, unlike a pointer, stays right when m_pixels grows.
    m_spans.push_back({y, x0, x1, m_pixels.size()});
    m_pixels.insert(m_pixels.end(), row + x0, row + x1);
}

void SavedPixels::Restore(Frame& frame) {
    for (auto s = m_spans.rbegin(); s != m_spans.rend(); ++s) {
        const auto from = m_pixels.begin() + static_cast<std::ptrdiff_t>(s->at);
        std::copy(from, from + (s->x1 - s->x0), frame.Row(s->y) + s->x0);
    }
    Clear();
}

}  // namespace draw
