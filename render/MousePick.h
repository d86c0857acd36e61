// The cell under the cursor: each frame the cursor's place in the client area, as -1..1 with y
// up, is handed to the library's pick, and the hovered cell is highlighted while picking and
// highlighting are on. A hovered id of -1 means picking is off (the battle map is not shown);
// the library answers 0 for "nothing", so the id stays -1 until the map is shown again.
#pragma once

#include <cstdint>

class CDllDraw;

class CMousePick {
public:
    static constexpr int kNoScroll = 8;
    static constexpr int kPickingOff = 9;
    static constexpr int kNoHighlight = 0xFFFF;

    explicit CMousePick(CDllDraw& dll) : m_dll(dll) {}
    // The size of the main window's client area, which the cursor is measured in.
    void Attach(int clientWidth, int clientHeight) {
        m_clientWidth = clientWidth;
        m_clientHeight = clientHeight;
    }

    void Update();

    int Hovered() const { return m_hovered; }
    void SetHovered(int id) { m_hovered = id; }
    // The screen direction the game scrolls the map in (0..7), or kNoScroll.
    int ScrollDirection() const { return m_scroll; }
    void SetScrollDirection(int dir) { m_scroll = dir; }
    bool Enabled() const { return m_enabled != 0; }
    void SetEnabled(int on) { m_enabled = on != 0 ? 1 : 0; }
    bool HighlightOn() const { return m_highlight != 0; }
    void SetHighlightOn(int on) { m_highlight = on != 0 ? 1 : 0; }

private:
    std::int32_t m_scroll = kNoScroll;
    std::int32_t m_hovered = -1;
    std::int32_t m_enabled = 0;
    std::int32_t m_highlight = 0;
    CDllDraw& m_dll;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
};
