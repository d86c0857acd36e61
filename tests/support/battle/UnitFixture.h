// Tables of their own for the unit rules' tests: the nine tables a CUnitData works on, all empty
// at first, with helpers to put machines, items, weapons, characters and units into them. Tests
// fill only the rows they read, so a value a rule takes from the wrong row shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/rules/UnitData.h"
#include "platform/RecordCodec.h"

namespace testsupport {

struct UnitTablesFixture {
    BattleUnitRows units = {};
    CharacterRows characters = {};
    MachineRows machines = {};
    ItemRows items = {};
    WeaponRows weapons = {};
    SquadRows squads = {};
    CombatOptionRows options = {};
    MagicRows magic = {};
    MissionRows missions = {};

    UnitDataTables Tables() {
        return {&units, &characters, &machines, &items, &weapons, &squads, &options, &magic, &missions};
    }

    // A record whose stored byte n is value(n) for n in [first, last], every other byte 0: a way
    // to give every column of a row a value of its own.
    template <class R, class F>
    static R RecordWithBytes(std::size_t first, std::size_t last, F value) {
        std::vector<std::uint8_t> bytes(R::kWireSize, 0);
        for (std::size_t n = first; n <= last && n < bytes.size(); ++n) {
            bytes[n] = static_cast<std::uint8_t>(value(static_cast<int>(n)));
        }
        R r{};
        rec::Decode(bytes, r);
        return r;
    }

    // A character with the six levels Str, Agi, Wis, Pie, Spi, Sen.
    CharacterRecord& Character(std::uint8_t row, std::array<std::uint8_t, 6> levels, std::uint8_t affinity = 0,
                               std::uint8_t kind = kKindKnight, std::uint8_t partner = 0) {
        CharacterRecord& c = characters[row];
        c.levels = levels;
        c.affinity = affinity;
        c.kind = kind;
        c.partner = partner;
        return c;
    }

    // A unit in row `row` riding `machine` with `knight`.
    UnitRecord& Unit(int row, std::uint8_t machine, std::uint8_t knight = 0) {
        UnitRecord& u = units[row];
        u.machineType = machine;
        u.knight = knight;
        return u;
    }
};

}  // namespace testsupport
