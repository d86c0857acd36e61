/*
 * Handles the aiming and use of combat options fired from a weapon slot, either at a single target
 * or as a sweep along a ring of cells around the unit. PrepareTargets gives the cells to choose
 * from, Select handles the clicks on them, RightClick takes a step back and Use carries out the
 * choice and charges for it. They share m_lists: target holds the cells on offer, area the cells
 * laid out by a click, picked a sweep's chosen cells. The marks on the map follow these lists, so
 * each change clears the old marks before setting new ones.
 */
#include "battle/turns/OptionAim.h"

#include <algorithm>

#include "battle/rules/BattleServices.h"
#include "battle/rules/CombatOptionCost.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitRecord.h"
#include "battle/turns/AimTexts.h"
#include "party/tables/CombatOptionTable.h"
#include "party/tables/WeaponTable.h"

namespace optionaim {

// Ids outside both groups, such as 10, can't be aimed here: PrepareTargets returns null for them
// and Select returns 0.
bool IsSingle(int id) { return (id >= 1 && id <= 6) || (id >= 11 && id <= 16) || id == 25 || id == 28; }
bool IsSweep(int id) { return id >= 7 && id <= 9; }

// Indexes from 100 up mean weapon slots, so 102 is the technique of the weapon in slot 2. An empty
// slot or an index outside both ranges gives 0.
int OptionIdOf(const CUnitData& units, const UnitRecord& unit, int optionIndex) {
    if (optionIndex >= 0 && optionIndex < UnitRecord::kOptionSlots) {
        return unit.options[static_cast<std::size_t>(optionIndex)].option;
    }
    if (optionIndex >= 100 && optionIndex < 100 + UnitRecord::kWeaponSlots) {
        const WeaponSlot& slot = unit.weapons[static_cast<std::size_t>(optionIndex - 100)];
        return slot.weapon != 0 ? units.WeaponOf(slot.weapon).technique : 0;
    }
    return 0;
}

namespace {

// Walks the ring from one cell in the direction of step (1 or -1), for one lap at most. The ring
// must not be empty and its cells must be in order around the centre.
std::vector<plat::POINT> Run(const CCellList& ring, int from, int step, int length) {
    const int n = ring.GetSize();
    std::vector<plat::POINT> run{ring.GetAt(from)->Point()};
    for (int i = 1; i < n && static_cast<int>(run.size()) < length; ++i) {
        // Wraps at both ends, also for negative positions: with 12 cells, from 0 and step -1, the
        // first i gives (-1 + 12) % 12 = 11.
        const plat::POINT cell = ring.GetAt(((from + step * i) % n + n) % n)->Point();
        // A cell that doesn't touch the last one taken is skipped, which keeps the run connected
        // but can leave it shorter than length.
        if (CHexMap::Distance(cell, run.back()) <= 1) run.push_back(cell);
    }
    return run;
}

}  // namespace

// Both runs begin with the clicked cell. The length is also an output: a ring of 6 cells cuts a
// length of 8 to 6 for the caller too. If the clicked cell isn't on the ring, each run is just
// that cell.
SweepRuns RunsOf(const CCellList& ring, plat::POINT clicked, int& length) {
    const int n = ring.GetSize();
    if (n < length) length = n;
    int v = -1;
    for (int i = 0; i < n && v < 0; ++i) {
        if (ring.GetAt(i)->Point() == clicked) v = i;
    }
    if (v < 0) return {{clicked}, {clicked}};
    return {Run(ring, v, 1, length), Run(ring, v, -1, length)};
}

}  // namespace optionaim

using namespace optionaim;

namespace {

// Every cell within the weapon's ranges that a line of fire reaches, whoever stands there.
std::unique_ptr<CCellList> CellsInRange(GameControl& control, const UnitRecord& unit, const WeaponRecord& weapon) {
    const plat::POINT from{unit.cellX, unit.cellY};
    const int eye = control.EyeHeight(unit);
    const auto candidates = CHexMap(&TheTacticalMap()).CellsWithin(from.x, from.y, weapon.maxRange);
    auto list = std::make_unique<CCellList>();
    for (const CellRecord* r : candidates->Records()) {
        const int d = CHexMap::Distance(from, r->Point());
        if (d < weapon.minRange || d > weapon.maxRange) continue;
        // A cell is dropped only when both line-of-sight tests give 0; one that succeeds is enough
        // to keep it.
        if (control.LineOfSight(from, r->Point(), weapon.lineOfFire, eye, 0) == 0 &&
            control.LineOfSight(from, r->Point(), weapon.lineOfFire, eye, 1) == 0) {
            continue;
        }
        list->Add(r->x, r->y);
    }
    return list;
}

// A start index of 1 leaves out a run's first cell when the list already holds it.
void AddPoints(CCellList& list, const std::vector<plat::POINT>& cells, std::size_t from) {
    for (std::size_t i = from; i < cells.size(); ++i) list.Add(cells[i].x, cells[i].y);
}

}  // namespace

