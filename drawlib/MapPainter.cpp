/*
 * Paints the battle map in software, from the farthest cell to the nearest, so nearer cells cover
 * farther ones. PaintBase lays the ground and the cells and notes in an owner table which cell
 * each pixel belongs to. PaintStanding can add markers and numbers to that base; PaintOver then
 * reads the table to keep the highlight and cursor off what hides their cell, and draws effects
 * last. The base can be repainted in part, with RelayGround restoring the ground picture around
 * the cells. The pick view gives each cell a plain colour instead of its look.
 */
#include "drawlib/MapPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "drawlib/MarkerShape.h"
#include "drawlib/TerrainLook.h"

namespace draw {
namespace {

// Colours are ARGB with the opacity in the top byte: 0x48FFFFFF is white at 72 of 255.
constexpr std::uint32_t kNoGround = 0xFF0A0E14u;
constexpr std::uint32_t kHighlightFill = 0x48FFFFFFu;
constexpr std::uint32_t kHighlightLine = 0xD0FFFFFFu;
constexpr std::uint32_t kCursorLine = 0xFFFFE040u;
constexpr std::uint32_t kShadow = 0x60000000u;
constexpr std::uint32_t kOutline = 0xFF101010u;
constexpr float kTexelsPerCell = 32.0f;

// Bits of the per-cell mark table of a frame.
constexpr std::uint8_t kFixedBit = 1, kMapBit = 2, kUnitBit = 4;

// Twelve colours marks, markers and effects pick from by their ids.
constexpr std::uint32_t kPalette[12] = {0xFFE84A3C, 0xFFF29C2B, 0xFFF5D33B, 0xFF8BD346, 0xFF3CC483, 0xFF35C6D8,
                                        0xFF3C8CE8, 0xFF6A5CE8, 0xFFB35CE8, 0xFFE85CB8, 0xFFB0B0B0, 0xFFFFFFFF};
// The cast keeps a negative id inside the table: -1 becomes 4294967295, which is entry 3.
std::uint32_t PaletteColour(int id) { return kPalette[static_cast<unsigned>(id) % 12u]; }
std::uint32_t WithAlpha(std::uint32_t c, std::uint32_t a) { return (c & 0x00FFFFFFu) | (a << 24); }

// A fixed scatter value for each cell, so its shade does not flicker from frame to frame. The
// shift applies to the 32-bit product and leaves its top 12 bits, 0..4095.
std::uint32_t CellHash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    return (h ^ (h >> 11)) * 2654435761u >> 20;
}

}  // namespace

// What the helpers of one painting pass share: the raster with its clip and owner, the layout, and
// the view's values. It holds references, so it must not outlive the arguments it was built from.
// Prepare has to run before Lift, Hex or PaintCell are used, because corners, rise and reach are
// zero until then.
struct MapPainter::Context {
    Frame& frame;
    Raster raster;
    const BattleScene& scene;
    const MapLayout& layout;
    const ViewProjection& proj;
    bool pickView;
    std::uint32_t tick;
    std::uint64_t nowMs;
    std::array<Vec2, 6> corners{};
    // True for an edge whose wall is turned to the viewer; edges are numbered as in HexCorners.
    std::array<bool, 6> facing{};
    std::array<std::uint32_t, 6> wallShade{};
    // Pixels a point moves up the screen for one unit of height.
    float rise = 0;
    // How far, in pixels, a cell's flat hexagon may extend from its centre, with some margin.
    float reach = 0;
    // Bits for each cell of the whole map, filled by PaintBase and read by PaintOverlays.
    std::vector<std::uint8_t> marks;
    std::uint32_t* owners = nullptr;

    Context(Frame& f, const BattleScene& s, const MapLayout& l, const ViewProjection& p, bool pv, std::uint32_t t,
            std::uint64_t ms)
        : frame(f), raster(f), scene(s), layout(l), proj(p), pickView(pv), tick(t), nowMs(ms) {}

    Vec2 Lift(Vec2 base, float h) const { return {base.x, base.y - h * rise}; }
    // The inset shrinks the hexagon about its lifted centre, so 0.8 puts each corner at four
    // fifths of its distance.
    void Hex(Vec2 base, float h, float inset, Vec2 out[6]) const {
        const Vec2 c = Lift(base, h);
        for (int i = 0; i < 6; ++i)
            out[i] = {c.x + corners[static_cast<std::size_t>(i)].x * inset,
                      c.y + corners[static_cast<std::size_t>(i)].y * inset};
    }
    // Texture coordinates for the plane at height h, in fixed point with 16 fraction bits. They
    // start at the centre of the frame's first pixel and step per pixel, so they depend on the map
    // position and not on the polygon: neighbouring cells at one height continue the same texture,
    // and it travels with the map. A pixel step of 0.02 map units gives 0.02 * 32 * 65536 = 41943,
    // or 0.64 texels.
    Raster::TextureMapping Mapping(float h) const {
        const Vec2 w = proj.Unproject({0.5f, 0.5f}, h);
        const Vec2 dx = proj.MapPerPixelX(), dy = proj.MapPerPixelY();
        constexpr double f = kTexelsPerCell * 65536.0;
        Raster::TextureMapping m;
        m.u0 = static_cast<std::int64_t>(std::llround(w.x * f));
        m.v0 = static_cast<std::int64_t>(std::llround(w.y * f));
        m.duX = static_cast<std::int64_t>(std::llround(dx.x * f));
        m.dvX = static_cast<std::int64_t>(std::llround(dx.y * f));
        m.duY = static_cast<std::int64_t>(std::llround(dy.x * f));
        m.dvY = static_cast<std::int64_t>(std::llround(dy.y * f));
        return m;
    }
    // The callback answers in height steps, so 3 becomes 0.75; a layer without one lies on the
    // cell's highest flat face.
    float LayerHeight(int layer, int x, int y, const CellColumn& col) const {
        const CellHeightCallback cb = scene.Layer(layer).heights;
        return cb ? static_cast<float>(cb(x, y)) * kHeightUnit : col.Top();
    }
    void Outline(Vec2 base, float h, float inset, std::uint32_t argb, const bool* edges = nullptr) {
        Vec2 p[6];
        Hex(base, h, inset, p);
        for (int e = 0; e < 6; ++e)
            if (!edges || edges[e]) raster.Line(p[e], p[(e + 1) % 6], argb);
    }
};

