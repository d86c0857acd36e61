// The battle map through our draw library, loaded from its file as the game loads it, on SDL's
// dummy driver: a 50 x 50 map with hills, a river, a wood and a fort, 255 unit markers, two
// range layers and the cell mask under the battle frame, measured beside a memcpy of the
// 800 x 600 frame. Read the CPU time: presents are paced to 60 Hz. The goal is under 2 ms of
// CPU per frame, and a pick under 0.3 ms. Beside them, the same map's cells drawn as flat
// triangles by SDL's own software renderer, the way the library did not take.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "media/Dib.h"
#include "platform/NativeWindow.h"
#include "platform/Window.h"
#include "render/DllDraw.h"
#include "render/PackCell.h"
#include "render/PictureLayers.h"
#include "render/SceneServices.h"

namespace {

constexpr int kSide = 50;
constexpr int kCells = kSide * kSide;

struct Owner : plat::Window {
    Owner() { CreateMessageWindow(0); }
    ~Owner() override { DestroyWindow(); }
};

// A battlefield shaped like the sample maps: rolling ground, a river with a bridge, a road, a
// wood of trees and a walled fort, with a border of empty cells.
struct BenchMap {
    std::vector<std::uint8_t> heights = std::vector<std::uint8_t>(kCells, 0);
    std::vector<std::uint8_t> kinds = std::vector<std::uint8_t>(kCells, 0);
    std::vector<std::uint8_t> obstacles = std::vector<std::uint8_t>(kCells * 4, 0);
    std::vector<std::uint8_t> states = std::vector<std::uint8_t>(kCells * BattleMapView::kCellStateBytes, 0);
    std::vector<std::uint32_t> objects;

