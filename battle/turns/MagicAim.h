// The aiming and casting of a spell by the player: which cells a spell may be aimed at, by its
// effect kind; the clicks that pick points, a line, an area or a unit and its destination, with
// the counters on picked cells; the right-click steps back; and the cast with its costs (an
// item's charge or supply, then AP), which a failed spell gives back.
//
// It works on the player window's lists (AimLists) and asks the player through AimDialogs, so
// the window only passes its clicks on.
#pragma once

#include <functional>
#include <memory>

#include "battle/rules/CellList.h"
#include "battle/turns/AimSupport.h"

class CUnitData;
class GameControl;
struct MagicRecord;
struct UnitRecord;
struct WeaponSlot;

namespace magicaim {

// How a spell is aimed (byte 13 of its row).
inline constexpr int kNoTarget = 0;
inline constexpr int kPointArea = 1;
inline constexpr int kRepeatedPicks = 2;
inline constexpr int kDistinctPicks = 3;
inline constexpr int kLine = 4;
inline constexpr int kOrderedPicks = 5;
inline constexpr int kSummonNext = 6;
inline constexpr int kSummonSecondNext = 7;
inline constexpr int kAroundCaster = 8;
inline constexpr int kUnitAndDestination = 10;
// A range of 31 reaches the whole map.
inline constexpr int kWholeMap = 31;

// The aiming kind of a spell; the kinds no aim is defined for (9, above 10) aim at nothing.
int KindOf(const MagicRecord& record);

// The row a summon of kind 6 (caster + 1) or 7 (caster + 2) fills, or 0 when the caster may not
// summon: only the main unit of a triple (rows 1, 4, ... 70) has the rows after its own, so a
// member never reaches into the next triple and no row past the table is named.
int SummonRow(int casterRow, int kind);

// The spell of a slot index (0-21 a magic slot, 100 + n the weapon in equipment slot n) and the
// weapon slot it comes from (null for a magic slot). `record` is null for an empty choice.
struct SpellChoice {
    const MagicRecord* record = nullptr;
    WeaponSlot* item = nullptr;
};
SpellChoice SpellOf(const CUnitData& units, UnitRecord& unit, int slotIndex);

}  // namespace magicaim

class MagicAim {
public:
    MagicAim(GameControl& control, AimLists lists, const AimDialogs& dialogs, CellCounters& counters)
        : m_control(control), m_lists(lists), m_dialogs(dialogs), m_counters(counters) {}

    // The cells the spell may be aimed at (null for none, or for the whole map when the pick
    // count is not 0) and the pick count. A spell aimed around the caster (kind 8) asks at once:
    // its area is left in the picked list and confirmed is 1 on yes.
    std::unique_ptr<CCellList> PrepareTargets(int kind, UnitRecord& unit, const MagicRecord& record,
                                              const WeaponSlot* item, int& pickCount, int& confirmed);
    // A click on a marked cell: 1 when the aim is complete and the spell is to be cast.
    int Select(int kind, UnitRecord& unit, const MagicRecord& record, const WeaponSlot* item, int x, int y);
    // A right click: 1 when the cast (confirmed 1) or its cancel (confirmed 0) is to follow now.
    int RightClick(int kind, UnitRecord& unit, int& confirmed);
    // Casts the spell on the aimed cells (confirmed) or cancels it; every list is freed, every
    // counter and mark cleared. A spell that works costs the item's charge or the supply, then
    // the AP; one that fails leaves the unit as it was. Then the effects are waited for, `shown`
    // runs (panel and markers) and the other side may react. 1 when the spell worked.
    int Cast(UnitRecord& unit, int kind, int slotIndex, int confirmed, const std::function<void()>& shown = {});

private:
    void PickCell(int kind, int x, int y);
    // The last pick taken back: its counter down (repeated picks) or off, its mark back
    // (distinct and ordered picks), the pick count up; no list is left after the only pick.
    void TakeBackLast(int kind);
    void UnmarkTargets();
    void RemarkTargets();
    int SelectPointArea(const MagicRecord& record, UnitRecord& unit, const WeaponSlot* item, int x, int y);
    int SelectPicks(int kind, int x, int y);
    int SelectLine(UnitRecord& unit, int x, int y);
    int SelectSummon(int kind, UnitRecord& unit, int x, int y);
    int SelectUnitAndDestination(int x, int y);
    // The cells of a line of `steps` from the start in one direction that a clear line reaches.
    void AddLine(CCellList& list, plat::POINT start, int direction, int steps, int eye);

    GameControl& m_control;
    AimLists m_lists;
    const AimDialogs& m_dialogs;
    CellCounters& m_counters;
};