std::unique_ptr<CCellList> OptionAim::PrepareTargets(int id, UnitRecord& unit, int slot, int& pickCount) {
    pickCount = 0;
    if (slot < 0 || slot >= UnitRecord::kWeaponSlots) return nullptr;
    const CUnitData& units = m_control.Units();
    const WeaponSlot& weapon = unit.weapons[static_cast<std::size_t>(slot)];
    if (IsSingle(id)) {
        pickCount = 1;
        return m_control.GetWeaponTargets(unit, weapon);
    }
    if (IsSweep(id)) {
        // The first cell comes on top of the extra rounds: extraRounds 2 lets the player sweep 3
        // cells.
        pickCount = units.OptionOf(static_cast<std::size_t>(id)).extraRounds + 1;
        return CellsInRange(m_control, unit, units.WeaponOf(weapon.weapon));
    }
    return nullptr;
}

int OptionAim::MissingAp(UnitRecord& unit, int slot, int id, int d) const {
    // With 3 AP and a cost of 5 the answer is 2; with enough AP it is 0.
    const int cost = GetCombatOptionCost(unit, slot, id, d);
    return unit.ap < cost ? cost - unit.ap : 0;
}

// Returns 1 once the player has confirmed the attack, 0 while aiming goes on or when the slot or
// option doesn't fit.
int OptionAim::Select(int id, UnitRecord& unit, int slot, int x, int y) {
    if (slot < 0 || slot >= UnitRecord::kWeaponSlots) return 0;
    if (IsSingle(id)) return SelectSingle(id, unit, slot, x, y);
    if (IsSweep(id)) return SelectSweep(id, unit, slot, x, y);
    return 0;
}

int OptionAim::SelectSingle(int id, UnitRecord& unit, int slot, int x, int y) {
    const int d = CHexMap::Distance({unit.cellX, unit.cellY}, {x, y});
    // Checked before any mark is touched, so a refusal leaves the map as it was.
    if (const int missing = MissingAp(unit, slot, id, d); missing > 0) {
        m_dialogs.NoticeShortAp(missing);
        return 0;
    }
    const CHexMap hex(&TheTacticalMap());
    const WeaponRecord& weapon = m_control.Units().WeaponOf(unit.weapons[static_cast<std::size_t>(slot)].weapon);
    if (m_lists.target) hex.ClearMarks(*m_lists.target);
    auto area = m_control.GetWeaponAreaCells(&unit, weapon, x, y);
    hex.MarkCells(*area, kMarkRed);
    // Asked whatever the attack-check setting says: an option spends points as well as AP.
    const bool yes = m_dialogs.Ask(aimtext::kAttackHere);
    // The preview is taken down and the target marks put back whatever the answer was. Only a yes
    // keeps the area, which Use reads later.
    hex.ClearMarks(*area);
    aim::Mark(m_lists.target);
    if (!yes) return 0;
    --m_lists.pickCount;
    m_lists.area = std::move(area);
    return 1;
}

