// Synthetic battle maps for the draw library's tests: a map the test owns, handed to the
// library through the same host services the game fills from its tactical map.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "drawlib/DrawInterface.h"

namespace drawtest {

struct TestMap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> heights, kinds, obstacles;
    std::vector<std::uint32_t> objectCells;

    TestMap(int w, int h, std::uint8_t ground = 4, std::uint8_t kind = 1)
        : width(w),
          height(h),
          heights(static_cast<std::size_t>(w * h), ground),
          kinds(static_cast<std::size_t>(w * h), kind),
          obstacles(static_cast<std::size_t>(w * h) * 4, 0) {}

    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * width + x); }
    void SetHeight(int x, int y, int h) { heights[Index(x, y)] = static_cast<std::uint8_t>(h); }
    void SetKind(int x, int y, int k) { kinds[Index(x, y)] = static_cast<std::uint8_t>(k); }
    // An obstacle in file order: it becomes the next entry of the object list.
    void AddObstacle(int x, int y, int z, int hp, int type, int fix = 0) {
        std::uint8_t* o = &obstacles[Index(x, y) * 4];
        o[0] = static_cast<std::uint8_t>(z);
        o[1] = static_cast<std::uint8_t>(hp);
        o[2] = static_cast<std::uint8_t>(type);
        o[3] = static_cast<std::uint8_t>(fix);
        objectCells.push_back(static_cast<std::uint32_t>(Index(x, y)));
    }
    draw::MapView View() const {
        draw::MapView v;
        v.width = width;
        v.height = height;
        v.heights = heights.data();
        v.kinds = kinds.data();
        v.obstacles = obstacles.data();
        v.objectCells = objectCells.empty() ? nullptr : objectCells.data();
        v.objectCount = static_cast<std::uint32_t>(objectCells.size());
        return v;
    }

    // Rolling hills with a river, a road, a wood and a walled fort with a bridge: every kind of
    // cell the painter and the pick distinguish.
    static TestMap Battlefield(int w = 30, int h = 30) {
        TestMap m(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double v = 6 + 4 * std::sin(x * 0.35) * std::cos(y * 0.3) + 3 * std::sin((x + y) * 0.15);
                m.SetHeight(x, y, static_cast<int>(std::lround(std::max(1.0, v))));
                m.SetKind(x, y, (x * 7 + y * 3) % 11 == 0 ? 4 : 1);
            }
        for (int y = 0; y < h; ++y) {  // a river across, low and blue
            const int rx = w / 3 + static_cast<int>(std::lround(2 * std::sin(y * 0.4)));
            for (int x = rx; x < rx + 2 && x < w; ++x) {
                m.SetHeight(x, y, 1);
                m.SetKind(x, y, 12);
            }
        }
        for (int x = 0; x < w; ++x) m.SetKind(x, h / 2, 6);  // a road
        for (int y = 2; y < 8 && y < h; ++y)
            for (int x = w - 9; x < w - 3; ++x) m.SetKind(x, y, 40);  // a wood
        for (int y = 3; y < 7 && y < h; ++y)
            for (int x = w - 8; x < w - 4; x += 2) m.AddObstacle(x, y, 8, 40, 1);  // its trees
        const int fx = w / 2 + 3, fy = h - 9;
        for (int i = 0; i < 5; ++i) {  // the fort's walls
            m.AddObstacle(fx + i, fy, 6, 255, 0);
            m.AddObstacle(fx + i, fy + 4, 6, 255, 0);
        }
        m.AddObstacle(fx, fy + 2, 10, 200, 0);      // a tower
        m.AddObstacle(w / 3, h / 2, 3, 255, 3, 1);  // a bridge over the river, part of the landscape
        m.AddObstacle(w / 3 + 1, h / 2, 3, 255, 3, 1);
        return m;
    }
};

// The host services of one test map at a time.
class TestHost {
public:
    explicit TestHost(const TestMap* map = nullptr) { Current() = map; }
    ~TestHost() { Current() = nullptr; }
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;
    void Set(const TestMap* map) { Current() = map; }
    const draw::HostServices* Services() const { return &m_services; }

private:
    static const TestMap*& Current() {
        static const TestMap* map = nullptr;
        return map;
    }
    static int GetView(int, draw::MapView* out) {
        if (!Current()) return 0;
        *out = Current()->View();
        return 1;
    }
    draw::HostServices m_services{sizeof(draw::HostServices), &GetView};
};

// Every object of the map listed as shown.
inline std::vector<std::uint32_t> AllObjects(const TestMap& m) {
    std::vector<std::uint32_t> p;
    for (std::uint32_t i = 0; i < m.objectCells.size(); ++i) p.push_back(i);
    return p;
}

}  // namespace drawtest
