#include "battle/rules/HexMap.h"

#include <algorithm>

#include "battle/rules/BattleServices.h"
#include "battle/rules/TerrainTable.h"
#include "platform/MessageBox.h"

namespace {

// Terrain kinds that block lines and are never highlighted.
bool IsClosedKind(int kind) { return kind == 0 || kind == 63; }

}  // namespace

std::unique_ptr<CCellList> CHexMap::CellsWithin(int x, int y, int n) const {
    auto list = std::make_unique<CCellList>();
    const plat::POINT centre{x, y};
    list->Add(x, y);
    const int lastColumn = m_map->width - 2;
    const int lastRow = m_map->height - 2;
    // Ring sides in walking order; ring r walks r steps along each.
    static constexpr int kSides[hex::kDirections] = {2, 3, 4, 5, 0, 1};
    plat::POINT start = centre;
    for (int r = 1; r <= n; ++r) {
        start = hex::Neighbour(start, 0);
        plat::POINT cell = start;
        for (int side : kSides) {
            for (int step = 0; step < r; ++step) {
                cell = hex::Neighbour(cell, side);
                if (cell.x < 1 || cell.x > lastColumn || cell.y < 1 || cell.y > lastRow) continue;
                const int h = m_map->TotalHeight(cell.x, cell.y);
                if (h == 0 || h >= kWallHeight) continue;
                if (HeightLineClearEither(centre, cell, 0)) list->Add(cell.x, cell.y);
            }
        }
    }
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
        const int h = map.TotalHeight(c.x, c.y);
        if (h == 0 || h >= kWallHeight) return false;
        if ((h - start) * reach > e * slope) return false;
        if (IsClosedKind(map.TerrainKind(c.x, c.y))) return false;
        const ObstacleCell o = map.Obstacle(c.x, c.y);
        return !(o.hp == kIndestructible && o.z != 0 && o.type == kObstacleSolid);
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
