#include "campaign/tables/ScenarioProgressTable.h"

namespace {

// Rows 1-43 are offered for a few moves once unlocked; the built-in number per row is not
// known, so each gets the longest of the possible 1-3.
constexpr std::uint8_t kStoryScenarioMoves = 3;

bool HasMarkP(std::size_t row) {
    return row == 1 || row == 4 || row == 5 || row == 7 || row == 9 || (row >= 12 && row <= 18) ||
           (row >= 32 && row <= 43) || row == 126;
}

}  // namespace

ScenarioProgressRows BuiltInScenarioProgressTable() {
    ScenarioProgressRows table = {};
    for (std::size_t row = 0; row <= 125; ++row) {
        table[row].movesLeft = (row >= 1 && row <= 43) ? kStoryScenarioMoves : kNoMoveLimit;
    }
    // The free-action scenarios start selectable: 126 for one move, 127 without limit.
    table[126].state = kScenarioSelectable;
    table[126].movesLeft = 1;
    table[127].state = kScenarioSelectable;
    table[127].movesLeft = kNoMoveLimit;
    for (std::size_t row = 0; row < kScenarioRows; ++row) {
        if (HasMarkP(row)) {
            table[row].mark = 3;
        }
    }
    return table;
}

ScenarioProgressRows ScenarioProgressTable = BuiltInScenarioProgressTable();

void ResetScenarioProgressTable() { ScenarioProgressTable = BuiltInScenarioProgressTable(); }
