#include "render/MousePick.h"

#include "platform/Input.h"
#include "render/DllDraw.h"

void CMousePick::Update() {
    // An area of no size (a window being created or minimised) has no place for the cursor.
    if (m_clientWidth <= 0 || m_clientHeight <= 0) return;
    const plat::POINT p = plat::GetCursorClientPos();
    const float w = static_cast<float>(m_clientWidth), h = static_cast<float>(m_clientHeight);
    const float x = (2.0f * static_cast<float>(p.x) - w) / w;
    const float y = (h - 2.0f * static_cast<float>(p.y)) / h;
    if (m_hovered != -1) {
        const bool lit = m_enabled && m_highlight && m_dll.IsPickValid(m_hovered);
        m_dll.SetHighlight(lit ? (m_hovered & 0xFFFF) : kNoHighlight);
    }
    const int id = m_dll.Pick(m_enabled ? m_scroll : kPickingOff, x, y);
    if (m_hovered != -1) m_hovered = id;
}
