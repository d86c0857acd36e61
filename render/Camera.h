// The view on the battle map: turned about the point looked at (yaw), tilted (pitch, fixed at
// pi/6) and zoomed in five levels from 0.625 to 2.5, kept inside the map's used area. Quarter
// turns and zoom steps are animated over ticks of the frame clock, drawing frames meanwhile;
// the library learns the view at the next frame (Apply).
#pragma once

#include <array>
#include <cstdint>

class CDllDraw;
class CQZDraw;
class CTerrain;

class CCamera {
public:
    static constexpr int kRotateTicks = 30;
    static constexpr int kZoomTicks = 15;
    static constexpr int kLevels = 5;

    explicit CCamera(CDllDraw& dll) : m_dll(dll) {}
    // The scene root whose frames animations draw (none: animations do nothing), and the
    // terrain the view follows in height.
    void Attach(CQZDraw* root, CTerrain* terrain) {
        m_root = root;
        m_terrain = terrain;
    }

    // 1 or -1: a quarter turn, animated; 2, 4, 6, 8 turn at once to -pi/4, pi/4, 3pi/4,
    // -3pi/4. 0 for any other value (or, for a quarter turn, without a scene root).
    int Rotate(int dir);
    // 1 or -1: one level closer or farther, animated; 2..6: level 0..4 at once. 0 when nothing
    // changes.
    int Zoom(int dir);
    // One step in screen direction 0..7 (0 up, clockwise); 1 when the view moved.
    int Step(int dir);
    // Centres the view on a cell, inside the bounds; 1 when the view moved.
    int MoveTo(float x, float y);
    void SetYaw(float yaw);
    void SetZoom(float zoom);
    void Clamp();
    void SetMinimum(float x, float y);
    void SetMaximum(float x, float y);
    // Sends the view to the library when it changed.
    void Apply();

    float Yaw() const { return m_yaw; }
    float Pitch() const { return m_pitch; }
    float ZoomFactor() const { return m_zoom; }
    float X() const { return m_x; }
    float Y() const { return m_y; }
    float Z() const { return m_z; }
    bool Dirty() const { return m_dirty != 0; }
    // The zoom levels 0.625 x sqrt(2)^k.
    static const std::array<float, kLevels>& Levels();

private:
    // Moves the yaw (wrapping into -pi..pi) or the zoom from one value by delta to `to` over
    // that many ticks, drawing a frame each tick; 0 without a scene root.
    int Animate(float from, float to, float delta, int ticks, bool yaw);
    float HeightAt(float x, float y) const;
    // Stores one corner of the bounds and keeps the view inside them.
    void SetBounds(float& boundX, float& boundY, float x, float y);

    float m_yaw = -0.78539816f;
    float m_pitch = 0.52359878f;
    float m_zoom = 1.25f;
    float m_x = 0, m_y = 0, m_z = 0;
    float m_minX = 0, m_minY = 0, m_minZ = 0;
    float m_maxX = 49.0f, m_maxY = 49.0f, m_maxZ = 49.0f;
    std::int32_t m_dirty = 1;
    CDllDraw& m_dll;
    CQZDraw* m_root = nullptr;
    CTerrain* m_terrain = nullptr;
};
