// The aiming and use of a combat option by the player. A single option (ids 1-6, 11-16, 25, 28)
// takes one target cell among the weapon's targets and the weapon's area around it, always
// after a question; a sweep option (ids 7-9) takes a run of neighbouring cells on the ring at
// the distance of the first picked cell, forward or backward from it, in two clicks. Other ids
// cannot be aimed: the command ends without effect.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "battle/rules/CellList.h"
#include "battle/turns/AimSupport.h"
#include "platform/Types.h"

class CUnitData;
class GameControl;
struct UnitRecord;

namespace optionaim {

bool IsSingle(int id);
bool IsSweep(int id);

// The option id of an option index: 0-5 the unit's option slot, 100 + n the special technique of
// the weapon in equipment slot n; 0 for none.
int OptionIdOf(const CUnitData& units, const UnitRecord& unit, int optionIndex);

// The two runs of a sweep from the clicked cell along the ring (CellsAtDistance order), each
// starting with the clicked cell: positions going up (forward) and going down (backward) from
// the clicked cell's, each cell within one step of the cell taken before, until `length` cells
// are taken or the ring has been looked at once. A ring shorter than `length` shortens it to its
// size. A clicked cell missing from the ring (its line test left it out) makes both runs the
// clicked cell alone.
struct SweepRuns {
    std::vector<plat::POINT> forward;
    std::vector<plat::POINT> backward;
};
SweepRuns RunsOf(const CCellList& ring, plat::POINT clicked, int& length);

}  // namespace optionaim

class OptionAim {
public:
    OptionAim(GameControl& control, AimLists lists, const AimDialogs& dialogs)
        : m_control(control), m_lists(lists), m_dialogs(dialogs) {}

    // The cells the option may be aimed at with the weapon slot and the pick count; null for an
    // id that is neither single nor sweep.
    std::unique_ptr<CCellList> PrepareTargets(int id, UnitRecord& unit, int slot, int& pickCount);
    // A click on a marked cell: 1 when the aim is complete.
    int Select(int id, UnitRecord& unit, int slot, int x, int y);
    // A right click: 1 when the use (confirmed 1) or the cancel (confirmed 0) follows now.
    int RightClick(int id, int& confirmed);
    // Uses the option on the aimed cells (confirmed) or cancels it; the lists are freed. A use
    // takes the option points of its pool and the AP (neither below 0), then the effects are
    // waited for, `shown` runs and the other side may react. 1 when the option was used.
    int Use(UnitRecord& unit, int id, int slot, int confirmed, CellCounters* counters = nullptr,
            const std::function<void()>& shown = {});

private:
    // 0 when the unit's AP cover the option's cost at distance d, else the missing AP.
    int MissingAp(UnitRecord& unit, int slot, int id, int d) const;
    int SelectSingle(int id, UnitRecord& unit, int slot, int x, int y);
    int SelectSweep(int id, UnitRecord& unit, int slot, int x, int y);

    GameControl& m_control;
    AimLists m_lists;
    const AimDialogs& m_dialogs;
};
