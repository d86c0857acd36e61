// One clickable or drawn element of a screen, and the current modal GUI layer.
#pragma once

#include <cstdint>

#include "platform/Types.h"

class CGameScreen;

// The current modal layer 0..4; new controls take it, and only controls of this layer answer
// the mouse.
extern std::uint8_t GuiLayer;

struct GuiControl {
    // Kinds: how a control is drawn and hit-tested.
    enum Kind : std::uint8_t {
        kHotSpot = 0,
        kButton = 1,
        kScrollThumb = 2,
        kListHighlight = 3,
        kFrame = 4,
        kIndicator = 5,
        kHotSpot2 = 6,
        kShapedButton = 7,
    };
    // States.
    enum State : std::uint8_t { kNormal = 0, kHovered = 1, kPressed = 2, kDisabled = 3 };

    GuiControl() = default;
    GuiControl(std::uint8_t kind, int left, int top, int right, int bottom, std::uint8_t state, int frames, int imageX,
               int imageY, std::uint8_t image, int vertical, std::uint16_t id, CGameScreen* listener);

    // left <= x < right and top <= y < bottom.
    bool Contains(int x, int y) const { return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom; }
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }

    std::uint8_t kind = 0;
    plat::RECT rect;
    std::int32_t thumbOffset = 0;  // kind 2: from rect.top to the thumb's top
    std::int32_t thumbLength = 0;  // kind 2: the thumb's height
    std::uint8_t state = kNormal;
    std::int32_t frames = 0;  // kinds 1 and 7: hover frames; kind 3: row height
    std::int32_t imageX = 0;
    std::int32_t imageY = 0;
    std::uint8_t image = 0;  // which control picture; kind 3: the highlighted row
    std::int32_t vertical = 0;
    std::uint16_t id = 0;
    std::uint8_t layer = 0;
    CGameScreen* listener = nullptr;  // not owned
    // This control's own number, given by the GUI manager when it takes the control (0 before):
    // a posted request names the very control, also among controls that share an id.
    std::uint32_t handle = 0;
};
