// The markers of the units on the battle map, rebuilt at the next frame after any unit's marker
// data may have changed, from the battle controller's marker records. While no battle
// controller exists the markers stay due and are built at the first frame after it comes.
#pragma once

#include <cstdint>

class CDllDraw;
class CTerrain;

class CUnitMarkers {
public:
    static constexpr int kLastUnit = 255;

    CUnitMarkers(CDllDraw& dll, CTerrain& terrain) : m_dll(dll), m_terrain(terrain) {}
    void MarkDirty() { m_dirty = 1; }
    bool Dirty() const { return m_dirty != 0; }
    void Apply();

private:
    std::int32_t m_dirty = 0;
    CDllDraw& m_dll;
    CTerrain& m_terrain;
};
