// Costs on the paths every frame and every tick take: posting and taking messages, one run
// of the tick table, and sending to a window.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/PrivateMessages.h"
#include "app/TickTimer.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace {

struct Sink : plat::Window {
    Sink() { CreateMessageWindow(0); }
    ~Sink() override { DestroyWindow(); }
    plat::LRESULT WindowProc(plat::UINT, plat::WPARAM w, plat::LPARAM) override {
        return static_cast<plat::LRESULT>(w);
    }
};

void BM_PostAndDispatch(benchmark::State& state) {
    Sink sink;
    plat::ResetMessageQueue();
    plat::MSG msg;
    for (auto _ : state) {
        plat::PostMessage(sink.Handle(), plat::WM_USER, 1, 2);
        plat::PeekMessage(&msg, 0, 0, 0, plat::PM_REMOVE);
        benchmark::DoNotOptimize(plat::DispatchMessage(msg));
    }
}
BENCHMARK(BM_PostAndDispatch);

void BM_SendMessage(benchmark::State& state) {
    Sink sink;
    for (auto _ : state) benchmark::DoNotOptimize(plat::SendMessage(sink.Handle(), plat::WM_USER, 3, 0));
}
BENCHMARK(BM_SendMessage);

// A full table where every window answers at once: the worst run of the timer thread.
void BM_TickRunFullTable(benchmark::State& state) {
    std::vector<std::unique_ptr<Sink>> sinks;
    ResetTickTable();
    for (int i = 0; i < kTickSlotCount; ++i) {
        sinks.push_back(std::make_unique<Sink>());
        RegisterTickWindow(sinks.back()->Handle(), 1);
    }
    for (auto _ : state) {
        TickCallback();
        for (auto& s : sinks) AckTick(s->Handle());
        state.PauseTiming();
        plat::ResetMessageQueue();
        state.ResumeTiming();
    }
    ResetTickTable();
}
BENCHMARK(BM_TickRunFullTable);

}  // namespace
