/*
 * Holds the built-in terrain rows and the key to reading their movement costs. A cost is found by
 * adding the move kind, 0 to 2, to the offset TerrainTripleOffset gives for the movement class,
 * and using the sum as a byte index into the row. The table is built once and shared as const;
 * each map takes its own copy in Allocate.
 */
#include "battle/rules/TerrainTable.h"

#include <cstdint>

// The offset is 3 plus three times the class's place in the row. Class 1 is third, so its triple
// starts at 3 + 2 * 3 = 9; on row 5 bytes 9 to 11 are 5, 6, 7, and move kind 1 costs 6.
int TerrainTripleOffset(int movementClass) {
    // Class order within a row: 0, 8, 1, 9, 2, 10, 3, 4, 5, 6, 7.
    static constexpr int kOffsets[kMovementClasses] = {3, 9, 15, 21, 24, 27, 30, 33, 6, 12, 18};
    // Callers must test for -1 before adding a move kind, or they would index outside the triple.
    if (movementClass < 0 || movementClass >= kMovementClasses) return -1;
    return kOffsets[movementClass];
}

namespace {

// Rows are listed sparsely, each with its own number. An initializer with too few bytes still
// compiles and its tail becomes 0, which reads as impassable, so a new row needs all 36 values.
struct DefaultRow {
    int row;
    // Bytes 0-35: category, obstruction, value 2, then the cost triples in row order.
    std::uint8_t bytes[kTerrainRowNumber];
};

// Costs of move kinds 0, 1, 2 per class triple; a 0 cost is impassable. The rows by their use on
// the game's maps: 1-3 open ground, 4 broken ground, 5 woods, 6 road, 7 shallow water, 8 sand,
// 9 marsh, 10 swamp, 11 and 12 deep water, 13 rock, 14-16 slopes, 17-19 paved ground, 40 the
// costs of rubble and damaged decks.
constexpr DefaultRow kDefaultRows[] = {
    {1, {2, 0, 1, 4, 5, 7, 4, 5, 7, 4, 5, 7, 4, 5, 7, 5, 6, 8, 5, 6, 8, 3, 3, 3, 8, 8, 8, 0, 0, 0, 5, 6, 7, 2, 3, 3}},
    {2, {2, 0, 1, 4, 5, 7, 4, 5, 7, 4, 5, 7, 4, 5, 7, 5, 6, 8, 5, 6, 8, 3, 3, 3, 8, 8, 8, 0, 0, 0, 5, 6, 7, 2, 3, 3}},
    {3, {2, 0, 1, 4, 5, 7, 4, 5, 7, 4, 5, 7, 4, 5, 7, 5, 6, 8, 5, 6, 8, 3, 3, 3, 8, 8, 8, 0, 0, 0, 5, 6, 7, 2, 3, 3}},
    {4, {2, 0, 5, 5, 6, 8, 5, 6, 8, 5, 6, 8, 5, 6, 7, 6, 7, 9, 6, 8, 9, 3, 3, 3, 8, 8, 8, 0, 0, 0, 6, 7, 8, 4, 4, 4}},
    {5, {1, 0, 0, 4, 5, 7, 4, 5, 7, 5, 6, 7, 5, 6, 7, 6, 7, 9, 6, 8, 9, 3, 3, 3, 8, 8, 8, 0, 0, 0, 3, 4, 6, 4, 4, 4}},
    {6, {4, 0, 0, 4, 5, 5, 4, 5, 5, 4, 5, 6, 4, 5, 6, 4, 6, 7, 4, 6, 7, 3, 3, 3, 8, 8, 8, 0, 0, 0, 4, 5, 7, 2, 3, 3}},
    {7, {1, 0, 0, 5, 6, 7, 5, 6, 7, 4, 5, 6, 4, 5, 6, 4, 5, 6, 4, 5, 6, 3, 3, 3, 8, 8, 8, 2, 3, 4, 4, 5, 7, 2, 3, 3}},
    {8, {2, 0, 0, 4, 5, 6, 5, 6, 7, 5, 6, 8, 6, 7, 9, 6, 7, 9, 7, 8, 10, 3, 3, 3, 8, 8, 8, 0, 0, 0, 4, 5, 7, 4, 4, 4}},
    {9, {1, 0, 0, 5, 6, 7, 4, 5, 6, 6, 7, 9, 5, 6, 8, 7, 8, 10, 6, 7, 9, 3, 3, 3, 8, 8, 8, 0, 0, 0, 4, 5, 7, 7, 7, 7}},
    {10,
     {1, 0, 0, 6, 7, 8, 5, 6, 8, 7, 8, 10, 6, 7, 8, 8, 9, 10, 6, 8, 9, 3, 3, 3, 8, 8, 8, 3, 4, 6, 4, 5, 6, 30, 30, 30}},
    {11, {1, 0, 0, 0, 0, 0, 5, 6, 8, 0, 0, 0, 6, 7, 8, 0, 0, 0, 6, 8, 9, 3, 3, 3, 8, 8, 8, 3, 3, 4, 4, 5, 6, 0, 0, 0}},
    {12, {1, 0, 0, 0, 0, 0, 5, 6, 8, 0, 0, 0, 6, 7, 8, 0, 0, 0, 6, 8, 9, 3, 3, 3, 8, 8, 8, 3, 3, 4, 4, 5, 6, 0, 0, 0}},
    {13, {0, 0, 0, 9, 10, 12, 0, 0, 0, 10, 12, 14, 0, 0, 0, 12, 14, 16,
          0, 0, 0, 3, 3,  3,  8, 8, 8, 0,  0,  0,  0, 0, 0, 0,  0,  0}},
    {14, {2, 0, 4, 4, 5, 8, 4, 5, 8, 4, 5, 8, 4, 5, 8, 5, 6, 9, 5, 6, 9, 3, 3, 3, 8, 8, 8, 0, 0, 0, 5, 6, 8, 3, 4, 4}},
    {15, {2, 0, 4, 4, 5, 8, 4, 5, 8, 4, 5, 8, 4, 5, 8, 5, 6, 9, 5, 6, 9, 3, 3, 3, 8, 8, 8, 0, 0, 0, 5, 6, 8, 3, 4, 4}},
    {16, {2, 0, 4, 4, 5, 8, 4, 5, 8, 4, 5, 8, 4, 5, 8, 5, 6, 9, 5, 6, 9, 3, 3, 3, 8, 8, 8, 0, 0, 0, 5, 6, 8, 3, 4, 4}},
    {17, {4, 0, 3, 4, 5, 8, 4, 5, 8, 4, 5, 8, 4, 5, 8, 5, 6, 9, 5, 6, 9, 3, 3, 3, 8, 8, 8, 0, 0, 0, 5, 6, 8, 2, 3, 3}},
    {18, {4, 0, 3, 4, 5, 8, 4, 5, 8, 4, 5, 8, 4, 5, 8, 5, 6, 9, 5, 6, 9, 3, 3, 3, 8, 8, 8, 0, 0, 0, 5, 6, 8, 2, 3, 3}},
    {19, {4, 0, 3, 4, 5, 8, 4, 5, 8, 4, 5, 8, 4, 5, 8, 5, 6, 9, 5, 6, 9, 3, 3, 3, 8, 8, 8, 0, 0, 0, 5, 6, 8, 2, 3, 3}},
    {40, {2, 0, 5, 5, 6, 7, 4, 5, 6, 4, 5, 6, 5, 6, 7, 5, 6, 7, 5, 6, 7, 3, 3, 3, 3, 3, 3, 0, 0, 0, 4, 5, 6, 3, 3, 6}},
};

}  // namespace

const std::array<TerrainRow, kTerrainRows>& DefaultTerrainTable() {
    static const std::array<TerrainRow, kTerrainRows> table = [] {
        std::array<TerrainRow, kTerrainRows> t{};
        // Every row gets its number, listed or not. Rows without an entry, such as 0, 20 to 39 and
        // 63, keep zeros elsewhere and are therefore impassable for all classes.
        for (int row = 0; row < kTerrainRows; ++row) t[row][kTerrainRowNumber] = static_cast<std::uint8_t>(row);
        for (const DefaultRow& d : kDefaultRows) {
            // The copy stops before byte 36, so the row number set above survives.
            for (int i = 0; i < kTerrainRowNumber; ++i) t[d.row][i] = d.bytes[i];
        }
        return t;
    }();
    return table;
}
