#include "battle/rules/HexMap.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "battle/rules/BattleServices.h"
#include "battle/rules/TerrainTable.h"
#include "platform/MessageBox.h"

namespace {

// Terrain kinds that block lines and are never highlighted.
bool IsClosedKind(int kind) { return kind == 0 || kind == 63; }

// A cell no height line passes, whatever its slope: no cell (height 0), a wall of 60 or more, a
// closed kind, or an indestructible raised solid obstacle.
bool BlocksEveryLine(const TacticalMap::Surface& s) {
    const ObstacleCell& o = s.obstacle;
    return s.height == 0 || s.height >= kWallHeight || IsClosedKind(s.kind) ||
           (o.hp == kIndestructible && o.z != 0 && o.type == kObstacleSolid);
}

// The height-line verdicts of the cells around one centre, each cell read once: the line tests
// of an area pass the same few hundred cells again and again. Lines from the centre to cells
// within `radius` examine only cells within `radius` (farther ones are skipped), all of them
// inside the window. Each cell holds a height for the slope test: its own, a height no line can
// pass for a cell that blocks every line, or a depth every line passes for a cell the lines do
// not examine (outside columns and rows 1-48). Gives the same answers as
// CHexMap::IsHeightLineClear.
class LineWindow {
public:
    static constexpr int kMaxRadius = hex::kLinePathReach;

    // The lines start at the centre's height + 1 (eye height 0).
    LineWindow(const TacticalMap& map, plat::POINT centre, int radius)
        : m_centre(centre), m_parity(hex::RowParity(centre.y)), m_start(map.TotalHeight(centre.x, centre.y) + 1) {
        // Only the cells within the radius: the lines examine no others.
        Read(map, 0, 0, 0);
        for (const hex::RingCell& r : hex::RingOrder(m_parity, radius)) Read(map, r.dx, r.dy, r.offset);
    }

    // Whether a ring cell belongs to the area: its total height 1-59 and the height line to it
    // open in either variant. For a cell of the play area only (which lines examine).
    bool Keeps(const hex::RingCell& r) const {
        const int top = m_codes[kCentre + r.offset];
        // A cell that blocks every line blocks its own; its height need not be looked at.
        if (top == kBlocks) return false;
        const int slope = top - m_start;
        for (int variant = 0; variant < 2; ++variant) {
            if (Clear(hex::LinePath(m_parity, variant, r.dx, r.dy), slope, r.ring)) return true;
        }
        return false;
    }

private:
    static constexpr int kCentre = kMaxRadius * hex::kLineWindowSide + kMaxRadius;
    // Reach and distance are at most 16 and heights bytes, so the slope test always fails for
    // kBlocks and always passes for kNotExamined, without overflow.
    static constexpr std::int16_t kBlocks = 10000;
    static constexpr std::int16_t kNotExamined = -10000;

    void Read(const TacticalMap& map, int dx, int dy, int offset) {
        const plat::POINT c{m_centre.x + dx, m_centre.y + dy};
        std::int16_t code = kNotExamined;
        if (hex::InUsableArea(c)) {
            const TacticalMap::Surface s = map.SurfaceAt(map.IndexOf(c.x, c.y));
            code = BlocksEveryLine(s) ? kBlocks : s.height;
        }
        m_codes[kCentre + offset] = code;
    }

    bool Clear(std::span<const hex::LinePoint> path, int slope, int reach) const {
        for (const hex::LinePoint& p : path) {
            if ((m_codes[kCentre + p.offset] - m_start) * reach > p.distance * slope) return false;
        }
        return true;
    }

    plat::POINT m_centre;
    int m_parity;
    int m_start;
    std::int16_t m_codes[hex::kLineWindowSide * hex::kLineWindowSide];
};

}  // namespace

std::unique_ptr<CCellList> CHexMap::CellsWithin(int x, int y, int n) const {
    auto list = std::make_unique<CCellList>();
    const plat::POINT centre{x, y};
    if (n > 0 && n <= kMaxMapSide) list->Reserve(1 + 3 * n * (n + 1));
    list->Add(x, y);
    const int lastColumn = m_map->width - 2;
    const int lastRow = m_map->height - 2;
    const auto inPlayArea = [&](plat::POINT c) { return c.x >= 1 && c.x <= lastColumn && c.y >= 1 && c.y <= lastRow; };
    if (n <= LineWindow::kMaxRadius) {
        // Small areas, the usual ones: rings from the table, heights and lines from the window.
        const LineWindow window(*m_map, centre, std::max(n, 0));
        for (const hex::RingCell& r : hex::RingOrder(hex::RowParity(y), n)) {
            const plat::POINT cell{x + r.dx, y + r.dy};
            if (inPlayArea(cell) && window.Keeps(r)) list->Add(cell.x, cell.y);
        }
        return list;
    }
    hex::WalkRings(centre, n, [&](plat::POINT cell, int) {
        if (!inPlayArea(cell)) return;
        const int h = m_map->TotalHeight(cell.x, cell.y);
        if (h == 0 || h >= kWallHeight) return;
        if (HeightLineClearEither(centre, cell, 0)) list->Add(cell.x, cell.y);
    });
    return list;
}

