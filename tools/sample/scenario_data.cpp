// The initial data "initdata\Data%03d.dat" of the sample scenarios 3 (the drill) and 4 (the
// raid): the player's three sortie squads with their arrival points (the party fills them on the
// squad screen), no player units yet, and the enemy squads with their units standing ready on
// the cells they arrive at, with the values a battle gives them.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "battle/rules/UnitData.h"
#include "campaign/ScenarioData.h"
#include "party/tables/MachineTable.h"
#include "party/tables/WeaponFitting.h"
#include "party/tables/WeaponTable.h"
#include "platform/RecordCodec.h"
#include "platform/Types.h"
#include "tools/FileRegistry.h"
#include "tools/sample/SampleScenarioData.h"

namespace {

constexpr std::uint8_t kFirstEnemyUnit = 80;
constexpr std::uint8_t kFirstEnemySquad = 8;
constexpr std::uint8_t kFirstEnemyMission = 4;
// Placement modes of a mission row: the units' own cells, or near the start point within 5.
constexpr std::uint8_t kPlaceOnStoredCells = 0;
constexpr std::uint8_t kPlaceNearStartPoint = 1;
// Behaviour bytes: 0 marches on the target points and fights on the way, 4 detects first.
constexpr std::uint8_t kMarch = 0;
constexpr std::uint8_t kScout = 4;

// Machines of the enemy side and their natural weapons.
struct Beast {
    std::uint8_t machine;
    std::uint8_t weapons[2];
};
constexpr Beast kTroll = {40, {44, 40}};  // fist, thrown rock
constexpr Beast kOgre = {41, {44, 40}};
constexpr Beast kForestGiant = {43, {44, 40}};
constexpr Beast kMinotaur = {49, {47, 44}};    // horns, fist
constexpr Beast kSabreTiger = {50, {51, 45}};  // fangs, claws
constexpr Beast kCerberus = {52, {42, 61}};    // bite, fire breath
constexpr Beast kHarpy = {58, {45, 49}};       // claws, song
constexpr Beast kManticore = {57, {45, 51}};

struct EnemyUnit {
    Beast beast;
    plat::POINT cell;
    std::uint8_t behaviour;
    std::uint8_t group;  // target points 4 x group .. 4 x group + 3
};

struct EnemySquad {
    std::uint8_t wait;  // turns before it arrives
    std::int32_t concealed;
    std::vector<EnemyUnit> units;
};

struct SampleScenario {
    int number;
    std::vector<plat::POINT> playerPoints;  // arrival points of squads 1-3
    std::vector<EnemySquad> squads;
};

// The knights of the enemy pairs (partner row p, knight p + 1), one for each enemy unit.
constexpr std::uint8_t kEnemyKnights[] = {105, 107, 109, 111, 117, 123, 125, 127,
                                          129, 131, 137, 139, 141, 143, 147, 149};

// Scenario 3: tamed beasts play the attackers of the palisaded yard in the west of map 3; they
// wait in the east and come in three waves.
SampleScenario Drill() {
    return {
        3,
        {{18, 20}, {18, 26}, {18, 31}},
        {
            {0,
             0,
             {{kTroll, {36, 22}, kMarch, 0},
              {kTroll, {36, 24}, kMarch, 0},
              {kOgre, {37, 23}, kMarch, 1},
              {kOgre, {37, 26}, kMarch, 1}}},
            {2,
             0,
             {{kSabreTiger, {40, 18}, kMarch, 2}, {kSabreTiger, {42, 20}, kMarch, 2}, {kHarpy, {42, 16}, kScout, 3}}},
            {5,
             1,
             {{kMinotaur, {39, 30}, kMarch, 3}, {kForestGiant, {41, 32}, kMarch, 0}, {kOgre, {40, 34}, kMarch, 1}}},
        }};
}

// Scenario 4: a horde out of the fort in the east falls on the village; a second band comes
// along the southern road.
SampleScenario Raid() {
    return {
        4,
        {{13, 24}, {13, 29}, {13, 34}},
        {
            {0,
             0,
             {{kOgre, {40, 16}, kMarch, 0},
              {kTroll, {41, 18}, kMarch, 0},
              {kTroll, {40, 20}, kMarch, 1},
              {kCerberus, {42, 21}, kMarch, 1}}},
            {1,
             0,
             {{kSabreTiger, {36, 28}, kMarch, 2}, {kSabreTiger, {38, 29}, kMarch, 2}, {kHarpy, {40, 30}, kScout, 3}}},
            {4,
             1,
             {{kManticore, {44, 28}, kMarch, 3},
              {kMinotaur, {45, 30}, kMarch, 0},
              {kForestGiant, {43, 29}, kMarch, 1},
              {kOgre, {46, 27}, kMarch, 2}}},
        }};
}

WeaponSlot Fitted(int slot, std::uint8_t weapon) {
    const WeaponEntryBytes b = FittedWeaponEntry(slot, weapon, 0);
    return {b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]};
}

