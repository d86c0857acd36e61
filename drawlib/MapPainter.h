// Draws the battle map into the frame: the ground picture (or a dark ground) behind it, every
// cell of the drawn area from the farthest to the nearest as a column of earth with its
// textured top, the objects standing on cells (stone blocks, trees, decks), the cell mask,
// range layers, grid, highlight and marks on the cells, then the unit markers, numbers and
// effects above the map. The pick view draws each cell and its object in the colour of its id
// (red = column, green = row, blue 0xC0) and nothing else.
#pragma once

#include <cstdint>
#include <vector>

#include "drawlib/BattleScene.h"
#include "drawlib/Composer.h"
#include "drawlib/MapLayout.h"
#include "drawlib/Raster.h"
#include "drawlib/ViewProjection.h"

namespace draw {

constexpr std::uint32_t kPickViewBlue = 0xC0;
inline std::uint32_t PickViewColour(int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>(x & 0xFF) << 16 | static_cast<std::uint32_t>(y & 0xFF) << 8 |
           kPickViewBlue;
}

class MapPainter {
public:
    // The ground behind the map (the ground picture scaled to the frame, when shown).
    void PaintGround(Frame& frame, const BattleScene& scene);
    // The map over what the frame holds. tick and nowMs place the effects in their animations.
    void PaintMap(Frame& frame, const BattleScene& scene, const MapLayout& layout, const ViewProjection& projection,
                  bool pickView, std::uint32_t tick, std::uint64_t nowMs);

private:
    struct Context;
    void PaintCell(Context& c, int index);
    void PaintObject(Context& c, int x, int y, const CellColumn& col, const Tint& tint);
    void PaintOverlays(Context& c, int x, int y, const CellColumn& col, bool folded[]);
    void PaintSprites(Context& c);
    void PaintMarker(Context& c, const UnitMarker& m);
    void PaintEffect(Context& c, const Effect& e, float age);

    std::vector<std::uint32_t> m_groundScaled;
    std::uint64_t m_groundVersion = ~std::uint64_t{0};
    int m_groundWidth = 0, m_groundHeight = 0;
};

}  // namespace draw
