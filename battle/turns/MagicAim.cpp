/*
 * Turns the player's clicks into a list of cells and casts the spell on it. PrepareTargets gives
 * the cells to choose from, Select is then called for each click until it returns 1, RightClick
 * steps back or ends the aim, and Cast closes either way. The steps share m_lists: target holds
 * the choice, picked and area hold the progress, and whether area exists tells the first click
 * from the second for lines and moved units. Marks on the map and markers in m_counters must
 * follow these lists, so each step back undoes both.
 */
#include "battle/turns/MagicAim.h"

#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/MagicCasting.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitRecord.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/AimTexts.h"
#include "party/tables/MagicTable.h"
#include "party/tables/WeaponTable.h"

namespace magicaim {

namespace {

// Triples of the player's squads take rows 1-72, three rows each, the main unit first.
constexpr int kLastTripleRow = 72;
constexpr int kLastUnitRow = 255;

}  // namespace

int KindOf(const MagicRecord& record) {
    const int kind = record.targetKind;
    if (kind == 9 || kind > kUnitAndDestination) return kNoTarget;
    return kind;
}

// The main unit of a triple has a row one above a multiple of three. Caster 4 with kind 7 gives 4
// + 2 = 6, while caster 5 fails the test, since (5 - 1) % 3 is 1, and gets 0.
int SummonRow(int casterRow, int kind) {
    const int offset = kind == kSummonNext ? 1 : kind == kSummonSecondNext ? 2 : 0;
    if (offset == 0 || casterRow < 1 || casterRow > kLastTripleRow || (casterRow - 1) % 3 != 0) return 0;
    const int row = casterRow + offset;
    return row <= kLastUnitRow ? row : 0;
}

// Index 102 means weapon slot 2. The item pointer leads into the unit's own record, not to a copy,
// so that Cast can take the charge from it.
SpellChoice SpellOf(const CUnitData& units, UnitRecord& unit, int slotIndex) {
    SpellChoice choice;
    if (slotIndex >= 0 && slotIndex < UnitRecord::kMagicSlots) {
        const int id = unit.magic[static_cast<std::size_t>(slotIndex)];
        if (id != 0) choice.record = &units.MagicOf(static_cast<std::size_t>(id));
    } else if (slotIndex >= 100 && slotIndex < 100 + UnitRecord::kWeaponSlots) {
        WeaponSlot& slot = unit.weapons[static_cast<std::size_t>(slotIndex - 100)];
        const int id = units.WeaponOf(slot.weapon).spell;
        // Both numbers use 0 for none, so an empty slot and a weapon without a spell each leave
        // the choice empty.
        if (slot.weapon != 0 && id != 0) {
            choice.record = &units.MagicOf(static_cast<std::size_t>(id));
            choice.item = &slot;
        }
    }
    return choice;
}

}  // namespace magicaim

using namespace magicaim;

namespace {

const UnitRecord* UnitOnCell(int x, int y) {
    const int n = TheTacticalMap().UnitAt(x, y);
    return n > 0 && n <= 255 ? &BattleUnitTable[static_cast<std::size_t>(n)] : nullptr;
}

// Of the player's side, or an enemy that has been found.
bool IsKnownUnit(const CUnitData& units, const UnitRecord& u) {
    return magic::SideOf(units, u) == 0 || u.findState != 0;
}

// The cells of the list, or of every unit on the map, that hold a unit passing the test.
template <class Test>
std::unique_ptr<CCellList> CellsWithUnits(const CUnitData& units, const CCellList* within, const Test& test) {
    // When nobody passes the test the result is an empty list, not null: with a pick count above 0
    // a null list would be read as the whole map.
    auto list = std::make_unique<CCellList>();
    if (within != nullptr) {
        for (const CellRecord* r : within->Records()) {
            const UnitRecord* u = UnitOnCell(r->x, r->y);
            if (u != nullptr && test(*u)) list->Add(r->x, r->y);
        }
        return list;
    }
    for (int n = 1; n <= 255; ++n) {
        const UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
        if (units.IsOnMap(u) && test(u)) list->Add(u.cellX, u.cellY);
    }
    return list;
}

plat::POINT CellOfUnit(const UnitRecord& u) { return {u.cellX, u.cellY}; }

}  // namespace

