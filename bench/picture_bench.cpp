// Costs of the picture layer on full 800 x 600 screens: the opaque 32-bit copy of every frame
// (against memcpy of the same bytes), keyed copies, constant and per-pixel blending, and PNG
// decoding of a full-screen frame picture.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "media/Dib.h"
#include "media/DibStream.h"
#include "tools/PngWriter.h"

namespace {

// Times copies, blends and a PNG decode on 800 x 600 pictures. The blit benchmarks draw their
// pictures from Screen as seeded noise, so every run works on the same bytes, while the PNG
// benchmark encodes a gradient of its own. Pictures are built before the timing loop, and a blit's
// destination carries over from pass to pass. The two plain 32-bit copies also report bytes
// processed, so their throughputs compare directly.
constexpr int kW = 800, kH = 600;

std::unique_ptr<CDib> Screen(int bits, unsigned seed) {
    auto d = std::make_unique<CDib>();
    d->Create(kW, kH, bits, 0);
    std::mt19937 rng(seed);
    std::uint8_t* p = d->GetBits();
    for (std::size_t i = 0; i < d->GetImageBytes(); ++i) p[i] = static_cast<std::uint8_t>(rng());
    return d;
}

void MemcpyScreen(benchmark::State& state) {
    std::vector<std::uint8_t> a(kW * kH * 4, 1), b(kW * kH * 4, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
        // Nothing reads the copy, so the compiler has to be told that memory is observed, or it
        // could drop the work being timed.
        benchmark::ClobberMemory();
    }
    // One pass is 800 * 600 * 4 = 1,920,000 bytes; the product is formed in 64 bits because it
    // would leave the int range after 1,118 passes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kW * kH * 4);
}
BENCHMARK(MemcpyScreen);

void Blit32Screen(benchmark::State& state) {
    auto src = Screen(32, 1), dst = Screen(32, 2);
    for (auto _ : state) {
        dst->Blit(src.get(), 0, 0, 0);
        benchmark::DoNotOptimize(dst->GetBits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kW * kH * 4);
}
BENCHMARK(Blit32Screen);

void BlitKey24To32Screen(benchmark::State& state) {
    auto src = Screen(24, 3), dst = Screen(32, 4);
    for (auto _ : state) {
        // Random 24-bit pixels equal one given colour about once in 16.7 million, so practically
        // all of the 480,000 pixels differ from the key.
        dst->BlitKey(src.get(), 0, 0, 0xFF00FF);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BlitKey24To32Screen);

void BlitIndexedKeyScreen(benchmark::State& state) {
    auto src = Screen(8, 5), dst = Screen(32, 6);
    for (auto _ : state) {
        dst->Blit(src.get(), 0, 0, 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BlitIndexedKeyScreen);

void BlendBlitScreen(benchmark::State& state) {
    auto src = Screen(32, 7), dst = Screen(32, 8);
    for (auto _ : state) {
        dst->BlendBlit(src.get(), 0, 0, 64);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BlendBlitScreen);

// A 32-bit source with varied alpha, as the battle frame: every pixel takes the blend path.
void AlphaBlitScreen(benchmark::State& state) {
    auto src = Screen(32, 9), dst = Screen(32, 10);
    for (auto _ : state) {
        dst->AlphaBlit(src.get(), 0, 0, plat::RECT{0, 0, kW, kH});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(AlphaBlitScreen);

void PngDecodeScreenRgba(benchmark::State& state) {
    tools::PngImage im;
    im.width = kW;
    im.height = kH;
    im.colorType = tools::kPngRgba;
    im.pixels.resize(static_cast<std::size_t>(kW) * kH * 4);
    // Each channel is a third of the column plus 40 per channel number, cut to a byte: column 300,
    // channel 1 gives 100 + 40 = 140, and column 799, channel 3 gives 266 + 120 = 386, stored as
    // 130.
    for (std::size_t i = 0; i < im.pixels.size(); ++i)
        im.pixels[i] = static_cast<std::uint8_t>((i / 4 % kW) / 3 + (i % 4) * 40);
    const tools::Bytes png = tools::WritePng(im);
    for (auto _ : state) {
        DibMemoryStream s(png.data(), png.size());
        CDib d;
        benchmark::DoNotOptimize(d.LoadFrom(s, "a.png"));
    }
}
BENCHMARK(PngDecodeScreenRgba)->Unit(benchmark::kMillisecond);

}  // namespace
