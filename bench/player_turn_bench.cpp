// What one click of the player's turn costs in a running game (headless, the draw library loaded
// as the game loads it, the battle's range layer connected as the battle set-up connects it):
// the move preparation of a unit with a long move on a 50 x 50 map (the cost fill, the loop over
// the 2500 cells with their marks and the range layer rebuilt in the library), and the first
// click of a spell that moves a unit (a cell test for every cell of columns and rows 1-48 and the
// destinations marked). Beside them, a memcpy of the map's cell states, which both walk. The goal
// is well under a millisecond a click, so that a click answers within the frame it came in.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/GameApp.h"
#include "app/MainWindow.h"
#include "app/game/BattleSetUp.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/MagicAim.h"
#include "battle/turns/PlayerTurnServices.h"
#include "battle/turns/PlayerWindow.h"
#include "bench/BenchMaps.h"
#include "party/tables/MagicTable.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "render/QZDraw.h"
#include "tools/SampleMessages.h"
#include "tools/SamplePictures.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kMachine = 8;  // a player machine of the built-in table: movement class 1
constexpr std::uint8_t kMoveSpell = 35;

// A running game at its title over the sample pictures with a battle's controller, its player
// window and its services as the battle set-up leaves them, on the given map.
class TurnGame {
public:
    explicit TurnGame(TacticalMap map)
        : m_root(fs::temp_directory_path() / "vrx-bench-player-turn"), m_oldCwd(fs::current_path()) {
        fs::remove_all(m_root);
        tools::WriteSamplePictures(m_root);
        tools::WriteSampleMessages(m_root);
        fs::current_path(m_root);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("VRX_SETTINGS_DIR", (m_root / "settings").c_str(), 1);
        ok = m_app.InitInstance();
        if (!ok) return;
        m_app.OnIdle(0);
        ok = g_draw != nullptr && g_draw->Ready();  // the range layer lives in the draw library
        if (!ok) return;
        MainWindow& mw = *m_app.GetMainWindow();
        g_mainWindow = &mw;  // as the battle set-up makes it
        TheTacticalMap() = std::move(map);
        BattleUnitTable = {};
        mw.m_gameControl = new GameControl(nullptr);
        mw.m_gameControl->phase = GameControl::kPhasePlayerTurn;
        m_controlHandle = mw.m_gameControl->Handle();
        mw.m_playerWindow = new PlayerWindow();
        ok = mw.m_playerWindow->Create(&mw, mw.m_playerWindow);
        if (!ok) {
            delete mw.m_playerWindow;
            mw.m_playerWindow = nullptr;
            return;
        }
        ConnectBattleServices(mw);
        plat::RemoveMessages(0, 0xFFFFFFFFu);
    }
    ~TurnGame() {
        MainWindow* mw = m_app.GetMainWindow();
        if (mw != nullptr) {
            DisconnectBattleServices();
            if (mw->m_playerWindow != nullptr) plat::SendMessage(mw->m_playerWindow->Handle(), plat::WM_CLOSE);
            mw->m_gameControl = nullptr;
            if (plat::IsWindow(m_controlHandle)) plat::SendMessage(m_controlHandle, plat::WM_CLOSE);
            if (g_mainWindow == mw) g_mainWindow = nullptr;
            mw->OnClose();
        }
        m_app.ExitInstance();
        plat::ResetMessageQueue();
        TheTacticalMap().ReleaseArrays();
        BattleUnitTable = {};
        fs::current_path(m_oldCwd);
        fs::remove_all(m_root);
    }
    PlayerWindow& Player() { return *m_app.GetMainWindow()->m_playerWindow; }

    bool ok = false;

private:
    fs::path m_root;
    fs::path m_oldCwd;
    CGameApp m_app;
    plat::HWND m_controlHandle = 0;
};

// The cells of the map that carry a mark.
int MarkedCells() {
    int marked = 0;
    for (int y = 0; y < TheTacticalMap().height; ++y)
        for (int x = 0; x < TheTacticalMap().width; ++x) marked += TheTacticalMap().StateAt(x, y)->mark != 0;
    return marked;
}

// A move of a unit with `ap` from the cell: one preparation per iteration, as after each click on
// the unit's command and after each step of a move that goes on.
void PrepareMove(benchmark::State& state, TacticalMap map, plat::POINT cell, int ap) {
    TurnGame game(std::move(map));
    if (!game.ok) return state.SkipWithError("the game did not start");
    UnitRecord& u = bench::PutUnit(1, kMachine, cell.x, cell.y, 100, ap);
    PlayerWindow& player = game.Player();
    player.unit = &u;
    for (auto _ : state) {
        player.pendingCommand = command::kCombatMove;
        player.PrepareMove(u, 0);
        benchmark::DoNotOptimize(player.moveCosts.get());
    }
    state.counters["marked"] = MarkedCells();
    if (player.pendingCommand != command::kCombatMove) state.SkipWithError("nothing was reachable");
}

void BM_PrepareMove255AP_OpenGround(benchmark::State& state) { PrepareMove(state, bench::OpenGround(), {24, 24}, 255); }
BENCHMARK(BM_PrepareMove255AP_OpenGround)->Unit(benchmark::kMillisecond);
void BM_PrepareMove60AP_RaidMap(benchmark::State& state) { PrepareMove(state, bench::RaidMap(), {24, 27}, 60); }
BENCHMARK(BM_PrepareMove60AP_RaidMap)->Unit(benchmark::kMillisecond);

// The spell that moves a unit of the player's side: the first click, on the unit to move, marks
// every cell of columns and rows 1-48 it could be put on.
void MoveSpellFirstClick(benchmark::State& state, TacticalMap map) {
    TurnGame game(std::move(map));
    if (!game.ok) return state.SkipWithError("the game did not start");
    MagicRecord& spell = MagicTable[kMoveSpell];
    const MagicRecord kept = spell;
    spell.id = kMoveSpell;
    spell.targetKind = magicaim::kUnitAndDestination;
    spell.range = magicaim::kWholeMap;
    UnitRecord& caster = bench::PutUnit(1, kMachine, 24, 24, 100, 40);
    bench::PutUnit(4, kMachine, 26, 24, 100, 40);
    PlayerWindow& player = game.Player();
    player.unit = &caster;
    player.pendingCommand = command::kMagic;
    int result = 0;
    for (auto _ : state) {
        player.areaCells.reset();  // the aim back at its first click
        result = player.SelectMagicTarget(magicaim::kUnitAndDestination, caster, spell, nullptr, 26, 24);
        benchmark::DoNotOptimize(result);
    }
    state.counters["marked"] = MarkedCells();
    spell = kept;
    if (!player.areaCells) state.SkipWithError("the click chose no unit");
}

void BM_MoveSpellFirstClick_OpenGround(benchmark::State& state) { MoveSpellFirstClick(state, bench::OpenGround()); }
BENCHMARK(BM_MoveSpellFirstClick_OpenGround)->Unit(benchmark::kMillisecond);
void BM_MoveSpellFirstClick_RaidMap(benchmark::State& state) { MoveSpellFirstClick(state, bench::RaidMap()); }
BENCHMARK(BM_MoveSpellFirstClick_RaidMap)->Unit(benchmark::kMillisecond);

// For scale: a copy of a full-size (50 x 50) map's cell states, which both clicks walk.
void BM_MemcpyCellStates(benchmark::State& state) {
    std::vector<unsigned char> from(kMapCells * sizeof(CellState), 1);
    std::vector<unsigned char> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyCellStates)->Unit(benchmark::kMicrosecond);

}  // namespace
