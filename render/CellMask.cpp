/*
 * Rebuilds the whole mask in the shared scratch block once it is marked dirty; with no map view, n
 * is 0 and an empty mask is sent.
 */
#include "render/CellMask.h"

#include "render/Buufer.h"
#include "render/DllDraw.h"
#include "render/SceneServices.h"

void CCellMask::Apply() {
    if (!m_dirty) return;
    m_dirty = 0;
    BattleMapView v;
    const int n = GetBattleMapView(v) ? v.width * v.height : 0;
    auto* seen = static_cast<std::uint8_t*>(m_buffer.CheckLength(n));
    if (!seen) return;
    for (int i = 0; i < n; ++i) seen[i] = v.CellStateField(static_cast<std::size_t>(i), 0) != 0 ? 1 : 0;
    m_dll.SetCellMask(seen, n);
}