// Writes only inside the clip, but works out the covered span of every frame row, because
// RelayGround later reads those spans for the whole frame.
void MapPainter::PaintGround(Frame& frame, const BattleScene& scene, const MapLayout& layout,
                             const ViewProjection& projection, const Raster::Clip& clip) {
    const Picture& g = scene.Ground();  // drawn opaque: the game hands over a full picture
    const bool picture = scene.GroundShown() && !g.Empty();
    if (picture &&
        (m_groundVersion != scene.GroundVersion() || m_groundWidth != frame.width || m_groundHeight != frame.height)) {
        // The picture is stretched over the whole frame once, then copied each frame.
        m_groundScaled.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
        for (int y = 0; y < frame.height; ++y) {
            // Nearest source row; the wide product cannot overflow. With a picture 640 high in a
            // frame 960 high, row 100 reads row 66.
            const int sy = static_cast<int>(static_cast<long long>(y) * g.height / frame.height);
            for (int x = 0; x < frame.width; ++x) {
                const int sx = static_cast<int>(static_cast<long long>(x) * g.width / frame.width);
                const std::uint32_t p = g.pixels[static_cast<std::size_t>(sy) * g.width + sx];
                m_groundScaled[static_cast<std::size_t>(y) * frame.width + x] = p | 0xFF000000u;
            }
        }
        m_groundVersion = scene.GroundVersion();
        m_groundWidth = frame.width;
        m_groundHeight = frame.height;
    }
    // Inside the quadrangle of the centres one cell in from the area's corners the cells cover
    // every pixel (each cell's column reaches down to the bottom), so the ground is laid only
    // around it.
    std::vector<int>& from = m_coveredFrom;
    std::vector<int>& to = m_coveredTo;
    // A row the quadrangle misses keeps both ends at the frame's width, which stands for nothing
    // covered: its first span then runs over the whole clip and its second is empty.
    from.assign(static_cast<std::size_t>(frame.height), frame.width);
    to.assign(static_cast<std::size_t>(frame.height), frame.width);
    const MapArea& a = layout.Area();
    // With fewer than three columns or rows, going one cell in from both sides would make the
    // corners change places.
    if (a.lastColumn - a.firstColumn >= 2 && a.lastRow - a.firstRow >= 2) {
        const Vec2 inner[4] = {projection.Project(CellCentre(a.firstColumn + 1, a.firstRow + 1), 0),
                               projection.Project(CellCentre(a.lastColumn - 1, a.firstRow + 1), 0),
                               projection.Project(CellCentre(a.lastColumn - 1, a.lastRow - 1), 0),
                               projection.Project(CellCentre(a.firstColumn + 1, a.lastRow - 1), 0)};
        // A raster of its own, not narrowed to the clip, so the spans are right outside the
        // repainted part as well.
        Raster raster(frame);
        raster.ForEachSpan(inner, 4, [&](int y, int x0, int x1) {
            from[static_cast<std::size_t>(y)] = x0;
            to[static_cast<std::size_t>(y)] = x1;
        });
    }
    for (int y = clip.y0; y < clip.y1; ++y) {
        std::uint32_t* row = frame.Row(y);
        // The order of min and max keeps both spans inside the clip and the second from starting
        // before the first ends. With clip 100..300 and covered 200..600, covered0 is 200 and
        // covered1 is 300, so only 100..200 is filled.
        const int covered0 = std::max(from[static_cast<std::size_t>(y)], clip.x0);
        const int covered1 = std::max(std::min(to[static_cast<std::size_t>(y)], clip.x1), covered0);
        // [clip.x0, covered0) and [covered1, clip.x1) get the ground.
        const std::pair<int, int> spans[2] = {{clip.x0, std::min(covered0, clip.x1)}, {covered1, clip.x1}};
        for (const auto& [x0, x1] : spans) {
            if (x0 >= x1) continue;
            if (picture) {
                const std::uint32_t* src = m_groundScaled.data() + static_cast<std::size_t>(y) * frame.width;
                std::copy(src + x0, src + x1, row + x0);
            } else {
                std::fill(row + x0, row + x1, kNoGround);
            }
        }
    }
}

// Puts the ground picture back on pixels no cell owns. The picture is fixed to the frame and not
// to the map, so pixels moved along with the map would carry it to the wrong place. It relies on
// the scaled picture and the spans left by PaintGround and does nothing unless they fit this
// frame's size and the picture's version.
void MapPainter::RelayGround(Frame& frame, const std::vector<std::uint32_t>& owners, const BattleScene& scene) const {
    // A ground without a picture is one colour: moved, it stays what it was.
    if (!scene.GroundShown() || scene.Ground().Empty() || m_groundVersion != scene.GroundVersion() ||
        m_groundWidth != frame.width || m_groundHeight != frame.height || owners.size() != frame.pixels.size() ||
        m_coveredFrom.size() != static_cast<std::size_t>(frame.height))
        return;
    for (int y = 0; y < frame.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width);
        // Only around what the cells cover for sure (PaintGround's spans).
        const int from = std::min(m_coveredFrom[static_cast<std::size_t>(y)], frame.width);
        const int to = std::max(std::min(m_coveredTo[static_cast<std::size_t>(y)], frame.width), from);
        const std::pair<int, int> spans[2] = {{0, from}, {to, frame.width}};
        for (const auto& [x0, x1] : spans)
            for (int x = x0; x < x1; ++x)
                if (owners[row + static_cast<std::size_t>(x)] == 0)
                    frame.pixels[row + static_cast<std::size_t>(x)] = m_groundScaled[row + static_cast<std::size_t>(x)];
    }
}

