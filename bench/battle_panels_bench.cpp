// The battle screen's lower panel: the unit status panel composed for a unit with conditions
// (about twenty text pictures and a dozen icons), the same sent to the screen (which composes
// and presents a frame of the running game, headless), and one minimap redraw over a 50 x 50
// map with a seen area and forty units; beside a memcpy of the panel's canvas. The goal is
// under 0.5 ms for the panel's Show and for the redraw.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/GameApp.h"
#include "app/MainWindow.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/AllMap.h"
#include "battle/turns/UnitStatusPanel.h"
#include "media/Dib.h"
#include "party/tables/MachineTable.h"
#include "platform/MessageQueue.h"
#include "platform/Settings.h"
#include "tools/SampleCanvas.h"
#include "tools/SampleMessages.h"
#include "tools/SamplePictures.h"

namespace {

namespace fs = std::filesystem;

// A running game at its title over the sample pictures, a 50 x 50 map half seen with forty
// units on it, and one player unit with a few conditions for the panel.
class PanelGame {
public:
    PanelGame() : m_root(fs::temp_directory_path() / "vrx-bench-panels"), m_oldCwd(fs::current_path()) {
        fs::remove_all(m_root);
        tools::WriteSamplePictures(m_root);
        tools::WriteSampleMessages(m_root);
        tools::Rgba overview(CAllMap::kSquare + 1, CAllMap::kSquare + 1, {60, 120, 50, 255});
        overview.At(0, 1) = {255, 0, 255, 255};
        tools::WriteRgbBmp(m_root / "data" / "map90s1.bmp", overview);
        fs::current_path(m_root);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("VRX_SETTINGS_DIR", (m_root / "settings").c_str(), 1);
        WriteSettingDword("EFFECT", 0);
        ok = m_app.InitInstance();
        if (!ok) return;
        m_app.OnIdle(0);
        TacticalMap& map = TheTacticalMap();
        map.Allocate(50, 50);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) {
                map.SetGround(x, y, 10, 1);
                if (x < 30) map.StateAt(x, y)->sight[0].seen = 1;
            }
        MachineTable[1].side = 0;
        MachineTable[2].side = 1;
        for (int i = 0; i < 40; ++i) {
            const int n = i < 20 ? 1 + i : 80 + i;
            UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
            u.machineType = i < 20 ? 1 : 2;
            u.findState = 2;
            u.hp = u.maxHp = 100;
            map.SetUnitAt(5 + i, 10 + i % 20, static_cast<std::uint16_t>(n));
        }
        UnitRecord& shown = BattleUnitTable[1];
        shown.weapons[0] = {1, 10, 0, 0, 1, 3, 0, 0};
        shown.shieldKind = 1;
        shown.shieldTurns = 4;
        shown.invisibleTurns = 2;
        shown.blessBonus = 2;
        shown.asleep = 1;
    }
    ~PanelGame() {
        if (ok) m_app.GetMainWindow()->OnClose();
        m_app.ExitInstance();
        plat::ResetMessageQueue();
        fs::current_path(m_oldCwd);
        fs::remove_all(m_root);
    }
    bool ok = false;

private:
    fs::path m_root;
    fs::path m_oldCwd;
    CGameApp m_app;
};

void BM_StatusPanelDraw(benchmark::State& state) {
    PanelGame game;
    if (!game.ok) return state.SkipWithError("the game did not start");
    CUnitStatusPanel panel;
    panel.SetUnit(&BattleUnitTable[1]);
    for (auto _ : state) panel.Draw();
}
BENCHMARK(BM_StatusPanelDraw)->Unit(benchmark::kMicrosecond);

void BM_StatusPanelShow(benchmark::State& state) {
    PanelGame game;
    if (!game.ok) return state.SkipWithError("the game did not start");
    CUnitStatusPanel panel;
    panel.SetUnit(&BattleUnitTable[1]);
    for (auto _ : state) panel.Show();
}
BENCHMARK(BM_StatusPanelShow)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_MinimapRedraw(benchmark::State& state) {
    PanelGame game;
    if (!game.ok) return state.SkipWithError("the game did not start");
    CAllMap minimap(90, TheTacticalMap());
    for (auto _ : state) minimap.Redraw();
}
BENCHMARK(BM_MinimapRedraw)->Unit(benchmark::kMicrosecond);

// The canvas of the panel (592 x 142, 24 bits) copied once: the floor of any composing.
void BM_PanelCanvasMemcpy(benchmark::State& state) {
    std::vector<std::uint8_t> from(592 * 3 * 142 + 64, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_PanelCanvasMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
