// The battle set-up of a scenario from "data\scndat.pck": entry n holds, LZSS-packed, the battle
// units, the squads, the mission rows and the characters of scenario n, in that order.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "battle/rules/GameControl.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "campaign/tables/MissionTable.h"
#include "media/PackFile.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/MachineTable.h"
#include "party/tables/MagicTable.h"
#include "party/tables/SquadTable.h"
#include "party/tables/WeaponTable.h"

namespace {

constexpr const char* kScenarioPack = "data\\scndat.pck";

constexpr std::size_t kSetUpBytes = 83968 + 2304 + 2448 + 16320;

struct ScenarioSetUp {
    static constexpr std::size_t kWireSize = kSetUpBytes;

    BattleUnitRows units{};
    SquadRows squads{};
    MissionRows missions{};
    CharacterRows characters{};

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.units);
        v(r.squads);
        v(r.missions);
        v(r.characters);
    }
};
static_assert(rec::CountedSize<BattleUnitRows>() == 83968);
static_assert(rec::CountedSize<SquadRows>() == 2304);
static_assert(rec::CountedSize<MissionRows>() == 2448);
static_assert(rec::CountedSize<CharacterRows>() == 16320);
static_assert(rec::CountedSize<ScenarioSetUp>() == kSetUpBytes);

// The first byte of the set-up that names a row past its table (a machine, weapon or magic of
// a unit, its knight, a squad's mission row or start point), as "what n: value"; empty when
// every such byte is in range. Such an entry is damage: the rules would read past the tables.
std::string FirstBadIndex(const ScenarioSetUp& s) {
    char what[80] = "";
    const auto ok = [&what](const char* name, std::size_t row, unsigned value, std::size_t rows) {
        if (value < rows) return true;
        std::snprintf(what, sizeof what, "%s %zu: %u", name, row, value);
        return false;
    };
    for (std::size_t n = 1; n < s.units.size(); ++n) {
        const UnitRecord& u = s.units[n];
        if (u.machineType == 0) continue;  // no unit in this row
        if (!ok("machine of unit", n, u.machineType, kMachineRows) ||
            !ok("knight of unit", n, u.knight, kCharacterRows))
            return what;
        for (const WeaponSlot& w : u.weapons) {
            if (!ok("weapon of unit", n, w.weapon, kWeaponRows) ||
                !ok("attachment of unit", n, w.attachment, kWeaponRows))
                return what;
        }
        for (const std::uint8_t m : u.magic) {
            if (!ok("magic of unit", n, m, kMagicRows)) return what;
        }
    }
    for (std::size_t n = 1; n < s.squads.size(); ++n) {
        const SquadRecord& q = s.squads[n];
        if (!ok("mission row of squad", n, q.missionRow, kMissionRows) ||
            !ok("start point of squad", n, q.startPoint, kArrivalPoints))
            return what;
    }
    return {};
}

// Reads entry n whole. False when the entry does not open or is empty (a scenario without a
// set-up), or is shorter than a set-up; the last case is damage and is reported.
bool ReadSetUp(int n, ScenarioSetUp& out) {
    CPackFile pack;
    unsigned size = 0;
    if (!pack.OpenPackEntry(kScenarioPack, n, 1, &size) || size == 0) {
        return false;
    }
    std::vector<std::uint8_t> bytes(kSetUpBytes);
    const unsigned got = size < kSetUpBytes ? 0 : pack.Read(bytes.data(), static_cast<unsigned>(bytes.size()));
    if (got != kSetUpBytes || !rec::Decode(bytes, out)) {
        std::fprintf(stderr, "%s: entry %d holds %u of the %zu bytes of a battle set-up; not used\n", kScenarioPack, n,
                     size < kSetUpBytes ? size : got, kSetUpBytes);
        return false;
    }
    if (const std::string bad = FirstBadIndex(out); !bad.empty()) {
        std::fprintf(stderr, "%s: entry %d names a row past its table (%s); not used\n", kScenarioPack, n, bad.c_str());
        return false;
    }
    return true;
}

}  // namespace

int GameControl::LoadScenario(int n, int load, int skipPlacing) {
    scenario = n;
    if (load != 0) {
        auto setUp = std::make_unique<ScenarioSetUp>();
        if (ReadSetUp(n, *setUp)) {
            BattleUnitTable = setUp->units;
            SquadTable = setUp->squads;
            MissionTable = setUp->missions;
            CharacterTable = setUp->characters;
        }
        PlaceScenarioUnits();
        turn = 0;
        return 1;
    }
    if (skipPlacing == 0) {
        PlaceScenarioUnits();
    }
    return 1;
}

void GameControl::PlaceScenarioUnits() {
    for (std::size_t n = 1; n < kBattleUnitRows; ++n) {
        UnitRecord& unit = BattleUnitTable[n];
        if (unit.destroyed != 0 || unit.inBattle == 0 || unit.appeared == 0 || unit.hp == 0) {
            continue;
        }
        if (!PlaceUnitNear(unit, 1, 0, 0)) {
            // No free cell it may stand on within reach: it waits off the map instead of
            // standing on another unit's cell where the map does not know it.
            std::fprintf(stderr, "battle set-up: unit %zu finds no free cell near (%d, %d); it stays off the map\n", n,
                         unit.cellX, unit.cellY);
            unit.cellX = 0;
            unit.cellY = 0;
        }
        UpdateFindState(unit, 0);
    }
}
