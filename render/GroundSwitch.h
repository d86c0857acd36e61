// The ground picture under the battle map: handed to the library (which keeps its own copy)
// and switched on or off.
#pragma once

#include <cstdint>

class CDib;
class CDllDraw;

class CGroundSwitch {
public:
    explicit CGroundSwitch(CDllDraw& dll) : m_dll(dll) {}
    void Set(int on);
    bool On() const { return m_on != 0; }

private:
    std::int32_t m_on = 0;
    CDllDraw& m_dll;
};

// A 32-bit picture with pixels becomes the ground picture (handed over bottom-up: its top row
// and a negative stride); anything else clears it.
void SetGroundImage(CDllDraw& dll, const CDib* picture);
// The same on the scene root's library; nothing without a scene root.
void SetGroundImage(const CDib* picture);