namespace {

// The view's constant parts of a context: corner offsets, facing walls and their shades.
template <class C>
void Prepare(C& c, const ViewProjection& projection) {
    c.corners = projection.CornerOffsets();
    c.rise = projection.RisePerCell();
    // A corner lies at most two thirds of a unit from the centre, so three quarters of the scale
    // and two pixels more contain the hexagon.
    c.reach = projection.Scale() * 0.75f + 2.0f;
    const auto& corners = HexCorners();
    const Vec2 right = projection.Right();
    for (int e = 0; e < 6; ++e) {
        const Vec2 a = corners[static_cast<std::size_t>(e)], b = corners[static_cast<std::size_t>((e + 1) % 6)];
        const Vec2 mid{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
        // The middle of the edge is an offset from the cell's centre, so a negative depth means
        // nearer than the centre. The small threshold leaves out walls seen exactly edge-on, where
        // rounding would decide.
        c.facing[static_cast<std::size_t>(e)] = projection.Depth(mid) < -1e-4f;
        // Light from the upper left of the screen: walls turned left are lit, right ones shaded.
        const float side = (mid.x * right.x + mid.y * right.y) / 0.5f;  // -1 left .. 1 right
        // Shades are in 256ths. A wall facing right (side 1) gets 130 and one facing left (side
        // -1) gets 250. The middles of the slanting edges lie about 0.56 from the centre, so side
        // can pass 1 a little; the upper limit stops the resulting 257.
        c.wallShade[static_cast<std::size_t>(e)] =
            static_cast<std::uint32_t>(std::clamp(190.0f - 60.0f * side, 96.0f, 256.0f));
    }
}

}  // namespace

// Paints the ground and then the cells over it, for the whole frame or for one part, and leaves
// the owner table that PaintStanding, PaintOver and RelayGround depend on. With a part, pixels and
// owners outside it are kept as they were, so both must still hold the same picture.
void MapPainter::PaintBase(Frame& frame, std::vector<std::uint32_t>& owners, const BattleScene& scene,
                           const MapLayout& layout, const ViewProjection& projection, bool pickView,
                           const Raster::Clip* part) {
    const Raster::Clip whole{0, 0, frame.width, frame.height};
    // Tick and clock are zero because nothing in the base changes with time, which lets it serve
    // for several frames.
    Context c(frame, scene, layout, projection, pickView, 0, 0);
    c.raster.SetClip(part ? *part : whole);
    const Raster::Clip& clip = c.raster.GetClip();
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
    PaintGround(frame, scene, layout, projection, clip);
    Prepare(c, projection);
    // A table of another size cannot be kept in part, so it is cleared whole. Zero means that no
    // cell owns the pixel.
    if (!part || owners.size() != frame.pixels.size()) {
        owners.assign(frame.pixels.size(), 0);
    } else {
        for (int y = clip.y0; y < clip.y1; ++y) {
            std::uint32_t* row = owners.data() + static_cast<std::size_t>(y) * frame.width;
            std::fill(row + clip.x0, row + clip.x1, 0u);
        }
    }
    c.owners = owners.data();
    const MapView& v = layout.View();
    c.marks.assign(static_cast<std::size_t>(v.width) * static_cast<std::size_t>(v.height), 0);
    // The bits spare PaintOverlays three lookups on each cell and guarantee that its at() calls
    // find an entry. Keys outside the map are dropped, as they would index another cell or run
    // past the table.
    auto flag = [&](std::uint16_t key, std::uint8_t bit) {
        const int x = key & 0xFF, y = key >> 8;
        if (x < v.width && y < v.height) c.marks[static_cast<std::size_t>(y) * v.width + x] |= bit;
    };
    if (!pickView) {
        for (const auto& m : scene.FixedMarks()) flag(m.first, kFixedBit);
        for (const auto& m : scene.MapMarks()) flag(m.first, kMapBit);
        for (const auto& m : scene.UnitMarks()) flag(m.first, kUnitBit);
    }
    const std::vector<int>& order = layout.Order();
    // Every cell of the area is visited even for a small part, so the rank handed on is the same
    // one RankOf gives and owners from different calls agree.
    for (std::size_t rank = 0; rank < order.size(); ++rank) PaintCell(c, order[rank], static_cast<int>(rank));
    c.raster.SetOwner(nullptr, 0);
}

// Draws markers and numbers into a finished base so they are kept with it. PaintOver must then be
// told standing = false; otherwise they are drawn a second time and the see-through ones turn
// denser.
void MapPainter::PaintStanding(Frame& frame, std::vector<std::uint32_t>& owners, const BattleScene& scene,
                               const MapLayout& layout, const ViewProjection& projection, bool pickView,
                               const Raster::Clip* part) {
    if (pickView || owners.size() != frame.pixels.size()) return;
    Context c(frame, scene, layout, projection, pickView, 0, 0);
    if (part) c.raster.SetClip(*part);
    Prepare(c, projection);
    // What the markers and numbers cover is theirs: the highlight and the cursor stay under it.
    c.raster.SetOwner(owners.data(), kMarkerOwner);
    PaintSprites(c, true, false);
    c.raster.SetOwner(nullptr, 0);
}

// Draws what may change from frame to frame over a finished base. The owner table is only read, so
// the same base can be used again. standing says whether markers and numbers are still to be drawn
// here or are already in the base.
void MapPainter::PaintOver(Frame& frame, const std::vector<std::uint32_t>& owners, const BattleScene& scene,
                           const MapLayout& layout, const ViewProjection& projection, bool pickView, std::uint32_t tick,
                           std::uint64_t nowMs, bool standing, SavedPixels* saved) {
    if (pickView || owners.size() != frame.pixels.size()) return;
    Context c(frame, scene, layout, projection, pickView, tick, nowMs);
    Prepare(c, projection);
    // Set before the first drawing call, so it is in force for everything this pass draws.
    c.raster.SetSaved(saved);
    const int w = layout.Width();
    // The cell a mark lies on: its place in the order, or -1 when it is not drawn.
    auto rankOf = [&](std::uint16_t key) {
        const int x = key & 0xFF, y = key >> 8;
        // The area is tested before the index is formed: on a map 50 wide, column 60 of row 2
        // would give index 160, which is column 10 of row 3.
        return layout.InArea(x, y) ? layout.RankOf(y * w + x) : -1;
    };
    auto outline = [&](int x, int y, int rank, float h, float inset, std::uint32_t colour) {
        Vec2 p[6];
        c.Hex(projection.Project(CellCentre(x, y), 0), h, inset, p);
        for (int e = 0; e < 6; ++e)
            c.raster.LineWhereVisible(p[e], p[(e + 1) % 6], colour, owners.data(), OwnerOf(rank, true));
    };
    const int highlight = scene.Highlight();
    // kNoHighlight is tested before the cast, since cut to 16 bits it could pass for a real cell.
    if (const int rank = highlight == BattleScene::kNoHighlight ? -1 : rankOf(static_cast<std::uint16_t>(highlight));
        rank >= 0) {
        const int x = highlight & 0xFF, y = highlight >> 8;
        const CellColumn& col = layout.Column(y * w + x);
        Vec2 hex[6];
        c.Hex(projection.Project(CellCentre(x, y), 0), col.Top(), 1.0f, hex);
        // Only pixels still owned by the cell's highest flat face are tinted, so nearer cells,
        // objects and kept markers in front of it stay as they are.
        c.raster.BlendWhereOwner(hex, 6, kHighlightFill, owners.data(), OwnerOf(rank, true));
        outline(x, y, rank, col.Top(), 1.0f, kHighlightLine);
    }
    std::uint16_t key = 0;
    CellMark cursor;
    if (scene.Cursor(key, cursor))
        if (const int rank = rankOf(key); rank >= 0) {
            // Two outlines, the second a tenth smaller, make the cursor stand out from the single
            // line of the highlight. They lie at the mark's own height, which need not be the
            // cell's top.
            outline(key & 0xFF, key >> 8, rank, cursor.height * kHeightUnit, 1.0f, kCursorLine);
            outline(key & 0xFF, key >> 8, rank, cursor.height * kHeightUnit, 0.9f, kCursorLine);
        }
    // Markers and numbers stand above the highlight and the cursor; effects above them all.
    PaintSprites(c, standing, true);
}

void MapPainter::PaintMap(Frame& frame, const BattleScene& scene, const MapLayout& layout,
                          const ViewProjection& projection, bool pickView, std::uint32_t tick, std::uint64_t nowMs) {
    // Markers are not put into the base here: PaintOver draws them after the highlight and the
    // cursor, which gives the same covering as owner-marked pixels do.
    PaintBase(frame, m_owners, scene, layout, projection, pickView);
    PaintOver(frame, m_owners, scene, layout, projection, pickView, tick, nowMs, true);
}

// Paints one cell from the bottom up: earth walls, ground, object, then layers and marks. It must
// be called in the layout's order, since hiding comes only from later cells being painted over
// earlier ones.
void MapPainter::PaintCell(Context& c, int index, int rank) {
    const int w = c.layout.Width();
    const int x = index % w, y = index / w;
    const CellColumn& col = c.layout.Column(index);
    const Vec2 base = c.proj.Project(CellCentre(x, y), 0);
    // Cells wholly outside what is drawn are passed over.
    const Raster::Clip& clip = c.raster.GetClip();
    if (base.x + c.reach < static_cast<float>(clip.x0) || base.x - c.reach > static_cast<float>(clip.x1)) return;
    // Upward the test allows for the cell's peak, so a tall column whose foot is below the clip
    // still shows its top. Downward the foot is enough, as walls end at height 0.
    if (base.y - col.Peak() * c.rise - c.reach > static_cast<float>(clip.y1) ||
        base.y + c.reach < static_cast<float>(clip.y0))
        return;
    const std::uint8_t kind = c.layout.View().kinds[index];
    const KindLook& look = LookOfKind(kind);
    const std::uint32_t id = PickViewColour(x, y);
    Tint dark;
    if (!c.pickView && !c.scene.Seen(static_cast<std::size_t>(index))) dark.Over(c.scene.DarkColour());
    // A tree leaves the ground around its foot in sight, so the ground stays the face that carries
    // the marks; on a block or a deck that is the object's top. This has to agree with
    // CellColumn::Top.
    const bool groundOnTop = col.shape == ObjectShape::None || col.shape == ObjectShape::Cone;
    c.raster.SetOwner(c.owners, OwnerOf(rank, false));

    // The earth below the top, down to each nearer neighbour (or to the bottom at the edge).
    for (int e = 0; e < 6; ++e) {
        if (!c.facing[static_cast<std::size_t>(e)]) continue;
        int nx = 0, ny = 0;
        Neighbour(x, y, (e + 1) % 6, nx, ny);
        // Only the neighbour's ground counts, as its object is painted later over the wall. Ground
        // 1.0 beside ground 0.25 shows a wall from 0.25 to 1.0; a neighbour equally high or higher
        // hides it all, and outside the area the wall goes down to 0.
        const float below = c.layout.InArea(nx, ny) ? c.layout.Column(ny * w + nx).ground : 0.0f;
        if (below >= col.ground) continue;
        const Vec2 top = c.Lift(base, col.ground), bottom = c.Lift(base, below);
        const Vec2 a = c.corners[static_cast<std::size_t>(e)], b = c.corners[static_cast<std::size_t>((e + 1) % 6)];
        const Vec2 quad[4] = {{top.x + a.x, top.y + a.y},
                              {top.x + b.x, top.y + b.y},
                              {bottom.x + b.x, bottom.y + b.y},
                              {bottom.x + a.x, bottom.y + a.y}};
        c.raster.FillPolygon(quad, 4,
                             c.pickView ? id : dark.Apply(Scale(look.wall, c.wallShade[static_cast<std::size_t>(e)])));
    }

    // What lies on the cell's highest flat face folds into its colour.
    const std::uint16_t key = CellKey(x, y);
    const std::uint8_t layers = c.scene.LayerBits(key);
    // Starts from the darkness of an unseen cell and takes the filled layers in index order. The
    // face is then textured once with the final tint instead of being blended again for each
    // layer; folded tells PaintOverlays which ones are done.
    Tint top = dark;
    bool folded[kRangeLayerCount] = {false, false, false};
    if (!c.pickView) {
        for (int l = 0; l < kRangeLayerCount; ++l) {
            if (!(layers & (1u << l)) || c.scene.Layer(l).Outlined()) continue;
            // Exact comparison works because heights are whole numbers of quarter units, which a
            // float holds exactly.
            if (c.LayerHeight(l, x, y, col) != col.Top()) continue;
            top.Over(c.scene.Layer(l).colour);
            folded[l] = true;
        }
    }
    Vec2 hex[6];
    c.Hex(base, col.ground, 1.0f, hex);
    c.raster.SetOwner(c.owners, OwnerOf(rank, groundOnTop));
    if (c.pickView) {
        c.raster.FillPolygon(hex, 6, id);
    } else {
        // Higher ground is lighter; each cell differs a little so the board reads as cells.
        Tint ground = groundOnTop ? top : dark;
        // Four per unit is one per height step. Ground 2.5 gives 10, and with a variation of 3 the
        // tint is scaled by 227/256. The highest sum, 214 + 42 + 6, is cut to 256, so height never
        // brightens the tint beyond what it was.
        const int lift = std::min(42, static_cast<int>(col.ground * 4.0f));
        const int vary = static_cast<int>(CellHash(x, y) % 13u) - 6;
        ground.k = ground.k * static_cast<std::uint32_t>(std::clamp(214 + lift + vary, 0, 256)) / 256;
        c.raster.TexturePolygon(hex, 6, *look.top, c.Mapping(col.ground), ground);
    }
    c.raster.SetOwner(c.owners, OwnerOf(rank, false));
    if (col.shape != ObjectShape::None) PaintObject(c, x, y, rank, col, groundOnTop ? dark : top);
    // Overlays are drawn without an owner, so the pixels under them stay with the face or wall
    // they lie on.
    c.raster.SetOwner(nullptr, 0);
    if (!c.pickView) PaintOverlays(c, x, y, col, folded);
}

// The tint passed in may hold layer colours and is used for the flat top of a block or deck only.
// Sloping faces and walls take the darkness alone, which is worked out again here.
void MapPainter::PaintObject(Context& c, int x, int y, int rank, const CellColumn& col, const Tint& tint) {
    const Vec2 base = c.proj.Project(CellCentre(x, y), 0);
    const std::uint32_t id = PickViewColour(x, y);
    Tint dark;
    if (!c.pickView && !c.scene.Seen(static_cast<std::size_t>(y) * c.layout.Width() + x))
        dark.Over(c.scene.DarkColour());
    if (col.shape == ObjectShape::Cone) {
        // A tree: six sloping faces from the foot to the top, far faces first.
        const Vec2 apex = c.Lift(base, col.objectTop);
        Vec2 foot[6];
        c.Hex(base, col.ground, kConeInset, foot);
        const auto& corners = HexCorners();
        std::array<std::pair<float, int>, 6> faces;
        for (int e = 0; e < 6; ++e) {
            const Vec2 a = corners[static_cast<std::size_t>(e)], b = corners[static_cast<std::size_t>((e + 1) % 6)];
            // The sum of the two corners serves as well as their middle, since doubling each
            // offset leaves the order of the faces unchanged.
            faces[static_cast<std::size_t>(e)] = {c.proj.Depth({a.x + b.x, a.y + b.y}), e};
        }
        std::sort(faces.begin(), faces.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& f : faces) {
            const int e = f.second;
            const Vec2 tri[3] = {apex, foot[e], foot[(e + 1) % 6]};
            // Slopes turned away have no wall shade of their own kind and take one light value;
            // seen from above they can still be in sight.
            const std::uint32_t shade =
                c.facing[static_cast<std::size_t>(e)] ? c.wallShade[static_cast<std::size_t>(e)] : 230u;
            c.raster.FillPolygon(tri, 3, c.pickView ? id : dark.Apply(Scale(FoliageColour(), shade)));
        }
        return;
    }
    const bool deck = col.shape == ObjectShape::Deck;
    const float inset = deck ? 1.0f : kBlockInset;
    // A deck is a slab with open space below it: with z 2 over ground 1 its top is at 1.5 and its
    // underside at 1.25. The underside never goes below the ground, so at z 0 both meet and the
    // loop below draws no walls.
    const float bottom = deck ? std::max(col.ground, col.objectTop - kDeckThickness) : col.ground;
    const std::uint32_t wall = deck ? WoodWall() : StoneWall();
    const Vec2 top = c.Lift(base, col.objectTop), low = c.Lift(base, bottom);
    for (int e = 0; e < 6 && bottom < col.objectTop; ++e) {
        if (!c.facing[static_cast<std::size_t>(e)]) continue;
        const Vec2 a = c.corners[static_cast<std::size_t>(e)], b = c.corners[static_cast<std::size_t>((e + 1) % 6)];
        const Vec2 quad[4] = {{top.x + a.x * inset, top.y + a.y * inset},
                              {top.x + b.x * inset, top.y + b.y * inset},
                              {low.x + b.x * inset, low.y + b.y * inset},
                              {low.x + a.x * inset, low.y + a.y * inset}};
        c.raster.FillPolygon(quad, 4,
                             c.pickView ? id : dark.Apply(Scale(wall, c.wallShade[static_cast<std::size_t>(e)])));
    }
    Vec2 hex[6];
    c.Hex(base, col.objectTop, inset, hex);
    // Switched to the flat-top owner only after the walls, so a highlight of this cell does not
    // spill down its sides.
    c.raster.SetOwner(c.owners, OwnerOf(rank, true));
    if (c.pickView)
        c.raster.FillPolygon(hex, 6, id);
    else
        c.raster.TexturePolygon(hex, 6, deck ? WoodTexture() : StoneTexture(), c.Mapping(col.objectTop), tint);
}

// Adds what could not be folded into the face's colour: filled layers at another height, outlined
// layers, and the marks. They belong to this cell's turn in the order, so nearer cells painted
// afterwards can cover them.
void MapPainter::PaintOverlays(Context& c, int x, int y, const CellColumn& col, bool folded[]) {
    const int w = c.layout.Width();
    const std::size_t index = static_cast<std::size_t>(y) * w + x;
    const Vec2 base = c.proj.Project(CellCentre(x, y), 0);
    const std::uint16_t key = CellKey(x, y);
    const std::uint8_t layers = c.scene.LayerBits(key);
    for (int l = 0; l < kRangeLayerCount; ++l) {
        if (!(layers & (1u << l)) || folded[l]) continue;
        const RangeLayer& layer = c.scene.Layer(l);
        const float h = c.LayerHeight(l, x, y, col);
        if (!layer.Outlined()) {
            Vec2 hex[6];
            c.Hex(base, h, 1.0f, hex);
            c.raster.BlendPolygon(hex, 6, layer.colour);
            continue;
        }
        // A line between two cells of the layer at one height is drawn once, by the nearer.
        bool edges[6];
        for (int e = 0; e < 6; ++e) {
            // Edges on the far side are always drawn. A facing edge is left out when the nearer
            // neighbour has the same layer at the same height, because that cell draws it later as
            // its own far edge. Two such neighbours draw 5 + 6 lines; at different heights each
            // draws all its own.
            edges[e] = true;
            if (!c.facing[static_cast<std::size_t>(e)]) continue;
            int nx = 0, ny = 0;
            Neighbour(x, y, (e + 1) % 6, nx, ny);
            if (!c.layout.InArea(nx, ny) || !(c.scene.LayerBits(CellKey(nx, ny)) & (1u << l))) continue;
            edges[e] = c.LayerHeight(l, nx, ny, c.layout.Column(ny * w + nx)) != h;
        }
        c.Outline(base, h, 1.0f, layer.colour, edges);
    }
    const std::uint8_t marks = c.marks[index];
    if (!marks) return;
    // Later marks lie over earlier ones, and their sizes nest: the fixed mark reaches 0.75 of the
    // cell and the unit mark's outlines run at 0.84 and 0.92, so both remain visible on one cell.
    if (marks & kFixedBit) {
        const CellMark& m = c.scene.FixedMarks().at(key);
        const std::uint32_t colour = PaletteColour(m.id);
        Vec2 hex[6];
        c.Hex(base, m.height * kHeightUnit, 0.75f, hex);
        c.raster.BlendPolygon(hex, 6, WithAlpha(colour, 0x70));
        c.Outline(base, m.height * kHeightUnit, 0.75f, colour);
    }
    if (marks & kMapBit) {
        const CellMark& m = c.scene.MapMarks().at(key);
        const Vec2 p = c.Lift(base, m.height * kHeightUnit);
        // The small opaque diamond covers only the middle of a fixed mark on the same cell.
        const float r = c.proj.Scale() * 0.18f;
        const Vec2 diamond[4] = {{p.x, p.y - r}, {p.x + r * 0.7f, p.y}, {p.x, p.y + r}, {p.x - r * 0.7f, p.y}};
        c.raster.FillPolygon(diamond, 4, PaletteColour(m.id));
        for (int i = 0; i < 4; ++i) c.raster.Line(diamond[i], diamond[(i + 1) % 4], kOutline);
    }
    if (marks & kUnitBit) {
        const CellMark& m = c.scene.UnitMarks().at(key);
        const std::uint32_t colour = PaletteColour(m.id);
        c.Outline(base, m.height * kHeightUnit, 0.92f, colour);
        c.Outline(base, m.height * kHeightUnit, 0.84f, colour);
    }
}

// Collects the requested sprites and draws them farthest first. They are not tested against the
// owner table, so high ground in front does not hide them. When the caller has set an owner on the
// raster, as PaintStanding does, their pixels are entered under it.
void MapPainter::PaintSprites(Context& c, bool standing, bool effectsToo) {
    struct Sprite {
        float depth;
        int kind;  // 0 marker, 1 number, 2 effect
        // Place in the markers or the effects; a number is found by its key instead.
        std::size_t index;
        std::uint16_t key;
    };
    std::vector<Sprite> sprites;
    const auto& markers = c.scene.Markers();
    // Depth is taken at the cell's centre on the map, so a sprite's height does not change its
    // place in the order.
    auto depthOf = [&](std::uint16_t key) { return c.proj.Depth(CellCentre(key & 0xFF, key >> 8)); };
    const auto& effects = c.scene.Effects().Effects();
    if (standing) {
        for (std::size_t i = 0; i < markers.size(); ++i)
            sprites.push_back({depthOf(markers[i].key), 0, i, markers[i].key});
        for (const auto& n : c.scene.Numbers()) sprites.push_back({depthOf(n.first), 1, 0, n.first});
    }
    if (effectsToo)
        for (std::size_t i = 0; i < effects.size(); ++i)
            sprites.push_back({depthOf(effects[i].key), 2, i, effects[i].key});
    // Within one depth a marker comes first, then the number, then the effect. The stable sort
    // keeps sprites of one kind on one cell in their listed order, so the last listed lies on top.
    std::stable_sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.kind < b.kind;
    });
    for (const Sprite& s : sprites) {
        if (s.kind == 0) {
            PaintMarker(c, markers[s.index]);
        } else if (s.kind == 1) {
            const NumberMark& n = c.scene.Numbers().at(s.key);
            const Vec2 p = c.proj.Project(CellCentre(s.key & 0xFF, s.key >> 8), n.height * kHeightUnit);
            // The digit size follows the zoom but never falls to zero: a scale of 40 gives 3, a
            // scale of 5 gives 1.
            const int size = std::max(1, static_cast<int>(std::lround(c.proj.Scale() / 14.0f)));
            c.raster.Number({p.x, p.y - c.proj.Scale() * 0.45f}, n.number, size, n.colour, kOutline);
        } else {
            const Effect& e = effects[s.index];
            // A negative age is an effect still waiting for its delay. One past its length may
            // remain in the queue until Prune runs, so the end is tested here too.
            const float age = EffectQueue::Age(e, c.tick, c.nowMs);
            if (age >= 0 && age < static_cast<float>(EffectQueue::Length(e.id))) PaintEffect(c, e, age);
        }
    }
}

