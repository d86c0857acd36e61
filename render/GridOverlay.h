// The grid over the battle map: range layer 2 holding every cell of the used area, outlined in
// half-transparent white, or empty. F1 switches it.
#pragma once

#include <cstdint>

class CBuufer;
class CDllDraw;
class CTerrain;

class CGridOverlay {
public:
    static constexpr int kLayer = 2;
    static constexpr int kOutlineTexture = 1;
    static constexpr std::uint32_t kColour = 0x7FFFFFFFu;

    CGridOverlay(CDllDraw& dll, CTerrain& terrain, CBuufer& buffer)
        : m_dll(dll), m_terrain(terrain), m_buffer(buffer) {}

    void Set(int on);
    bool On() const { return m_on != 0; }
    void MarkDirty() { m_dirty = 1; }
    bool Dirty() const { return m_dirty != 0; }
    // Sends the grid when it changed and a map is loaded.
    void Apply();

private:
    std::int32_t m_on = 0;
    CDllDraw& m_dll;
    CTerrain& m_terrain;
    std::int32_t m_dirty = 0;
    CBuufer& m_buffer;
};
