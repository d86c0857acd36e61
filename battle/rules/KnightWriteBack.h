// After a battle each sortied knight's battle unit goes back into the knight's set-up: the
// weapons fresh again (durability, rounds and charges of new ones, no enchantment) and held in the
// right hands, and the combat options, spells and items the machine has slots for. A knight whose
// unit was destroyed loses the machine and what it carried.
#pragma once

class CUnitData;
struct UnitRecord;

// Writes battle unit `battle` into set-up `knight`.
void WriteBackKnightUnit(const UnitRecord& battle, UnitRecord& knight, const CUnitData& units);

// For each knight of SortieKnights up to the first empty entry: the main unit of the knight's
// triple in BattleUnitTable into the knight's row of KnightUnitTable. A knight without a triple,
// or without a set-up row, is left as it is.
void WriteBackSortieKnights(const CUnitData& units);
