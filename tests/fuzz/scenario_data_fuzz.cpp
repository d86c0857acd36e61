// The input is a scenario's initial data file. Only a file of exactly the image's size is
// taken, and then every table holds its part of the file byte for byte; any other file changes
// no table. The free-triple count never exceeds the twelve triples.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "battle/rules/UnitTables.h"
#include "campaign/ScenarioData.h"
#include "campaign/tables/CampaignState.h"
#include "campaign/tables/MissionTable.h"
#include "party/tables/SquadTable.h"
#include "platform/RecordCodec.h"
#include "tests/campaign/FakeScenarioHost.h"
#include "tests/fuzz/FuzzInstall.h"

namespace {

std::vector<std::uint8_t> Tables() {
    std::vector<std::uint8_t> bytes = rec::Encode(SquadTable);
    const std::vector<std::uint8_t> units = rec::Encode(BattleUnitTable);
    const std::vector<std::uint8_t> missions = rec::Encode(MissionTable);
    bytes.insert(bytes.end(), units.begin(), units.end());
    bytes.insert(bytes.end(), missions.begin(), missions.end());
    bytes.push_back(FreeTripleCount);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 2 * ScenarioInitImage::kWireSize) return 0;
    static scenariotest::FakeScenarioHost host;
    // The first byte picks a story scenario or a free-action one.
    const int scenario = size > 0 && (data[0] & 1) ? 126 : 3;
    CurrentScenario = static_cast<std::uint8_t>(scenario);
    std::string name = ScenarioInitDataName(scenario);
    name[name.find('\\')] = '/';
    fuzzinstall::Put(name, data, size);
    ResetSquadTable();
    ResetUnitTables();
    ResetMissionTable();
    FreeTripleCount = 99;
    const std::vector<std::uint8_t> before = Tables();
    const std::span<const std::uint8_t> file(data, size);

    const int result = LoadScenarioInitData();
    if (result != (size == ScenarioInitImage::kWireSize ? 1 : 0)) std::abort();
    if (result == 0) {
        if (Tables() != before) std::abort();
        return 0;
    }
    if (FreeTripleCount > 12) std::abort();
    const std::vector<std::uint8_t> squads = rec::Encode(SquadTable);
    if (!std::equal(squads.begin(), squads.end(), file.begin())) std::abort();
    // Units and missions come from the file for a story scenario, else stay as they were.
    const std::vector<std::uint8_t> after = Tables();
    const std::size_t squadBytes = squads.size();
    const std::size_t keptBytes = ScenarioInitImage::kWireSize - squadBytes;
    const std::span<const std::uint8_t> source = scenario < 126 ? file : std::span<const std::uint8_t>(before);
    const auto expected = source.subspan(squadBytes, keptBytes);
    if (!std::equal(expected.begin(), expected.end(), after.begin() + static_cast<std::ptrdiff_t>(squadBytes)))
        std::abort();
    return 0;
}