// An enemy unit as a battle starts it: full hit points, action and option points from its
// machine and its pair, its natural weapons in its two hands.
UnitRecord EnemyRecord(const EnemyUnit& e, std::uint8_t knight) {
    UnitRecord u;
    u.machineType = e.beast.machine;
    u.knight = knight;
    u.cellX = e.cell.x;
    u.cellY = e.cell.y;
    u.inBattle = 1;
    // Weapons held in a hand take the hand slots 0 and 1, the thrown and breathed ones the pack.
    int handSlot = 0;
    int packSlot = 2;
    for (std::uint8_t weapon : e.beast.weapons) {
        const int slot = WeaponTable[weapon].handUse != 0 && handSlot < 2 ? handSlot++ : packSlot++;
        u.weapons[static_cast<std::size_t>(slot)] = Fitted(slot, weapon);
    }
    u.behaviour = e.behaviour;
    u.enemyPhaseValues[1] = e.group;
    const CUnitData units;
    const MachineRecord& machine = MachineTable[e.beast.machine];
    u.maxHp = u.hp = static_cast<std::uint16_t>(std::max(1, units.ValueStrSpi(u) * machine.hpFactor / 10));
    u.maxAp = u.ap = static_cast<std::uint8_t>(units.MaxAP(u));
    u.maxPp = u.pp = static_cast<std::uint8_t>(units.MaxPP(u));
    u.supply = machine.supply;
    u.sorceryValue = static_cast<std::uint8_t>(units.ValueWisSpi(u));
    u.divineValue = static_cast<std::uint8_t>(units.ValuePieSpi(u));
    u.optionPoints = {static_cast<std::uint8_t>(units.PairStatStrAgi(u)),
                      static_cast<std::uint8_t>(units.PairStatSenStr(u)),
                      static_cast<std::uint8_t>(units.PairStatAgiStr(u))};
    return u;
}

MissionRecord Mission(std::size_t row, std::uint8_t mode, plat::POINT point) {
    MissionRecord m;
    m.recordNumber = static_cast<std::uint32_t>(row);
    m.reserved4 = row <= 4 ? 1 : 0;
    m.earliestTurn = 1;
    m.latestTurn = 1;
    m.arrivalMode = mode;
    m.maxMembers = 12;
    m.minMembers = 1;
    m.squadScreenBits = 0xFF;
    m.arrivalPoints.fill({point.x, point.y});
    return m;
}

std::unique_ptr<ScenarioInitImage> Build(const SampleScenario& s) {
    auto image = std::make_unique<ScenarioInitImage>();
    for (std::size_t row = 1; row < kMissionRows; ++row)
        image->missions[row].recordNumber = static_cast<std::uint32_t>(row);
    for (std::size_t i = 0; i < s.playerPoints.size(); ++i) {
        const std::size_t squad = 1 + i;
        image->squads[squad].missionRow = static_cast<std::uint8_t>(squad);
        image->missions[squad] = Mission(squad, kPlaceNearStartPoint, s.playerPoints[i]);
    }
    std::uint8_t unit = kFirstEnemyUnit;
    std::size_t knight = 0;
    for (std::size_t i = 0; i < s.squads.size(); ++i) {
        const EnemySquad& es = s.squads[i];
        SquadRecord& squad = image->squads[kFirstEnemySquad + i];
        const std::size_t missionRow = kFirstEnemyMission + i;
        squad.missionRow = static_cast<std::uint8_t>(missionRow);
        squad.wait = es.wait;
        squad.concealedArrival = es.concealed;
        image->missions[missionRow] = Mission(missionRow, kPlaceOnStoredCells, es.units.front().cell);
        for (std::size_t m = 0; m < es.units.size(); ++m) {
            squad.members[m] = unit;
            image->units[unit] = EnemyRecord(es.units[m], kEnemyKnights[knight++ % std::size(kEnemyKnights)]);
            ++unit;
        }
    }
    return image;
}

}  // namespace

std::unique_ptr<ScenarioInitImage> tools::SampleScenarioInitImage(int scenario) {
    if (scenario == 3) return Build(Drill());
    if (scenario == 4) return Build(Raid());
    return nullptr;
}

static tools::RegisterSample reg("scenario data", [](const std::filesystem::path& root) {
    for (const int number : {3, 4}) {
        std::string name = ScenarioInitDataName(number);
        std::replace(name.begin(), name.end(), '\\', '/');
        tools::WriteFileBytes(root / name, rec::Encode(*tools::SampleScenarioInitImage(number)));
    }
});
