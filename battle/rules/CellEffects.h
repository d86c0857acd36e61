// The magic effects that lie on map cells (CellState's effect fields).
#pragma once

// Clears the effect of the cell with index y * width + x: its type, turns, cost, power, wall
// strength, owner and cover. The cell's effect mark is the caller's to remove. A cell outside the
// map is left alone.
void ClearCellEffect(int cellIndex);
