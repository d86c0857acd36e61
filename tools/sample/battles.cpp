// The battle set-ups of the sample scenarios ("data\scndat.pck"): each is the scenario's initial
// data (its squads, enemy units and mission rows) with the party that a new game starts with
// already sent out, standing ready on open ground at the squads' arrival points, and the
// characters as built into the program.
#include "tools/sample/SampleBattles.h"

#include <algorithm>
#include <stdexcept>

#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "party/tables/MachineTable.h"
#include "platform/RecordCodec.h"
#include "tools/PackWriter.h"
#include "tools/SampleMaps.h"
#include "tools/sample/SampleParty.h"
#include "tools/sample/SampleScenarioData.h"

namespace tools {
namespace {

constexpr int kPartyMission = 1;
constexpr int kKnights = 6;

// The sample map as the battle loads it.
TacticalMap MapOf(int scenario) {
    const MapImage image = SampleTacticalMap(scenario);
    TacticalMap map;
    map.Allocate(image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * image.width + x);
            map.SetGround(x, y, image.heights[i], image.kinds[i]);
        }
    }
    for (const MapObstacle& o : image.obstacles) {
        if (ObstacleCell* cell = map.ObstacleCellAt(o.x, o.y)) *cell = ObstacleCell{o.z, o.hp, o.type, o.fix};
    }
    return map;
}

// Free cells a machine can stand on, nearest to a point first (the map's own ring order),
// skipping the neighbours of cells already taken so that the units stand apart.
class CellPicker {
public:
    CellPicker(int scenario, const BattleUnitRows& units) : m_map(MapOf(scenario)), m_hex(&m_map) {
        for (std::size_t n = 1; n < units.size(); ++n) {
            if (units[n].inBattle != 0) m_map.SetUnitAt(units[n].cellX, units[n].cellY, static_cast<std::uint16_t>(n));
        }
    }

    SampleCell Near(int x, int y, std::uint8_t machineId) {
        const MachineRecord& machine = MachineTable[machineId];
        const std::unique_ptr<CCellList> cells = m_hex.CellsWithin(x, y, 10);
        for (const CellRecord* c : cells->Records()) {
            const int index = m_map.IndexOf(c->x, c->y);
            if (c->x < 1 || c->y < 1 || c->x > 48 || c->y > 48 || m_map.UnitAt(c->x, c->y) != 0) continue;
            if (m_hex.CellMoveCost(machine.moveClass, 0, index, machine.attribute) == 0 || NextToATakenCell(*c))
                continue;
            m_map.SetUnitAt(c->x, c->y, 1);
            return {c->x, c->y};
        }
        throw std::runtime_error("sample battle: no open cell near an arrival point");
    }

private:
    bool NextToATakenCell(const CellRecord& c) const {
        for (int d = 0; d < 6; ++d) {
            const plat::POINT n = CHexMap::Neighbour(c.Point(), d);
            if (m_map.UnitAt(n.x, n.y) != 0) return true;
        }
        return false;
    }

    TacticalMap m_map;
    CHexMap m_hex;
};

}  // namespace

Bytes SampleBattleSetUp::Encode() const {
    Bytes b = rec::Encode(units);
    for (const Bytes& part : {rec::Encode(squads), rec::Encode(missions), rec::Encode(characters)}) {
        b.insert(b.end(), part.begin(), part.end());
    }
    return b;
}

std::vector<int> SampleBattleScenarios() { return {3, 4}; }

SampleBattleSetUp SampleBattleSetUpOf(int scenario) {
    SampleBattleSetUp s;
    const std::unique_ptr<ScenarioInitImage> init = SampleScenarioInitImage(scenario);
    if (!init) return s;
    s.units = init->units;
    s.squads = init->squads;
    s.missions = init->missions;
    s.characters = BuiltInCharacterTable();

    // The party around the first squad's arrival point, as a sortie and its arrival put it.
    const ArrivalPoint point = s.missions[kPartyMission].arrivalPoints[0];
    CellPicker picker(scenario, s.units);
    SampleCell cells[kKnights];
    for (int k = 0; k < kKnights; ++k) cells[k] = picker.Near(point.x, point.y, KnightUnitTable[k + 1].machineType);
    PutSamplePartyReady(s.squads, s.units, kPartyMission, cells);
    return s;
}

std::vector<Bytes> SampleBattlePackEntries() {
    const std::vector<int> scenarios = SampleBattleScenarios();
    std::vector<Bytes> entries(static_cast<std::size_t>(scenarios.back()) + 1);
    for (const int n : scenarios) entries[static_cast<std::size_t>(n)] = SampleBattleSetUpOf(n).Encode();
    return entries;
}

}  // namespace tools

static tools::RegisterSample reg("battles", [](const std::filesystem::path& root) {
    tools::WriteFileBytes(root / "data" / "scndat.pck", tools::BuildPack(tools::SampleBattlePackEntries(), true));
});
