// Costs of the scenario code a battle runs: the event message player's scan of a scenario's
// message text for one block, and the phase checks of the drill and the raid over full squads
// and a crowded watch area. memcpy of the same text is the yardstick of the scan.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "battle/rules/UnitTables.h"
#include "campaign/EventMessages.h"
#include "campaign/ScenarioData.h"
#include "campaign/ScenarioHookTable.h"
#include "campaign/ScenarioHost.h"
#include "campaign/tables/CampaignState.h"
#include "campaign/tables/EventFlagTable.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/SquadTable.h"

namespace {

// A battle in arrays: a unit number per cell, gates everywhere, no windows.
class BenchHost : public ScenarioHost {
public:
    void ShowNotice(const std::string&) override {}
    int ShowMessage(const std::string& text, int, int, int, const std::string&) override {
        benchmark::DoNotOptimize(text.data());
        return 1;
    }
    std::string MessageText(int) override { return "line"; }
    void PumpSound() override {}
    int PlayEvent(int, UnitRecord*) override { return 1; }
    int IsUnitNumberOnMap(int unit) override { return unit > 0 ? 1 : 0; }
    int CheckSortieSquads(int, int) override { return 0; }
    int LowestUnitInSquad(int, int) override { return 1; }
    int UnitAtCell(int x, int y) override { return In(x, y) ? cells[Index(x, y)] : 0; }
    int TurnNumber() override { return 5; }
    plat::POINT Neighbour(plat::POINT c, int d) override {
        static constexpr int dx[6] = {1, 1, 0, -1, -1, 0};
        static constexpr int dy[6] = {0, 1, 1, 0, -1, -1};
        return {c.x + dx[d], c.y + dy[d]};
    }
    // Every gate stands; nothing ever breaks one, so each check looks at all of them.
    int ObstacleDurability(plat::POINT) override { return 10; }
    void SetObstacleDurability(plat::POINT, std::uint8_t) override {}
    void ScrollToCell(plat::POINT) override {}
    void Wait(int) override {}
    void PlayAnimation(int, plat::POINT) override {}
    void WaitAnimations() override {}
    void MarkObjectsDirty() override {}

    static bool In(int x, int y) { return x >= 0 && y >= 0 && x < 50 && y < 50; }
    static std::size_t Index(int x, int y) { return static_cast<std::size_t>(y * 50 + x); }
    std::array<int, 2500> cells = {};
};

// A text of about 40 KB: 300 blocks of eight lines, the wanted one last.
std::string LongMessageText() {
    std::string text = "# bench\n";
    for (int block = 1; block <= 300; ++block) {
        text += "T" + std::to_string(block) + "\n";
        for (int line = 0; line < 8; ++line) text += ",5," + std::to_string(100 + line) + ",name\n";
        text += "\n";
    }
    return text;
}

void BM_EventMessageScan(benchmark::State& state) {
    BenchHost host;
    ScenarioHost* previous = SetScenarioHost(&host);
    const std::string text = LongMessageText();
    SetScenarioMessageText(std::vector<std::uint8_t>(text.begin(), text.end()));
    CurrentScenario = 3;
    for (auto _ : state) benchmark::DoNotOptimize(PlayEventMessages(300, 0, nullptr));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    FreeScenarioMessages();
    SetScenarioHost(previous);
}
BENCHMARK(BM_EventMessageScan)->Unit(benchmark::kMicrosecond);

void BM_MemcpyOfTheText(benchmark::State& state) {
    const std::string text = LongMessageText();
    std::vector<char> copy(text.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), text.data(), text.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MemcpyOfTheText)->Unit(benchmark::kMicrosecond);

// 56 enemy squads of 16 living members, enemies on every other cell of the map.
void BM_PhaseCheck(benchmark::State& state) {
    const int scenario = static_cast<int>(state.range(0));
    const bool playerPhase = state.range(1) == 0;
    BenchHost host;
    ScenarioHost* previous = SetScenarioHost(&host);
    CharacterTable[200].enemy = 1;
    for (std::size_t squad = 8; squad < kSquadRows; ++squad) {
        for (std::size_t slot = 0; slot < kSquadSlots; ++slot) SquadTable[squad].members[slot] = 80;
    }
    BattleUnitTable[80].knight = 200;
    BattleUnitTable[80].destroyed = 0;
    for (std::size_t i = 0; i < host.cells.size(); i += 2) host.cells[i] = 80;
    const ScenarioHookTable& hooks = BuiltInScenarioHooks();
    const auto hook = playerPhase ? hooks.playerPhase[static_cast<std::size_t>(scenario)]
                                  : hooks.enemyPhase[static_cast<std::size_t>(scenario)];
    for (auto _ : state) {
        // A fresh battle each time, so the watch count never ends the check early.
        ResetEventFlagTable();
        EventFlagTable[1].complete = 1;
        benchmark::DoNotOptimize(hook());
    }
    ResetEventFlagTable();
    ResetSquadTable();
    ResetUnitTables();
    ResetCharacterTable();
    SetScenarioHost(previous);
}
BENCHMARK(BM_PhaseCheck)->Args({3, 0})->Args({3, 1})->Args({4, 0})->Args({4, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
