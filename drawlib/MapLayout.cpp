#include "drawlib/MapLayout.h"

#include <algorithm>

namespace draw {

bool MapLayout::Build(const BattleScene& scene, const MapView& view, const ViewProjection& projection) {
    m_view = view;
    m_area = scene.Area(view);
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
    const float yaw = projection.GetCamera().yaw;
    if (yaw == m_sortedYaw && m_view.width == m_sortedWidth && m_area.firstColumn == m_sortedArea.firstColumn &&
        m_area.lastColumn == m_sortedArea.lastColumn && m_area.firstRow == m_sortedArea.firstRow &&
        m_area.lastRow == m_sortedArea.lastRow)
        return;
    m_order.clear();
    std::vector<std::pair<float, int>> keyed;
    for (int y = m_area.firstRow; y <= m_area.lastRow; ++y)
        for (int x = m_area.firstColumn; x <= m_area.lastColumn; ++x)
            keyed.emplace_back(projection.Depth(CellCentre(x, y)), y * m_view.width + x);
    // Farthest first; cells at one depth lie side by side and cannot cover each other.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    m_order.reserve(keyed.size());
    for (const auto& k : keyed) m_order.push_back(k.second);
    m_rank.assign(static_cast<std::size_t>(m_view.width) * static_cast<std::size_t>(m_view.height), -1);
    for (std::size_t r = 0; r < m_order.size(); ++r) m_rank[static_cast<std::size_t>(m_order[r])] = static_cast<int>(r);
    m_sortedYaw = yaw;
    m_sortedArea = m_area;
    m_sortedWidth = m_view.width;
}

}  // namespace draw