    BenchMap() {
        for (int y = 1; y < kSide - 1; ++y)
            for (int x = 1; x < kSide - 1; ++x) {
                const int i = y * kSide + x;
                heights[i] = static_cast<std::uint8_t>(8 + 5 * std::sin(x * 0.3) * std::cos(y * 0.25) +
                                                       3 * std::sin((x + y) * 0.1));
                kinds[i] = (x * 7 + y * 3) % 13 == 0 ? 4 : 1;
                const int river = 17 + static_cast<int>(3 * std::sin(y * 0.3));
                if (x == river || x == river + 1) heights[i] = 2, kinds[i] = 12;
                if (y == 25) kinds[i] = 6;
                if (x > 30 && x < 40 && y > 5 && y < 15) {
                    kinds[i] = 40;
                    if ((x + y) % 2 == 0) Obstacle(x, y, 10, 40, 1);
                }
                if ((x == 28 || x == 38) && y > 32 && y < 42) Obstacle(x, y, 8, 255, 0);
                if (y % 3 != 0) states[i * BattleMapView::kCellStateBytes] = 1;  // two thirds are seen
            }
        Obstacle(17 + static_cast<int>(3 * std::sin(25 * 0.3)), 25, 3, 255, 3);
    }
    void Obstacle(int x, int y, int z, int hp, int type) {
        std::uint8_t* o = &obstacles[static_cast<std::size_t>(y * kSide + x) * 4];
        o[0] = static_cast<std::uint8_t>(z);
        o[1] = static_cast<std::uint8_t>(hp);
        o[2] = static_cast<std::uint8_t>(type);
        objects.push_back(static_cast<std::uint32_t>(y * kSide + x));
    }
    BattleMapView View() const {
        BattleMapView v;
        v.width = v.height = kSide;
        v.heights = heights.data();
        v.kinds = kinds.data();
        v.obstacles = obstacles.data();
        v.cellStates = states.data();
        v.objectCells = objects.data();
        v.objectCount = static_cast<std::uint32_t>(objects.size());
        return v;
    }
};

const BenchMap& TheBenchMap() {
    static const BenchMap map;
    return map;
}

int BenchHeight(int x, int y) {
    return x >= 0 && y >= 0 && x < kSide && y < kSide ? TheBenchMap().heights[static_cast<std::size_t>(y * kSide + x)]
                                                      : 0;
}

// The battle frame: opaque with the map area see-through, as the frame picture leaves it.
std::unique_ptr<CDib> BattleFront() {
    auto dib = std::make_unique<CDib>();
    dib->Create(800, 600, 32, 0);
    for (int y = 0; y < 600; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(dib->GetRow(y));
        for (int x = 0; x < 800; ++x) row[x] = x >= 32 && x < 768 && y >= 32 && y < 418 ? 0u : 0xFF405060u;
    }
    return dib;
}

class MapBench {
public:
    // With `ground`, the ground picture is shown behind the map, as the game shows it.
    explicit MapBench(float zoom, bool ground = false) : m_zoom(zoom) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        TheSceneServices().mapView = [](BattleMapView& v) {
            v = TheBenchMap().View();
            return true;
        };
        ok = native.Create(owner.Handle(), "bench", 0, 0, 800, 600) && dll.Load(owner.Handle()) &&
             dll.CreateDevice(owner.Handle(), 800, 600, 0, 0, 0) != 0 && dll.LoadMap(3) != 0;
        if (!ok) return;
        const BenchMap& map = TheBenchMap();
        dll.SetMapArea(1, 1, kSide - 2, kSide - 2);
        std::vector<std::uint32_t> shown(map.objects.size());
        for (std::uint32_t i = 0; i < shown.size(); ++i) shown[i] = i;
        dll.SetVisibleObjects(shown.data(), static_cast<int>(shown.size()));
        for (int u = 0; u < 255; ++u) {
            const int x = 2 + u % 46, y = 2 + (u / 46) * 8 + u % 3;
            dll.AddUnitMarker(PackCell(x, y, BenchHeight(x, y)), u % 9, static_cast<std::uint32_t>(u & 63), 50 + u,
                              u < 80 ? u % 20 : -1);
        }
        for (int layer = 0; layer < 2; ++layer) {
            dll.SetLayerHeights(layer, &BenchHeight);
            dll.SetLayerLook(layer, 0, layer ? 0x7F0000FFu : 0x7FFF0000u, 0);
            for (int i = 0; i < 240; ++i)
                dll.AddLayerCell(layer, static_cast<std::uint32_t>((15 + layer * 8 + i % 16) | (15 + i / 16) << 8));
        }
        std::vector<std::uint8_t> mask(kCells);
        for (int i = 0; i < kCells; ++i)
            mask[static_cast<std::size_t>(i)] =
                map.states[static_cast<std::size_t>(i) * BattleMapView::kCellStateBytes];
        dll.SetCellMask(mask.data(), kCells);
        if (ground) {
            std::vector<std::uint32_t> picture(256 * 192);
            for (int y = 0; y < 192; ++y)
                for (int x = 0; x < 256; ++x)
                    picture[static_cast<std::size_t>(y * 256 + x)] =
                        0xFF000000u | static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y) << 8 | 0x30u;
            dll.SetGroundImage(picture.data(), 256 * 4, 256, 192);
            dll.ShowGround(1);
        }
        dll.BeginPictureDraws();
        layers.SetPicture(0, front.get());
        dll.DrawPictureLayer(0, -1, 0, nullptr, nullptr);
        Look(0);
    }
    ~MapBench() {
        dll.ReleaseDevice();
        dll.Free();
        native.Destroy();
        TheSceneServices() = SceneServices{};
    }
    // The view moved a scrolling step further each time (0.8 cells at the start's zoom, as the
    // tick's step makes it); turned by a quarter on each call when asked, which paints the whole
    // map again.
    void Look(int n, bool turn = false) {
        const float x = 20 + static_cast<float>(n % 20) * 0.8f / m_zoom, y = 24;
        const float yaw = turn ? -0.785398f + 1.5707963f * static_cast<float>(n % 4) : -0.785398f;
        dll.SetCamera(x, y, BenchHeight(static_cast<int>(x), static_cast<int>(y)) * 0.25f, yaw, 0.523599f, m_zoom);
    }

    Owner owner;
    plat::NativeWindow native;
    CDllDraw dll;
    CPictureLayers layers{dll};
    std::unique_ptr<CDib> front = BattleFront();
    bool ok = false;

private:
    float m_zoom;
};

float ZoomOf(const benchmark::State& state) {
    return state.range(0) == 0 ? 0.625f : state.range(0) == 1 ? 1.25f : 2.5f;
}

// The yardstick: one copy of the 800 x 600 frame.
void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<std::uint32_t> a(800 * 600, 1), b(800 * 600);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

// Frames whose view moves on each time, turned or not.
void ViewFrames(benchmark::State& state, bool turn, bool ground = false) {
    MapBench b(ZoomOf(state), ground);
    if (!b.ok) {
        state.SkipWithError("no draw device");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        b.Look(++n, turn);
        benchmark::DoNotOptimize(b.dll.DrawFrame(3));
        benchmark::DoNotOptimize(b.dll.Present());
    }
}

