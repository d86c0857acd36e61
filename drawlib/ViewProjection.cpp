#include "drawlib/ViewProjection.h"

#include <algorithm>
#include <cmath>

namespace draw {
namespace {

// A pitch of 0 would hide every height and one of pi/2 would flatten the ground to a line.
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 1.45f;
constexpr float kMinZoom = 0.05f;
constexpr float kMaxZoom = 40.0f;

}  // namespace

void ViewProjection::Set(const Camera& camera, int frameWidth, int frameHeight) {
    m_camera = camera;
    if (!std::isfinite(m_camera.x)) m_camera.x = 0;
    if (!std::isfinite(m_camera.y)) m_camera.y = 0;
    if (!std::isfinite(m_camera.z)) m_camera.z = 0;
    if (!std::isfinite(m_camera.yaw)) m_camera.yaw = 0;
    m_camera.pitch = std::isfinite(m_camera.pitch) ? std::clamp(m_camera.pitch, kMinPitch, kMaxPitch) : 0.5f;
    m_camera.zoom = std::isfinite(m_camera.zoom) ? std::clamp(m_camera.zoom, kMinZoom, kMaxZoom) : 1.0f;
    m_frameWidth = frameWidth;
    m_frameHeight = frameHeight;
    m_originX = frameWidth * 0.5f;
    m_originY = frameHeight * 0.375f;
    m_scale = kPixelsPerCell * m_camera.zoom;
    m_cosPitch = std::cos(m_camera.pitch);
    m_sinPitch = std::sin(m_camera.pitch);
    const float s = std::sin(m_camera.yaw), c = std::cos(m_camera.yaw);
    m_up = {-s, c};      // map angle yaw + pi/2
    m_right = {-c, -s};  // map angle yaw + pi
    // One pixel right moves along the map's screen-right direction; one pixel down moves
    // toward the viewer along the ground, foreshortened by the tilt.
    m_perPixelX = {m_right.x / m_scale, m_right.y / m_scale};
    const float down = 1.0f / (m_scale * m_cosPitch);
    m_perPixelY = {-m_up.x * down, -m_up.y * down};
    // The map's origin is put on a whole pixel (the point looked at moves by less than half a
    // pixel for it), so a view moved without turning or zooming moves the picture by whole
    // pixels and what was drawn can be moved instead of drawn again.
    const Vec2 origin = Project({0, 0}, 0);
    m_originX += std::round(origin.x) - origin.x;
    m_originY += std::round(origin.y) - origin.y;
    const auto& corners = HexCorners();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec2 p = Project({m_camera.x + corners[i].x, m_camera.y + corners[i].y}, m_camera.z);
        m_corners[i] = {p.x - m_originX, p.y - m_originY};
    }
}

bool ViewProjection::SameTurn(const ViewProjection& o) const {
    return m_camera.yaw == o.m_camera.yaw && m_camera.pitch == o.m_camera.pitch && m_camera.zoom == o.m_camera.zoom &&
           m_frameWidth == o.m_frameWidth && m_frameHeight == o.m_frameHeight;
}

Vec2 ViewProjection::Unproject(Vec2 screen, float height) const {
    const float a = (screen.x - m_originX) / m_scale;
    const float b = ((m_originY - screen.y) / m_scale - (height - m_camera.z) * m_sinPitch) / m_cosPitch;
    return {m_camera.x + a * m_right.x + b * m_up.x, m_camera.y + a * m_right.y + b * m_up.y};
}

}  // namespace draw
