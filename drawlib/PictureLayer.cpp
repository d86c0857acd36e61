/*
 * Takes in a picture row by row and keeps each row's runs in step with its pixels. Assign copies
 * the rows that differ from the stored ones and has CutIntoRuns cut them again. Alpha then tells a
 * row's kind from its runs without looking at pixels.
 */
#include "drawlib/PictureLayer.h"

#include <cstring>

namespace draw {
namespace {

RowAlpha PixelAlpha(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    return a == 0 ? RowAlpha::Clear : a == 255 ? RowAlpha::Opaque : RowAlpha::Mixed;
}

}  // namespace

std::vector<AlphaRun> CutIntoRuns(const std::uint32_t* row, int width) {
    std::vector<AlphaRun> runs;
    if (width <= 0) return runs;
    // At width 64 the limit is 64 / 16 + 1 = 5, so a sixth run turns the whole row into one Mixed
    // run.
    const std::size_t limit = static_cast<std::size_t>(width / 16 + 1);
    int start = 0;
    RowAlpha kind = PixelAlpha(row[0]);
    for (int x = 1; x <= width; ++x) {
        // The extra step at x == width reads no pixel; it only closes the last run.
        const RowAlpha k = x < width ? PixelAlpha(row[x]) : kind;
        if (x < width && k == kind) continue;
        runs.push_back({start, x - start, kind});
        if (runs.size() > limit) return {{0, width, RowAlpha::Mixed}};
        start = x;
        kind = k;
    }
    return runs;
}

// Neighbouring runs differ in kind, so a single run speaks for the whole row.
RowAlpha PictureLayer::Alpha(int y) const {
    const std::vector<AlphaRun>& runs = Runs(y);
    return runs.size() == 1 ? runs[0].alpha : RowAlpha::Mixed;
}

bool PictureLayer::Assign(const std::uint8_t* topRow, std::ptrdiff_t strideBytes, int width, int height) {
    bool changed = false;
    if (width != m_width || height != m_height) {
        m_width = width;
        m_height = height;
        m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        // Empty runs mark a row as not yet filled. Without that mark a row of zero pixels would
        // match the zeroed store, be skipped and never get its runs.
        m_runs.assign(static_cast<std::size_t>(height), {});
        changed = true;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = topRow + static_cast<std::ptrdiff_t>(y) * strideBytes;
        std::uint32_t* dst = m_pixels.data() + static_cast<std::size_t>(y) * width;
        std::vector<AlphaRun>& runs = m_runs[static_cast<std::size_t>(y)];
        // A frame is mostly what it was last time: comparing costs less than composing again.
        if (!runs.empty() && std::memcmp(dst, src, rowBytes) == 0) continue;
        std::memcpy(dst, src, rowBytes);
        runs = CutIntoRuns(dst, width);
        changed = true;
    }
    return changed;
}

bool PictureLayer::Clear() {
    if (Empty()) return false;
    m_width = m_height = 0;
    m_pixels.clear();
    m_runs.clear();
    return true;
}

}  // namespace draw
