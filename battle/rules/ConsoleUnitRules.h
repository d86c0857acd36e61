// What the developer console's unit commands do to the battle's units. Each works on one unit
// record of the battle's unit table; the console picks the units, the battle set-up connects it
// to these rules.
#pragma once

class CUnitData;
class GameControl;
struct UnitRecord;

namespace devconsole {

// HP, AP and PP to their maxima and the supply to its machine's; with battleValues also the
// three option pools recomputed as at battle start.
void SupplyUnit(const CUnitData& units, UnitRecord& unit, bool battleValues);
// HP and its maximum 999, AP, PP and their maxima 255, supply 9999, the option pools 99, every
// fitted weapon refilled from its master row, every condition ended and no reaction armed.
void MaximizeUnit(const CUnitData& units, UnitRecord& unit);
// HP and its maximum from the unit's own values, AP, PP and their maxima from its own maxima
// and a quarter more (at most 255), supply and pools as SupplyUnit, weapons refilled and
// conditions ended.
void WishUnit(const CUnitData& units, UnitRecord& unit);
// Asleep with no AP and PP left; with penalty also bound for 15 turns.
void HoldUnit(const CUnitData& units, UnitRecord& unit, bool penalty);
// Seen through (no longer concealed) and fully found.
void FindUnit(UnitRecord& unit);
// Puts a unit that takes part and has appeared onto the empty cell (x, y) of the battle's map:
// a destroyed one is revived first (its knight's and partner's loss marks cleared), any other
// leaves its old cell. False, with nothing changed, for a unit that cannot be put there.
bool PostUnit(const CUnitData& units, UnitRecord& unit, int x, int y);

}  // namespace devconsole
