// The mask of the cells the player sees: one byte a map cell, 1 where the player side's sight
// count is not zero, sent at the next frame after the sight changed.
#pragma once

#include <cstdint>

class CBuufer;
class CDllDraw;

class CCellMask {
public:
    CCellMask(CDllDraw& dll, CBuufer& buffer) : m_dll(dll), m_buffer(buffer) {}
    void MarkDirty() { m_dirty = 1; }
    bool Dirty() const { return m_dirty != 0; }
    void Apply();

private:
    std::int32_t m_dirty = 0;
    CDllDraw& m_dll;
    CBuufer& m_buffer;
};
