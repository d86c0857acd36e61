// One picture layer of the library: a copy of a 32-bit picture the game handed over, kept
// top-down, with each row cut into runs of opaque, transparent and partly transparent pixels,
// so that composing copies or skips whole runs and blends only where it must.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace draw {

enum class RowAlpha : std::uint8_t { Clear, Opaque, Mixed };

struct AlphaRun {
    int start = 0;
    int length = 0;
    RowAlpha alpha = RowAlpha::Mixed;
};

class PictureLayer {
public:
    // Copies the picture (row y at topRow + y * strideBytes); true when what the layer holds
    // changed. The caller has checked the size and the stride.
    bool Assign(const std::uint8_t* topRow, std::ptrdiff_t strideBytes, int width, int height);
    // Empties the layer; true when it held a picture.
    bool Clear();

    bool Empty() const { return m_width == 0; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Pixels 0xAARRGGBB of row y (from the top).
    const std::uint32_t* Row(int y) const { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    // The runs of row y, left to right, covering the whole row.
    const std::vector<AlphaRun>& Runs(int y) const { return m_runs[static_cast<std::size_t>(y)]; }
    // Clear or Opaque when the whole row is, else Mixed.
    RowAlpha Alpha(int y) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
    std::vector<std::vector<AlphaRun>> m_runs;
};

// The runs of one row. A row that would need very many runs (fine alpha patterns) is one Mixed
// run: blending it pixel by pixel is then cheaper than walking the runs.
std::vector<AlphaRun> CutIntoRuns(const std::uint32_t* row, int width);

}  // namespace draw
