// The pixels a drawing changed, kept as they were before it, so that the drawing can be taken
// off the frame again: what lies over a kept picture for one frame is drawn onto the picture
// itself and taken off afterwards, instead of drawn onto a whole copy of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "drawlib/Composer.h"

namespace draw {

class SavedPixels {
public:
    // Notes row y's pixels [x0, x1) of the frame before they are drawn over.
    void Keep(const Frame& frame, int y, int x0, int x1);
    // Puts the noted pixels back, the last noted first, so that a pixel drawn over twice gets
    // what it held before the first drawing; then holds nothing.
    void Restore(Frame& frame);
    void Clear() {
        m_spans.clear();
        m_pixels.clear();
    }

private:
    struct Span {
        int y, x0, x1;
        std::size_t at;  // where its pixels start in m_pixels
    };
    std::vector<Span> m_spans;
    std::vector<std::uint32_t> m_pixels;
};

}  // namespace draw
