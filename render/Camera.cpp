/*
 * Holds the view as a point, yaw and zoom, and marks it dirty when a setter or a move changes it;
 * Apply then sends it to the library once and clears the mark. Rotate and Zoom pick a start and an
 * end value and let Animate step between them, drawing frames through the attached root before
 * they return. Step and MoveTo shift the point within the bounds and take its height from the
 * terrain.
 */
#include "render/Camera.h"

#include <cmath>

#include "render/DllDraw.h"
#include "render/QZDraw.h"
#include "render/Terrain.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Corrects one turn at most, enough for sums within a quarter turn of the range: 5pi/4 becomes
// -3pi/4.
float Wrap(float a) {
    if (a > kPi) return a - 2 * kPi;
    if (a < -kPi) return a + 2 * kPi;
    return a;
}

}  // namespace

const std::array<float, CCamera::kLevels>& CCamera::Levels() {
    static const std::array<float, kLevels> levels = [] {
        const float root2 = std::sqrt(2.0f);
        return std::array<float, kLevels>{0.625f, 0.625f * root2, 1.25f, 1.25f * root2, 2.5f};
    }();
    return levels;
}

// x and y lose their fractions, and the terrain's height counts in quarters: a height of 10 gives
// 2.5.
float CCamera::HeightAt(float x, float y) const {
    return m_terrain ? static_cast<float>(m_terrain->GetHeight(static_cast<int>(x), static_cast<int>(y))) * 0.25f
                     : 0.0f;
}

int CCamera::Rotate(int dir) {
    switch (dir) {
        case 2: SetYaw(-kPi / 4); return 1;
        case 4: SetYaw(kPi / 4); return 1;
        case 6: SetYaw(3 * kPi / 4); return 1;
        case 8: SetYaw(-3 * kPi / 4); return 1;
        case 1:
        case -1: break;
        default: return 0;
    }
    // From the diagonal of the yaw's quadrant to the next one.
    float from;
    // A yaw off the diagonals starts from its quadrant's diagonal: at -0.1 with dir 1 the turn
    // runs from -pi/4 to -3pi/4.
    if (m_yaw <= -kPi / 2)
        from = -3 * kPi / 4;
    else if (m_yaw < 0)
        from = -kPi / 4;
    else if (m_yaw <= kPi / 2)
        from = kPi / 4;
    else
        from = 3 * kPi / 4;
    const float delta = dir == 1 ? -kPi / 2 : kPi / 2;
    return Animate(from, Wrap(from + delta), delta, kRotateTicks, true);
}

int CCamera::Zoom(int dir) {
    const auto& levels = Levels();
    if (dir >= 2 && dir <= 6) {
        const float before = m_zoom;
        SetZoom(levels[static_cast<std::size_t>(dir - 2)]);
        return m_zoom != before ? 1 : 0;
    }
    if (dir == 1 && m_zoom < levels[kLevels - 1]) {
        // The highest level not above the zoom: 1.0 starts from 0.884 and goes to 1.25. The test
        // above keeps from + 1 inside the table.
        int from = 0;
        for (int k = 0; k < kLevels; ++k)
            if (levels[static_cast<std::size_t>(k)] <= m_zoom) from = k;
        return Animate(levels[static_cast<std::size_t>(from)], levels[static_cast<std::size_t>(from + 1)],
                       levels[static_cast<std::size_t>(from + 1)] - levels[static_cast<std::size_t>(from)], kZoomTicks,
                       false);
    }
    if (dir == -1 && m_zoom > levels[0]) {
        // The lowest level not below the zoom: 1.0 starts from 1.25 and goes to 0.884.
        int from = kLevels - 1;
        for (int k = kLevels - 1; k >= 1; --k)
            if (levels[static_cast<std::size_t>(k)] >= m_zoom) from = k;
        return Animate(levels[static_cast<std::size_t>(from)], levels[static_cast<std::size_t>(from - 1)],
                       levels[static_cast<std::size_t>(from - 1)] - levels[static_cast<std::size_t>(from)], kZoomTicks,
                       false);
    }
    return 0;
}

