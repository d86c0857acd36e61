// The map's objects the library shows: the positions in the map's obstacle list of the
// obstacles that still stand and are not fixed, sent at the next frame after obstacles
// changed. Heights may have changed with them, so the range layers, the grid and the unit
// markers are sent again too.
#pragma once

#include <cstdint>

class CBuufer;
class CDllDraw;
class CGridOverlay;
class CQZScope;
class CUnitMarkers;

class CObjectList {
public:
    CObjectList(CDllDraw& dll, CQZScope& scope, CGridOverlay& grid, CUnitMarkers& markers, CBuufer& buffer)
        : m_dll(dll), m_scope(scope), m_grid(grid), m_markers(markers), m_buffer(buffer) {}
    void MarkDirty() { m_dirty = 1; }
    bool Dirty() const { return m_dirty != 0; }
    void Apply();

private:
    std::int32_t m_dirty = 0;
    CDllDraw& m_dll;
    CQZScope& m_scope;
    CGridOverlay& m_grid;
    CUnitMarkers& m_markers;
    CBuufer& m_buffer;
};