std::unique_ptr<CCellList> CHexMap::CellsAtDistance(int x, int y, int n) const {
    auto ring = std::make_unique<CCellList>();
    const std::unique_ptr<CCellList> within = CellsWithin(x, y, n);
    for (const CellRecord* r : within->Records()) {
        if (hex::Distance({x, y}, r->Point()) == n) ring->AddValue(r->x, r->y, 0, 0);
    }
    return ring;
}

int CHexMap::TerrainValue(int movementClass, int moveKind, int terrainKind) const {
    const int offset = TerrainTripleOffset(movementClass);
    if (offset < 0) return 0;
    const TerrainRow& row = m_map->TerrainRowOf(terrainKind);
    if (moveKind >= 0 && moveKind <= 2) return row[static_cast<std::size_t>(offset + moveKind)];
    if (moveKind == kMoveFlight) return row[static_cast<std::size_t>(offset)] != 0 ? 2 : 0;
    return 0;
}

int CHexMap::CellMoveCost(int movementClass, int moveKind, int cellIndex, int favouredCategory) const {
    const bool flyer = movementClass == kClassFlying || movementClass == kClassFloating;
    int row = m_map->TerrainKindAt(cellIndex);
    int cost = TerrainValue(movementClass, moveKind, row);
    const ObstacleCell o = m_map->ObstacleAtIndex(cellIndex);
    if (o.Standing()) {
        if (cost != 0) {
            const bool passes =
                o.type == kObstacleDeck || (o.type == kObstacleLow && (flyer || moveKind == kMoveFlight));
            if (!passes) cost = 0;
        } else if (o.z != 0) {
            // A raised deck (not a damageable one) or, for flyers, a low obstacle spans a cell
            // the terrain closes.
            const bool intactDeck = o.type == kObstacleDeck && o.hp == kIndestructible;
            if (intactDeck || (o.type == kObstacleLow && flyer)) {
                row = kTerrainPlainRow;
                cost = TerrainValue(movementClass, moveKind, row);
            }
        }
    }
    if (o.DamagedDeck()) {
        row = kTerrainDamagedDeckRow;
        cost = TerrainValue(movementClass, moveKind, row);
    }
    // The favoured category makes an open cell one cheaper; it never opens a closed one.
    const int category = m_map->TerrainRowOf(row)[kTerrainCategory];
    if (cost > 0 && category == favouredCategory && category != kTerrainNeverFavoured) {
        cost = std::max(cost - 1, 1);
    }
    const CellState* state = m_map->StateAtIndex(cellIndex);
    if (state && (state->effectType & 0xFF) == kEffectFrozenOver && movementClass != kClassFlying) {
        cost = kFrozenOverCost;
    }
    return cost;
}

int CHexMap::IsHeightLineClear(plat::POINT from, plat::POINT to, int eyeHeight, int variant) const {
    const TacticalMap& map = *m_map;
    const int start = map.TotalHeight(from.x, from.y) + eyeHeight + 1;
    const int slope = map.TotalHeight(to.x, to.y) - start;
    const int reach = hex::Distance(from, to);
    const bool open = hex::WalkLine(from, to, variant, [&](plat::POINT c, int e) {
        const TacticalMap::Surface s = map.SurfaceAt(map.IndexOf(c.x, c.y));
        return !BlocksEveryLine(s) && (s.height - start) * reach <= e * slope;
    });
    return open ? 1 : 0;
}

bool CHexMap::HeightLineClearEither(plat::POINT from, plat::POINT to, int eyeHeight) const {
    return IsHeightLineClear(from, to, eyeHeight, 0) != 0 || IsHeightLineClear(from, to, eyeHeight, 1) != 0;
}

void CHexMap::MarkCells(const CCellList& list, int colour, CGameScreen* screen, int finish) const {
    (void)screen;
    (void)finish;
    std::uint32_t look = 0xFFFFFFFFu;
    if (colour == kMarkRed) {
        look = kMarkRedArgb;
    } else if (colour == kMarkGreen) {
        look = kMarkGreenArgb;
    } else {
        plat::MessageBox(0, kTextUndefinedColour, nullptr, plat::MB_OK);
    }
    BattleServices& services = TheBattleServices();
    if (services.clearRangeLayer) services.clearRangeLayer();
    if (services.setRangeLayerColour) services.setRangeLayerColour(look);
    for (const CellRecord* r : list.Records()) {
        CellState* state = m_map->StateAt(r->x, r->y);
        if (!state || IsClosedKind(m_map->TerrainKind(r->x, r->y))) continue;
        const ObstacleCell o = m_map->Obstacle(r->x, r->y);
        if (o.hp == kIndestructible && o.type == kObstacleSolid) continue;
        state->mark = static_cast<std::int16_t>(colour);
        if (services.addRangeCell) services.addRangeCell(r->x, r->y);
    }
}

void CHexMap::ClearMarks(const CCellList& list, CGameScreen* screen, int finish) const {
    (void)screen;
    (void)finish;
    for (const CellRecord* r : list.Records()) {
        if (CellState* state = m_map->StateAt(r->x, r->y)) state->mark = 0;
    }
    BattleServices& services = TheBattleServices();
    if (services.clearRangeLayer) services.clearRangeLayer();
}