// ActionReach supplies both a reach and a count, and the kind decides which of them becomes the
// pick count. The range of the spell's row limits where it may be aimed; the reach is how far it
// spreads from there.
std::unique_ptr<CCellList> MagicAim::PrepareTargets(int kind, UnitRecord& unit, const MagicRecord& record,
                                                    const WeaponSlot* item, int& pickCount, int& confirmed) {
    confirmed = 0;
    const CUnitData& units = m_control.Units();
    int reach = 0;
    int count = 0;
    units.ActionReach(unit, record, item, reach, count);
    const plat::POINT at = CellOfUnit(unit);
    const bool wholeMap = record.range == kWholeMap;
    auto within = [&] { return m_control.GetAreaCells(&unit, at.x, at.y, record.range); };
    switch (kind) {
        case kPointArea:
        case kLine:
        // For a line the pick count is not a number of clicks but the length in steps, which
        // SelectLine hands to AddLine and does not count down.
        case kOrderedPicks: pickCount = kind == kLine ? reach : count; return wholeMap ? nullptr : within();
        case kRepeatedPicks:
        case kDistinctPicks: {
            pickCount = count;
            const auto area = wholeMap ? nullptr : within();
            return CellsWithUnits(units, area.get(), [&](const UnitRecord& u) { return IsKnownUnit(units, u); });
        }
        case kSummonNext:
        case kSummonSecondNext: {
            // A caster that may not summon leaves the switch and ends with pick count 0 and no
            // list, which means nothing to aim at.
            if (SummonRow(units.UnitNumber(unit), kind) == 0) break;
            pickCount = count;
            const auto area = within();
            auto list = std::make_unique<CCellList>();
            for (const CellRecord* r : area->Records()) {
                const UnitRecord* u = UnitOnCell(r->x, r->y);
                // A cell with an enemy not yet found is offered like a free one; leaving it out
                // would show the player where that enemy stands.
                if (u == nullptr || (magic::SideOf(units, *u) != 0 && u->findState == 0)) list->Add(r->x, r->y);
            }
            return list;
        }
        // There is no click to wait for, so the question is asked here and pickCount stays as the
        // caller passed it. The area goes into picked because Cast reads that list for this kind;
        // on no it must be dropped again.
        case kAroundCaster: {
            m_lists.picked = m_control.GetAreaCells(&unit, at.x, at.y, reach);
            aim::Mark(m_lists.picked);
            const bool yes = m_dialogs.Ask(aimtext::kCastSpell);
            CHexMap(&TheTacticalMap()).ClearMarks(*m_lists.picked);
            if (yes) {
                confirmed = 1;
            } else {
                m_lists.picked.reset();
            }
            return nullptr;
        }
        case kUnitAndDestination: {
            pickCount = count;
            const auto area = wholeMap ? nullptr : within();
            const UnitRecord* caster = &unit;
            return CellsWithUnits(units, area.get(), [&](const UnitRecord& u) {
                // Only units of the player's side can be moved. The caster is left out just for a
                // whole-map spell; with a limited range it is offered if the area includes its
                // cell.
                return magic::SideOf(units, u) == 0 && (!wholeMap || &u != caster);
            });
        }
        default: break;
    }
    // The 0 is what separates this null from the null of a whole-map spell.
    pickCount = 0;
    return nullptr;
}

// Without a target list the choice was the whole map, so all marks have to go.
void MagicAim::UnmarkTargets() {
    if (m_lists.target) {
        CHexMap(&TheTacticalMap()).ClearMarks(*m_lists.target);
    } else {
        aim::ClearAllMarks();
    }
}

void MagicAim::RemarkTargets() {
    // A whole-map spell has no target list: the whole map is marked again, so that every cell
    // can still be chosen after a step back.
    if (m_lists.target) {
        aim::Mark(m_lists.target);
    } else {
        aim::MarkWholeMap();
    }
}

// Kind 8 has no case because PrepareTargets has already settled it; like a kind without a target
// it gives 0 here.
int MagicAim::Select(int kind, UnitRecord& unit, const MagicRecord& record, const WeaponSlot* item, int x, int y) {
    switch (kind) {
        case kPointArea: return SelectPointArea(record, unit, item, x, y);
        case kRepeatedPicks:
        case kDistinctPicks:
        case kOrderedPicks: return SelectPicks(kind, x, y);
        case kLine: return SelectLine(unit, x, y);
        case kSummonNext:
        case kSummonSecondNext: return SelectSummon(kind, unit, x, y);
        case kUnitAndDestination: return SelectUnitAndDestination(x, y);
        default: return 0;
    }
}

