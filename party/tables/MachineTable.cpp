#include "party/tables/MachineTable.h"

#include "party/tables/TableRow.h"

namespace {

struct MachineEntry {
    std::uint8_t id;
    MachineRecord row;
};

// One line per machine that holds something. Enemy machines cap at 0: the party never owns one.
constexpr MachineEntry kMachines[] = {
#include "party/tables/MachineRows.inc"
};

constexpr MachineRows MakeMachineTable() {
    MachineRows table = {};
    // Rows that hold nothing, the knights' personal machines 1-7 among them, carry only the
    // attribute "none"; row 0 stays all zero.
    for (std::size_t id = 1; id < table.size(); ++id) {
        table[id].attribute = kMachineAttributeNone;
    }
    for (const MachineEntry& e : kMachines) {
        table[e.id] = e.row;
    }
    return table;
}

}  // namespace

constinit MachineRows MachineTable = MakeMachineTable();

MachineRows BuiltInMachineTable() { return MakeMachineTable(); }

const MachineRecord& MachineRow(std::size_t id) { return RowOf(MachineTable, id); }
