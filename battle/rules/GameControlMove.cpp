// Movement costs and paths: the AP-bounded cost fill, the step fill and the backward path trace.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "battle/rules/GameControl.h"
#include "battle/rules/HexGeometry.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/TerrainTable.h"
#include "battle/rules/UnitData.h"

namespace {

// Flight reaches at most this far from the unit's cell.
constexpr int kFlightReach = 3;
// Extra AP of a flight's first step and of a close-combat first step.
constexpr int kTakeOffCost = 4;
constexpr int kMeleeStepCost = 2;
// A fill stops after this many empty buckets in a row.
constexpr int kEmptyRunLimit = MoveQueue::kBuckets;
// A standing obstacle of z 255 makes a cell exactly this high: a wall.
constexpr int kWallZ = 255;
// Movement class 6 pays no cloud surcharge on terrain of category 1.
constexpr int kClassIgnoresCloudsOnWater = 6;
constexpr int kCategoryWater = 1;

bool IsFlyingClass(int moveClass) { return moveClass == kClassFlying || moveClass == kClassFloating; }

bool IsClosedKind(int kind) { return kind == 0 || kind == 63; }

// Ground plus a standing obstacle's z, a z of 255 making the cell exactly a wall.
int EffectiveHeight(const TacticalMap& map, plat::POINT c) {
    const ObstacleCell o = map.Obstacle(c.x, c.y);
    const int ground = map.GroundHeight(c.x, c.y);
    if (!o.Standing()) return ground;
    return o.z == kWallZ ? kWallHeight : ground + o.z;
}

// Ground plus a standing obstacle's z as the path trace reads it (no wall rule).
int TraceHeight(const TacticalMap& map, plat::POINT c) {
    const ObstacleCell o = map.Obstacle(c.x, c.y);
    return map.GroundHeight(c.x, c.y) + (o.Standing() ? o.z : 0);
}

// The cost surcharge of a cell effect on entering.
int WithCellEffect(int cost, int effect, int moveClass, int terrainCategory) {
    const bool exempt = moveClass == kClassIgnoresCloudsOnWater && terrainCategory == kCategoryWater;
    switch (effect & 0xFF) {
        case 8:   // Strange Haze
        case 13:  // Poison Mist
        case 26:
        case 28:
            if (!exempt) cost *= 2;
            break;
        case 32:  // Paralyze Croud
            if (!exempt) cost *= 3;
            break;
        case 27:
            if (cost > 1) cost /= 2;
            break;
        default: break;
    }
    return cost & 0xFFFF;
}

// The entry of neighbour n that a relax step from a cell goes on with, or null. Cells off the
// loaded map have no entry and are never read or written; cells never entered (outside columns
// and rows 1-48, without ground, the unit's own cell, beyond the reach of a limited move, above a
// wall) get their entry cleared; a close-combat target keeps its entry.
MoveCostEntry* OpenEntry(const TacticalMap& tactical, MoveCostMap& map, plat::POINT n, plat::POINT home,
                         bool limitedReach) {
    MoveCostEntry* entry = map.Entry(n.x, n.y);
    if (!entry) return nullptr;
    const int height = EffectiveHeight(tactical, n);
    if (!hex::InUsableArea(n) || height == 0 || n == home || (limitedReach && hex::Distance(home, n) > kFlightReach) ||
        height > kWallHeight) {
        *entry = {};
        return nullptr;
    }
    return entry->state == kMoveMeleeTarget ? nullptr : entry;
}

// Runs a fill's queue: bucket by bucket from cost 1, each bucket's cells expanded with the
// bucket's cost, until `below` (when given) or until a whole round of buckets was empty.
template <class Relax>
void RunQueue(MoveQueue& queue, int below, Relax&& relax) {
    int emptyRun = 0;
    for (int i = 1; (below < 0 || i < below) && emptyRun < kEmptyRunLimit; ++i) {
        if (queue.IsEmpty(i)) {
            ++emptyRun;
            continue;
        }
        emptyRun = 0;
        while (!queue.IsEmpty(i)) {
            int x = 0;
            int y = 0;
            queue.Pop(i, x, y);
            relax(plat::POINT{x, y}, i);
        }
    }
    queue.Clear();
}

}  // namespace

