// Which battle map the library shows and the heights every mark is placed at: the map is the
// tactical map the battle holds (read through the scene's map view), its used area is found
// along the middle row and column, and the camera is kept inside it.
#pragma once

#include <cstdint>

class CCamera;
class CDllDraw;
class CGridOverlay;
class CMousePick;

class CTerrain {
public:
    CTerrain(CDllDraw& dll, CCamera& camera, CMousePick& pick) : m_dll(dll), m_camera(camera), m_pick(pick) {}
    // The grid overlay that a map load redraws.
    void Attach(CGridOverlay* grid) { m_grid = grid; }

    // The battle map drawn or not; picking starts (hovered id 0) or stops (-1) with it.
    void Show(int on);
    bool Shown() const { return m_shown != 0; }
    // Loads the battle's tactical map into the library as map mapNo; 1 on success.
    int LoadMap(int mapNo);
    // A map number is set and the battle holds a tactical map.
    bool IsLoaded() const;

    // Heights in map steps, 0 outside the map or without one: the ground with a standing
    // obstacle on it, and the surface, which counts only indestructible obstacles. A solid
    // obstacle taller than 126 is never counted.
    int GetHeight(int x, int y) const;
    int GetSurfaceHeight(int x, int y) const;
    // The cell's terrain kind (0 outside the map).
    int GetCellInfo(int x, int y) const;
    // The type of a standing obstacle, else 3 for a cell with a terrain kind, else 0.
    int GetCellKind(int x, int y) const;

    int GetWidth() const { return m_width; }
    int GetHeightCells() const { return m_height; }
    int FirstColumn() const { return m_firstColumn; }
    int LastColumn() const { return m_lastColumn; }
    int FirstRow() const { return m_firstRow; }
    int LastRow() const { return m_lastRow; }
    int MapNumber() const { return m_mapNo; }

private:
    static int CellHeight(int x, int y, bool surfaceOnly);

    std::int32_t m_shown = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::int32_t m_firstColumn = 0;
    std::int32_t m_lastColumn = 0;
    std::int32_t m_firstRow = 0;
    std::int32_t m_lastRow = 0;
    std::int32_t m_mapNo = 0;
    CDllDraw& m_dll;
    CCamera& m_camera;
    CMousePick& m_pick;
    CGridOverlay* m_grid = nullptr;
};

// The height of a cell for the library's range layers: the surface height of the scene root's
// terrain, 0 without a scene root.
int HeightCallback(int x, int y);
