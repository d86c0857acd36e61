/*
 * Turns the game's map view into one column per cell and a far-to-near order of the cells. Build
 * fills the columns and the highest peak, then has SortCells choose the order: one of four kept
 * ones when the yaw, map size and area match, else a new one. Order and RankOf read the entry
 * chosen last, so they belong to the latest Build that returned true.
 */
#include "drawlib/MapLayout.h"

#include <algorithm>

namespace draw {

bool MapLayout::Build(const BattleScene& scene, const MapView& view, const ViewProjection& projection) {
    m_view = view;
    m_area = scene.Area(view);
    // After false the view and area are the new ones while the columns and the order are still
    // those of an earlier call, so callers must not go on to read them.
    if (m_area.Empty()) return false;
    const std::size_t cells = static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height);
    m_columns.assign(cells, CellColumn{});
    // The objects shown this frame, by cell: those the game listed.
    m_objectOnCell.assign(cells, 0);
    for (std::uint32_t p = 0; p < view.objectCount; ++p)
        if (scene.ObjectShown(p) && view.objectCells[p] < cells) m_objectOnCell[view.objectCells[p]] = 1;
    m_peak = 0;
    for (int y = m_area.firstRow; y <= m_area.lastRow; ++y)
        for (int x = m_area.firstColumn; x <= m_area.lastColumn; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * view.width + x;
            CellColumn& c = m_columns[i];
            c.ground = static_cast<float>(view.heights[i]) * kHeightUnit;
            const std::uint8_t* o = view.obstacles + i * 4;
            const int z = o[0], hp = o[1], type = o[2], fixed = o[3];
            // Fixed obstacles are part of the landscape while they stand; the others are the
            // map's objects, shown as the game lists them.
            const bool shown = fixed != 0 ? hp != 0 : m_objectOnCell[i] != 0;
            if (shown) {
                if (type == 3) {
                    c.shape = ObjectShape::Deck;
                    c.objectTop = c.ground + static_cast<float>(z) * kHeightUnit;
                } else if (z > 0) {
                    c.shape = type == 1 ? ObjectShape::Cone : ObjectShape::Block;
                    // Type 0 with z 127 is drawn 2 steps high, half a unit; with z 126 it keeps
                    // its full 31.5 units.
                    const int steps = type == 0 && z > kTallSolid ? kLowWallSteps : z;
                    c.objectTop = c.ground + static_cast<float>(steps) * kHeightUnit;
                }
            }
            m_peak = std::max(m_peak, c.Peak());
        }
    SortCells(projection);
    return true;
}

void MapLayout::SortCells(const ViewProjection& projection) {
    // Yaw is the only camera value in the key, so the kept orders rely on the other camera values
    // not changing which cell is farther.
    const float yaw = projection.GetCamera().yaw;
    auto sortedFor = [&](const SortedCells& s) {
        return s.yaw == yaw && s.width == m_view.width && s.height == m_view.height &&
               s.area.firstColumn == m_area.firstColumn && s.area.lastColumn == m_area.lastColumn &&
               s.area.firstRow == m_area.firstRow && s.area.lastRow == m_area.lastRow;
    };
    for (std::size_t i = 0; i < m_sorted.size(); ++i)
        if (sortedFor(m_sorted[i])) {
            m_current = i;
            return;
        }
    // The view's four turns each keep their order; a turn between them takes the oldest's place.
    m_current = m_nextSorted;
    m_nextSorted = (m_nextSorted + 1) % m_sorted.size();
    SortedCells& s = m_sorted[m_current];
    s.order.clear();
    std::vector<std::pair<float, int>> keyed;
    for (int y = m_area.firstRow; y <= m_area.lastRow; ++y)
        for (int x = m_area.firstColumn; x <= m_area.lastColumn; ++x)
            keyed.emplace_back(projection.Depth(CellCentre(x, y)), y * m_view.width + x);
    // Farthest first; cells at one depth lie side by side and cannot cover each other.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        // The index breaks ties, so equal depths always give the same order although std::sort is
        // not stable.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    s.order.reserve(keyed.size());
    for (const auto& k : keyed) s.order.push_back(k.second);
    // Sized for the whole map, not the area: a cell outside the area keeps -1, which is what
    // RankOf reports for it.
    s.rank.assign(static_cast<std::size_t>(m_view.width) * static_cast<std::size_t>(m_view.height), -1);
    for (std::size_t r = 0; r < s.order.size(); ++r) s.rank[static_cast<std::size_t>(s.order[r])] = static_cast<int>(r);
    s.yaw = yaw;
    s.area = m_area;
    s.width = m_view.width;
    s.height = m_view.height;
}

}  // namespace draw
