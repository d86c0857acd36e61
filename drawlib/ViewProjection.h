// The view of the battle map: a parallel projection of the map seen from the camera's yaw,
// tilted by its pitch from straight down, at 28 pixels a cell times the zoom. The point the
// camera looks at lands at the centre of the frame's width and at three eighths of its height,
// the middle of the battle frame's map area (to within half a pixel: the map's origin lies on a
// whole pixel, so moving the view without turning or zooming moves the picture by whole
// pixels). Screen up is the map direction yaw + pi/2 and
// screen right yaw + pi, as the game's scrolling moves the camera.
#pragma once

#include <array>

#include "drawlib/MapGeometry.h"

namespace draw {

struct Camera {
    float x = 0;
    float y = 0;
    float z = 0;  // in cells of height (a height step is a quarter)
    float yaw = -0.78539816f;
    float pitch = 0.52359878f;
    float zoom = 1.25f;
};

class ViewProjection {
public:
    static constexpr float kPixelsPerCell = 28.0f;

    void Set(const Camera& camera, int frameWidth, int frameHeight);

    // The screen point of a map point at a height in cells.
    Vec2 Project(Vec2 map, float height) const {
        const float dx = map.x - m_camera.x, dy = map.y - m_camera.y;
        const float a = dx * m_right.x + dy * m_right.y;
        const float b = dx * m_up.x + dy * m_up.y;
        return {m_originX + m_scale * a, m_originY - m_scale * (b * m_cosPitch + (height - m_camera.z) * m_sinPitch)};
    }
    // The map point at that height that lands on the screen point.
    Vec2 Unproject(Vec2 screen, float height) const;
    // How far a map point lies into the picture: larger is farther from the viewer.
    float Depth(Vec2 map) const { return map.x * m_up.x + map.y * m_up.y; }
    // Screen pixels one height unit (a cell of height) rises by.
    float RisePerCell() const { return m_scale * m_sinPitch; }
    float Scale() const { return m_scale; }
    // The cell corners' offsets on screen from the projected centre.
    const std::array<Vec2, 6>& CornerOffsets() const { return m_corners; }
    // Map units per screen pixel along the screen's x and y at a fixed height.
    Vec2 MapPerPixelX() const { return m_perPixelX; }
    Vec2 MapPerPixelY() const { return m_perPixelY; }
    // Where the map's origin lies on screen: whole pixels.
    Vec2 MapOrigin() const { return Project({0, 0}, 0); }
    // The same turn, tilt, zoom and frame: the two views differ by a whole-pixel shift.
    bool SameTurn(const ViewProjection& other) const;
    // The map's up and right directions on screen.
    Vec2 Up() const { return m_up; }
    Vec2 Right() const { return m_right; }
    const Camera& GetCamera() const { return m_camera; }
    int FrameWidth() const { return m_frameWidth; }
    int FrameHeight() const { return m_frameHeight; }

private:
    Camera m_camera;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    float m_originX = 0, m_originY = 0;
    float m_scale = 1;
    float m_cosPitch = 1, m_sinPitch = 0;
    Vec2 m_up{0, 1};
    Vec2 m_right{-1, 0};
    Vec2 m_perPixelX, m_perPixelY;
    std::array<Vec2, 6> m_corners{};
};

}  // namespace draw