// What the step fill asks of every cell of the loaded map, worked out once a fill rather than
// once for each of its up to six entries: the effective height, and whether the fill may enter
// the cell at all (inside columns and rows 1-48, with ground, not above a wall, and for the
// combat move a cell whose move cost is not 0). Only the climb from the neighbour it comes
// from, the unit's own cell and the reach of the other move kinds are left to each step.
struct StepFillCells {
    StepFillCells(TacticalMap& tactical, const MachineRecord& machine, const UnitRecord& unit, int moveKind)
        : map(tactical),
          width(std::min(int{tactical.width}, kMaxMapSide)),
          height(std::min(int{tactical.height}, kMaxMapSide)),
          home{unit.cellX, unit.cellY},
          limitedReach(moveKind != kMoveCombat),
          heightRule(moveKind == kMoveCombat && !IsFlyingClass(machine.moveClass)) {
        const CHexMap hex(&tactical);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const plat::POINT c{x, y};
                const std::size_t i = static_cast<std::size_t>(IndexOf(c));
                const int h = EffectiveHeight(tactical, c);
                heights[i] = static_cast<std::int16_t>(h);
                bool enters = hex::InUsableArea(c) && h != 0 && h <= kWallHeight;
                if (enters && moveKind == kMoveCombat) {
                    enters = hex.CellMoveCost(machine.moveClass, moveKind, static_cast<int>(i), machine.attribute) != 0;
                }
                open[i] = enters ? 1 : 0;
            }
        }
    }

    bool Contains(plat::POINT c) const { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height; }
    int IndexOf(plat::POINT c) const { return c.y * width + c.x; }
    int HeightAt(plat::POINT c) const { return Contains(c) ? heights[static_cast<std::size_t>(IndexOf(c))] : 0; }

    const TacticalMap& map;
    int width;
    int height;
    plat::POINT home;
    bool limitedReach;  // moves other than combat reach only kFlightReach cells far
    bool heightRule;    // the combat move of a machine that does not fly climbs less than 2
    std::array<std::int16_t, kMapCells> heights{};
    std::array<std::uint8_t, kMapCells> open{};
};

std::unique_ptr<MoveCostMap> GameControl::ComputeMoveCosts(const UnitRecord& unit, int moveKind) {
    auto map = std::make_unique<MoveCostMap>(TheTacticalMap());
    moveQueue.Clear();
    RelaxMoveCost({unit.cellX, unit.cellY}, unit, 0, moveKind, *map);
    RunQueue(moveQueue, unit.ap, [&](plat::POINT cell, int cost) { RelaxMoveCost(cell, unit, cost, moveKind, *map); });
    return map;
}

std::unique_ptr<MoveCostMap> GameControl::ComputeAllMoveCosts(const UnitRecord& unit, int moveKind) {
    TacticalMap& tactical = TheTacticalMap();
    auto map = std::make_unique<MoveCostMap>(tactical);
    const StepFillCells cells(tactical, Units().TypeOf(unit), unit, moveKind);
    moveQueue.Clear();
    RelaxAllMoveCost({unit.cellX, unit.cellY}, cells, 0, *map);
    RunQueue(moveQueue, -1, [&](plat::POINT cell, int cost) { RelaxAllMoveCost(cell, cells, cost, *map); });
    return map;
}

void GameControl::RelaxMoveCost(plat::POINT cell, const UnitRecord& unit, int baseCost, int moveKind,
                                MoveCostMap& map) {
    const TacticalMap& tactical = TheTacticalMap();
    const CHexMap hex(&TheTacticalMap());
    const CUnitData& units = Units();
    const BattleUnitRows& rows = *units.Tables().units;
    const MachineRecord& machine = units.TypeOf(unit);
    const int moveClass = machine.moveClass;
    const bool flight = moveKind == kMoveFlight;
    const int side = units.IsEnemySide(unit);
    const plat::POINT home{unit.cellX, unit.cellY};
    const int here = EffectiveHeight(tactical, cell);
    for (int direction = 0; direction < hex::kDirections; ++direction) {
        const plat::POINT n = hex::Neighbour(cell, direction);
        MoveCostEntry* entry = OpenEntry(tactical, map, n, home, flight);
        if (!entry) continue;
        const int height = EffectiveHeight(tactical, n);
        const int raw = hex.CellMoveCost(moveClass, moveKind, tactical.IndexOf(n.x, n.y), machine.attribute);
        int cost = raw;
        const ObstacleCell obstacle = tactical.Obstacle(n.x, n.y);
        const bool solidObstacle = obstacle.Standing() && obstacle.type == kObstacleSolid;
        // A flyer passes over what it could not stand on, but not over solid obstacles or
        // closed terrain.
        if (flight && raw == 0) {
            const bool over =
                obstacle.Standing() ? obstacle.type != kObstacleSolid : !IsClosedKind(tactical.TerrainKind(n.x, n.y));
            if (over) cost = 1;
        }
        const int rise = height - here;
        if (flight) {
            // Climbing costs the height gained; a closed cell stays closed.
            if (rise > 0 && cost != 0 && !solidObstacle) cost += rise;
        } else if (!IsFlyingClass(moveClass)) {
            if (std::abs(rise) >= 2) {
                cost = 0;
            } else if (rise == 1) {
                cost *= 2;
            }
        }
        if (height >= kWallHeight) cost = 0;

        const std::uint16_t occupant = tactical.UnitAt(n.x, n.y);
        const UnitRecord* other = occupant != 0 && occupant < rows.size() ? &rows[occupant] : nullptr;
        std::uint8_t state = kMoveDestination;
        bool hostile = false;
        if (cost != 0 && other && (units.IsEnemySide(*other) != side || other->controlTurns != 0)) {
            hostile = true;
            if (other->findState != 0) {
                if (flight) {
                    if (hex::Distance(home, n) == kFlightReach) cost = 0;
                } else if (baseCost == 0 && moveKind == kMoveCombat) {
                    cost += kMeleeStepCost;
                    state = kMoveMeleeTarget;
                } else {
                    cost = 0;
                }
            }
        }
        if (flight && baseCost == 0 && cost != 0) cost += kTakeOffCost;
        if (unit.carriedUnit != 0) cost *= 2;
        const CellState* cellState = tactical.StateAt(n.x, n.y);
        const int category = tactical.TerrainRowOf(tactical.TerrainKind(n.x, n.y))[kTerrainCategory];
        cost = WithCellEffect(cost, cellState ? cellState->effectType : 0, moveClass, category);

        if (cost == 0) continue;
        const int total = baseCost + cost;
        if ((entry->cost != 0 && entry->cost <= total) || total > unit.ap) continue;
        entry->state = state;
        entry->cost = static_cast<std::uint16_t>(total);
        entry->occupant = occupant;
        if (other && units.IsEnemySide(*other) == side) {
            // An own unit may be passed, never chosen; only a flight goes on over it.
            entry->state = kMovePassOnly;
            if (flight) moveQueue.Push(total, n.x, n.y);
        } else if (flight && (hostile || raw == 0)) {
            // Flown over but not landed on.
            entry->state = kMovePassOnly;
            moveQueue.Push(total, n.x, n.y);
        } else if (entry->state != kMoveMeleeTarget) {
            moveQueue.Push(total, n.x, n.y);
        }
    }
}

