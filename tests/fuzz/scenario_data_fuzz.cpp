// The input is a scenario's initial data file. Only a file of exactly the image's size is
// taken, and then every table holds its part of the file byte for byte; any other file changes
// no table. The free-triple count never exceeds the twelve triples.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>

#include "battle/rules/UnitTables.h"
#include "campaign/ScenarioData.h"
#include "campaign/tables/CampaignState.h"
#include "campaign/tables/MissionTable.h"
#include "party/tables/SquadTable.h"
#include "platform/RecordCodec.h"
#include "tests/campaign/FakeScenarioHost.h"
#include "tests/fuzz/FuzzInstall.h"

namespace {

// Compares the stored bytes of the tables walked, one after the other, with the file's.
class StoredBytesMatch {
public:
    explicit StoredBytesMatch(std::span<const std::uint8_t> file) : m_file(file) {}

    template <class T>
    void operator()(const T& table) {
        rec::ForEachStoredByte(table, [this](std::uint8_t byte) {
            if (m_pos >= m_file.size() || m_file[m_pos++] != byte) m_same = false;
        });
    }

    // True when every byte so far matched and the tables walked end exactly at `end`.
    bool SameUpTo(std::size_t end) const { return m_same && m_pos == end; }

private:
    std::span<const std::uint8_t> m_file;
    std::size_t m_pos = 0;
    bool m_same = true;
};

// The tables as every input finds them: reset, with a free-triple count no file gives.
void ResetTables() {
    ResetSquadTable();
    ResetUnitTables();
    ResetMissionTable();
    FreeTripleCount = 99;
}

// Equal tables; records without padding compare as bytes, far faster than field by field.
template <class Rows>
bool SameRows(const Rows& a, const Rows& b) {
    if constexpr (std::has_unique_object_representations_v<Rows>)
        return std::memcmp(a.data(), b.data(), sizeof(Rows)) == 0;
    else
        return a == b;
}

struct ResetCopies {
    SquadRows squads;
    BattleUnitRows units;
    MissionRows missions;
};

// Checks one input; aborts on a wrong result.
void Check(const std::uint8_t* data, std::size_t size) {
    // The reset tables are the same for every input: copied once.
    static const ResetCopies reset = [] {
        ResetTables();
        return ResetCopies{SquadTable, BattleUnitTable, MissionTable};
    }();
    // A refused file leaves the tables as they were (checked below): only a taken one makes a
    // reset necessary before the next input.
    static bool changed = true;
    if (changed) ResetTables();
    // The first byte picks a story scenario or a free-action one.
    const int scenario = size > 0 && (data[0] & 1) ? 126 : 3;
    CurrentScenario = static_cast<std::uint8_t>(scenario);
    std::string name = ScenarioInitDataName(scenario);
    name[name.find('\\')] = '/';
    fuzzinstall::Put(name, data, size);

    const int result = LoadScenarioInitData();
    changed = result != 0;
    if (result != (size == ScenarioInitImage::kWireSize ? 1 : 0)) std::abort();
    const auto unitsKept = [&] {
        return SameRows(BattleUnitTable, reset.units) && SameRows(MissionTable, reset.missions);
    };
    if (result == 0) {
        if (!SameRows(SquadTable, reset.squads) || !unitsKept() || FreeTripleCount != 99) std::abort();
        return;
    }
    if (FreeTripleCount > 12) std::abort();
    StoredBytesMatch match(std::span<const std::uint8_t>(data, size));
    match(SquadTable);
    constexpr std::size_t squadBytes = rec::CountedSize<SquadRows>();
    if (!match.SameUpTo(squadBytes)) std::abort();
    if (scenario < kFirstFreeActionScenario) {
        // A story scenario's units and missions come from the file.
        match(BattleUnitTable);
        match(MissionTable);
        if (!match.SameUpTo(ScenarioInitImage::kWireSize)) std::abort();
    } else if (!unitsKept()) {
        std::abort();  // a free-action one keeps them
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 2 * ScenarioInitImage::kWireSize) return 0;
    static scenariotest::FakeScenarioHost host;
    Check(data, size);
    // The notice of a refused file is not kept from one input to the next.
    host.ClearRecords();
    return 0;
}
