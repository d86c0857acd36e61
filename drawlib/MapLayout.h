// What stands on each cell of the drawn area for one frame, read from the game's map view: the
// ground's top and the shape of the object on it, and the order in which the cells are drawn
// (farthest first). The painter and the pick both work from it, so what is picked is what is
// drawn.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "drawlib/BattleScene.h"
#include "drawlib/ViewProjection.h"

namespace draw {

enum class ObjectShape : std::uint8_t { None, Block, Cone, Deck };

struct CellColumn {
    float ground = 0;  // top of the ground, in cells of height
    ObjectShape shape = ObjectShape::None;
    float objectTop = 0;  // top of the object (Block, Cone, Deck)
    // The highest flat face: where the cell's own marks lie when their height matches it.
    float Top() const { return shape == ObjectShape::Block || shape == ObjectShape::Deck ? objectTop : ground; }
    // The highest point of the cell.
    float Peak() const { return shape == ObjectShape::None ? ground : (objectTop > ground ? objectTop : ground); }
};

// Corner scale of a block and of a tree's foot against the cell; a deck's thickness.
constexpr float kBlockInset = 0.8f;
constexpr float kConeInset = 0.7f;
constexpr float kDeckThickness = 0.25f;
// A solid obstacle taller than this stands for a wall the eye does not see; it is drawn low.
constexpr int kTallSolid = 126;
constexpr int kLowWallSteps = 2;

class MapLayout {
public:
    // False when nothing can be drawn (no map, an empty area).
    bool Build(const BattleScene& scene, const MapView& view, const ViewProjection& projection);

    const MapView& View() const { return m_view; }
    const MapArea& Area() const { return m_area; }
    bool InArea(int x, int y) const { return m_area.Contains(x, y); }
    const CellColumn& Column(int index) const { return m_columns[static_cast<std::size_t>(index)]; }
    // The cells of the area, farthest from the viewer first.
    const std::vector<int>& Order() const { return m_sorted[m_current].order; }
    // A cell's place in Order() (0 the farthest), or -1 for a cell outside the area.
    int RankOf(int index) const {
        const std::vector<int>& rank = m_sorted[m_current].rank;
        return index >= 0 && static_cast<std::size_t>(index) < rank.size() ? rank[static_cast<std::size_t>(index)] : -1;
    }
    // The highest point of any cell (for the pick's reach).
    float Peak() const { return m_peak; }
    int Width() const { return m_view.width; }

private:
    void SortCells(const ViewProjection& projection);

    MapView m_view;
    MapArea m_area;
    std::vector<CellColumn> m_columns;
    std::vector<std::uint8_t> m_objectOnCell;
    // The cells' order for a turn of the view, and each cell's place in it.
    struct SortedCells {
        float yaw = 1e9f;
        MapArea area;
        int width = 0, height = 0;
        std::vector<int> order;
        std::vector<int> rank;
    };
    std::array<SortedCells, 4> m_sorted;
    std::size_t m_current = 0;     // the one in use
    std::size_t m_nextSorted = 0;  // the one a new turn takes

    float m_peak = 0;
};

}  // namespace draw