int MagicAim::SelectPointArea(const MagicRecord& record, UnitRecord& unit, const WeaponSlot* item, int x, int y) {
    int reach = 0;
    int count = 0;
    m_control.Units().ActionReach(unit, record, item, reach, count);
    const CHexMap hex(&TheTacticalMap());
    UnmarkTargets();
    auto area = hex.CellsWithin(x, y, reach);
    hex.MarkCells(*area, kMarkGreen);
    const bool yes = m_dialogs.Ask(aimtext::kReleaseHere);
    // The area's marks go before the targets are marked again. In the other order, cells belonging
    // to both would lose their target mark and could not be chosen after a no.
    hex.ClearMarks(*area);
    RemarkTargets();
    if (!yes) return 0;
    if (m_lists.pickCount > 0) --m_lists.pickCount;
    // Cast takes the cells of a point area from this list, not from picked.
    m_lists.area = std::move(area);
    return 1;
}

// Every pick adds a record to picked and takes one off the pick count, even on a cell picked
// before. With three repeated picks, clicks on A, A and B leave A, A, B in the list, counters 2
// and 1, and pick count 0.
void MagicAim::PickCell(int kind, int x, int y) {
    if (!m_lists.picked) m_lists.picked = std::make_unique<CCellList>();
    m_lists.picked->Add(x, y);
    --m_lists.pickCount;
    if (kind == kRepeatedPicks) {
        const CellCounters::Marker* m = m_counters.Find(x, y);
        const int count = (m != nullptr ? m->count : 0) + 1;
        m_counters.Set(x, y, count, count);
        return;
    }
    // Distinct picks: the cell leaves the choice; ordered picks show their place in the order.
    m_counters.Set(x, y, 0, kind == kOrderedPicks ? m_lists.picked->GetSize() : 0);
    aim::SetHighlight(x, y, false);
}

// Mirrors PickCell, so the picks made and the picks left keep the same sum.
void MagicAim::TakeBackLast(int kind) {
    if (!m_lists.picked || m_lists.picked->IsEmpty()) return;
    const int last = m_lists.picked->GetSize() - 1;
    const CellRecord cell = *m_lists.picked->GetAt(last);
    if (kind == kRepeatedPicks) {
        const CellCounters::Marker* m = m_counters.Find(cell.x, cell.y);
        const int count = m != nullptr ? m->count - 1 : 0;
        if (count <= 0) {
            m_counters.Remove(cell.x, cell.y);
        } else {
            m_counters.Set(cell.x, cell.y, count, count);
        }
    } else {
        m_counters.Remove(cell.x, cell.y);
        aim::SetHighlight(cell.x, cell.y, true);
    }
    ++m_lists.pickCount;
    m_lists.picked->RemoveAt(last);
    // RightClick's take-back-all loop runs until this pointer is null, so an emptied list must not
    // stay.
    if (m_lists.picked->IsEmpty()) m_lists.picked.reset();
}

int MagicAim::SelectPicks(int kind, int x, int y) {
    // A cell of distinct or ordered picks is taken once (it has lost its mark).
    if (kind != kRepeatedPicks && m_counters.Find(x, y) != nullptr) return 0;
    // With two picks allowed, the first click leaves 1 and returns; the second leaves 0 and asks.
    // A no takes back only the second, and the next click can replace it.
    if (m_lists.pickCount > 0) PickCell(kind, x, y);
    if (m_lists.pickCount > 0) return 0;
    if (m_dialogs.Ask(aimtext::kCastSpell)) return 1;
    TakeBackLast(kind);
    return 0;
}

// The start cell itself is not added. A cell outside the play area or without a clear line is
// skipped but still uses up a step, so the line may have gaps and never gets longer to make up for
// them. One clear result out of the two line checks is enough.
void MagicAim::AddLine(CCellList& list, plat::POINT start, int direction, int steps, int eye) {
    plat::POINT cell = start;
    for (int i = 0; i < steps; ++i) {
        cell = CHexMap::Neighbour(cell, direction);
        if (!aim::InPlayArea(cell.x, cell.y)) continue;
        if (m_control.IsLineClear(start, cell, eye, 0) != 0 || m_control.IsLineClear(start, cell, eye, 1) != 0) {
            list.Add(cell.x, cell.y);
        }
    }
}