void GameControl::RelaxAllMoveCost(plat::POINT cell, const StepFillCells& cells, int baseCost, MoveCostMap& map) {
    const int here = cells.HeightAt(cell);
    const int total = baseCost + 1;
    for (int direction = 0; direction < hex::kDirections; ++direction) {
        const plat::POINT n = hex::Neighbour(cell, direction);
        if (!cells.Contains(n)) continue;
        const int index = cells.IndexOf(n);
        // Cells the fill never enters keep their zero entries (the map is fresh).
        if (!cells.open[static_cast<std::size_t>(index)] || n == cells.home ||
            (cells.limitedReach && hex::Distance(cells.home, n) > kFlightReach))
            continue;
        if (cells.heightRule && std::abs(cells.heights[static_cast<std::size_t>(index)] - here) >= 2) continue;
        MoveCostEntry& entry = *map.Entry(n.x, n.y);
        if (entry.cost != 0 && entry.cost <= total) continue;
        entry.cost = static_cast<std::uint16_t>(total);
        entry.state = kMoveDestination;
        entry.occupant = cells.map.UnitAt(n.x, n.y);
        moveQueue.Push(total, n.x, n.y);
    }
}

std::unique_ptr<CCellList> GameControl::BuildPath(plat::POINT start, plat::POINT destination, int movementClass,
                                                  int moveKind, const MoveCostMap& map) {
    const TacticalMap& tactical = TheTacticalMap();
    // An unreached destination (cost 0) has no path, even next to the start.
    if (destination == start || map.CostAt(destination.x, destination.y) == 0) return nullptr;
    const bool anyHeight = moveKind == kMoveFlight || IsFlyingClass(movementClass);
    // A path never visits a cell twice, so it cannot be longer than the map has cells; a walk
    // that gets longer swings on a plateau of equal costs and fails.
    const std::size_t longest = static_cast<std::size_t>(map.Width()) * static_cast<std::size_t>(map.Height());
    struct Step {
        plat::POINT cell;
        int cost;
    };
    std::vector<Step> backwards;
    plat::POINT cur = destination;
    int parity = 0;
    while (true) {
        const int curCost = map.CostAt(cur.x, cur.y);
        backwards.push_back({cur, curCost});
        if (backwards.size() > longest) return nullptr;
        const int curHeight = TraceHeight(tactical, cur);
        int best = curCost;
        plat::POINT candidates[hex::kDirections];
        int k = 0;
        for (int direction = 0; direction < hex::kDirections; ++direction) {
            const plat::POINT n = hex::Neighbour(cur, direction);
            const MoveCostEntry* e = map.Entry(n.x, n.y);
            if (!e || e->state >= kMoveMeleeTarget || !hex::InUsableArea(n)) continue;
            if (e->cost == 0 && n != start) continue;
            if (!anyHeight && std::abs(TraceHeight(tactical, n) - curHeight) >= 2) continue;
            if (e->cost < best) {
                best = e->cost;
                k = 0;
            }
            if (e->cost == best) candidates[k++] = n;
        }
        if (k == 0) return nullptr;
        // One candidate is taken; of two the first and the second alternate from tie to tie, of
        // three the middle one, of four the second and the third alternate.
        const int pick = (k + parity + 1) / 2;
        parity = (k + parity + 1) % 2;
        cur = candidates[pick - 1];
        if (cur == start) break;
    }
    auto path = std::make_unique<CCellList>(CCellList::kCosts);
    for (auto it = backwards.rbegin(); it != backwards.rend(); ++it) {
        path->AddCost(it->cell.x, it->cell.y, static_cast<std::int16_t>(it->cost));
    }
    return path;
}
