/*
 * Turns the battle map's obstacle list into the indexes the library shows, then marks everything
 * drawn at obstacle heights so the Apply calls after it in the same frame send it again.
 */
#include "render/ObjectList.h"

#include "render/Buufer.h"
#include "render/DllDraw.h"
#include "render/GridOverlay.h"
#include "render/QZScope.h"
#include "render/SceneServices.h"
#include "render/UnitMarkers.h"

void CObjectList::Apply() {
    BattleMapView v;
    // While no map is loaded the flag stays set, so the request waits for one.
    if (!m_dirty || !GetBattleMapView(v)) return;
    m_dirty = 0;
    const std::uint32_t n = v.objectCount;
    auto* shown = static_cast<std::uint32_t*>(m_buffer.CheckLength(static_cast<int>(n * sizeof(std::uint32_t))));
    if (!shown && n > 0) return;
    const std::uint32_t cells = static_cast<std::uint32_t>(v.width * v.height);
    int count = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t cell = v.objectCells[i];
        if (cell >= cells) continue;  // a list entry off the map names nothing
        const std::uint8_t* o = v.obstacles + static_cast<std::size_t>(cell) * BattleMapView::kObstacleBytes;
        // The library gets the position in the list, not the cell: for cells 7, 9 and 12 with the
        // obstacle on 9 destroyed, 0 and 2 are sent.
        if (o[kObstacleHp] != 0 && o[kObstacleFix] == 0) shown[count++] = i;
    }
    m_dll.SetVisibleObjects(shown, count);
    m_scope.MarkAllDirty();
    m_grid.MarkDirty();
    m_markers.MarkDirty();
}