int MagicAim::SelectLine(UnitRecord& unit, int x, int y) {
    const int eye = m_control.EyeHeight(unit);
    const CHexMap hex(&TheTacticalMap());
    // The first click fixes the start and offers lines in all six directions; at length 3 that is
    // up to 18 cells. The start becomes record 0 of picked, where the second click looks for it.
    if (!m_lists.area) {
        UnmarkTargets();
        m_lists.area = std::make_unique<CCellList>();
        for (int direction = 0; direction < 6; ++direction) {
            AddLine(*m_lists.area, {x, y}, direction, m_lists.pickCount, eye);
        }
        hex.MarkCells(*m_lists.area, kMarkRed);
        m_lists.picked = std::make_unique<CCellList>();
        m_lists.picked->Add(x, y);
        return 0;
    }
    if (m_lists.area->Find(x, y) == nullptr || !m_lists.picked || m_lists.picked->IsEmpty()) return 0;
    const plat::POINT start = m_lists.picked->GetAt(0)->Point();
    hex.ClearMarks(*m_lists.area);
    // The chosen line is built anew from the start, so any cell on it selects its full length, not
    // just the part up to the click.
    AddLine(*m_lists.picked, start, CHexMap::Direction(start.x, start.y, x, y), m_lists.pickCount, eye);
    hex.MarkCells(*m_lists.picked, kMarkRed);
    if (m_dialogs.Ask(aimtext::kCastSpell)) return 1;
    hex.ClearMarks(*m_lists.picked);
    hex.MarkCells(*m_lists.area, kMarkRed);
    // Only the start may remain after a no, or the next line would be added behind the refused
    // one.
    m_lists.picked = aim::CopyPoints(*m_lists.picked, 1);
    return 0;
}

// The cell is stored before the question and dropped on a no, so a later click starts with an
// empty list. A summoned row already on the map changes only the question.
int MagicAim::SelectSummon(int kind, UnitRecord& unit, int x, int y) {
    const CUnitData& units = m_control.Units();
    const int row = SummonRow(units.UnitNumber(unit), kind);
    if (row == 0) return 0;
    if (!m_lists.picked) m_lists.picked = std::make_unique<CCellList>();
    m_lists.picked->Add(x, y);
    const bool present = units.IsOnMap(BattleUnitTable[static_cast<std::size_t>(row)]) != 0;
    if (m_dialogs.Ask(present ? aimtext::kReplaceUnit : aimtext::kSummonHere)) return 1;
    m_lists.picked.reset();
    return 0;
}

int MagicAim::SelectUnitAndDestination(int x, int y) {
    const CUnitData& units = m_control.Units();
    // The first click chooses the unit, and its cell in area marks that stage as done. The old
    // marks are then replaced by the possible destinations across the map.
    if (!m_lists.area) {
        const UnitRecord* moved = UnitOnCell(x, y);
        if (moved == nullptr) return 0;
        m_lists.area = std::make_unique<CCellList>();
        m_lists.area->Add(x, y);
        TacticalMap& map = TheTacticalMap();
        const CHexMap hex(&map);
        const MachineRecord& machine = units.TypeOf(*moved);
        const int side = magic::SideOf(units, *moved);
        aim::ClearAllMarks();
        BattleServices& services = TheBattleServices();
        if (services.setRangeLayerColour) services.setRangeLayerColour(kMarkRedArgb);
        for (int cy = aim::kFirstCell; cy <= aim::kLastCell; ++cy) {
            for (int cx = aim::kFirstCell; cx <= aim::kLastCell; ++cx) {
                if (!map.Contains(cx, cy)) continue;
                // A move cost of 0 means this unit's type cannot enter the cell.
                if (hex.CellMoveCost(machine.moveClass, 0, map.IndexOf(cx, cy), machine.attribute) == 0) continue;
                const UnitRecord* there = UnitOnCell(cx, cy);
                // Cells of the moved unit's own side and of found units are taken; one that hides
                // an unfound unit stays marked.
                if (there != nullptr && (magic::SideOf(units, *there) == side || there->findState != 0)) continue;
                aim::SetHighlight(cx, cy, true);
            }
        }
        return 0;
    }
    m_lists.picked = std::make_unique<CCellList>();
    const CellRecord* from = m_lists.area->GetAt(0);
    // The order matters: the unit's cell comes first, its destination second. After a no, area and
    // the marks stay, so another destination can be clicked at once.
    m_lists.picked->Add(from->x, from->y);
    m_lists.picked->Add(x, y);
    if (m_dialogs.Ask(aimtext::kCastSpell)) {
        aim::ClearAllMarks();
        return 1;
    }
    m_lists.picked.reset();
    return 0;
}

