/*
 * Loads a map into the library and answers height and kind questions about its cells. LoadMap
 * measures the used area, limits the camera to it, and stores the map number only after the
 * library has loaded the map. The questions read a new BattleMapView each time, so an obstacle
 * destroyed in battle counts at once. HeightCallback passes the surface height on to the range
 * layers.
 */
#include "render/Terrain.h"

#include "render/Camera.h"
#include "render/DllDraw.h"
#include "render/GridOverlay.h"
#include "render/MousePick.h"
#include "render/QZDraw.h"
#include "render/SceneServices.h"

namespace {

constexpr int kTallSolid = 126;
constexpr int kIndestructible = 255;

}  // namespace

void CTerrain::Show(int on) {
    on = on != 0 ? 1 : 0;
    // A repeated call must not reset the hovered cell.
    if (on == m_shown) return;
    m_shown = on;
    m_pick.SetHovered(on ? 0 : -1);
    m_pick.SetHighlightOn(on);
}

int CTerrain::LoadMap(int mapNo) {
    BattleMapView v;
    if (!GetBattleMapView(v)) return 0;
    const int w = v.width, h = v.height;
    // The used area: the cells with a height along the middle row and the middle column.
    auto high = [&](int x, int y) { return v.heights[v.CellIndex(x, y)] != 0; };
    // Zero also stands for a middle line without any height. A middle row of heights 0 0 5 7 4 0
    // gives first column 2 and last column 4.
    int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    const int midRow = h / 2, midColumn = w / 2;
    for (int x = 0; x < w; ++x)
        if (high(x, midRow)) {
            firstColumn = x;
            break;
        }
    // Stops at 1 because column 0 is already the answer when nothing is found.
    for (int x = w - 1; x >= 1; --x)
        if (high(x, midRow)) {
            lastColumn = x;
            break;
        }
    for (int y = 0; y < h; ++y)
        if (high(midColumn, y)) {
            firstRow = y;
            break;
        }
    for (int y = h - 1; y >= 1; --y)
        if (high(midColumn, y)) {
            lastRow = y;
            break;
        }
    m_width = w;
    m_height = h;
    m_firstColumn = firstColumn;
    m_lastColumn = lastColumn;
    m_firstRow = firstRow;
    m_lastRow = lastRow;
    m_camera.SetMinimum(static_cast<float>(firstColumn), static_cast<float>(firstRow));
    m_camera.SetMaximum(static_cast<float>(lastColumn), static_cast<float>(lastRow));
    if (!m_dll.LoadMap(mapNo)) {
        // IsLoaded answers false from here on, though the size and camera limits are already those
        // of the new map.
        m_mapNo = 0;
        return 0;
    }
    m_dll.SetMapArea(firstColumn, firstRow, lastColumn, lastRow);
    if (m_grid) m_grid->MarkDirty();
    m_camera.MoveTo(static_cast<float>(w / 2), static_cast<float>(h / 2));
    m_camera.Rotate(2);
    m_mapNo = mapNo;
    return 1;
}

// Both halves are needed: the battle may drop its map while m_mapNo keeps the number.
bool CTerrain::IsLoaded() const {
    BattleMapView v;
    return m_mapNo != 0 && GetBattleMapView(v);
}

int CTerrain::CellHeight(int x, int y, bool surfaceOnly) {
    BattleMapView v;
    if (!GetBattleMapView(v) || !v.Inside(x, y)) return 0;
    const std::uint8_t* o = v.Obstacle(x, y);
    const int z = o[kObstacleZ], hp = o[kObstacleHp], type = o[kObstacleType];
    // The surface counts only obstacles with 255 hit points; the full height counts those with any
    // hit points left.
    const bool counts = surfaceOnly ? hp == kIndestructible : hp != 0;
    const int ground = v.heights[v.CellIndex(x, y)];
    // A type 0 obstacle taller than 126 adds nothing: on ground 10, a height of 126 gives 136 but
    // 127 gives 10.
    return counts && !(type == 0 && z > kTallSolid) ? ground + z : ground;
}

int CTerrain::GetHeight(int x, int y) const { return CellHeight(x, y, false); }

int CTerrain::GetSurfaceHeight(int x, int y) const { return CellHeight(x, y, true); }

int CTerrain::GetCellInfo(int x, int y) const {
    BattleMapView v;
    if (!GetBattleMapView(v) || !v.Inside(x, y)) return 0;
    return v.kinds[v.CellIndex(x, y)];
}

// A standing obstacle's type hides the terrain beneath it. Once its hit points are 0 the terrain
// decides, and any nonzero kind becomes 3, so kind 5 answers 3 here but 5 from GetCellInfo.
int CTerrain::GetCellKind(int x, int y) const {
    BattleMapView v;
    if (!GetBattleMapView(v) || !v.Inside(x, y)) return 0;
    const std::uint8_t* o = v.Obstacle(x, y);
    if (o[kObstacleHp] != 0) return o[kObstacleType];
    return v.kinds[v.CellIndex(x, y)] != 0 ? 3 : 0;
}

// A plain function carries no object, so it finds the terrain through g_draw and answers 0 while
// there is no scene root, as during Init.
int HeightCallback(int x, int y) { return g_draw ? g_draw->Terrain().GetSurfaceHeight(x, y) : 0; }
