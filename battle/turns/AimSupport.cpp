/*
 * Keeps the picked-cell counters and the highlight marks in step with what the screen shows during
 * aiming. Counter and single-cell changes go first to the stored data and then to an optional
 * callback, so the logic also runs with no display attached. Marks of whole lists go through the
 * hex map instead.
 */
#include "battle/turns/AimSupport.h"

#include <algorithm>

#include "battle/rules/BattleServices.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitRecord.h"

const CellCounters::Marker* CellCounters::Find(int x, int y) const {
    for (const Marker& m : m_markers) {
        if (m.x == x && m.y == y) return &m;
    }
    return nullptr;
}

// A cell has at most one marker: setting (4, 5) to 1 and then to 2 leaves one entry with count 2.
void CellCounters::Set(int x, int y, int count, int number) {
    auto it = std::find_if(m_markers.begin(), m_markers.end(), [&](const Marker& m) { return m.x == x && m.y == y; });
    if (it == m_markers.end()) {
        m_markers.push_back({x, y, count});
    } else {
        it->count = count;
    }
    if (show) show(x, y, count, number);
}

void CellCounters::Remove(int x, int y) {
    std::erase_if(m_markers, [&](const Marker& m) { return m.x == x && m.y == y; });
    if (remove) remove(x, y);
}

void CellCounters::Clear() {
    m_markers.clear();
    if (clear) clear();
}

namespace aim {

void SetHighlight(int x, int y, bool on) {
    CellState* state = TheTacticalMap().StateAt(x, y);
    // A cell without state returns before the range layer is touched, so the layer never shows a
    // mark that no state holds.
    if (state == nullptr) return;
    state->mark = static_cast<std::int16_t>(on ? kMarkRed : 0);
    BattleServices& services = TheBattleServices();
    if (on) {
        if (services.addRangeCell) services.addRangeCell(x, y);
    } else if (services.removeRangeCell) {
        services.removeRangeCell(x, y);
    }
}

void MarkWholeMap() {
    TacticalMap& map = TheTacticalMap();
    BattleServices& services = TheBattleServices();
    // The layer is emptied first because SetHighlight only adds cells to it; clearing after the
    // loop would wipe them.
    if (services.clearRangeLayer) services.clearRangeLayer();
    if (services.setRangeLayerColour) services.setRangeLayerColour(kMarkRedArgb);
    for (int y = kFirstCell; y <= kLastCell; ++y) {
        for (int x = kFirstCell; x <= kLastCell; ++x) {
            const int height = map.TotalHeight(x, y);
            if (height < 1 || height >= kWallHeight) continue;
            SetHighlight(x, y, true);
        }
    }
}

void ClearAllMarks() {
    TacticalMap& map = TheTacticalMap();
    for (int y = kFirstCell; y <= kLastCell; ++y) {
        for (int x = kFirstCell; x <= kLastCell; ++x) {
            if (CellState* state = map.StateAt(x, y)) state->mark = 0;
        }
    }
    BattleServices& services = TheBattleServices();
    if (services.clearRangeLayer) services.clearRangeLayer();
}

void UnmarkAndFree(std::unique_ptr<CCellList>& list) {
    if (!list) return;
    // The marks are cleared through the list's own cells, so this must come before the reset.
    CHexMap(&TheTacticalMap()).ClearMarks(*list);
    list.reset();
}

void Mark(const std::unique_ptr<CCellList>& list) {
    if (list) CHexMap(&TheTacticalMap()).MarkCells(*list, kMarkRed);
}

std::unique_ptr<CCellList> CopyPoints(const CCellList& list, int n) {
    auto copy = std::make_unique<CCellList>();
    // Asking for 5 of 3 records copies 3; n = 0 gives an empty list, not nullptr.
    const int size = n < 0 ? list.GetSize() : std::min(n, list.GetSize());
    for (int i = 0; i < size; ++i) {
        const CellRecord* r = list.GetAt(i);
        copy->Add(r->x, r->y);
    }
    return copy;
}

// The comparison comes before the subtraction because the result is cut to a byte: 3 - 5 would
// wrap to 254.
void SpendAp(UnitRecord& unit, int cost) { unit.ap = static_cast<std::uint8_t>(cost >= unit.ap ? 0 : unit.ap - cost); }

}  // namespace aim