int MagicAim::RightClick(int kind, UnitRecord& unit, int& confirmed) {
    (void)unit;
    confirmed = 0;
    switch (kind) {
        case kRepeatedPicks:
        case kDistinctPicks:
        case kOrderedPicks: {
            // With nothing picked there is no step to take back, and the right click cancels the
            // spell.
            if (!m_lists.picked || m_lists.picked->IsEmpty()) return 1;
            switch (m_dialogs.MagicMenu()) {
                case 1:
                    // Casts on the picks made so far, even when some are still left.
                    confirmed = 1;
                    m_counters.Clear();
                    return 1;
                case 2: TakeBackLast(kind); return 0;
                case 6:
                    while (m_lists.picked) TakeBackLast(kind);
                    return 0;
                default: return 0;
            }
        }
        case kLine:
            // Before the start is set a right click cancels; after it, the click only returns to
            // choosing a start. The red lines are cleared first so that the targets they crossed
            // get their marks back.
            if (!m_lists.area) return 1;
            m_lists.picked.reset();
            aim::UnmarkAndFree(m_lists.area);
            RemarkTargets();
            return 0;
        case kUnitAndDestination:
            // Unlike a line this has no step back: a right click cancels even when the unit is
            // already chosen.
            if (m_lists.area) {
                aim::ClearAllMarks();
                m_lists.area.reset();
            }
            return 1;
        default: return 1;
    }
}

int MagicAim::Cast(UnitRecord& unit, int kind, int slotIndex, int confirmed, const std::function<void()>& shown) {
    m_lists.pickCount = 0;
    auto cleanUp = [&] {
        m_counters.Clear();
        aim::UnmarkAndFree(m_lists.picked);
        aim::UnmarkAndFree(m_lists.area);
        aim::UnmarkAndFree(m_lists.target);
        aim::ClearAllMarks();
    };
    const CUnitData& units = m_control.Units();
    const SpellChoice spell = SpellOf(units, unit, slotIndex);
    // This points into the lists that cleanUp frees, so cleanUp must wait until CastMagic has
    // returned.
    const CCellList* cells = kind == kPointArea ? m_lists.area.get() : m_lists.picked.get();
    if (confirmed == 0 || spell.record == nullptr || cells == nullptr || cells->IsEmpty()) {
        // A cancel, or an aim that left nothing to cast on: nothing is spent.
        cleanUp();
        return 0;
    }
    const MagicRecord& record = *spell.record;
    // The whole record is copied before the reset, so a failed spell also undoes the reset and
    // whatever the cast changed in the caster.
    const UnitRecord kept = unit;
    units.ResetAfterAction(unit, 0);
    // Taken before the cast, so the spell's own effect on the caster cannot alter the price.
    const int cost = m_control.GetMagicCost(unit, record);
    const int worked = m_control.CastMagic(record.effectCode, unit, record, spell.item, *cells);
    if (worked != 0) {
        if (spell.item != nullptr) {
            if (spell.item->spellCharges > 0) --spell.item->spellCharges;
        } else {
            const int supply = units.MagicCost(unit, record);
            // Supply is unsigned and stops at 0: with 5 left and a cost of 8 the subtraction would
            // wrap to a huge value.
            unit.supply = static_cast<std::uint16_t>(supply >= unit.supply ? 0 : unit.supply - supply);
        }
        aim::SpendAp(unit, cost);
    } else {
        unit = kept;
    }
    cleanUp();
    BattleServices& services = TheBattleServices();
    if (services.waitAllAnimations) services.waitAllAnimations();
    if (shown) shown();
    // A failed spell is answered as well; only the early return above for a cancel or an empty aim
    // avoids the reaction.
    m_control.ReactionFire(unit, 0);
    return worked != 0 ? 1 : 0;
}
