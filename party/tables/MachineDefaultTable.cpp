/*
 * Expands a compact list of machine set-ups into full 328-byte unit records at compile time, so
 * the table needs no start-up code. Each entry fills the row of its machine id, and bytes that no
 * entry sets stay zero.
 */
#include "party/tables/MachineDefaultTable.h"

#include <initializer_list>

#include "party/tables/TableRow.h"

namespace {

struct DefaultWeapon {
    std::uint8_t slot;
    std::uint8_t weapon;
    std::uint8_t durability;
    std::uint8_t ammunition;
    std::uint8_t rounds;
    std::uint8_t hand;
    std::uint8_t charges;
};

struct MachineDefault {
    std::uint8_t machine;
    std::initializer_list<DefaultWeapon> weapons;
    std::initializer_list<std::uint8_t> firstMagic;
    std::initializer_list<std::uint8_t> secondMagic;
};

constexpr MachineDefault kDefaults[] = {
#include "party/tables/MachineDefaultRows.inc"
};

constexpr MachineDefaultRows MakeMachineDefaultTable() {
    MachineDefaultRows table = {};
    for (const MachineDefault& d : kDefaults) {
        MachineDefaultRow& row = table[d.machine];
        row[unit_bytes::kMachine] = d.machine;
        for (const DefaultWeapon& w : d.weapons) {
            // Slot 2 starts at 83 + 2 * 8 = 99. Slots must be 0-9: slot 10 would give 163, the
            // first item byte, and still compile. Bytes 5 and 6 of an entry stay zero.
            const std::size_t at = unit_bytes::kWeapons + w.slot * unit_bytes::kWeaponEntry;
            row[at + 0] = w.weapon;
            row[at + 1] = w.durability;
            row[at + 2] = w.ammunition;
            row[at + 3] = w.rounds;
            row[at + 4] = w.hand;
            row[at + 7] = w.charges;
        }
        // At most 12 values fit here; a thirteenth would land on byte 316, where the second group
        // starts.
        std::size_t at = unit_bytes::kMagic;
        for (std::uint8_t magic : d.firstMagic) {
            row[at++] = magic;
        }
        at = unit_bytes::kSecondMagic;
        for (std::uint8_t magic : d.secondMagic) {
            row[at++] = magic;
        }
    }
    return table;
}

}  // namespace

constinit const MachineDefaultRows MachineDefaultTable = MakeMachineDefaultTable();

const MachineDefaultRow& MachineDefaultRowOf(std::size_t machineId) { return RowOf(MachineDefaultTable, machineId); }