// The view turned: the whole map, its marks and markers drawn again, composed under the frame
// and presented. Argument: zoom 0.625, 1.25 (the start) or 2.5.
void BM_BattleFrameViewTurned(benchmark::State& state) { ViewFrames(state, true); }
BENCHMARK(BM_BattleFrameViewTurned)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The view scrolled one step: the map moves, what came into view is drawn, the markers over it.
void BM_BattleFrameViewMoved(benchmark::State& state) { ViewFrames(state, false); }
BENCHMARK(BM_BattleFrameViewMoved)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The same with the ground picture behind the map, laid again where it shows beside the map.
void BM_BattleFrameViewMovedOverGround(benchmark::State& state) { ViewFrames(state, false, true); }
BENCHMARK(BM_BattleFrameViewMovedOverGround)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The cursor moves over a still view: the highlight changes, the map is drawn again.
void BM_BattleFrameHighlightMoved(benchmark::State& state) {
    MapBench b(1.25f);
    if (!b.ok) {
        state.SkipWithError("no draw device");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        ++n;
        b.dll.SetHighlight((10 + n % 30) | 20 << 8);
        benchmark::DoNotOptimize(b.dll.DrawFrame(3));
        benchmark::DoNotOptimize(b.dll.Present());
    }
}
BENCHMARK(BM_BattleFrameHighlightMoved)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// Nothing changed: the last frame is shown again.
void BM_BattleFrameStill(benchmark::State& state) {
    MapBench b(1.25f);
    if (!b.ok) {
        state.SkipWithError("no draw device");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.dll.DrawFrame(3));
        benchmark::DoNotOptimize(b.dll.Present());
    }
}
BENCHMARK(BM_BattleFrameStill)->Unit(benchmark::kMillisecond)->MinTime(0.3);

// One pick under the cursor, at points spread over the map area.
void BM_BattlePick(benchmark::State& state) {
    MapBench b(ZoomOf(state));
    if (!b.ok) {
        state.SkipWithError("no draw device");
        return;
    }
    int n = 0;
    int hits = 0;
    for (auto _ : state) {
        ++n;
        const float x = static_cast<float>(n % 97) / 48.5f - 1.0f, y = 0.95f - static_cast<float>(n % 61) / 47.0f;
        hits += b.dll.Pick(8, x, y) != 0;
    }
    state.counters["hit"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BattlePick)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The other way to draw the map: SDL's own triangle rendering (SDL_RenderGeometry) on its
// software renderer, into an 800 x 600 surface. The same map's cell tops and front walls as
// flat-coloured triangles (no texture, no marks), so the figure is a lower bound of that path.
void BM_SdlGeometryFlatMap(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError("no software renderer");
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    const BenchMap& map = TheBenchMap();
    const float zoom = 1.25f, s = 28 * zoom, cp = std::cos(0.523599f), sp = std::sin(0.523599f);
    const float yaw = -0.785398f, ux = -std::sin(yaw), uy = std::cos(yaw), rx = -std::cos(yaw), ry = -std::sin(yaw);
    const float corners[6][2] = {{0, -2.0f / 3}, {0.5f, -1.0f / 3}, {0.5f, 1.0f / 3},
                                 {0, 2.0f / 3},  {-0.5f, 1.0f / 3}, {-0.5f, -1.0f / 3}};
    int n = 0;
    std::vector<SDL_Vertex> vertices;
    for (auto _ : state) {
        const float camX = 20 + static_cast<float>(++n % 20) * 0.4f, camY = 24;
        auto project = [&](float x, float y, float h) {
            const float dx = x - camX, dy = y - camY, a = dx * rx + dy * ry, b = dx * ux + dy * uy;
            return SDL_FPoint{400 + s * a, 225 - s * (b * cp + h * 0.25f * sp)};
        };
        vertices.clear();
        // Far cells first, as the painter orders them.
        for (int y = kSide - 2; y >= 1; --y)
            for (int x = kSide - 2; x >= 1; --x) {
                const float cx = static_cast<float>(x) + ((y & 1) ? 0.5f : 0.0f), cy = static_cast<float>(y);
                const float h = map.heights[static_cast<std::size_t>(y * kSide + x)];
                const SDL_Color top{static_cast<Uint8>(60 + h * 4), 140, 60, 255}, wall{110, 85, 55, 255};
                for (int e = 1; e <= 3; ++e) {  // the walls that face the viewer, down to the bottom
                    const SDL_FPoint a = project(cx + corners[e][0], cy + corners[e][1], h);
                    const SDL_FPoint b = project(cx + corners[(e + 1) % 6][0], cy + corners[(e + 1) % 6][1], h);
                    const SDL_FPoint c = project(cx + corners[(e + 1) % 6][0], cy + corners[(e + 1) % 6][1], 0);
                    const SDL_FPoint d = project(cx + corners[e][0], cy + corners[e][1], 0);
                    for (const SDL_FPoint& p : {a, b, c, a, c, d}) vertices.push_back({p, wall, {0, 0}});
                }
                const SDL_FPoint centre = project(cx, cy, h);
                for (int e = 0; e < 6; ++e) {
                    const SDL_FPoint a = project(cx + corners[e][0], cy + corners[e][1], h);
                    const SDL_FPoint b = project(cx + corners[(e + 1) % 6][0], cy + corners[(e + 1) % 6][1], h);
                    for (const SDL_FPoint& p : {centre, a, b}) vertices.push_back({p, top, {0, 0}});
                }
            }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(surface->pixels);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_SdlGeometryFlatMap)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
