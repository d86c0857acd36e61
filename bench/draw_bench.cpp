// The cost of a presented frame through our draw library, loaded from its file as the game
// loads it, on SDL's dummy driver unless SDL_VIDEODRIVER says otherwise: the three picture
// layers of a battle frame (the full-screen front picture with its map hole, the minimap and
// the view marker) handed over, composed and shown. Presents are paced to 60 Hz, so the figure
// to read is the CPU time per frame (the goal is under 2 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "media/Dib.h"
#include "platform/NativeWindow.h"
#include "platform/Window.h"
#include "render/DllDraw.h"
#include "render/PictureLayers.h"

namespace {

struct Owner : plat::Window {
    Owner() { CreateMessageWindow(0); }
    ~Owner() override { DestroyWindow(); }
};

std::unique_ptr<CDib> Filled(int w, int h, std::uint32_t colour) {
    auto dib = std::make_unique<CDib>();
    dib->Create(w, h, 32, 0);
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = reinterpret_cast<std::uint32_t*>(dib->GetRow(y));
        for (int x = 0; x < w; ++x) row[x] = colour;
    }
    return dib;
}

// A battle frame: opaque with the map area see-through, as the frame picture leaves it.
std::unique_ptr<CDib> BattleFront() {
    auto dib = Filled(800, 600, 0xFF405060u);
    for (int y = 32; y < 418; ++y) {
        std::uint32_t* row = reinterpret_cast<std::uint32_t*>(dib->GetRow(y));
        for (int x = 32; x < 768; ++x) row[x] = 0;
    }
    return dib;
}

class DrawBench {
public:
    DrawBench() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ok = native.Create(owner.Handle(), "bench", 0, 0, 800, 600) && dll.Load(owner.Handle()) &&
             dll.CreateDevice(owner.Handle(), 800, 600, 0, 0, 0) != 0;
    }
    ~DrawBench() {
        dll.ReleaseDevice();
        dll.Free();
        native.Destroy();
    }
    // One frame as the game's present makes it: layers 1 and 2, then the front picture.
    void Queue() {
        static const plat::RECT miniDest{597, 390, 796, 592}, miniSrc{0, 0, 199, 202};
        static const plat::RECT markDest{700, 480, 712, 492}, markSrc{0, 0, 12, 12};
        dll.BeginPictureDraws();
        layers.SetPicture(0, front.get());
        layers.SetPicture(1, minimap.get());
        layers.SetPicture(2, marker.get());
        dll.DrawPictureLayer(1, -1, 0, &miniDest, &miniSrc);
        dll.DrawPictureLayer(2, -1, 0, &markDest, &markSrc);
        dll.DrawPictureLayer(0, -1, 0, nullptr, nullptr);
    }
    // Something on screen moves: one pixel of the frame changes each time.
    void Change(int n) { reinterpret_cast<std::uint32_t*>(front->GetRow(599))[n % 800] ^= 0x00010101u; }

    Owner owner;
    plat::NativeWindow native;
    CDllDraw dll;
    CPictureLayers layers{dll};
    std::unique_ptr<CDib> front = BattleFront();
    std::unique_ptr<CDib> minimap = Filled(199, 202, 0xFF208040u);
    std::unique_ptr<CDib> marker = Filled(12, 12, 0xFFFFFF00u);
    bool ok = false;
};

// A frame whose picture changed: copied, composed, uploaded and presented.
void BM_PresentThreeLayers(benchmark::State& state) {
    DrawBench b;
    if (!b.ok) {
        state.SkipWithError("no draw device");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        b.Change(++n);
        b.Queue();
        benchmark::DoNotOptimize(b.dll.DrawFrame(1));
        benchmark::DoNotOptimize(b.dll.Present());
    }
}
BENCHMARK(BM_PresentThreeLayers)->Unit(benchmark::kMillisecond)->MinTime(0.3);

// The same frame without the present: what handing over and composing cost alone.
void BM_ComposeThreeLayers(benchmark::State& state) {
    DrawBench b;
    if (!b.ok) {
        state.SkipWithError("no draw device");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        b.Change(++n);
        b.Queue();
        benchmark::DoNotOptimize(b.dll.DrawFrame(1));
    }
}
BENCHMARK(BM_ComposeThreeLayers)->Unit(benchmark::kMillisecond);

// A still screen, as the idle loop and the tick present it: the pictures are compared, nothing
// is composed or sent again, and the present only keeps the 60 Hz rhythm.
void BM_PresentStillFrame(benchmark::State& state) {
    DrawBench b;
    if (!b.ok) {
        state.SkipWithError("no draw device");
        return;
    }
    for (auto _ : state) {
        b.Queue();
        benchmark::DoNotOptimize(b.dll.DrawFrame(1));
        benchmark::DoNotOptimize(b.dll.Present());
    }
}
BENCHMARK(BM_PresentStillFrame)->Unit(benchmark::kMillisecond)->MinTime(0.3);

}  // namespace
