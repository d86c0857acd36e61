/*
 * Turns an on/off switch and the terrain's used area into one cell layer in the library; Set and
 * MarkDirty only raise a flag, and Apply does the sending.
 */
#include "render/GridOverlay.h"

#include "render/Buufer.h"
#include "render/DllDraw.h"
#include "render/Terrain.h"

void CGridOverlay::Set(int on) {
    m_on = on;
    m_dirty = 1;
}

void CGridOverlay::Apply() {
    // The flag stays up while no map is loaded, so the pending change goes out once one is.
    if (!m_dirty || !m_terrain.IsLoaded()) return;
    m_dirty = 0;
    if (!m_on) {
        m_dll.SetLayerCells(kLayer, nullptr, 0);
        m_dll.SetLayerHeights(kLayer, &HeightCallback);
        m_dll.SetLayerLook(kLayer, 0, 0, 0);
        return;
    }
    const int columns = m_terrain.LastColumn() - m_terrain.FirstColumn() + 1;
    const int rows = m_terrain.LastRow() - m_terrain.FirstRow() + 1;
    if (columns <= 0 || rows <= 0) return;
    const int n = columns * rows;
    auto* cells = static_cast<std::uint32_t*>(m_buffer.CheckLength(n * static_cast<int>(sizeof(std::uint32_t))));
    if (!cells) return;
    int i = 0;
    // The row sits above the low byte and the column in it: column 5, row 3 gives 0x305.
    for (int y = m_terrain.FirstRow(); y <= m_terrain.LastRow(); ++y)
        for (int x = m_terrain.FirstColumn(); x <= m_terrain.LastColumn(); ++x)
            cells[i++] = static_cast<std::uint32_t>(y << 8 | x);
    m_dll.SetLayerCells(kLayer, cells, n);
    m_dll.SetLayerHeights(kLayer, &HeightCallback);
    m_dll.SetLayerLook(kLayer, kOutlineTexture, kColour, 0);
}
