// Draws the battle map into the frame in two passes. The base: the ground picture (or a dark
// ground) behind the map, every cell of the drawn area from the farthest to the nearest as a
// column of earth with its textured top, the objects standing on cells (stone blocks, trees,
// decks), the cell mask, range layers, grid and marks on the cells; it notes in an owner word a
// pixel which cell's face lies there. The base stays while the map and its marks do. Over it,
// each frame: the highlight and the cursor mark, reaching only the pixels their cell owns or
// that nothing nearer covers, then the unit markers, numbers and effects above the map. The
// pick view draws each cell and its object in the colour of its id (red = column, green = row,
// blue 0xC0) and nothing else.
#pragma once

#include <cstdint>
#include <vector>

#include "drawlib/BattleScene.h"
#include "drawlib/Composer.h"
#include "drawlib/MapLayout.h"
#include "drawlib/Raster.h"
#include "drawlib/SavedPixels.h"
#include "drawlib/ViewProjection.h"

namespace draw {

constexpr std::uint32_t kPickViewBlue = 0xC0;
inline std::uint32_t PickViewColour(int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>(x & 0xFF) << 16 | static_cast<std::uint32_t>(y & 0xFF) << 8 |
           kPickViewBlue;
}

// The owner word of a pixel: 0 the ground behind the map; else the cell's place in the drawing
// order plus one, shifted left once, with bit 0 set on the cell's highest flat face.
inline std::uint32_t OwnerOf(int rank, bool topFace) {
    return static_cast<std::uint32_t>(rank + 1) << 1 | (topFace ? 1u : 0u);
}
// The owner word of what the markers and numbers cover: above every cell's.
constexpr std::uint32_t kMarkerOwner = 0xFFFFFFFFu;

class MapPainter {
public:
    // The base, the ground behind the map included; owners get one word a frame pixel. With
    // a part, only that part of the frame (and of the owners) is painted again, as a whole
    // painting would paint it there.
    void PaintBase(Frame& frame, std::vector<std::uint32_t>& owners, const BattleScene& scene, const MapLayout& layout,
                   const ViewProjection& projection, bool pickView, const Raster::Clip* part = nullptr);
    // The unit markers and numbers over a base (kept while they and the base stay); what
    // they cover becomes kMarkerOwner's. With a part, only inside that part of the frame.
    void PaintStanding(Frame& frame, std::vector<std::uint32_t>& owners, const BattleScene& scene,
                       const MapLayout& layout, const ViewProjection& projection, bool pickView,
                       const Raster::Clip* part = nullptr);
    // Lays the ground picture again where the owners say the ground shows, after a painted
    // frame was moved with the map: the picture stays on the screen. Needs the last PaintBase
    // to have been for the same view and ground.
    void RelayGround(Frame& frame, const std::vector<std::uint32_t>& owners, const BattleScene& scene) const;
    // What is drawn over the base each frame: the highlight, the cursor and the effects, and
    // with `standing` the markers and numbers too. tick and nowMs place the effects in their
    // animations. With `saved`, the pixels drawn over are kept there first.
    void PaintOver(Frame& frame, const std::vector<std::uint32_t>& owners, const BattleScene& scene,
                   const MapLayout& layout, const ViewProjection& projection, bool pickView, std::uint32_t tick,
                   std::uint64_t nowMs, bool standing, SavedPixels* saved = nullptr);
    // The base and what lies over it at once.
    void PaintMap(Frame& frame, const BattleScene& scene, const MapLayout& layout, const ViewProjection& projection,
                  bool pickView, std::uint32_t tick, std::uint64_t nowMs);

private:
    struct Context;
    // The ground behind the map (the ground picture scaled to the frame, when shown), where the
    // map's cells do not cover it for sure.
    void PaintGround(Frame& frame, const BattleScene& scene, const MapLayout& layout, const ViewProjection& projection,
                     const Raster::Clip& clip);
    void PaintCell(Context& c, int index, int rank);
    void PaintObject(Context& c, int x, int y, int rank, const CellColumn& col, const Tint& tint);
    void PaintOverlays(Context& c, int x, int y, const CellColumn& col, bool folded[]);
    // The markers and numbers (standing) and the effects, farthest first.
    void PaintSprites(Context& c, bool standing, bool effectsToo);
    void PaintMarker(Context& c, const UnitMarker& m);
    void PaintEffect(Context& c, const Effect& e, float age);

    std::vector<std::uint32_t> m_groundScaled;
    std::vector<std::uint32_t> m_owners;          // PaintMap's
    std::vector<int> m_coveredFrom, m_coveredTo;  // the rows' spans the cells cover
    std::uint64_t m_groundVersion = ~std::uint64_t{0};
    int m_groundWidth = 0, m_groundHeight = 0;
};

}  // namespace draw