// Takes foot, head and radius from ShapeOfMarker and draws from the shadow upward to the numbers,
// each part over the ones before it.
void MapPainter::PaintMarker(Context& c, const UnitMarker& m) {
    const MarkerShape shape = ShapeOfMarker(c.proj, m.key, m.height);
    const Vec2 base = shape.foot, head = shape.head;
    const float s = c.proj.Scale();
    const float r = shape.radius;
    const int size = s >= 40 ? 2 : 1;
    // A marker wholly outside what is drawn (a band of a moved frame) is passed over: the box
    // holds its rings and badges and both numbers (up to five digits) with their outlines.
    const float halfWidth = std::max(r + 5.0f, 10.5f * static_cast<float>(size) + 2.0f) + 2.0f;
    const float top = head.y - r - 8.0f - 6.0f * static_cast<float>(size);
    const float bottom = base.y + r * 0.35f + 6.0f + 6.0f * static_cast<float>(size);
    const Raster::Clip& clip = c.raster.GetClip();
    if (base.x + halfWidth < static_cast<float>(clip.x0) || base.x - halfWidth > static_cast<float>(clip.x1) ||
        bottom < static_cast<float>(clip.y0) || top > static_cast<float>(clip.y1))
        return;
    // The unit's side: a player unit shows its action points, an unidentified enemy no kind.
    const bool player = m.extra != -1;
    std::uint32_t body = player ? 0xFF3C78DCu : m.kind == 0 ? 0xFF8A8A8Au : 0xFFD2443Cu;
    const bool invisible = (m.state & kMarkerInvisible) != 0;
    // Head, sign and badges of an invisible unit go half see-through; its shadow and numbers keep
    // their strength.
    const std::uint32_t alpha = invisible ? 0x80u : 0xFFu;
    // Shadow on the ground, the pin and the head.
    Vec2 shadow[8];
    // Eight points 45 degrees apart, squashed in height so that the circle seems to lie on the
    // ground.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.785398f;
        shadow[i] = {base.x + std::cos(a) * r * 0.8f, base.y + std::sin(a) * r * 0.35f};
    }
    c.raster.BlendPolygon(shadow, 8, kShadow);
    c.raster.Line(base, head, WithAlpha(kOutline, alpha));
    // The larger dark disc goes first, so that the body drawn over it leaves a rim of kMarkerRim.
    c.raster.Disc(head, r + kMarkerRim, WithAlpha(kOutline, alpha));
    c.raster.Disc(head, r, WithAlpha(body, alpha));
    // The kind's sign, so machines of different kinds look different.
    const std::uint32_t sign = WithAlpha(0xFFFFFFFFu, alpha);
    const float g = r * 0.55f;
    // Kind 0 is taken out before the remainder, which would give it the same triangle as kind 6.
    // Kinds six apart, such as 1 and 7, share a sign.
    switch (m.kind == 0 ? -1 : m.kind % 6) {
        case -1:
            c.raster.Text(head, "?", std::max(1, static_cast<int>(r / 5)), WithAlpha(0xFF303030u, alpha), 0);
            break;
        case 0: {
            const Vec2 tri[3] = {
                {head.x, head.y - g}, {head.x + g, head.y + g * 0.8f}, {head.x - g, head.y + g * 0.8f}};
            c.raster.BlendPolygon(tri, 3, sign);
            break;
        }
        case 1: {
            const Vec2 sq[4] = {{head.x - g * 0.8f, head.y - g * 0.8f},
                                {head.x + g * 0.8f, head.y - g * 0.8f},
                                {head.x + g * 0.8f, head.y + g * 0.8f},
                                {head.x - g * 0.8f, head.y + g * 0.8f}};
            c.raster.BlendPolygon(sq, 4, sign);
            break;
        }
        case 2: {
            const Vec2 dia[4] = {
                {head.x, head.y - g}, {head.x + g, head.y}, {head.x, head.y + g}, {head.x - g, head.y}};
            c.raster.BlendPolygon(dia, 4, sign);
            break;
        }
        case 3: c.raster.Ring(head, g, std::max(1.5f, g * 0.35f), sign); break;
        case 4: {
            const Vec2 bar1[4] = {{head.x - g, head.y - g * 0.25f},
                                  {head.x + g, head.y - g * 0.25f},
                                  {head.x + g, head.y + g * 0.25f},
                                  {head.x - g, head.y + g * 0.25f}};
            const Vec2 bar2[4] = {{head.x - g * 0.25f, head.y - g},
                                  {head.x + g * 0.25f, head.y - g},
                                  {head.x + g * 0.25f, head.y + g},
                                  {head.x - g * 0.25f, head.y + g}};
            c.raster.BlendPolygon(bar1, 4, sign);
            c.raster.BlendPolygon(bar2, 4, sign);
            break;
        }
        default: {
            const Vec2 tri[3] = {
                {head.x, head.y + g}, {head.x + g, head.y - g * 0.8f}, {head.x - g, head.y - g * 0.8f}};
            c.raster.BlendPolygon(tri, 3, sign);
            break;
        }
    }
    // The two rings have different radii, so a unit that is both concealed and low shows both.
    if (m.state & kMarkerLowHp) c.raster.Ring(head, r + 3.5f, 2.5f, WithAlpha(0xFFFF3020u, alpha));
    if (m.state & kMarkerConcealed) c.raster.Ring(head, r + 1.0f, 1.5f, WithAlpha(0xFF404040u, alpha));
    // Each badge has its own corner of the head, so several states can show together; at small
    // zooms it stays at least 2.5 pixels in radius.
    const float badge = std::max(2.5f, r * 0.3f);
    if (m.state & kMarkerFound)
        c.raster.Disc({head.x + r * 0.8f, head.y - r * 0.8f}, badge, WithAlpha(0xFFFFD800u, alpha));
    if (m.state & kMarkerCondition)
        c.raster.Disc({head.x - r * 0.8f, head.y + r * 0.8f}, badge, WithAlpha(0xFFB040E0u, alpha));
    if (m.state & kMarkerReaction)
        c.raster.Disc({head.x - r * 0.8f, head.y - r * 0.8f}, badge, WithAlpha(0xFFFF9020u, alpha));
    // The value goes below the foot and the extra above the head, with gaps growing with the digit
    // size; -1 stands for no number.
    if (m.value != -1) c.raster.Number({base.x, base.y + 2.0f + 3.0f * size}, m.value, size, 0xFFFFFFFFu, kOutline);
    if (m.extra != -1) c.raster.Number({head.x, head.y - r - 4.0f - 2.5f * size}, m.extra, size, 0xFF80E8FFu, kOutline);
}

