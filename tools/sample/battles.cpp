// The battle set-ups of the sample scenarios ("data\scndat.pck"). The drill: the party on the
// training ground east of the yard meets trolls and an ogre coming from across the river, with
// more behind them. The raid: raiders come down on the village from the fort and from the road
// in the east while the party holds the fields west of the village.
#include "tools/sample/SampleBattles.h"

#include <algorithm>
#include <stdexcept>

#include "battle/rules/HexMap.h"
#include "battle/rules/Init.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "party/tables/MachineTable.h"
#include "party/tables/WeaponTable.h"
#include "platform/RecordCodec.h"
#include "tools/PackWriter.h"
#include "tools/SampleMaps.h"
#include "tools/sample/SampleParty.h"

namespace tools {
namespace {

constexpr int kDrill = 3;
constexpr int kRaid = 4;
constexpr int kPlayerMission = 1;
constexpr int kEnemyMission = 2;
constexpr int kFirstEnemyRow = 80;

// Natural weapons of the monsters: fists, body slam, claws, fangs and thrown rocks.
constexpr std::uint8_t kFist = 44;
constexpr std::uint8_t kBodySlam = 52;
constexpr std::uint8_t kClaw = 45;
constexpr std::uint8_t kFang = 51;
constexpr std::uint8_t kRock = 40;

struct EnemyKind {
    std::uint8_t machine;
    std::uint8_t weapons[2];
};
constexpr EnemyKind kTroll{40, {kFist, kRock}};
constexpr EnemyKind kOgre{41, {kBodySlam, kFist}};
constexpr EnemyKind kCrag{42, {kClaw, 0}};
constexpr EnemyKind kHound{49, {kFang, 0}};
constexpr EnemyKind kBrute{45, {kFist, kRock}};

// An enemy squad: where it stands (an index into the map's enemy areas), after how many turns
// it arrives (0: on the map at the start) and who is in it.
struct EnemySquad {
    int area;
    std::uint8_t wait;
    bool concealed;
    std::vector<EnemyKind> members;
};

// The enemy's knight rows: the enemy characters of the built-in table, in order.
constexpr std::uint8_t kEnemyKnights[] = {104, 106, 108, 110, 116, 122, 124, 126, 128, 130, 136, 138, 140, 142};

std::vector<EnemySquad> EnemySquadsOf(int scenario) {
    if (scenario == kDrill) {
        return {{0, 0, false, {kTroll, kTroll, kOgre, kCrag}},
                {0, 3, false, {kTroll, kCrag, kCrag}},
                {0, 6, false, {kOgre, kTroll, kBrute}}};
    }
    return {{0, 0, false, {kOgre, kBrute, kCrag}},
            {1, 0, false, {kHound, kHound, kCrag}},
            {1, 4, true, {kOgre, kTroll, kHound, kBrute}}};
}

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

// Open cells of an area, every other column and row so that units stand apart, in row order;
// only cells the machine can stand on and no unit has taken.
class CellPicker {
public:
    explicit CellPicker(int scenario) : m_map(MapOf(scenario)), m_hex(&m_map) {}

    SampleCell Take(const MapArea& area, std::uint8_t machineId) {
        const MachineRecord& machine = MachineTable[machineId];
        for (int y = area.top; y <= area.bottom; y += 2) {
            for (int x = area.left; x <= area.right; x += 2) {
                const int index = m_map.IndexOf(x, y);
                if (x < 1 || y < 1 || x > 48 || y > 48 || index < 0 || m_map.UnitAt(x, y) != 0) continue;
                if (m_hex.CellMoveCost(machine.moveClass, 0, index, machine.attribute) == 0) continue;
                m_map.SetUnitAt(x, y, 1);
                return {x, y};
            }
        }
        throw std::runtime_error("sample battle: no open cell left in an area");
    }

private:
    TacticalMap m_map;
    CHexMap m_hex;
};

WeaponSlot FreshSlot(std::uint8_t id) {
    if (id == 0) return {};
    const WeaponRecord& w = WeaponTable[id];
    return WeaponSlot{id, w.durability, 0, w.rounds, w.initialHand, 0, 0, w.spellCharges};
}

MissionRecord Mission(std::uint32_t number, const std::vector<MapArea>& areas) {
    MissionRecord m;
    m.recordNumber = number;
    m.earliestTurn = 1;
    m.latestTurn = 1;
    m.arrivalMode = 0;  // on the members' own cells
    m.maxMembers = 16;
    m.minMembers = 1;
    for (std::size_t i = 0; i < areas.size() && i < m.arrivalPoints.size(); ++i) {
        m.arrivalPoints[i] = {(areas[i].left + areas[i].right) / 2, (areas[i].top + areas[i].bottom) / 2};
    }
    return m;
}

}  // namespace

Bytes SampleBattleSetUp::Encode() const {
    Bytes b = rec::Encode(units);
    for (const Bytes& part : {rec::Encode(squads), rec::Encode(missions), rec::Encode(characters)}) {
        b.insert(b.end(), part.begin(), part.end());
    }
    return b;
}

std::vector<int> SampleBattleScenarios() { return {kDrill, kRaid}; }

SampleBattleSetUp SampleBattleSetUpOf(int scenario) {
    SampleBattleSetUp s;
    const std::vector<int> scenarios = SampleBattleScenarios();
    if (std::find(scenarios.begin(), scenarios.end(), scenario) == scenarios.end()) return s;
    const SampleMapFeatures features = SampleMapFeaturesOf(scenario);
    s.characters = BuiltInCharacterTable();
    s.missions[kPlayerMission] = Mission(kPlayerMission, features.playerAreas);
    s.missions[kEnemyMission] = Mission(kEnemyMission, features.enemyAreas);

    CellPicker cells(scenario);
    SampleCell party[6];
    for (int k = 0; k < 6; ++k) party[k] = cells.Take(features.playerAreas[0], KnightUnitTable[k + 1].machineType);
    PutSamplePartyReady(s.squads, s.units, kPlayerMission, party);

    const CUnitData units(UnitDataTables{&s.units, &s.characters, &MachineTable, &ItemTable, &WeaponTable, &s.squads,
                                         &CombatOptionTable, &MagicTable, &s.missions});
    int row = kFirstEnemyRow;
    std::size_t knight = 0;
    int squadRow = 8;
    for (const EnemySquad& e : EnemySquadsOf(scenario)) {
        SquadRecord& squad = s.squads[static_cast<std::size_t>(squadRow++)];
        squad.missionRow = kEnemyMission;
        squad.wait = e.wait;
        squad.concealedArrival = e.concealed ? 1 : 0;
        squad.startPoint = static_cast<std::uint8_t>(e.area);
        for (std::size_t m = 0; m < e.members.size(); ++m) {
            UnitRecord& u = s.units[static_cast<std::size_t>(row)];
            u.machineType = e.members[m].machine;
            u.knight = kEnemyKnights[knight++ % std::size(kEnemyKnights)];
            u.weapons[0] = FreshSlot(e.members[m].weapons[0]);
            u.weapons[1] = FreshSlot(e.members[m].weapons[1]);
            u.inBattle = 1;
            u.appeared = e.wait == 0 ? 1 : 0;
            const SampleCell c = cells.Take(features.enemyAreas[static_cast<std::size_t>(e.area)], u.machineType);
            u.cellX = c.x;
            u.cellY = c.y;
            CInit::InitBattleUnit(u, units);
            squad.members[m] = static_cast<std::uint8_t>(row++);
        }
    }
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