int CCamera::Animate(float from, float to, float delta, int ticks, bool yaw) {
    if (!m_root) return 0;
    auto set = [this, yaw](float v) { yaw ? SetYaw(v) : SetZoom(v); };
    if (ticks > 0) {
        const float step = delta / static_cast<float>(ticks);
        const std::uint32_t start = m_root->LastTick();
        for (;;) {
            const std::uint32_t tick = m_root->Tick(m_root->LastTick() + 1);
            // Progress follows the tick that was reached, so a late tick skips steps instead of
            // lengthening the move.
            const std::uint32_t elapsed = tick > start ? tick - start : 0;
            if (elapsed >= static_cast<std::uint32_t>(ticks)) break;
            const float v = from + static_cast<float>(elapsed) * step;
            set(yaw ? Wrap(v) : v);  // a turn goes through pi without leaving -pi..pi
            m_root->Update();
        }
    }
    set(to);
    // The loop leaves before drawing the end value, so one more frame shows it.
    if (ticks > 0) m_root->Update();
    return 1;
}

int CCamera::Step(int dir) {
    if (dir < 0 || dir > 7) return 0;
    const float x = m_x, y = m_y, z = m_z;
    // With yaw -pi/4, direction 0 gives pi/4, so x and y grow equally.
    const float angle = static_cast<float>(dir + 2) * kPi / 4 + m_yaw;
    // The step shrinks as the view gets closer: 1.6 cells at zoom 0.625, 0.4 at 2.5.
    m_x += std::cos(angle) / m_zoom;
    m_y += std::sin(angle) / m_zoom;
    Clamp();
    m_z = HeightAt(m_x, m_y);  // the view follows the ground, beyond the height bounds too
    if (m_x == x && m_y == y && m_z == z) return 0;
    m_dirty = 1;
    return 1;
}

int CCamera::MoveTo(float x, float y) {
    const float ox = m_x, oy = m_y, oz = m_z;
    m_x = x < m_minX ? m_minX : x > m_maxX ? m_maxX : x;
    m_y = y < m_minY ? m_minY : y > m_maxY ? m_maxY : y;
    const float z = HeightAt(m_x, m_y);
    // Here the height is held inside its bounds, which Step does not do.
    m_z = z < m_minZ ? m_minZ : z > m_maxZ ? m_maxZ : z;
    if (m_x == ox && m_y == oy && m_z == oz) return 0;
    m_dirty = 1;
    return 1;
}

void CCamera::SetYaw(float yaw) {
    if (yaw == m_yaw) return;
    m_yaw = yaw;
    m_dirty = 1;
}

void CCamera::SetZoom(float zoom) {
    if (zoom == m_zoom) return;
    m_zoom = zoom;
    m_dirty = 1;
}

void CCamera::Clamp() {
    auto clamp = [](float& v, float lo, float hi) {
        if (v < lo)
            v = lo;
        else if (v > hi)
            v = hi;
    };
    clamp(m_x, m_minX, m_maxX);
    clamp(m_y, m_minY, m_maxY);
    clamp(m_z, m_minZ, m_maxZ);
}

// The references name one corner's members, so the new values are in place when Clamp reads them.
void CCamera::SetBounds(float& boundX, float& boundY, float x, float y) {
    if (x == boundX && y == boundY) return;
    boundX = x;
    boundY = y;
    const float ox = m_x, oy = m_y, oz = m_z;
    Clamp();
    if (m_x != ox || m_y != oy || m_z != oz) m_dirty = 1;
}

void CCamera::SetMinimum(float x, float y) { SetBounds(m_minX, m_minY, x, y); }

void CCamera::SetMaximum(float x, float y) { SetBounds(m_maxX, m_maxY, x, y); }

void CCamera::Apply() {
    if (!m_dirty) return;
    m_dirty = 0;
    m_dll.SetCamera(m_x, m_y, m_z, m_yaw, m_pitch, m_zoom);
}