// Needs two clicks: the first, while there is no area, lays out a run in each direction, and the
// second chooses one of them. The first click returns 0 even when it succeeds.
int OptionAim::SelectSweep(int id, UnitRecord& unit, int slot, int x, int y) {
    const CHexMap hex(&TheTacticalMap());
    if (!m_lists.area) {
        const plat::POINT from{unit.cellX, unit.cellY};
        const int d = CHexMap::Distance(from, {x, y});
        if (const int missing = MissingAp(unit, slot, id, d); missing > 0) {
            m_dialogs.NoticeShortAp(missing);
            return 0;
        }
        if (m_lists.target) hex.ClearMarks(*m_lists.target);
        const auto ring = hex.CellsAtDistance(from.x, from.y, d);
        const SweepRuns runs = RunsOf(*ring, {x, y}, m_lists.pickCount);
        m_lists.area = std::make_unique<CCellList>();
        // The clicked cell goes in twice, once at the head of each run. For a forward run C D E
        // and a backward run C B A the area is C D E C B A, and the second C is how the next click
        // finds where the backward run starts.
        AddPoints(*m_lists.area, runs.forward, 0);
        AddPoints(*m_lists.area, runs.backward, 0);
        hex.MarkCells(*m_lists.area, kMarkRed);
        m_lists.picked = std::make_unique<CCellList>();
        m_lists.picked->Add(x, y);
        return 0;
    }
    if (!m_lists.picked || m_lists.picked->IsEmpty() || m_lists.area->Find(x, y) == nullptr) return 0;
    // The area holds the forward run, then the backward run, each from the first cell.
    const plat::POINT first = m_lists.picked->GetAt(0)->Point();
    std::vector<plat::POINT> forward;
    std::vector<plat::POINT> backward;
    for (const CellRecord* r : m_lists.area->Records()) {
        const bool startsBackward = !forward.empty() && r->Point() == first;
        (backward.empty() && !startsBackward ? forward : backward).push_back(r->Point());
    }
    // A cell that is in both runs counts as forward, so a second click on the first cell chooses
    // the forward run.
    const bool onForward = std::find(forward.begin(), forward.end(), plat::POINT{x, y}) != forward.end();
    hex.ClearMarks(*m_lists.area);
    // The first cell has been in picked since the first click, hence the start at 1.
    AddPoints(*m_lists.picked, onForward ? forward : backward, 1);
    hex.MarkCells(*m_lists.picked, kMarkRed);
    if (m_dialogs.Ask(aimtext::kRunAttack)) return 1;
    // After a no, the display goes back to both runs and picked is cut to its first cell, so the
    // player can choose a direction again.
    hex.ClearMarks(*m_lists.picked);
    hex.MarkCells(*m_lists.area, kMarkRed);
    m_lists.picked = aim::CopyPoints(*m_lists.picked, 1);
    return 0;
}

// Returns 0 when it only took back a sweep's first click, and 1 when there was nothing to take
// back.
int OptionAim::RightClick(int id, int& confirmed) {
    confirmed = 0;
    if (IsSweep(id) && m_lists.area) {
        // Needs no unmarking of its own, since the first cell is also in the area, which is
        // unmarked next.
        m_lists.picked.reset();
        aim::UnmarkAndFree(m_lists.area);
        aim::Mark(m_lists.target);
        return 0;
    }
    return 1;
}

int OptionAim::Use(UnitRecord& unit, int id, int slot, int confirmed, CellCounters* counters,
                   const std::function<void()>& shown) {
    m_lists.pickCount = 0;
    auto cleanUp = [&] {
        if (counters != nullptr) counters->Clear();
        aim::UnmarkAndFree(m_lists.area);
        aim::UnmarkAndFree(m_lists.picked);
        aim::UnmarkAndFree(m_lists.target);
    };
    // A sweep leaves its chosen run in picked while area still holds both runs, so picked has to
    // win. A single target has no picked list and uses the area.
    const CCellList* cells = m_lists.picked ? m_lists.picked.get() : m_lists.area.get();
    if (confirmed == 0 || cells == nullptr || cells->IsEmpty() || slot < 0 || slot >= UnitRecord::kWeaponSlots) {
        cleanUp();
        return 0;
    }
    const CUnitData& units = m_control.Units();
    // Value and cost are worked out before the option is executed, so that changes it makes to the
    // unit can't alter the price.
    const int value = units.OptionValue(unit, id);
    const int d = CHexMap::Distance({unit.cellX, unit.cellY}, cells->GetAt(0)->Point());
    const int cost = GetCombatOptionCost(unit, slot, id, d);
    m_control.ExecuteCombatOption(id, unit, slot, *cells);
    // Pools 0 melee, 1 ranged, 2 defence (any other category counts as defence).
    const int category = std::min<int>(units.OptionOf(static_cast<std::size_t>(id)).category, 2);
    std::uint8_t& pool = unit.optionPoints[static_cast<std::size_t>(category)];
    // Stops at 0 instead of wrapping round in the 8-bit pool: 9 points less 4 leaves 5, and 5 less
    // 7 leaves 0.
    pool = static_cast<std::uint8_t>(value >= pool ? 0 : pool - value);
    aim::SpendAp(unit, cost);
    // Not earlier, because cells points into the lists freed here. From this line on it must not
    // be used.
    cleanUp();
    BattleServices& services = TheBattleServices();
    // The animations finish before the caller's shown callback runs, and reaction fire against the
    // unit comes last, after its points and AP have been charged.
    if (services.waitAllAnimations) services.waitAllAnimations();
    if (shown) shown();
    m_control.ReactionFire(unit, 0);
    return 1;
}