// Expects an age from 0 to below the effect's length, as PaintSprites ensures. t is the part of
// its life gone by, fade the part left, and u the size of one map unit in pixels times the
// effect's own scale, so each shape follows the zoom.
void MapPainter::PaintEffect(Context& c, const Effect& e, float age) {
    const int x = e.key & 0xFF, y = e.key >> 8;
    const Vec2 p = c.proj.Project(CellCentre(x, y), e.height * kHeightUnit);
    const float u = c.proj.Scale() * e.scale;
    const float t = age / static_cast<float>(EffectQueue::Length(e.id));
    const float fade = 1.0f - t;
    const std::uint32_t tone = PaletteColour(e.id);
    // The limits matter: some callers go above 1, and a value over 255 would not fit the opacity
    // byte.
    auto alpha = [](float a) { return static_cast<std::uint32_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f); };
    switch (EffectQueue::Family(e.id)) {
        case EffectFamily::Blast:
            // The fireball grows from 0.2 to 0.9 of u while the bright core shrinks from 0.35 to
            // nothing. The family's orange is mixed with about a third of the id's colour, so ids
            // of one family differ.
            c.raster.Disc({p.x, p.y - u * 0.3f}, u * (0.2f + 0.7f * t),
                          WithAlpha(BlendPixel(0xFFFF8020u, WithAlpha(tone, 0x50)), alpha(fade * 0.8f)));
            c.raster.Disc({p.x, p.y - u * 0.3f}, u * 0.35f * fade, WithAlpha(0xFFFFF0A0u, alpha(fade)));
            break;
        case EffectFamily::Flash:
            // The core fades with the square and so dies before the ring. At age 12 of 24 its
            // opacity is 63, while the ring has 127 and a radius of 0.75 u.
            c.raster.Disc({p.x, p.y - u * 0.3f}, u * (0.3f + 0.3f * t),
                          WithAlpha(BlendPixel(0xFFE8F0FFu, WithAlpha(tone, 0x40)), alpha(fade * fade)));
            c.raster.Ring({p.x, p.y - u * 0.3f}, u * (0.3f + 0.9f * t), 3.0f, WithAlpha(tone, alpha(fade)));
            break;
        case EffectFamily::Sparkle:
            for (int i = 0; i < 8; ++i) {
                // Eight stars, 45 degrees apart, make one full turn on a flattened circle during
                // the effect's life.
                const float a = static_cast<float>(i) * 0.785398f + t * 6.2831853f;
                const Vec2 s{p.x + std::cos(a) * u * 0.45f, p.y - u * 0.3f + std::sin(a) * u * 0.25f};
                // The star's number shifts the phase, so the stars do not twinkle together.
                const float twinkle = 0.5f + 0.5f * std::sin(t * 12.0f + static_cast<float>(i));
                // The added 0.2 keeps a faint star even at the dark end of its twinkle; near the
                // start the sum can reach 1.2 and is cut.
                const std::uint32_t col = WithAlpha(tone, alpha(twinkle * fade + 0.2f));
                const float arm = u * 0.08f + 1.0f;
                c.raster.Line({s.x - arm, s.y}, {s.x + arm, s.y}, col);
                c.raster.Line({s.x, s.y - arm}, {s.x, s.y + arm}, col);
                c.raster.Disc(s, 1.5f, WithAlpha(0xFFFFFFFFu, alpha(twinkle)));
            }
            break;
        case EffectFamily::Smoke:
            for (int i = 0; i < 5; ++i) {
                const float fi = static_cast<float>(i);
                // Five puffs spread from -0.3 to 0.3 of u, sway by a sine with their own phase,
                // and rise by one u over the effect's life while they grow and fade.
                const Vec2 s{p.x + (fi - 2.0f) * u * 0.15f + std::sin(t * 3.0f + fi) * u * 0.06f,
                             p.y - u * (0.2f + t * 1.0f + fi * 0.08f)};
                c.raster.Disc(s, u * (0.14f + 0.22f * t),
                              WithAlpha(BlendPixel(0xFF707070u, WithAlpha(tone, 0x30)), alpha(fade * 0.6f)));
            }
            break;
        case EffectFamily::Beam: {
            // Half a sine wave: dark at both ends and brightest at tick 20 of 40. The half width
            // goes with it, from 0.084 to 0.14 of u.
            const float glow = std::sin(t * 3.14159265f);
            const float half = u * 0.14f * (0.6f + 0.4f * glow);
            // The beam stands on the cell and reaches four u up the screen.
            const Vec2 beam[4] = {
                {p.x - half, p.y - u * 4.0f}, {p.x + half, p.y - u * 4.0f}, {p.x + half, p.y}, {p.x - half, p.y}};
            c.raster.BlendPolygon(beam, 4,
                                  WithAlpha(BlendPixel(0xFFA0F0FFu, WithAlpha(tone, 0x50)), alpha(glow * 0.7f)));
            c.raster.Disc(p, u * 0.4f * glow, WithAlpha(0xFFE0FFFFu, alpha(glow * 0.5f)));
            break;
        }
    }
}

}  // namespace draw
