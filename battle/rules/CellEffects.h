// The magic effects that lie on map cells (CellState's effect fields).
#pragma once

// Clears the effect of the cell with index y * width + x: its type, turns, cost, power, wall
// strength, owner and cover. The cell's effect mark is the caller's to remove. A cell outside the
// map is left alone.
void ClearCellEffect(int cellIndex);

// Cell effects (magic ids) that cloud a line across the cell: Strange Haze, Poison Mist, Cold
// Storm, Wall Of Flame, Wall Of Cold Storm, Paralyze Croud and Absolute Zero.
inline bool IsCloudEffect(int effect) {
    switch (effect & 0xFF) {
        case 8:
        case 13:
        case 24:
        case 30:
        case 31:
        case 32:
        case 40: return true;
        default: return false;
    }
}
