// One whole frame of a battle as the player sees it: the drill of the sample data set up from its
// pack entry, its party arrived, waiting in the player's turn with the map's buttons, the status
// panel and the minimap up, and the main window's frame step (the 2D picture composed, then
// presented through the draw library with the map behind it) run on SDL's dummy driver without
// frame pacing. Three kinds of frame: one where only the 2D picture was composed afresh (the
// map kept), one after the view moved a cell (the map shifted and its edges painted) and one
// after the view turned (the map painted whole). Beside them, a memcpy of the 800 x 600 frame.
// The main window's tick is 32 ms: a frame must take well under that.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/FrameSkip.h"
#include "app/GameApp.h"
#include "app/GameParts.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "app/game/GameAssembly.h"
#include "battle/rules/BattleServices.h"
#include "battle/turns/TacticsScreen.h"
#include "campaign/tables/ScenarioProgressTable.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "render/QZDraw.h"
#include "tests/app/game/EventRecordingHost.h"
#include "tools/FileRegistry.h"

namespace {

namespace fs = std::filesystem;

// The game's own parts; the player's turn only puts its panels and buttons up and waits, as for
// a player who thinks.
class WaitingTurnParts : public GameAssembly {
public:
    int RestoreBattle(MainWindow& window, int scenario, const char* path) override {
        const int result = GameAssembly::RestoreBattle(window, scenario, path);
        BattleServices& s = TheBattleServices();
        s.startPlayerTurn = [this, &window, &s] {
            if (s.redrawMinimap) s.redrawMinimap(1);
            if (s.showStatusPanel) s.showStatusPanel();
            if (window.m_tactics != nullptr) window.m_tactics->AddTacticsButtons();
            playerTurn = true;
        };
        return result;
    }
    bool playerTurn = false;
};

// The running game in a fresh folder of the sample data set, in the drill's first player turn.
class DrillGame {
public:
    DrillGame() : m_root(fs::temp_directory_path() / "vrx-bench-battle-frame"), m_oldCwd(fs::current_path()) {
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        if (tools::RunWriters(tools::SampleWriters(), m_root) != 0) return;
        fs::current_path(m_root);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("VRX_FRAME_PACING", "0", 1);
        setenv("VRX_SETTINGS_DIR", (m_root / "settings").c_str(), 1);
        WriteSettingDword("EFFECT", 0);
        WriteSettingDword("FullScreen", 0);
        ScenarioProgressTable = BuiltInScenarioProgressTable();
        if (!m_app.InitInstance()) return;
        MainWindow& mw = *m_app.GetMainWindow();
        RunUntil([&] { return mw.FramesPresented() > 0; });
        plat::SendMessage(mw.Handle(), MSG_RESTORE_BATTLE, 3, 0);
        ok = mw.m_gameControl != nullptr && RunUntil([&] { return m_parts.playerTurn; }) && g_draw != nullptr;
        if (ok) RunUntil([&] { return false; }, std::chrono::milliseconds(200));  // the turn's first frames
    }
    ~DrillGame() {
        if (MainWindow* mw = m_app.GetMainWindow()) {
            plat::PostMessage(mw->Handle(), plat::WM_CLOSE);
            RunUntil([&] { return m_ended; });
        }
        m_app.ExitInstance();
        plat::ResetMessageQueue();
        fs::current_path(m_oldCwd);
        fs::remove_all(m_root);
    }
    MainWindow& Window() { return *m_app.GetMainWindow(); }

    bool ok = false;

private:
    // The framework's message loop until the condition holds, for at most the time given.
    template <class Done>
    bool RunUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && !m_ended && std::chrono::steady_clock::now() < end) {
            long count = 0;
            while (!plat::MessageWaiting() && m_app.OnIdle(count++)) {
            }
            plat::WaitMessage(10);
            plat::MSG msg;
            while (!m_ended && plat::PeekMessage(&msg, 0, 0, 0, plat::PM_REMOVE)) {
                if (msg.message == plat::WM_QUIT)
                    m_ended = true;
                else if (!m_app.PreTranslateMessage(msg))
                    plat::DispatchMessage(msg);
            }
        }
        return done();
    }

    fs::path m_root;
    fs::path m_oldCwd;
    // The scenario's event messages are passed over: they would wait for a click.
    testsupport::EventRecordingHost m_host{TheScenarioHost()};
    WaitingTurnParts m_parts;
    ScopedGameParts m_installed{m_parts};
    CGameApp m_app;
    bool m_ended = false;
};

// Frames of the waiting turn; before each, `change` moves the view or leaves it.
template <class Change>
void BattleFrame(benchmark::State& state, Change change) {
    DrillGame game;
    if (!game.ok) return state.SkipWithError("the drill did not reach the player's turn");
    MainWindow& mw = game.Window();
    SetUnchangedFrameSkip(false);  // compose every frame, as after any input
    const std::uint64_t before = mw.FramesPresented();
    int step = 0;
    for (auto _ : state) {
        change(g_draw->Camera(), step++);
        mw.Render();
    }
    SetUnchangedFrameSkip(true);
    state.counters["presented"] = static_cast<double>(mw.FramesPresented() - before);
}

void BM_BattleFrame_MapKept(benchmark::State& state) {
    BattleFrame(state, [](CCamera&, int) {});
}
BENCHMARK(BM_BattleFrame_MapKept)->Unit(benchmark::kMillisecond);

void BM_BattleFrame_ViewMovedACell(benchmark::State& state) {
    BattleFrame(state, [](CCamera& camera, int step) {
        camera.MoveTo(camera.X() + (step % 2 == 0 ? 1.0f : -1.0f), camera.Y());
        camera.Apply();
    });
}
BENCHMARK(BM_BattleFrame_ViewMovedACell)->Unit(benchmark::kMillisecond);

void BM_BattleFrame_ViewTurned(benchmark::State& state) {
    BattleFrame(state, [](CCamera& camera, int step) {
        camera.SetYaw(camera.Yaw() + (step % 2 == 0 ? 0.05f : -0.05f));
        camera.Apply();
    });
}
BENCHMARK(BM_BattleFrame_ViewTurned)->Unit(benchmark::kMillisecond);

// For scale: a copy of one 800 x 600 frame of 32-bit pixels.
void BM_MemcpyBattleFrame(benchmark::State& state) {
    std::vector<std::uint32_t> from(800 * 600, 1);
    std::vector<std::uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyBattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
